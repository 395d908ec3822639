#include "RegistroEstacao.h"

#include "Settings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <mutex>

namespace kapro::env {

namespace {

struct Estado {
    std::mutex mutex;
    bool lido = false;
    QString arquivo;
    qint64 limite = 5120 * 1024;
    int manter = 5;
};

Estado& estado() {
    static Estado e;
    return e;
}

bool gravavel(const QString& pasta) {
    QDir().mkpath(pasta);
    const QFileInfo info(pasta);
    return info.isDir() && info.isWritable();
}

void leConfiguracao(Estado& e) {
    if (e.lido) return;
    e.lido = true;
    e.arquivo = setting("Registro/Arquivo").toString();
    if (e.arquivo.isEmpty()) {
        QString pasta = QFileInfo(settingsPath()).absolutePath();
        if (!gravavel(pasta)) pasta = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
        if (pasta.isEmpty()) pasta = QDir::tempPath();
        e.arquivo = QDir(pasta).filePath("kapro-etiquetas.log");
    }
    QDir().mkpath(QFileInfo(e.arquivo).absolutePath());
    bool ok = false;
    const qint64 kb = setting("Registro/TamanhoMaximoKB").toLongLong(&ok);
    if (ok && kb > 0) e.limite = kb * 1024;
    const int n = setting("Registro/Arquivos").toInt(&ok);
    if (ok && n > 0) e.manter = n;
}

} // namespace

QString mascaraSegredos(const QString& texto) {
    // scheme://user:secret@host: the user stays, the secret never (greedy up to the last "@"
    // of the authority, so a secret holding "@" goes whole).
    static const QRegularExpression uri(R"(([A-Za-z][A-Za-z0-9+.\-]*://[^\s:/@]*):[^\s/]*@)");
    // key=value, key: value, "key": "value" (JSON), 'key'='value': the key stays, the value
    // (quoted with its quotes kept, or up to a blank or separator) becomes ***.
    static const QRegularExpression segredo(
        R"((password|senha|passwd|pwd|secret|segredo)(["']?\s*[=:]\s*)('(?:[^'\\]|\\.)*'|"(?:[^"\\]|\\.)*"|[^\s,;&}\]]+))",
        QRegularExpression::CaseInsensitiveOption);
    QString semUri = texto;
    semUri.replace(uri, QStringLiteral("\\1:***@"));
    QString out;
    qsizetype fim = 0;
    for (auto it = segredo.globalMatch(semUri); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString valor = m.captured(3);
        const bool aspas = valor.size() >= 2 && (valor.front() == '"' || valor.front() == '\'');
        out += semUri.mid(fim, m.capturedStart() - fim) + m.captured(1) + m.captured(2) +
               (aspas ? valor.front() + QStringLiteral("***") + valor.front() : QStringLiteral("***"));
        fim = m.capturedEnd();
    }
    return out + semUri.mid(fim);
}

namespace {

void gira(const Estado& e) {
    for (int i = e.manter - 1; i >= 1; --i) {
        const QString de = e.arquivo + '.' + QString::number(i);
        const QString para = e.arquivo + '.' + QString::number(i + 1);
        QFile::remove(para);
        QFile::rename(de, para);
    }
    QFile::remove(e.arquivo + ".1");
    QFile::rename(e.arquivo, e.arquivo + ".1");
}

} // namespace

void registra(const QString& categoria, const QString& texto) {
    Estado& e = estado();
    std::lock_guard lock(e.mutex);
    leConfiguracao(e);
    if (QFileInfo(e.arquivo).size() >= e.limite) gira(e);
    QFile f(e.arquivo);
    // A log that cannot be written never stops the station.
    if (!f.open(QIODevice::Append | QIODevice::Text)) return;
    const QString linha = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss.zzz") + ' ' + categoria + ": " +
                          mascaraSegredos(texto).simplified() + '\n';
    f.write(linha.toUtf8());
}

QString arquivoRegistro() {
    Estado& e = estado();
    std::lock_guard lock(e.mutex);
    leConfiguracao(e);
    return e.arquivo;
}

void reiniciaRegistro() {
    Estado& e = estado();
    std::lock_guard lock(e.mutex);
    e.lido = false;
    e.arquivo.clear();
    e.limite = 5120 * 1024;
    e.manter = 5;
}

} // namespace kapro::env
