#include "PortaImpressao.h"

#include "ArquivosEstacao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <stdexcept>

namespace kapro::io {

namespace {
const QString kPrefixo = QStringLiteral("[PORTA]");
}

QStringList portasImpressaoEstacao() {
    return {"PRN", "TSPRN", "GENERIC", "LPT1", "LPT2", "LPT3", "LPT4", "COM1", "COM2", "COM3", "COM4"};
}

std::optional<QString> LePortaImpressao() {
    QFile f(arquivoPortaImpressao());
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QString linha = QString::fromUtf8(f.readLine()).remove('\r').remove('\n');
    if (!linha.startsWith(kPrefixo)) return std::nullopt;
    const QString nome = linha.mid(kPrefixo.size()).trimmed();
    if (nome.isEmpty()) return std::nullopt;
    return nome;
}

void GravaPortaImpressao(const QString& porta) {
    const QString nome = porta.trimmed();
    if (nome.isEmpty()) throw std::runtime_error("A porta de impressão não foi selecionada!");
    if (nome.contains('\r') || nome.contains('\n'))
        throw std::runtime_error("O nome da porta de impressão não pode ter quebra de linha!");
    const QString arquivo = arquivoPortaImpressao();
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly) || f.write((kPrefixo + ' ' + nome).toUtf8()) < 0 || !f.commit())
        throw std::runtime_error(
            QStringLiteral("Problemas ao gravar a porta de impressão em \"%1\"!").arg(arquivo).toUtf8().toStdString());
}

} // namespace kapro::io
