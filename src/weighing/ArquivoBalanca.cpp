#include "ArquivoBalanca.h"

#include <QFile>

std::optional<QString> LeLinhaArquivoBalanca(const QString& caminho) {
    if (caminho.isEmpty() || !QFile::exists(caminho)) return std::nullopt;
    std::optional<QString> linha;
    {
        QFile f(caminho);
        if (f.open(QIODevice::ReadOnly)) {
            // A line longer than any scale writes is cut; the rest is of no use.
            QByteArray bytes = f.readLine(4096);
            while (bytes.endsWith('\n') || bytes.endsWith('\r'))
                bytes.chop(1);
            linha = QString::fromLatin1(bytes);
        }
    }
    QFile::remove(caminho);
    return linha;
}

void ApagaArquivoBalanca(const QString& caminho) {
    if (!caminho.isEmpty()) QFile::remove(caminho);
}
