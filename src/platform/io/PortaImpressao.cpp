#include "PortaImpressao.h"

#include "ArquivosEstacao.h"

#include "platform/env/RegistroEstacao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <stdexcept>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kapro::io {

namespace {
const QString kPrefixo = QStringLiteral("[PORTA]");
// The file holds one short line; what is beyond this is not read.
constexpr int kMaiorLinha = 4096;
} // namespace

QStringList portasImpressaoEstacao() {
    return {"PRN", "TSPRN", "GENERIC", "LPT1", "LPT2", "LPT3", "LPT4", "COM1", "COM2", "COM3", "COM4"};
}

std::optional<QString> LePortaImpressao() {
    const QString arquivo = arquivoPortaImpressao();
    // Only the station's own regular file: a FIFO there would hang the dialog, a link would
    // let someone else's file choose the port.
    const int fd = ::open(QFile::encodeName(arquivo).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ELOOP)
            env::registra("porta", QStringLiteral("O arquivo da porta de impressão \"%1\" é um atalho (link simbólico) "
                                                  "e não foi lido.")
                                       .arg(arquivo));
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        env::registra("porta",
                      QStringLiteral("O arquivo da porta de impressão \"%1\" não é um arquivo comum e não foi lido.").arg(arquivo));
        return std::nullopt;
    }
    char buf[kMaiorLinha];
    ssize_t n;
    do n = ::read(fd, buf, sizeof buf);
    while (n < 0 && errno == EINTR);
    ::close(fd);
    if (n <= 0) return std::nullopt;
    const QByteArray lido(buf, n);
    const QString linha = QString::fromUtf8(lido.left(lido.indexOf('\n') >= 0 ? lido.indexOf('\n') : lido.size())).remove('\r');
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
    // The file is replaced in one step; a link or anything but a regular file in its place is
    // left alone (the write would go through it).
    struct stat st {};
    if (::lstat(QFile::encodeName(arquivo).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        throw std::runtime_error(QStringLiteral("O arquivo da porta de impressão \"%1\" não é um arquivo comum (%2): a "
                                                "porta não foi gravada!")
                                     .arg(arquivo, S_ISLNK(st.st_mode) ? QStringLiteral("é um atalho") : QStringLiteral("é de outro tipo"))
                                     .toUtf8()
                                     .toStdString());
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly) || f.write((kPrefixo + ' ' + nome).toUtf8()) < 0 || !f.commit())
        throw std::runtime_error(
            QStringLiteral("Problemas ao gravar a porta de impressão em \"%1\"!").arg(arquivo).toUtf8().toStdString());
}

} // namespace kapro::io
