/*
 * Sends one label to a network label printer over raw TCP, checking it with "~HS" status queries.
 * enviaRede opens a Conexao, which resolves the host and tries each address with a connect bounded
 * by the limit. It asks the status, sends the label, then asks again every 200 ms until the
 * printer's buffer and label count reach zero, a fault shows or the print limit passes. After a
 * failure once the label is out it sends "~JA". Conexao keeps received bytes in recebido_ across
 * queries, and interpretaStatus reads the three framed lines by comma position.
 */
#include "ImpressoraRede.h"

#include "ErroSaida.h"

#include <QElapsedTimer>
#include <QList>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kapro::io {

namespace {

using Etapa = ErroSaida::Etapa;

constexpr char STX = '\x02';
constexpr char ETX = '\x03';
const QByteArray kConsulta = QByteArrayLiteral("~HS");
const QByteArray kCancelaTudo = QByteArrayLiteral("~JA");
constexpr int kIntervaloConsultaMs = 200;

// Takes what lies between each STX and the next ETX and skips bytes outside frames; an STX with no
// ETX after it ends the scan. "\x02a\x03xx\x02b\x03" gives ["a", "b"].
QList<QByteArray> linhasEnquadradas(const QByteArray& resposta) {
    QList<QByteArray> linhas;
    qsizetype i = 0;
    while ((i = resposta.indexOf(STX, i)) >= 0) {
        const qsizetype fim = resposta.indexOf(ETX, i + 1);
        if (fim < 0) break;
        linhas.append(resposta.mid(i + 1, fim - i - 1));
        i = fim + 1;
    }
    return linhas;
}

class Conexao {
public:
    // nome_ is set first so every error thrown below can name the printer.
    Conexao(const QString& host, quint16 porta, int limiteMs) : nome_(QStringLiteral("%1:%2").arg(host, QString::number(porta))) {
        addrinfo dica{};
        dica.ai_family = AF_UNSPEC;
        dica.ai_socktype = SOCK_STREAM;
        addrinfo* lista = nullptr;
        const int r = ::getaddrinfo(host.toUtf8().constData(), QByteArray::number(porta).constData(), &dica, &lista);
        if (r != 0)
            throw ErroSaida(Etapa::Abertura, QStringLiteral("A impressora %1 não foi encontrada na rede (%2).")
                                                 .arg(nome_, QString::fromLocal8Bit(gai_strerror(r))));
        QString motivo;
        // The loop stops at the first address that connects, since tenta sets fd_ only then;
        // motivo keeps the reason of the last address that failed.
        for (addrinfo* a = lista; a && fd_ < 0; a = a->ai_next) motivo = tenta(a, limiteMs);
        ::freeaddrinfo(lista);
        if (fd_ < 0)
            throw ErroSaida(Etapa::Abertura, QStringLiteral("A impressora %1 não aceitou a conexão (%2).").arg(nome_, motivo));
    }
    // Copying is deleted, so the descriptor is closed exactly once.
    ~Conexao() {
        if (fd_ >= 0) ::close(fd_);
    }
    Conexao(const Conexao&) = delete;
    Conexao& operator=(const Conexao&) = delete;

    const QString& nome() const { return nome_; }
    // The connection ended or failed (as opposed to a printer that is slow to answer).
    bool caiu() const { return caiu_; }
    // The printer sent more than a status answer can be.
    bool excesso() const { return excesso_; }

    // Every byte within the limit; false when the connection fails or the time runs out.
    bool envia(const QByteArray& dados, int limiteMs) {
        QElapsedTimer relogio;
        relogio.start();
        qsizetype feito = 0;
        while (feito < dados.size()) {
            // The limit covers the whole label, not each chunk: with 10000 ms, a label still half
            // sent after 6 s gets at most 4 s more.
            const qint64 resta = limiteMs - relogio.elapsed();
            if (resta <= 0) return false;
            pollfd p{fd_, POLLOUT, 0};
            const int r = ::poll(&p, 1, static_cast<int>(resta));
            if (r < 0 && errno == EINTR) continue;
            // A poll timeout falls through to the next turn, which checks the time left.
            if (r <= 0) continue;
            if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) {
                caiu_ = true;
                return false;
            }
            // MSG_NOSIGNAL makes a closed peer an error from send instead of a SIGPIPE to the
            // process; a partial send just advances feito.
            const ssize_t n = ::send(fd_, dados.constData() + feito, static_cast<size_t>(dados.size() - feito), MSG_NOSIGNAL);
            if (n < 0) {
                if (errno == EINTR || errno == EAGAIN) continue;
                caiu_ = true;
                return false;
            }
            feito += n;
        }
        return true;
    }

    // Asks the status and reads the three framed lines of the answer; nothing when the printer
    // does not answer in time, the connection ends (then caiu() says so) or the answer grows
    // past `maxBytes` (then excesso() says so).
    std::optional<StatusImpressora> consulta(int limiteMs, int maxBytes) {
        // Sending the query and waiting for the answer each get the full limit.
        if (!envia(kConsulta, limiteMs)) return std::nullopt;
        QElapsedTimer relogio;
        relogio.start();
        while (true) {
            // The answer may already be complete in recebido_ from an earlier read.
            const qsizetype fim3 = terceiroFim();
            if (fim3 >= 0) {
                const QByteArray resposta = recebido_.left(fim3 + 1);
                // Only the bytes through the third ETX are consumed; anything after stays for the
                // next query.
                recebido_.remove(0, fim3 + 1);
                // A complete answer that does not parse also gives nothing, with neither caiu nor
                // excesso set, so enviaRede reports it as no answer.
                return interpretaStatus(resposta);
            }
            const qint64 resta = limiteMs - relogio.elapsed();
            if (resta <= 0) return std::nullopt;
            pollfd p{fd_, POLLIN, 0};
            const int r = ::poll(&p, 1, static_cast<int>(resta));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) continue;
            char buf[512];
            const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            // recv returning 0 is the peer closing the connection.
            if (n <= 0) {
                caiu_ = true;
                return std::nullopt;
            }
            recebido_.append(buf, n);
            // The bound counts every buffered byte, leftovers included.
            if (recebido_.size() > maxBytes) {
                excesso_ = true;
                recebido_.clear();
                return std::nullopt;
            }
        }
    }

private:
    QString tenta(addrinfo* a, int limiteMs) {
        // A non-blocking socket lets poll bound the connect by limiteMs.
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) return QString::fromLocal8Bit(std::strerror(errno));
        const int um = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &um, sizeof um);
        int e = 0;
        if (::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            e = errno;
            // EINPROGRESS is the usual answer of a non-blocking connect: the socket turns writable
            // when the attempt ends, and SO_ERROR then holds its result (0 when it connected).
            if (e == EINPROGRESS) {
                pollfd p{fd, POLLOUT, 0};
                int r;
                do r = ::poll(&p, 1, limiteMs);
                while (r < 0 && errno == EINTR);
                // No event within the limit is reported as "sem resposta".
                if (r == 0) e = ETIMEDOUT;
                else {
                    socklen_t tam = sizeof e;
                    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &e, &tam) != 0) e = errno;
                }
            }
        }
        if (e != 0) {
            ::close(fd);
            return e == ETIMEDOUT ? QStringLiteral("sem resposta") : QString::fromLocal8Bit(std::strerror(e));
        }
        fd_ = fd;
        return {};
    }

    // Index of the third ETX, each one searched after an STX that follows the previous ETX; -1
    // while fewer than three frames are complete.
    qsizetype terceiroFim() const {
        qsizetype i = -1;
        for (int k = 0; k < 3; ++k) {
            const qsizetype inicio = recebido_.indexOf(STX, i + 1);
            if (inicio < 0) return -1;
            i = recebido_.indexOf(ETX, inicio + 1);
            if (i < 0) return -1;
        }
        return i;
    }

    QString nome_;
    int fd_ = -1;
    bool caiu_ = false;
    bool excesso_ = false;
    QByteArray recebido_;
};

} // namespace

// The order picks the one fault reported when several hold: no paper comes before everything else,
// corrupted memory last. formatoParcial and formatosNoBuffer are left to the caller.
QString StatusImpressora::falha(const QString& impressora) const {
    if (semPapel) return QStringLiteral("A impressora %1 está sem papel!").arg(impressora);
    if (semFita) return QStringLiteral("A impressora %1 está sem fita!").arg(impressora);
    if (cabecaAberta) return QStringLiteral("A impressora %1 está com a cabeça de impressão aberta!").arg(impressora);
    if (pausada) return QStringLiteral("A impressora %1 está em pausa!").arg(impressora);
    if (bufferCheio) return QStringLiteral("A impressora %1 está com a memória de recepção cheia!").arg(impressora);
    if (temperaturaBaixa || temperaturaAlta)
        return QStringLiteral("A cabeça de impressão da impressora %1 está fora da temperatura de trabalho!").arg(impressora);
    if (ramCorrompida) return QStringLiteral("A impressora %1 informa memória corrompida!").arg(impressora);
    return {};
}

std::optional<StatusImpressora> interpretaStatus(const QByteArray& resposta) {
    const QList<QByteArray> linhas = linhasEnquadradas(resposta);
    if (linhas.size() < 3) return std::nullopt;
    const QList<QByteArray> a = linhas[0].trimmed().split(',');
    const QList<QByteArray> b = linhas[1].trimmed().split(',');
    // These minimum field counts make every index read below exist.
    if (a.size() < 12 || b.size() < 11) return std::nullopt;
    bool ok = true;
    // Each parse failure clears ok; all fields are still read, and one bad field then discards the
    // whole status.
    auto numero = [&ok](const QByteArray& campo) {
        bool este = false;
        const long v = campo.trimmed().toLong(&este);
        ok = ok && este;
        return v;
    };
    // A flag is set only by exactly 1: "0" and "2" both read as false.
    auto flag = [&](const QByteArray& campo) { return numero(campo) == 1; };
    StatusImpressora s;
    s.semPapel = flag(a[1]);
    s.pausada = flag(a[2]);
    s.formatosNoBuffer = static_cast<int>(numero(a[4]));
    s.bufferCheio = flag(a[5]);
    s.formatoParcial = flag(a[7]);
    s.ramCorrompida = flag(a[9]);
    s.temperaturaBaixa = flag(a[10]);
    s.temperaturaAlta = flag(a[11]);
    s.cabecaAberta = flag(b[2]);
    s.semFita = flag(b[3]);
    s.etiquetasRestantes = numero(b[8]);
    if (!ok) return std::nullopt;
    return s;
}

void enviaRede(const QString& host, quint16 porta, const QByteArray& dados, const LimitesRede& limites) {
    Conexao c(host, porta, limites.conexaoMs);
    const QString& nome = c.nome();

    const auto caiu = [&] {
        return ErroSaida(Etapa::Envio, QStringLiteral("A conexão com a impressora %1 caiu durante o envio da etiqueta!").arg(nome));
    };
    const auto excesso = [&] {
        return ErroSaida(Etapa::Abertura, QStringLiteral("A impressora %1 enviou mais de %2 bytes sem completar a resposta "
                                                         "de situação: a conexão foi encerrada!")
                                              .arg(nome, QString::number(limites.respostaMaxBytes)));
    };
    // The checks below look at excesso and caiu before the generic no-answer case, so the operator
    // gets the specific reason.
    const auto antes = c.consulta(limites.statusMs, limites.respostaMaxBytes);
    if (!antes && c.excesso()) throw excesso();
    if (!antes && c.caiu())
        throw ErroSaida(Etapa::Abertura, QStringLiteral("A impressora %1 encerrou a conexão sem responder à consulta de situação!").arg(nome));
    if (!antes)
        throw ErroSaida(Etapa::Abertura, QStringLiteral("A impressora %1 não respondeu à consulta de situação!").arg(nome));
    // A printer that reports a fault gets no label at all.
    if (const QString f = antes->falha(nome); !f.isEmpty()) throw ErroSaida(Etapa::Envio, f);

    if (!c.envia(dados, limites.envioMs)) {
        if (c.caiu()) throw caiu();
        throw ErroSaida(Etapa::Envio, QStringLiteral("A impressora %1 não recebeu a etiqueta inteira no tempo limite!").arg(nome));
    }

    // The answer comes after the printer has taken every byte sent before the query, so a
    // connection cut mid-label shows here even when the kernel had accepted all the bytes.
    QElapsedTimer relogio;
    relogio.start();
    while (true) {
        // Each turn sends a new "~HS" and waits up to statusMs for it.
        const auto depois = c.consulta(limites.statusMs, limites.respostaMaxBytes);
        if (!depois && c.excesso()) {
            // The cancel is best effort: its result is ignored because the error is thrown anyway.
            c.envia(kCancelaTudo, limites.statusMs);
            // The same message as before the label, but at stage Envio because the label was
            // already sent.
            throw ErroSaida(Etapa::Envio, excesso().detalhe());
        }
        // No cancel is tried after a drop: the connection is gone.
        if (!depois && c.caiu()) throw caiu();
        if (!depois) {
            c.envia(kCancelaTudo, limites.statusMs);
            throw ErroSaida(Etapa::Envio, QStringLiteral("A impressora %1 não confirmou o recebimento da etiqueta!").arg(nome));
        }
        QString f = depois->falha(nome);
        // A partial format after our own label means the label arrived incomplete.
        if (f.isEmpty() && depois->formatoParcial)
            f = QStringLiteral("A impressora %1 recebeu a etiqueta incompleta!").arg(nome);
        // Success only when no format waits in the buffer and no labels remain to print.
        if (f.isEmpty() && depois->formatosNoBuffer == 0 && depois->etiquetasRestantes == 0) return;
        // The time counts from just after the label was handed over; the default 30000 ms reads
        // "30.0 s" in the message.
        if (f.isEmpty() && relogio.elapsed() >= limites.impressaoMs)
            f = QStringLiteral("A impressora %1 não concluiu a impressão no tempo limite (%2 s)!")
                    .arg(nome, QString::number(limites.impressaoMs / 1000.0, 'f', 1));
        if (!f.isEmpty()) {
            c.envia(kCancelaTudo, limites.statusMs);
            throw ErroSaida(Etapa::Envio, f);
        }
        QThread::msleep(kIntervaloConsultaMs);
    }
}

} // namespace kapro::io
