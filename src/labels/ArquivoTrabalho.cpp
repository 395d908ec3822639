/*
 * Chooses and secures the folder where label work files are written. PastaTrabalhoPadrao picks the
 * per-user location. PreparaPastaTrabalho creates that folder or checks an existing one with
 * lstat, so a symbolic link is seen rather than followed. NomeArquivoTrabalho calls
 * PreparaPastaTrabalho before it builds a file name that does not exist there yet.
 */
#include "ArquivoTrabalho.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

QString PastaTrabalhoPadrao() {
    const QString runtime = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir())
        return QDir(runtime).filePath("kapro");
    return QDir(QDir::tempPath()).filePath("kapro-" + QString::number(::geteuid()));
}

bool PreparaPastaTrabalho(const QString& pasta, QString* motivo) {
    auto recusa = [&](const QString& porque) {
        if (motivo)
            *motivo = "A pasta de trabalho das etiquetas \"" + pasta + "\" não pode ser usada: " + porque +
                      ". Por favor verifique.";
        return false;
    };
    const QByteArray nome = QFile::encodeName(pasta);
    struct stat st {};
    // When lstat fails with ENOENT, the folder is missing and gets created; any other error
    // refuses the folder at once.
    if (::lstat(nome.constData(), &st) != 0) {
        if (errno != ENOENT) return recusa(QString::fromLocal8Bit(std::strerror(errno)));
        QDir().mkpath(QFileInfo(pasta).absolutePath());
        // EEXIST is accepted because the folder may appear between the two calls; the second lstat
        // then checks whatever is there, just as for an existing folder.
        if (::mkdir(nome.constData(), 0700) != 0 && errno != EEXIST) return recusa(QString::fromLocal8Bit(std::strerror(errno)));
        if (::lstat(nome.constData(), &st) != 0) return recusa(QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (S_ISLNK(st.st_mode)) return recusa("é um atalho (link simbólico)");
    if (!S_ISDIR(st.st_mode)) return recusa("não é uma pasta");
    if (st.st_uid != ::geteuid()) return recusa("pertence a outro usuário");
    if ((st.st_mode & 077) != 0 && ::chmod(nome.constData(), 0700) != 0)
        return recusa("outros usuários têm acesso a ela e as permissões não puderam ser restringidas");
    return true;
}

QString NomeArquivoTrabalho(const QString& pasta, const QString& numeroCaixa, const QDateTime& agora) {
    if (!PreparaPastaTrabalho(pasta)) return {};
    QString seguro;
    for (const QChar c : numeroCaixa.left(64))
        seguro += (c.unicode() < 128 && (c.isLetterOrNumber() || c == '-' || c == '_')) ? c : QChar('_');
    const QString base = QDir(pasta).filePath("etiqueta_" + seguro);
    QString nome = base;
    // Attempt 0 is the bare name and attempt 1 appends the time; attempts 2 to 10 also append _2
    // to _10, which makes eleven candidate names in all.
    for (int tentativa = 0; tentativa <= 10; ++tentativa) {
        if (tentativa > 0)
            nome = base + agora.toString("_ddMMyy_HH_mm_ss") + (tentativa > 1 ? "_" + QString::number(tentativa) : "");
        if (!QFileInfo::exists(nome) && !QFileInfo(nome).isSymLink()) return nome;
    }
    return {};
}
