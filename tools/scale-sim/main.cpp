// kapro-scale-sim: a scale on a pseudo-terminal or a TCP port, sending the frames of the
// scale models the station decodes, from a script of readings. Used by the tests and the demo.

#include "Quadros.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QPointer>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Printed after the parser's own help text, because QCommandLineParser lists only options and
// positional names; this adds the step grammar and the frame layouts.
const char* const Ajuda = R"(
Steps (arguments after the options, or lines of --script; ';' separates steps):
  stable W [N]    N frames (default 1) of a settled weight of W kg
  moving W [N]    N frames of a moving weight of W kg
  zero [N]        N frames of a settled 0.000 kg
  double W        two settled frames of W kg in one write
  garbage TEXT    TEXT as raw bytes (escapes \xHH \r \n \t \s \\)
  wait MS         an extra pause before the next write
  interval MS     the pause between writes from here on
  loop            play the script again when it ends
When the script ends the last frame is sent again and again (a scale on a table keeps
sending), unless --exit is given. With --request the scale sends nothing by itself: every
request character it receives is answered with the next write of the script.

Frames (start and end characters by default STX and ETX; Toledo ends with CR):
  generic   STX, mark (E settled / I moving), weight in --width digits with --decimals
            implied decimals, ETX                       e.g. <STX>E012345<ETX>
  lider     STX, weight with its point in 7 places, mark, ETX      <STX>012.345E<ETX>
  toledo    STX, status A '1', status B = mark, status C '0', weight and tare in 6 digits
            with implied decimals, CR                   <STX>1E0012345000000<CR>
  libratek  STX, 25 characters: mark, ",GS,", 12-digit sequence, ",", weight with its point
            in 7 places, ETX                            <STX>E,GS,000000000001, 12.345<ETX>
  digitron  STX, mark, weight with its point in 7 places, ETX      <STX>E012.345<ETX>

Example: kapro-scale-sim --model toledo --link /tmp/balanca "moving 3.5 3; stable 12.345"
)";

// Ends of the socketpair that carries signals into the event loop: AoSinal writes one byte to end
// 1, and a QSocketNotifier on end 0 quits the application. Both stay -1 until main fills them.
int sinais[2] = {-1, -1};

// Handler for SIGINT and SIGTERM. It only calls write(), which may be called inside a signal
// handler, unlike any Qt call. Its result is ignored because a handler can do nothing useful about
// a failed write.
void AoSinal(int) {
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(sinais[1], &c, 1);
}

// Plays a Roteiro to whoever holds the port. With codigoPedido_ below 0 it streams: proxima chains
// single-shot timers. Otherwise pedidos answers each request byte. One of abrePty or abreTcp comes
// before inicia, and a non-null servidor_ is what selects the TCP branch.
class Simulador : public QObject {
public:
    Simulador(const Roteiro& roteiro, int intervalo, int codigoPedido, bool sai, bool aguardaCliente,
              bool verboso)
        : roteiro_(roteiro), intervalo_(intervalo), codigoPedido_(codigoPedido), sai_(sai),
          aguardaCliente_(aguardaCliente), verboso_(verboso) {}

    // Closing the master hangs up the station's side of the terminal. Removing the link lets a
    // later run create it under the same name.
    ~Simulador() override {
        if (mestre_ >= 0) ::close(mestre_);
        if (!link_.isEmpty()) QFile::remove(link_);
    }

    // A pseudo-terminal in raw mode; the path the station opens (the link when one is given).
    bool abrePty(const QString& link, QString* caminho) {
        // openpty fills both descriptors and writes the slave's path into nome.
        int escravo = -1;
        char nome[256] = {};
        if (::openpty(&mestre_, &escravo, nome, nullptr, nullptr) != 0) return false;
        // Raw mode keeps the line discipline from echoing, buffering by line or translating CR and
        // LF, which would change frames such as Toledo's CR-terminated one.
        termios t{};
        ::tcgetattr(escravo, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(escravo, TCSANOW, &t);
        // Only the station holds the terminal open: the simulator then sees whether it is there.
        ::close(escravo);
        ::fcntl(mestre_, F_SETFL, ::fcntl(mestre_, F_GETFL) | O_NONBLOCK);
        *caminho = QString::fromLocal8Bit(nome);
        // A symlink left by an earlier run is removed first, because QFile::link fails when the
        // name already exists. A regular file of that name is kept, and the call then fails.
        if (!link.isEmpty()) {
            const QFileInfo info(link);
            if (info.isSymLink()) QFile::remove(link);
            if (!QFile::link(*caminho, link)) return false;
            link_ = link;
            *caminho = link;
        }
        // Polls the master every 5 ms. vigiaPty learns from POLLHUP whether the station has the
        // terminal open, and it reads request bytes in the same pass.
        auto* vigia = new QTimer(this);
        connect(vigia, &QTimer::timeout, this, &Simulador::vigiaPty);
        vigia->start(5);
        return true;
    }

    // With port 0 the system picks a port; the printed path uses serverPort(), so the chosen port
    // is reported.
    bool abreTcp(const QHostAddress& endereco, quint16 porta, QString* caminho) {
        servidor_ = new QTcpServer(this);
        if (!servidor_->listen(endereco, porta)) return false;
        *caminho =
            QStringLiteral("%1:%2").arg(servidor_->serverAddress().toString()).arg(servidor_->serverPort());
        // Every connection calls comeca, which starts the script only once, so later clients join
        // the running stream. Request bytes are passed on with their socket so that answers go
        // only to the client that asked.
        connect(servidor_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = servidor_->nextPendingConnection()) {
                clientes_ << s;
                connect(s, &QTcpSocket::readyRead, this, [this, s] { pedidos(s->readAll(), s); });
                // deleteLater is used because this runs inside the socket's own signal.
                connect(s, &QTcpSocket::disconnected, this, [this, s] {
                    clientes_.removeAll(s);
                    s->deleteLater();
                });
                if (verboso_) std::fprintf(stderr, "cliente TCP conectado\n");
                comeca();
            }
        });
        return true;
    }

    // Without --wait-client the script starts now. Otherwise it waits for a TCP connection or for
    // vigiaPty to see the terminal opened.
    void inicia() {
        if (!aguardaCliente_) comeca();
    }

private:
    bool clientePresente() const { return servidor_ ? !clientes_.isEmpty() : ptyAberto_; }

    // Guards against a second start, since each TCP connection and each reopening of the terminal
    // calls this. In request mode no timer is scheduled, and pedidos moves the index instead.
    void comeca() {
        if (comecou_) return;
        comecou_ = true;
        if (codigoPedido_ < 0) QTimer::singleShot(0, this, [this] { proxima(); });
    }

    // The next write of the stream, after its pause.
    void proxima() {
        // Interval entries are applied and passed over here, without waiting on their pausaAntes.
        // For example, "interval 500; stable 2" sets intervalo_ to 500 and then sends the frame.
        while (indice_ < roteiro_.escritas.size() && roteiro_.escritas[indice_].novoIntervalo >= 0)
            intervalo_ = roteiro_.escritas[indice_++].novoIntervalo;
        // At the end of the script, loop restarts at entry 0. The emptiness check keeps an empty
        // script from indexing past its end. With --exit the program quits 50 ms later. Otherwise
        // the last frame is sent again on each interval.
        if (indice_ >= roteiro_.escritas.size()) {
            if (roteiro_.repete && !roteiro_.escritas.isEmpty()) {
                indice_ = 0;
            } else if (sai_) {
                QTimer::singleShot(50, qApp, &QCoreApplication::quit);
                return;
            } else {
                if (!ultimo_.isEmpty()) envia(ultimo_, nullptr);
                QTimer::singleShot(intervalo_, this, [this] { proxima(); });
                return;
            }
        }
        // The entry is copied into the lambda, so the timer holds no reference into roteiro_. The
        // next step is scheduled only after this one fires, so writes are pausaAntes plus
        // intervalo_ apart. An entry without bytes only adds delay.
        const Escrita e = roteiro_.escritas[indice_++];
        QTimer::singleShot(e.pausaAntes, this, [this, e] {
            if (!e.bytes.isEmpty()) {
                envia(e.bytes, nullptr);
                ultimo_ = e.bytes;
            }
            QTimer::singleShot(intervalo_, this, [this] { proxima(); });
        });
    }

    // A request/response scale answers each request character with the next write.
    void pedidos(const QByteArray& dados, QTcpSocket* cliente) {
        // In streaming mode request bytes are read and then dropped.
        if (codigoPedido_ < 0) return;
        for (const char c : dados) {
            // The byte is compared as unsigned, so request codes from 128 to 255 match.
            if (static_cast<unsigned char>(c) != codigoPedido_) continue;
            // Entries with neither bytes nor a pause are passed over, so each request uses a real
            // entry. An entry that has a pause but no bytes still uses up a request, and nothing
            // is sent for it. In this mode intervalo_ plays no part.
            while (indice_ < roteiro_.escritas.size() && roteiro_.escritas[indice_].bytes.isEmpty() &&
                   roteiro_.escritas[indice_].pausaAntes == 0)
                ++indice_;
            // With loop the script wraps. Without it, every later request gets ultimo_ again
            // (nothing while it is still empty), or the program quits under --exit.
            if (indice_ >= roteiro_.escritas.size() && roteiro_.repete) indice_ = 0;
            Escrita e;
            if (indice_ < roteiro_.escritas.size()) {
                e = roteiro_.escritas[indice_++];
                if (!e.bytes.isEmpty()) ultimo_ = e.bytes;
            } else {
                if (sai_) {
                    QTimer::singleShot(50, qApp, &QCoreApplication::quit);
                    return;
                }
                e.bytes = ultimo_;
            }
            // The QPointer turns null if the socket is deleted during the pause. For the pty,
            // cliente is null, so the check is skipped and the bytes go to the master.
            QPointer<QTcpSocket> destino(cliente);
            QTimer::singleShot(e.pausaAntes, this, [this, e, destino, cliente] {
                if (cliente && !destino) return;
                envia(e.bytes, destino);
            });
        }
    }

    // A null `so` means every TCP client.
    void envia(const QByteArray& bytes, QTcpSocket* so) {
        if (bytes.isEmpty()) return;
        if (verboso_) std::fprintf(stderr, "-> %s\n", bytes.toPercentEncoding(" .,+-").constData());
        // Under TCP the bytes go to all clients, or only to `so`. With no client connected they
        // are dropped.
        if (servidor_) {
            for (QTcpSocket* s : clientes_)
                if (!so || s == so) s->write(bytes);
            return;
        }
        // A scale on an unplugged cable: what nobody reads is lost.
        if (!ptyAberto_) return;
        // The master is non-blocking and the result is ignored, so bytes that do not fit when the
        // station reads slowly are not retried.
        [[maybe_unused]] const auto n = ::write(mestre_, bytes.constData(), size_t(bytes.size()));
    }

    // POLLHUP on the master means no process holds the slave open. Because abrePty closed the
    // simulator's own slave, this reflects the station. A change to open starts a script that was
    // waiting on --wait-client.
    void vigiaPty() {
        pollfd p{mestre_, POLLIN, 0};
        if (::poll(&p, 1, 0) < 0) return;
        const bool aberto = !(p.revents & POLLHUP);
        if (aberto != ptyAberto_) {
            ptyAberto_ = aberto;
            if (verboso_) std::fprintf(stderr, aberto ? "terminal aberto\n" : "terminal fechado\n");
            if (aberto) comeca();
        }
        // Reads at most 256 bytes per tick; any more are read on a later poll.
        if (aberto && (p.revents & POLLIN)) {
            char buf[256];
            const ssize_t n = ::read(mestre_, buf, sizeof buf);
            if (n > 0) pedidos(QByteArray(buf, int(n)), nullptr);
        }
    }

    Roteiro roteiro_;
    int intervalo_;
    int codigoPedido_;
    bool sai_;
    bool aguardaCliente_;
    bool verboso_;
    // Next entry of roteiro_; proxima and pedidos share it.
    qsizetype indice_ = 0;
    // Last non-empty bytes sent, repeated once the script has ended.
    QByteArray ultimo_;
    bool comecou_ = false;
    int mestre_ = -1;
    // False until the first poll sees the station, so nothing is written to the pty before that.
    bool ptyAberto_ = false;
    QString link_;
    QTcpServer* servidor_ = nullptr;
    QList<QTcpSocket*> clientes_;
};

// Every setup failure exits with code 2 and prints the reason on standard error.
int Falha(const QString& texto) {
    std::fprintf(stderr, "kapro-scale-sim: %s\n", qPrintable(texto));
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("kapro-scale-sim");

    QCommandLineParser cl;
    cl.setApplicationDescription(
        "A scale for the labelling station: sends the frames of a scale model, from a "
        "script of readings, on a pseudo-terminal or a TCP port. Prints the path (or "
        "host:port) the station opens on its first line of output.");
    cl.addHelpOption();
    cl.addOptions({
        {"model", "generic, lider, toledo, libratek or digitron (default generic).", "model", "generic"},
        {"pty", "Serve on a new pseudo-terminal (the default)."},
        {"link", "Also make <path> a symbolic link to the pseudo-terminal, and print it.", "path"},
        {"tcp", "Serve on TCP <port> instead (0 picks a free port).", "port"},
        {"bind", "Address of the TCP port (default 127.0.0.1).", "address", "127.0.0.1"},
        {"interval", "Milliseconds between writes (default 100).", "ms", "100"},
        {"request", "Request/response scale: answer each character of <code> with the next write.", "code"},
        {"script", "Read the steps from <file> (one or more per line, # comments).", "file"},
        {"exit", "Exit when the script ends."},
        {"wait-client", "Start the script only when the station has opened the port."},
        {"decimals", "Implied decimals of weights written as digits (default 3).", "n", "3"},
        {"width", "Digits of the generic weight field (default 6).", "n", "6"},
        {"stable-char", "Mark of a settled weight (default E).", "c", "E"},
        {"moving-char", "Mark of a moving weight (default I).", "c", "I"},
        {"start", "Code of the frame start character (default 2; 0 = none).", "code"},
        {"end", "Code of the frame end character (default 3, Toledo 13; 0 = none).", "code"},
        {"verbose", "Tell on standard error what is sent."},
    });
    cl.addPositionalArgument("steps", "Readings to play (see below).", "[steps...]");
    // Help is handled before process(), which would print only its own text and exit, so that
    // Ajuda follows the option list.
    if (app.arguments().contains("--help") || app.arguments().contains("-h")) {
        std::printf("%s%s", qPrintable(cl.helpText()), Ajuda);
        return 0;
    }
    cl.process(app);

    FormatoQuadro f;
    if (!LeModelo(cl.value("model"), &f.modelo)) return Falha("modelo desconhecido: " + cl.value("model"));
    AjustaPadroesDoModelo(f);
    bool ok = true;
    // Reads an integer option within a range. A failure only clears ok, so every option is checked
    // before one error is reported. For example, --decimals 12 returns 12 and sets ok to false.
    auto inteiro = [&](const char* opcao, int minimo, int maximo) {
        bool bom = false;
        const int v = cl.value(opcao).toInt(&bom);
        if (!bom || v < minimo || v > maximo) ok = false;
        return v;
    };
    // Set only when given, so the model's own characters from AjustaPadroesDoModelo are kept, such
    // as Toledo's end code 13.
    if (cl.isSet("start")) f.inicio = inteiro("start", 0, 255);
    if (cl.isSet("end")) f.fim = inteiro("end", 0, 255);
    f.decimais = inteiro("decimals", 0, 9);
    f.largura = inteiro("width", 1, 30);
    const int intervalo = inteiro("interval", 1, 3600000);
    // -1 tells Simulador to stream rather than answer requests.
    const int pedido = cl.isSet("request") ? inteiro("request", 0, 255) : -1;
    if (cl.value("stable-char").size() != 1 || cl.value("moving-char").size() != 1) ok = false;
    if (!ok) return Falha("opção com valor inválido (veja --help)");
    f.estavel = cl.value("stable-char").at(0).toLatin1();
    f.oscilando = cl.value("moving-char").at(0).toLatin1();

    QStringList passos = cl.positionalArguments();
    if (cl.isSet("script")) {
        QFile arquivo(cl.value("script"));
        if (!arquivo.open(QIODevice::ReadOnly | QIODevice::Text))
            return Falha("roteiro ilegível: " + arquivo.fileName());
        // The file's text becomes the first entry, so its steps play before those given on the
        // command line.
        passos.prepend(QString::fromUtf8(arquivo.readAll()));
    }
    Roteiro roteiro;
    QString erro;
    if (!MontaRoteiro(passos, f, &roteiro, &erro)) return Falha(erro);

    // Set up before Simulador, so a signal ends app.exec normally and the destructor still removes
    // the link. SIGPIPE is ignored so that writing to a TCP peer that has closed does not end the
    // process.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, sinais) != 0) return Falha("socketpair");
    QSocketNotifier aviso(sinais[0], QSocketNotifier::Read);
    QObject::connect(&aviso, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    struct sigaction sa {};
    sa.sa_handler = AoSinal;
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGTERM, &sa, nullptr);
    ::signal(SIGPIPE, SIG_IGN);

    Simulador sim(roteiro, intervalo, pedido, cl.isSet("exit"), cl.isSet("wait-client"), cl.isSet("verbose"));
    QString caminho;
    if (cl.isSet("tcp")) {
        // The port is read here because only TCP needs it. ok was true on arrival, so a failure
        // here can only come from the port.
        const int porta = inteiro("tcp", 0, 65535);
        if (!ok) return Falha("porta TCP inválida");
        if (!sim.abreTcp(QHostAddress(cl.value("bind")), quint16(porta), &caminho))
            return Falha("não foi possível escutar na porta TCP " + cl.value("tcp"));
    } else if (!sim.abrePty(cl.value("link"), &caminho)) {
        return Falha("não foi possível criar o pseudo-terminal" +
                     (cl.isSet("link") ? " ou o link " + cl.value("link") : QString()));
    }
    // The first line of standard output is the path or host:port. It is flushed because stdout
    // going to a pipe is fully buffered, and a reader would otherwise wait for it.
    std::printf("%s\n", qPrintable(caminho));
    std::fflush(stdout);
    // Started only after the path is printed.
    sim.inicia();
    return app.exec();
}
