#include "ArquivoTrabalho.h"

#include <QDir>
#include <QFileInfo>

QString PastaTrabalhoPadrao() { return QDir::tempPath() + "/KAPRO"; }

QString NomeArquivoTrabalho(const QString& pasta, const QString& numeroCaixa, const QDateTime& agora) {
    if (!QDir().mkpath(pasta)) return {};
    QString seguro;
    for (const QChar c : numeroCaixa.left(64))
        seguro += (c.unicode() < 128 && (c.isLetterOrNumber() || c == '-' || c == '_')) ? c : QChar('_');
    const QString base = QDir(pasta).filePath("etiqueta_" + seguro);
    QString nome = base;
    for (int tentativa = 0; tentativa <= 10; ++tentativa) {
        if (tentativa > 0)
            nome = base + agora.toString("_ddMMyy_HH_mm_ss") + (tentativa > 1 ? "_" + QString::number(tentativa) : "");
        if (!QFileInfo::exists(nome)) return nome;
    }
    return {};
}
