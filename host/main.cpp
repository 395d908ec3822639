// kapro-host: stands in for the ERP desktop program that loads the station library. It owns
// the database login, leaves the session rows, loads the library and calls its exports in
// the order the library relies on.

#include "Autopilot.h"
#include "AutopilotFalhas.h"
#include "HostSession.h"
#include "JanelaCredenciais.h"

#include "platform/db/Session.h"
#include "platform/env/Environment.h"
#include "platform/env/RegistroEstacao.h"

#include <QApplication>
#include <QMessageBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <QDir>
#include <QFileInfo>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <libpq-fe.h>
#include <exception>
#include <memory>

namespace {

struct Opcoes {
    bool modal = true;
    bool somenteSessao = false;
    int idioma = 1;
    int empresa = 1;
    QString biblioteca;
    QString conninfo;
    QString piloto; // folder of the pictures when the station drives itself
    int caixas = 1; // boxes the autopilot weighs one by one
    bool falhas = false; // the autopilot drives the road of faults (tests/host/host_faults.sh)
};

void uso() {
    std::fprintf(stderr,
                 "uso: kapro-host [--modeless] [--language N] [--company N] [--session-only] [--library ARQ] "
                 "[--autopilot PASTA [--boxes N | --faults]] [conexão]\n"
                 "  conexão: texto de conexão do libpq (\"host=... dbname=... user=...\"); sem ele, as variáveis PG*.\n"
                 "  --autopilot: a estação se conduz sozinha (senha em PGPASSWORD) e salva imagens na PASTA:\n"
                 "               pesa e etiqueta N caixas (1), duas etiquetas de uma pesagem e reprocessa a primeira;\n"
                 "               com --faults, o roteiro de falhas (balança, banco, produto bloqueado, impressora),\n"
                 "               pedindo cada falha ao roteiro em PASTA/pedido.txt e esperando PASTA/feito.txt.\n"
                 "  Numa planta: kapro-host \"service=kapro user=USUARIO\" (servidor e banco no arquivo de serviços\n"
                 "  do libpq); sem terminal, usuário e senha são pedidos numa janela.\n");
}

#ifndef KAPRO_BIN_PARA_LIB
#define KAPRO_BIN_PARA_LIB "../lib/kapro"
#endif

// The station library: beside the host, as the build tree has it, else in the library folder of
// the install the host belongs to (bin/../lib/kapro).
QString bibliotecaPadrao() {
    const QDir pasta(kapro::env::programFolder());
    const QString aoLado = pasta.filePath("libkapro_etiquetas.so");
    if (QFileInfo::exists(aoLado)) return aoLado;
    return QDir::cleanPath(pasta.filePath(QStringLiteral(KAPRO_BIN_PARA_LIB "/libkapro_etiquetas.so")));
}

bool leOpcoes(int argc, char** argv, Opcoes& o) {
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        auto valor = [&](int& destino) {
            if (i + 1 >= argc) return false;
            bool ok = false;
            destino = QString::fromLocal8Bit(argv[++i]).toInt(&ok);
            return ok;
        };
        if (a == "--modeless") o.modal = false;
        else if (a == "--session-only") o.somenteSessao = true;
        else if (a == "--language") { if (!valor(o.idioma)) return false; }
        else if (a == "--company") { if (!valor(o.empresa)) return false; }
        else if (a == "--library" && i + 1 < argc) o.biblioteca = QString::fromLocal8Bit(argv[++i]);
        else if (a == "--autopilot" && i + 1 < argc) o.piloto = QString::fromLocal8Bit(argv[++i]);
        else if (a == "--boxes") { if (!valor(o.caixas) || o.caixas < 1) return false; }
        else if (a == "--faults") o.falhas = true;
        else if (a == "-h" || a == "--help") return false;
        else if (!a.startsWith("--") && o.conninfo.isEmpty()) o.conninfo = a;
        else return false;
    }
    if (o.biblioteca.isEmpty()) o.biblioteca = bibliotecaPadrao();
    return !o.falhas || !o.piloto.isEmpty();
}

template <typename F> F simbolo(void* lib, const char* nome) {
    void* s = dlsym(lib, nome);
    if (!s) {
        std::fprintf(stderr, "kapro-host: a biblioteca não exporta %s\n", nome);
        std::exit(2);
    }
    return reinterpret_cast<F>(s);
}

// The host's message loop while any window of the station is on screen (a closed login only
// hides, so the loop watches for visible windows rather than for the last one closing).
void esperaJanelas() {
    QEventLoop laco;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, &laco, [&laco] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) return;
        laco.quit();
    });
    vigia.start(200);
    laco.exec();
}

// Who is connecting, as the connection text or the environment names the user.
QString usuarioDaConexao(const QString& conninfo) {
    if (PQconninfoOption* opcoes = PQconninfoParse(conninfo.toUtf8().constData(), nullptr)) {
        QString usuario;
        for (PQconninfoOption* o = opcoes; o->keyword; ++o)
            if (qstrcmp(o->keyword, "user") == 0 && o->val) usuario = QString::fromUtf8(o->val);
        PQconninfoFree(opcoes);
        if (!usuario.isEmpty()) return usuario;
    }
    return kapro::env::variable("PGUSER");
}

// A failure before the login window: on the terminal, and in a message box when there is a
// display to show it on.
void mostraFalhaInicio(const host::FalhaInicio& falha, int argc, char** argv) {
    std::fprintf(stderr, "kapro-host: %s\n  %s\n", qPrintable(falha.mensagem), qPrintable(falha.detalhe));
    if (kapro::env::variable("QT_QPA_PLATFORM") == "offscreen") return;
    QApplication app(argc, argv);
    QMessageBox caixa(QMessageBox::Critical, "Estação de etiquetas", falha.mensagem, QMessageBox::Ok);
    caixa.setDetailedText(falha.detalhe);
    caixa.exec();
}

} // namespace

int main(int argc, char** argv) {
    Opcoes o;
    if (!leOpcoes(argc, argv, o)) {
        uso();
        return 2;
    }
    if (kapro::env::variable("DISPLAY").isEmpty() && kapro::env::variable("WAYLAND_DISPLAY").isEmpty() &&
        kapro::env::variable("QT_QPA_PLATFORM").isEmpty()) {
        std::fprintf(stderr, "kapro-host: não há tela; rode sob xvfb-run ou com QT_QPA_PLATFORM=offscreen\n");
        return 2;
    }

    kapro::db::DbHandle* handle = nullptr;
    bool preparando = false;
    try {
        // Started from the desktop there is no terminal to ask the password on: the host's own
        // login window asks for the user and the password.
        host::PedeCredenciais naTela;
        if (kapro::env::variable("QT_QPA_PLATFORM") != "offscreen")
            naTela = [&](QString& usuario, QString& senha) { return pedeCredenciaisNaTela(argc, argv, usuario, senha); };
        handle = host::conecta(o.conninfo, naTela);
        preparando = true;
        host::preparaSessao(handle, o.empresa);
    } catch (const std::exception& e) {
        const QString usuario = handle ? QString::fromUtf8(PQuser(handle->conn())) : usuarioDaConexao(o.conninfo);
        if (handle) kapro::db::Session::defaultSession().disconnect(handle);
        mostraFalhaInicio(host::descreveFalha(e, preparando, usuario), argc, argv);
        return 1;
    }

    void* lib = dlopen(o.biblioteca.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        std::fprintf(stderr, "kapro-host: %s\n", dlerror());
        return 2;
    }
    using DBSyncFn = void (*)(void*, void*, void*);
    using LoginFn = void (*)(void*, bool);
    using LibExitFn = void (*)();
    using ResumoFn = const char* (*)();
    auto dbSync = simbolo<DBSyncFn>(lib, "DBSync");
    auto login = simbolo<LoginFn>(lib, "Ex_F_ImpressaoEtiquetasLogin");
    auto libExit = simbolo<LibExitFn>(lib, "LibExit");
    auto resumo = simbolo<ResumoFn>(lib, "KaproResumoSessao");

    int status = 0;
    try {
        const QStringList nomes = host::escreveLinhasSessao(handle, o.idioma, o.empresa);
        std::printf("Linhas de sessão gravadas: %s\n", nomes.join(", ").toUtf8().constData());
        kapro::env::registra("início", "kapro-host " + QString::fromUtf8(PQuser(handle->conn())) + "@" +
                                           QString::fromUtf8(PQdb(handle->conn())) + ", estação " +
                                           (kapro::env::variable("ClientName").isEmpty() ? kapro::env::computerName()
                                                                                       : kapro::env::variable("ClientName")));
        dbSync(nullptr, handle, nullptr);
        std::printf("DBSync concluído. Linhas *BDE* restantes: %d\n", host::linhasSessaoRestantes(handle));
        std::printf("%s\n", resumo());
        std::fflush(stdout);
        if (!o.somenteSessao) {
            std::unique_ptr<Autopilot> piloto;
            std::unique_ptr<AutopilotFalhas> pilotoFalhas;
            if (!o.piloto.isEmpty() && o.falhas) {
                pilotoFalhas = std::make_unique<AutopilotFalhas>(kapro::env::variable("PGPASSWORD"), o.piloto);
                pilotoFalhas->inicia();
            } else if (!o.piloto.isEmpty()) {
                piloto = std::make_unique<Autopilot>(kapro::env::variable("PGPASSWORD"), o.piloto, "1001", o.caixas);
                piloto->inicia();
            }
            login(nullptr, o.modal);
            // A modeless station runs on the host's message loop until its windows are gone.
            if (!o.modal && QCoreApplication::instance()) esperaJanelas();
            if (piloto) {
                std::printf("Piloto: %s\n", piloto->concluido() ? "concluído" : "não concluído");
                if (!piloto->concluido()) status = 3;
            }
            if (pilotoFalhas) {
                const QStringList& falhas = pilotoFalhas->falhas();
                std::printf("Piloto: %s; %lld verificação(ões) falharam\n",
                            pilotoFalhas->concluido() ? "concluído" : "não concluído", static_cast<long long>(falhas.size()));
                for (const QString& f : falhas) std::printf("Piloto: falhou: %s\n", qPrintable(f));
                status = !pilotoFalhas->concluido() ? 3 : falhas.isEmpty() ? 0 : 4;
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kapro-host: %s\n", e.what());
        status = 1;
    }
    libExit();
    kapro::env::registra("fim", "kapro-host encerrado com status " + QString::number(status));
    dlclose(lib);
    kapro::db::Session::defaultSession().disconnect(handle);
    return status;
}
