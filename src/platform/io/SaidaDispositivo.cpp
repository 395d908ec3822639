#include "SaidaDispositivo.h"

#include "ErroSaida.h"

#include <QElapsedTimer>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <pthread.h>
#include <termios.h>
#include <unistd.h>

namespace kapro::io {

namespace {

QString textoErro(int e) { return QString::fromLocal8Bit(std::strerror(e)); }

// A reader that goes away mid-label (a FIFO, a printer device) must fail the write, not kill
// the station with SIGPIPE: the signal is held for this thread while writing and a pending
// one is taken away afterwards.
class SemSigpipe {
public:
    SemSigpipe() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe_, &antes_);
    }
    ~SemSigpipe() {
        const timespec zero{0, 0};
        while (sigtimedwait(&pipe_, nullptr, &zero) > 0) {
        }
        pthread_sigmask(SIG_SETMASK, &antes_, nullptr);
    }

private:
    sigset_t pipe_{};
    sigset_t antes_{};
};

// Output of a terminal as it is: no line-end translation, no modem lines to wait for.
void saidaCrua(int fd) {
    termios t{};
    if (tcgetattr(fd, &t) != 0) return;
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_cflag |= CLOCAL;
    tcsetattr(fd, TCSANOW, &t);
}

QString tipoArquivo(mode_t modo) {
    if (S_ISREG(modo)) return QStringLiteral("um arquivo comum");
    if (S_ISDIR(modo)) return QStringLiteral("uma pasta");
    if (S_ISLNK(modo)) return QStringLiteral("um atalho (link simbólico)");
    if (S_ISSOCK(modo)) return QStringLiteral("um soquete");
    if (S_ISBLK(modo)) return QStringLiteral("um disco");
    return QStringLiteral("de um tipo que não é de impressora");
}

// Opens the destination for writing and makes sure, on the opened descriptor, that it is what
// the road expects, so a path swapped after it was resolved cannot turn the label into a write
// over some file. A device road takes only a character device or a FIFO (a symbolic link to
// one is fine: /dev/serial/by-id names ports that way); the file road of the port map takes
// its own regular file, never through a symbolic link, and empties it only after the check.
int abreDestino(const QString& caminho, bool arquivoDoMapa) {
    using Etapa = ErroSaida::Etapa;
    const QByteArray nome = QFile::encodeName(caminho);
    int flags = O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    if (arquivoDoMapa) flags |= O_CREAT | O_NOFOLLOW;
    const int fd = ::open(nome.constData(), flags, 0644);
    if (fd < 0) {
        const int e = errno;
        if (arquivoDoMapa && e == ELOOP)
            throw ErroSaida(Etapa::Abertura, QStringLiteral("%1: a porta é um atalho (link simbólico) e não foi usada; o "
                                                            "mapa de portas deve indicar o próprio arquivo.")
                                                 .arg(caminho));
        throw ErroSaida(Etapa::Abertura, QStringLiteral("%1: %2").arg(caminho, textoErro(e)));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int e = errno;
        ::close(fd);
        throw ErroSaida(Etapa::Abertura, QStringLiteral("%1: %2").arg(caminho, textoErro(e)));
    }
    const bool dispositivo = S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode);
    if (dispositivo || (arquivoDoMapa && S_ISREG(st.st_mode))) {
        if (!dispositivo && ::ftruncate(fd, 0) != 0) {
            const int e = errno;
            ::close(fd);
            throw ErroSaida(Etapa::Abertura, QStringLiteral("%1: %2").arg(caminho, textoErro(e)));
        }
        return fd;
    }
    ::close(fd);
    throw ErroSaida(Etapa::Abertura,
                    QStringLiteral("%1 é %2, não um dispositivo de impressora: nada foi gravado.").arg(caminho, tipoArquivo(st.st_mode)));
}

} // namespace

void escreveDispositivo(const QString& caminho, bool podeCriar, const QByteArray& dados, int limiteMs) {
    using Etapa = ErroSaida::Etapa;
    SemSigpipe semSigpipe;
    const int fd = abreDestino(caminho, podeCriar);
    if (isatty(fd)) saidaCrua(fd);

    QElapsedTimer relogio;
    relogio.start();
    qsizetype enviados = 0;
    QString falha;
    while (enviados < dados.size()) {
        const qint64 resta = limiteMs - relogio.elapsed();
        if (resta <= 0) {
            falha = QStringLiteral("%1: o dispositivo não recebeu a etiqueta inteira no tempo limite (%2 de %3 bytes).")
                        .arg(caminho, QString::number(enviados), QString::number(dados.size()));
            break;
        }
        pollfd p{fd, POLLOUT, 0};
        const int r = ::poll(&p, 1, static_cast<int>(resta));
        if (r < 0 && errno == EINTR) continue;
        if (r == 0) continue;
        if (r < 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL))) {
            falha = QStringLiteral("%1: o dispositivo deixou de aceitar dados (%2 de %3 bytes enviados).")
                        .arg(caminho, QString::number(enviados), QString::number(dados.size()));
            break;
        }
        const ssize_t n = ::write(fd, dados.constData() + enviados, static_cast<size_t>(dados.size() - enviados));
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            falha = QStringLiteral("%1: %2 (%3 de %4 bytes enviados).")
                        .arg(caminho, textoErro(errno), QString::number(enviados), QString::number(dados.size()));
            break;
        }
        enviados += n;
    }
    // A terminal holds what it took in its output queue: the label is out only when the queue
    // is empty (a serial printer that stops reading keeps it full).
    if (falha.isEmpty() && isatty(fd)) {
        int naFila = 0;
        while (::ioctl(fd, TIOCOUTQ, &naFila) == 0 && naFila > 0) {
            if (relogio.elapsed() >= limiteMs) {
                falha = QStringLiteral("%1: o dispositivo não recebeu a etiqueta inteira no tempo limite (%2 bytes "
                                       "ainda na fila).")
                            .arg(caminho, QString::number(naFila));
                break;
            }
            ::usleep(5000);
        }
    }
    if (!falha.isEmpty()) {
        // What is still queued is dropped: half a label must not come out later.
        if (isatty(fd)) tcflush(fd, TCOFLUSH);
        ::close(fd);
        throw ErroSaida(Etapa::Envio, falha);
    }
    if (::close(fd) != 0) {
        const int e = errno;
        throw ErroSaida(Etapa::Fechamento, QStringLiteral("%1: %2").arg(caminho, textoErro(e)));
    }
}

} // namespace kapro::io
