// The station's print flow as the operator drives it: from the confirm key (F5 on an offered
// box of the demo product) to the end of the label job, whose last step is the printer's status
// after the label's last byte (the network road, raw TCP, to the test services' printer
// stand-in). It reports p50 and p99 over the boxes, the round trips to the database per box
// (the window's and the job's), and the process's resident size after 10 boxes and after all of
// them. The confirmation panel's pause after each label is set to 0 here and reported apart.
//
// The floor, in the same run: after each box, the statements the station sent for it (the
// window's and the job's, as the database layer saw them) are sent again, in their order, with
// bare libpq on one connection of the same role, followed by the label's bytes with the status
// asked before and after on a bare socket. The floor's statements run inside a transaction that
// is rolled back (the box's own transactions become savepoints), so the station's database grows
// by the station's boxes only and both see the same tables.
//
//   bench_impressao_estacao [boxes] [--comandos]
//       boxes: default 500. --comandos prints the statements of the last box, in order.
//       Needs the test services: tools/services.sh start, . tools/env.sh; the demo station runs
//       on a database of its own.

// The station window's header names its controls' classes without declaring all of them.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "support/TestDatabase.h"

#include "forms/Lampada.h"
#include "forms/TF_PesquisaGlobal5.h"
#include "labels/TGeraEtiquetaTesteira.h"
#include "labels/TarefaSincronizada.h"
#include "platform/db/Database.h"
#include "platform/db/ObservadorComandos.h"
#include "platform/db/Session.h"
#include "platform/ui/ScriptedDialogs.h"
#include "shell/AplicacaoBiblioteca.h"
#include "station/TF_ImpressaoEtiquetas.h"
#include "station/TF_ImpressaoEtiquetasLogin.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <libpq-fe.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace {

using Relogio = std::chrono::steady_clock;

// Resident size of this process, in kB.
long residenteKb() {
    std::ifstream f("/proc/self/statm");
    long paginas = 0, residentes = 0;
    f >> paginas >> residentes;
    return residentes * 4;
}

double percentil(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}

// ---------------------------------------------------------------- what the station sent

struct Comando {
    const kapro::db::DbHandle* handle;
    QByteArray texto;
    std::vector<unsigned> tipos;
    std::vector<std::optional<QByteArray>> valores;
};

struct Gravador {
    std::mutex mutex;
    bool ligado = false;
    std::vector<Comando> comandos;
};

void grava(const kapro::db::ComandoEnviado& c, void* contexto) {
    auto* g = static_cast<Gravador*>(contexto);
    std::lock_guard lock(g->mutex);
    if (!g->ligado) return;
    Comando k{c.handle, QByteArray(c.texto), {}, {}};
    for (int i = 0; i < c.n; ++i) {
        k.tipos.push_back(c.tipos[i]);
        k.valores.push_back(c.valores[i] ? std::optional<QByteArray>(QByteArray(c.valores[i])) : std::nullopt);
    }
    g->comandos.push_back(std::move(k));
}

// ---------------------------------------------------------------- the floor

bool executa(PGconn* c, const char* texto, const std::vector<unsigned>& tipos = {},
             const std::vector<std::optional<QByteArray>>& valores = {}) {
    std::vector<const char*> v;
    for (const auto& x : valores) v.push_back(x ? x->constData() : nullptr);
    PGresult* r = v.empty() ? PQexec(c, texto)
                            : PQexecParams(c, texto, int(v.size()), tipos.data(), v.data(), nullptr, nullptr, 0);
    const ExecStatusType s = PQresultStatus(r);
    const bool ok = s == PGRES_TUPLES_OK || s == PGRES_COMMAND_OK || s == PGRES_EMPTY_QUERY;
    if (!ok) std::fprintf(stderr, "piso: %s\n%s\n", texto, PQresultErrorMessage(r));
    PQclear(r);
    return ok;
}

// The box's own transaction control, inside the floor's transaction.
const char* textoNoPiso(const QByteArray& texto) {
    const QByteArray t = texto.trimmed().toUpper();
    if (t == "BEGIN" || t == "START TRANSACTION") return "SAVEPOINT piso";
    if (t == "COMMIT" || t == "END") return "RELEASE SAVEPOINT piso";
    if (t == "ROLLBACK") return "ROLLBACK TO SAVEPOINT piso";
    return nullptr;
}

// The printer's status: three framed lines.
bool status(int fd) {
    if (::send(fd, "~HS", 3, MSG_NOSIGNAL) != 3) return false;
    int fins = 0;
    char buf[512];
    while (fins < 3) {
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return false;
        for (ssize_t i = 0; i < n; ++i) fins += buf[i] == '\x03';
    }
    return true;
}

bool imprime(quint16 porta, const QByteArray& etiqueta) {
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_port = htons(porta);
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int um = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &um, sizeof um);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) == 0 && status(fd) &&
                    ::send(fd, etiqueta.constData(), size_t(etiqueta.size()), MSG_NOSIGNAL) == etiqueta.size() &&
                    status(fd);
    ::close(fd);
    return ok;
}

// The last label the printer stand-in stored: the bytes the floor sends.
QByteArray ultimaEtiqueta(const QString& pasta) {
    const QStringList nomes = QDir(pasta).entryList({"etiqueta-*.prn"}, QDir::Files, QDir::Name);
    if (nomes.isEmpty()) return {};
    QFile f(QDir(pasta).filePath(nomes.last()));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Where the floor's time goes: each statement's text (its start) and the label, in ms summed
// over the boxes.
std::map<QByteArray, double> tempoPorComando;

double desde(Relogio::time_point t) { return std::chrono::duration<double, std::milli>(Relogio::now() - t).count(); }

// The box's statements on bare libpq (one connection), then its label on a bare socket; the
// time of that, in ms, or nothing when a statement failed.
std::optional<double> piso(PGconn* c, const std::vector<Comando>& comandos, quint16 porta, const QByteArray& etiqueta) {
    if (!executa(c, "BEGIN")) return std::nullopt;
    const auto inicio = Relogio::now();
    bool ok = true;
    for (const Comando& k : comandos) {
        const auto t = Relogio::now();
        const char* controle = textoNoPiso(k.texto);
        ok = controle ? executa(c, controle) : executa(c, k.texto.constData(), k.tipos, k.valores);
        tempoPorComando[k.texto.simplified().left(100)] += desde(t);
        if (!ok) break;
    }
    const auto t = Relogio::now();
    if (ok && !etiqueta.isEmpty()) ok = imprime(porta, etiqueta);
    tempoPorComando["(a etiqueta no socket)"] += desde(t);
    const auto fim = Relogio::now();
    executa(c, "ROLLBACK");
    if (!ok) return std::nullopt;
    return std::chrono::duration<double, std::milli>(fim - inicio).count();
}

// The same statements, each text prepared once on the connection (the server plans it once):
// what the station could reach were its statements kept prepared. Reported beside the floor.
std::optional<double> pisoPreparado(PGconn* c, const std::vector<Comando>& comandos) {
    static std::map<QByteArray, QByteArray> nomes;
    for (const Comando& k : comandos) {
        if (textoNoPiso(k.texto) || k.valores.empty() || nomes.count(k.texto)) continue;
        const QByteArray nome = "p" + QByteArray::number(qulonglong(nomes.size()));
        PGresult* r = PQprepare(c, nome.constData(), k.texto.constData(), int(k.tipos.size()), k.tipos.data());
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        if (!ok) return std::nullopt;
        nomes[k.texto] = nome;
    }
    if (!executa(c, "BEGIN")) return std::nullopt;
    const auto inicio = Relogio::now();
    bool ok = true;
    for (const Comando& k : comandos) {
        const auto it = nomes.find(k.texto);
        if (it == nomes.end()) {
            const char* controle = textoNoPiso(k.texto);
            ok = controle ? executa(c, controle) : executa(c, k.texto.constData());
        } else {
            std::vector<const char*> v;
            for (const auto& x : k.valores) v.push_back(x ? x->constData() : nullptr);
            PGresult* r = PQexecPrepared(c, it->second.constData(), int(v.size()), v.data(), nullptr, nullptr, 0);
            const ExecStatusType s = PQresultStatus(r);
            ok = s == PGRES_TUPLES_OK || s == PGRES_COMMAND_OK;
            PQclear(r);
        }
        if (!ok) break;
    }
    const auto fim = Relogio::now();
    executa(c, "ROLLBACK");
    if (!ok) return std::nullopt;
    return std::chrono::duration<double, std::milli>(fim - inicio).count();
}

void listaComandos(const std::vector<Comando>& comandos, const kapro::db::DbHandle* janela) {
    int i = 0;
    for (const Comando& k : comandos) {
        std::printf("-- %d %s\n%s\n", ++i, k.handle == janela ? "janela" : "trabalho", k.texto.constData());
        for (size_t p = 0; p < k.valores.size(); ++p)
            std::printf("--   $%zu = %s\n", p + 1, k.valores[p] ? k.valores[p]->constData() : "NULL");
    }
}

// Statements of the same text sent more than once in the box.
void listaRepetidos(const std::vector<Comando>& comandos) {
    std::map<QByteArray, int> vezes;
    for (const Comando& k : comandos) ++vezes[k.texto.simplified().left(110)];
    for (const auto& [texto, n] : vezes)
        if (n > 1) std::printf("repetido %dx: %s\n", n, texto.constData());
}

} // namespace

int main(int argc, char** argv) {
    int caixas = 500;
    bool mostraComandos = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--comandos") == 0) mostraComandos = true;
        else caixas = std::max(20, atoi(argv[i]));
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ClientName", "BALANCA-DEMO");
    const QByteArray portaSink = qgetenv("KAPRO_SINK_PORT");
    if (portaSink.isEmpty()) {
        std::fprintf(stderr, "KAPRO_SINK_PORT não definido: rode com os serviços de teste (tools/env.sh)\n");
        return 1;
    }
    AplicacaoBiblioteca app(argc, argv);
    QTemporaryDir pasta;
    qputenv("KAPRO_CONFIG", pasta.filePath("kapro-etiquetas.ini").toLocal8Bit());
    {
        QSettings s(pasta.filePath("kapro-etiquetas.ini"), QSettings::IniFormat);
        s.setValue("Etiquetas/PausaConfirmacaoMs", 0);
    }

    const QString db = kt::newDatabase();
    // An order item large enough for every box of the run (validation closes a full one).
    kt::execSuper(db, "UPDATE kapro_pcp.item_tabela_pcp SET quantidade_produzir = 100000000 WHERE id_item_tabela_pcp = 10011");
    kapro::db::DbHandle* handle = kt::connectOperator(db);
    // The floor's connection, prepared as the station's is (role, formats, company).
    kapro::db::DbHandle* handlePiso = kt::connectOperator(db);
    PGconn* conexaoPiso = handlePiso->conn();
    const quint16 portaImpressora = quint16(portaSink.toUInt());
    const QString pastaEtiquetas = QDir(QString::fromLocal8Bit(qgetenv("KAPRO_SINK_DIR"))).filePath("padrao");
    Gravador gravador;
    kapro::db::defineObservadorComandos(&grava, &gravador);
    kapro::db::Database banco("Data_Base");
    banco.attach(handle);
    banco.setParams({"SERVER NAME=127.0.0.1:" + kt::pgPort() + "/" + db, "USER NAME=OPERADOR", "LANGUAGE=1"});
    kapro::ui::ScriptedDialogs dialogos;
    TF_PesquisaGlobal5 pesquisa;
    F_PesquisaGlobal5 = &pesquisa;

    std::unique_ptr<TF_ImpressaoEtiquetasLogin> login(Cria<TF_ImpressaoEtiquetasLogin>());
    F_ImpressaoEtiquetasLogin = login.get();
    login->show();
    // The network printer: the test services' stand-in.
    login->ComboBox1->setEditable(true);
    login->ComboBox1->setCurrentText("127.0.0.1:" + QString::fromLatin1(portaSink));
    std::unique_ptr<TF_ImpressaoEtiquetas> janela(Cria<TF_ImpressaoEtiquetas>(login.get()));
    TF_ImpressaoEtiquetas* estacao = janela.get();
    F_ImpressaoEtiquetas = estacao;
    estacao->show();
    estacao->B_ProducaoClick();
    estacao->Edit2->setText("1001");
    estacao->Edit2Exit();
    if (estacao->Label5->text().isEmpty()) {
        std::fprintf(stderr, "a estação não ficou pronta para pesar\n");
        return 1;
    }

    // The window's per-connection rows (the order list it works on) are the floor's too, so
    // its statements find what the station's found.
    {
        PGresult* r = PQexec(handle->conn(), "SELECT chave, numero, data, caracter FROM kapro.clausula_in");
        for (int i = 0; i < PQntuples(r); ++i) {
            std::vector<std::optional<QByteArray>> v;
            for (int c = 0; c < 4; ++c)
                v.push_back(PQgetisnull(r, i, c) ? std::nullopt : std::optional<QByteArray>(PQgetvalue(r, i, c)));
            executa(conexaoPiso, "INSERT INTO kapro.clausula_in (chave, numero, data, caracter) VALUES ($1, $2, $3, $4)",
                    {}, v);
        }
        PQclear(r);
    }

    std::vector<double> ms, msPiso, msPreparado, msJanela;
    long rss10 = 0;
    qint64 idasJanela = 0, idasTrabalho = 0;
    int falhas = 0, falhasPiso = 0;
    std::vector<Comando> comandosCaixa;
    for (int k = 0; k < caixas; ++k) {
        // The scale offers a box, as the weighing shows it.
        estacao->lblPesoBruto->setText("19.850");
        estacao->lblPesoLiquido->setText("18.800");
        estacao->BitBtn3->setEnabled(true);
        estacao->LedConfirma->setAcesa(true);
        {
            std::lock_guard lock(gravador.mutex);
            gravador.comandos.clear();
            gravador.ligado = true;
        }
        const qint64 antes = handle->statementCount();
        const auto inicio = Relogio::now();
        estacao->BitBtn3Click();
        msJanela.push_back(std::chrono::duration<double, std::milli>(Relogio::now() - inicio).count());
        const std::shared_ptr<TGeraEtiquetaTesteira> job = estacao->v_gera_etiqueta;
        if (!job) {
            std::fprintf(stderr, "caixa %d: nenhum trabalho começou (%s)\n", k + 1,
                         qPrintable(dialogos.lastText()));
            return 1;
        }
        // The job's calls to the window are answered while it runs, by an event loop that sleeps
        // between them as the station's does (a polling loop would take a core from the job and
        // the server on this two-core machine).
        {
            QEventLoop espera;
            QObject::connect(job.get(), &QThread::finished, &espera, &QEventLoop::quit, Qt::QueuedConnection);
            if (!job->isFinished()) espera.exec();
        }
        const auto fim = Relogio::now();
        // The window's statements of the box: its own and the refreshes the job asked for.
        const qint64 janelaIdas = handle->statementCount() - antes;
        {
            std::lock_guard lock(gravador.mutex);
            gravador.ligado = false;
            comandosCaixa.swap(gravador.comandos);
        }
        if (!job->sucesso() && ++falhas == 1)
            std::fprintf(stderr, "caixa %d: o trabalho falhou (%s)\n", k + 1, qPrintable(dialogos.lastText()));
        ms.push_back(std::chrono::duration<double, std::milli>(fim - inicio).count());
        if (k >= 10) {
            idasJanela += janelaIdas;
            idasTrabalho += job->idasAoBanco();
        }
        // What is left of the confirmation (the scale switched on again) runs before the next box.
        QCoreApplication::processEvents();
        if (const auto t = piso(conexaoPiso, comandosCaixa, portaImpressora, ultimaEtiqueta(pastaEtiquetas)))
            msPiso.push_back(*t);
        else
            ++falhasPiso;
        if (const auto t = pisoPreparado(conexaoPiso, comandosCaixa)) msPreparado.push_back(*t);
        if (k + 1 == 10) rss10 = residenteKb();
    }
    kapro::db::defineObservadorComandos(nullptr, nullptr);
    const long rssFim = residenteKb();
    const int medidas = caixas - 10;
    std::printf("caixas: %d (falhas do trabalho: %d, do piso: %d)\n", caixas, falhas, falhasPiso);
    const double p50 = percentil(ms, 0.50), p50Piso = percentil(msPiso, 0.50);
    std::printf("F5 até o fim do trabalho (status após o último byte): p50 %.2f ms, p99 %.2f ms\n", p50,
                percentil(ms, 0.99));
    std::printf("  dos quais F5 até o trabalho começar (a janela): p50 %.2f ms\n", percentil(msJanela, 0.50));
    std::printf("piso (os mesmos comandos em libpq numa conexão, a etiqueta num socket): p50 %.2f ms, p99 %.2f ms\n",
                p50Piso, percentil(msPiso, 0.99));
    std::printf("os mesmos comandos preparados uma vez na conexão (sem a etiqueta): p50 %.2f ms, p99 %.2f ms\n",
                percentil(msPreparado, 0.50), percentil(msPreparado, 0.99));
    std::printf("razão p50 estação / piso: %.2f (meta <= 1.5)\n", p50Piso > 0 ? p50 / p50Piso : 0.0);
    const int terco = int(ms.size()) / 3;
    if (terco > 0) {
        const std::vector<double> inicio(ms.begin(), ms.begin() + terco), fim(ms.end() - terco, ms.end());
        std::printf("p50 do primeiro terço %.2f ms, do último %.2f ms\n", percentil(inicio, 0.5), percentil(fim, 0.5));
    }
    std::printf("idas ao banco por caixa: janela %.1f, trabalho %.1f\n", double(idasJanela) / medidas,
                double(idasTrabalho) / medidas);
    std::printf("memória residente: %ld kB após 10 caixas, %ld kB após %d (%+.1f %%)\n", rss10, rssFim, caixas,
                rss10 > 0 ? 100.0 * double(rssFim - rss10) / double(rss10) : 0.0);
    std::printf("pausa do painel de confirmação (fora das medidas): %d ms por etiqueta no padrão da estação\n", 800);

    listaRepetidos(comandosCaixa);
    std::vector<std::pair<double, QByteArray>> maiores;
    for (const auto& [texto, total] : tempoPorComando) maiores.emplace_back(total / double(std::max<size_t>(1, msPiso.size())), texto);
    std::sort(maiores.rbegin(), maiores.rend());
    for (size_t i = 0; i < maiores.size() && i < 8; ++i)
        std::printf("piso, ms por caixa %6.3f: %s\n", maiores[i].first, maiores[i].second.constData());
    if (mostraComandos) listaComandos(comandosCaixa, handle);

    estacao->hide();
    F_ImpressaoEtiquetas = nullptr;
    janela.reset();
    login.reset();
    F_ImpressaoEtiquetasLogin = nullptr;
    F_PesquisaGlobal5 = nullptr;
    return falhas == 0 ? 0 : 2;
}
