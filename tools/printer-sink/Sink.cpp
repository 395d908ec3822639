/*
 * Feeds bytes from each entry into a Trabalho and sends back what it answers: every TCP connection
 * gets its own Trabalho in conexoes_ from accept until it closes or is cut, while the
 * pseudo-terminal shares one trabalhoPty_ whose job boundaries come from acabouFormato and the
 * pausa_ timer. The control port runs executa on each line, changing the shared Impressora's
 * faults and, for status, paper and reset, releasing or cancelling held labels. The listen and pty
 * calls must come before any input arrives.
 */
#include "Sink.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace {
// A writer on the pseudo-terminal that stops this long with no format open has ended its job.
constexpr int kPausaPtyMs = 300;
} // namespace

Sink::Sink(Impressora& impressora, QObject* parent)
    : QObject(parent), impressora_(impressora), servidor_(new QTcpServer(this)), controle_(new QTcpServer(this)) {
    connect(servidor_, &QTcpServer::newConnection, this, &Sink::novaConexao);
    connect(controle_, &QTcpServer::newConnection, this, &Sink::novoControle);
    // Single-shot and restarted on every read, so it fires only after 300 ms with no bytes.
    pausa_.setSingleShot(true);
    pausa_.setInterval(kPausaPtyMs);
    connect(&pausa_, &QTimer::timeout, this, &Sink::pausaPty);
}

Sink::~Sink() {
    if (ptyMestre_ >= 0) ::close(ptyMestre_);
    if (ptyEscravo_ >= 0) ::close(ptyEscravo_);
}

bool Sink::escutaTcp(const QHostAddress& endereco, quint16 porta, QString& erro) {
    endereco_ = endereco;
    if (!servidor_->listen(endereco, porta)) {
        erro = servidor_->errorString();
        return false;
    }
    portaTcp_ = servidor_->serverPort();
    return true;
}

quint16 Sink::portaControle() const { return controle_->serverPort(); }

bool Sink::escutaControle(quint16 porta, QString& erro) {
    if (!controle_->listen(QHostAddress::LocalHost, porta)) {
        erro = controle_->errorString();
        return false;
    }
    return true;
}

// Refusing is a closed port: a connection attempt gets "connection refused", as from a printer
// that is switched off.
void Sink::recusa(bool sim) {
    recusando_ = sim;
    // Before escutaTcp there is no port to reopen, so only the flag changes; recusando_ still
    // shows in the control answers.
    if (portaTcp_ == 0) return;
    // Reopening uses the port the first listen got, so a port chosen with 0 keeps its number after
    // refuse off.
    if (sim) servidor_->close();
    else if (!servidor_->isListening()) servidor_->listen(endereco_, portaTcp_);
}

void Sink::novaConexao() {
    while (QTcpSocket* s = servidor_->nextPendingConnection()) {
        conexoes_.insert(s, std::make_shared<Trabalho>(impressora_));
        connect(s, &QTcpSocket::readyRead, this, [this, s] { recebeTcp(s); });
        // Both readChannelFinished and disconnected lead to encerraTcp; take removes the entry on
        // the first, so the second finds nothing and returns.
        connect(s, &QTcpSocket::readChannelFinished, this, [this, s] { encerraTcp(s); });
        connect(s, &QTcpSocket::disconnected, this, [this, s] { encerraTcp(s); });
    }
}

void Sink::recebeTcp(QTcpSocket* s) {
    auto it = conexoes_.find(s);
    if (it == conexoes_.end()) return;
    Trabalho& t = **it;
    const QByteArray bytes = s->readAll();
    QByteArray resposta;
    if (impressora_.corte < 0) {
        resposta = t.recebe(bytes);
    } else {
        // With a cut set, bytes go in one at a time so the cut lands exactly: with cut 100 the job
        // is cut when its stored bytes reach 100; ~HS and ~JA are not stored, so they do not
        // count.
        for (const char c : bytes) {
            resposta += t.recebe(QByteArray(1, c));
            if (t.dados().size() >= impressora_.corte) {
                // Answers produced before the cut are still sent.
                if (!resposta.isEmpty()) s->write(resposta);
                corta(s);
                return;
            }
        }
    }
    if (!resposta.isEmpty()) s->write(resposta);
}

// The job is cut: what arrived is kept as .cortada and the connection is reset, as when a
// printer loses power or its cable mid-label.
void Sink::corta(QTcpSocket* s) {
    auto t = conexoes_.take(s);
    if (t) t->encerra(QStringLiteral("cortada"));
    // Linger on with time 0 makes the close send a reset, so the client sees the connection reset
    // rather than an orderly end.
    const linger l{1, 0};
    ::setsockopt(static_cast<int>(s->socketDescriptor()), SOL_SOCKET, SO_LINGER, &l, sizeof l);
    s->abort();
    s->deleteLater();
}

void Sink::encerraTcp(QTcpSocket* s) {
    auto t = conexoes_.take(s);
    if (!t) return;
    // Bytes that came with the close are fed in first so they end up in the file.
    if (s->bytesAvailable() > 0) {
        const QByteArray resposta = t->recebe(s->readAll());
        if (!resposta.isEmpty() && s->state() == QAbstractSocket::ConnectedState) s->write(resposta);
    }
    t->encerra();
    if (s->state() == QAbstractSocket::ConnectedState) {
        s->flush();
        s->disconnectFromHost();
    }
    s->deleteLater();
}

bool Sink::abrePty(QString& caminho, QString& erro) {
    char nome[256] = {};
    termios cru{};
    // Raw mode passes bytes unchanged, with no echo and no translation of line ends.
    cfmakeraw(&cru);
    if (::openpty(&ptyMestre_, &ptyEscravo_, nome, &cru, nullptr) != 0) {
        erro = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // The stand-in keeps its own end of the terminal open, so a writer that closes does not
    // leave the terminal hung up for the next one.
    ::fcntl(ptyMestre_, F_SETFL, ::fcntl(ptyMestre_, F_GETFL) | O_NONBLOCK);
    ::chmod(nome, 0666);
    caminho = QString::fromLocal8Bit(nome);
    trabalhoPty_ = std::make_unique<Trabalho>(impressora_);
    notificador_ = new QSocketNotifier(ptyMestre_, QSocketNotifier::Read, this);
    connect(notificador_, &QSocketNotifier::activated, this, &Sink::lePty);
    return true;
}

void Sink::lePty() {
    char buf[4096];
    // The master end is non-blocking, so a wake-up with nothing to read returns at once; an error
    // or zero bytes is ignored.
    const ssize_t n = ::read(ptyMestre_, buf, sizeof buf);
    if (n <= 0) return;
    QByteArray resposta;
    for (ssize_t i = 0; i < n; ++i) {
        const char c = buf[i];
        // A byte other than CR or LF after a finished format starts a new job, so the line breaks
        // right after ^XZ stay in the job that ended.
        if (trabalhoPty_->acabouFormato() && c != '\r' && c != '\n') trabalhoPty_->encerra();
        resposta += trabalhoPty_->recebe(QByteArray(1, c));
    }
    if (!resposta.isEmpty()) {
        // Nobody may be reading the answers on the other end: old ones are dropped first.
        tcflush(ptyEscravo_, TCIFLUSH);
        [[maybe_unused]] const ssize_t w = ::write(ptyMestre_, resposta.constData(), static_cast<size_t>(resposta.size()));
    }
    pausa_.start();
}

void Sink::pausaPty() {
    // An open format keeps the job across a pause; it then ends only at ^XZ followed by other
    // bytes, or at a later pause.
    if (trabalhoPty_ && !trabalhoPty_->formatoAberto()) trabalhoPty_->encerra();
}

void Sink::novoControle() {
    while (QTcpSocket* s = controle_->nextPendingConnection()) {
        connect(s, &QTcpSocket::readyRead, this, [this, s] {
            // Commands are whole lines; a partial line waits in the socket for the rest.
            while (s->canReadLine()) {
                const QString linha = QString::fromUtf8(s->readLine()).trimmed();
                if (linha.isEmpty()) continue;
                const QString resposta = executa(linha);
                s->write((resposta + '\n').toUtf8());
                s->flush();
                // Quit is answered and flushed before the event loop is told to stop.
                if (linha == QLatin1String("quit")) QCoreApplication::quit();
            }
        });
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    }
}

QString Sink::executa(const QString& linha) {
    const QStringList p = linha.split(' ', Qt::SkipEmptyParts);
    const QString cmd = p.value(0).toLower();
    const QString arg = p.value(1).toLower();
    using S = Impressora::Situacao;
    if (cmd == "status") {
        static const QHash<QString, S> situacoes{{"ok", S::Pronta},
                                                 {"paper-out", S::SemPapel},
                                                 {"head-open", S::CabecaAberta},
                                                 {"ribbon-out", S::SemFita},
                                                 {"paused", S::Pausada}};
        if (!situacoes.contains(arg)) return "erro: status ok|paper-out|head-open|ribbon-out|paused";
        impressora_.situacao = situacoes.value(arg);
        // Clearing a fault or loading paper releases held labels at once; liberaRetidas does
        // nothing while printing is still impossible.
        impressora_.liberaRetidas();
    } else if (cmd == "paper") {
        bool ok = arg == "unlimited";
        // -1 means unlimited and 0 an empty roll; anything below -1 or not a number is refused.
        const long n = ok ? -1 : arg.toLong(&ok);
        if (!ok || n < -1) return "erro: paper N|unlimited";
        impressora_.papel = n;
        impressora_.liberaRetidas();
    } else if (cmd == "refuse" && (arg == "on" || arg == "off")) {
        // refuse or silent with any other argument falls through to the unknown-command answer.
        recusa(arg == "on");
    } else if (cmd == "silent" && (arg == "on" || arg == "off")) {
        impressora_.silenciosa = arg == "on";
    } else if (cmd == "cut") {
        bool ok = arg == "off";
        const long n = ok ? -1 : arg.toLong(&ok);
        if (!ok || n < -1) return "erro: cut N|off";
        impressora_.corte = n;
    } else if (cmd == "reset") {
        impressora_.situacao = S::Pronta;
        impressora_.papel = -1;
        impressora_.silenciosa = false;
        impressora_.corte = -1;
        // Reset cancels held labels rather than printing them.
        impressora_.cancelaRetidas();
        recusa(false);
    } else if (cmd != "jobs" && cmd != "quit") {
        return "erro: comando desconhecido: " + linha;
    }
    return "ok " + impressora_.contagem() + (recusando_ ? " recusando" : "");
}
