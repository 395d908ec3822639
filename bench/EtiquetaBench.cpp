// One label job from its record to the label's bytes at a network printer (the printer
// stand-in, raw TCP with the status asked before and after), through the label thread, against
// the floor of the same work in the same run: the same statements sent with bare libpq on a
// connection of its own, and the same bytes and status queries on a bare socket. Target:
// ratio <= 1.5. It also reports the round trips to the database per label.
//
//   bench_etiqueta            (needs the test services: tools/services.sh start; tools/env.sh)
//
// The floor is the thread's statements written out by hand; the bench stops when the thread
// sends a different number of statements per label than the floor does.

#include "RatioReporter.h"

#include "Apoio.h"
#include "HostSession.h"

#include "labels/RegistroEtiqueta.h"
#include "labels/TGeraEtiquetaTesteira.h"

#include "platform/db/Session.h"
#include "platform/db/SqlText.h"
#include "platform/io/MapaPortas.h"

#include <QCoreApplication>
#include <QDate>

#include <libpq-fe.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>

namespace {

prova::Banco* banco = nullptr;
prova::Impressora* impressora = nullptr;
PGconn* piso = nullptr;
int numero = 0;
qint64 idasPorEtiqueta = 0;
const QString Estacao = QStringLiteral("BENCH-ETQ");

// ---------------------------------------------------------------- the label thread

void LabelThread(benchmark::State& state) {
    prova::EfeitosContados efeitos;
    ConfiguracaoGeraEtiqueta cfg;
    cfg.pausaConfirmacaoMs = 0;
    cfg.mapa = kapro::io::MapaPortas::deArquivo(QString());
    for (auto _ : state) {
        TEtiqueta e = prova::trabalhoDemo("BENCH");
        e.numeroCaixa = QString("T%1").arg(++numero);
        e.portaImpressora = impressora->endereco();
        auto t = TGeraEtiquetaTesteira::CriarEtq(e, &efeitos, nullptr, cfg);
        t->wait();
        if (!t->sucesso()) state.SkipWithError("the label job failed");
        idasPorEtiqueta = t->idasAoBanco();
    }
}

// ---------------------------------------------------------------- the floor

struct Comando {
    QByteArray texto;
    QStringList nomes;
};

Comando comando(const QString& fonte) {
    const kapro::db::SqlText t = kapro::db::SqlText::parse(fonte);
    return {t.serverText.toUtf8(), t.paramNames};
}

PGresult* roda(const Comando& c, const std::map<QString, QByteArray>& valores) {
    std::vector<const char*> v;
    for (const QString& n : c.nomes) {
        const auto it = valores.find(n.toUpper());
        v.push_back(it == valores.end() || it->second.isNull() ? nullptr : it->second.constData());
    }
    PGresult* r = v.empty() ? PQexec(piso, c.texto.constData())
                            : PQexecParams(piso, c.texto.constData(), int(v.size()), nullptr, v.data(), nullptr, nullptr, 0);
    const ExecStatusType s = PQresultStatus(r);
    if (s != PGRES_TUPLES_OK && s != PGRES_COMMAND_OK) {
        std::fprintf(stderr, "piso: %s\n%s\n", c.texto.constData(), PQresultErrorMessage(r));
        std::exit(1);
    }
    return r;
}

void executa(const Comando& c, const std::map<QString, QByteArray>& valores = {}) { PQclear(roda(c, valores)); }

// The printer's status: three framed lines.
void status(int fd) {
    ::send(fd, "~HS", 3, MSG_NOSIGNAL);
    int fins = 0;
    char buf[512];
    while (fins < 3) {
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) std::exit(1);
        for (ssize_t i = 0; i < n; ++i) fins += buf[i] == '\x03';
    }
}

void Floor(benchmark::State& state) {
    // The statements the label thread sends for this job, in its order: store (one
    // transaction), then the layout engine's (layout, station's resolution, template, data,
    // use of the layout recorded).
    const Comando begin = comando("BEGIN"), commit = comando("COMMIT");
    const Comando insere = comando(SqlInsereLoteEntrada().join('\n'));
    const Comando layout = comando(
        "SELECT /*PRG #8214*/ L.ID_LAYOUT_EXP, L.DESCRICAO, L.PREFIXO, L.EXTENSAO, L.TIPO, L.ID_IDIOMA, L.SQL,\n"
        "L.ATIVO, COALESCE(L.NOVO_LAYOUT, 0) NOVO_LAYOUT FROM KAPRO_VEN.LAYOUT_EXP L WHERE L.ID_LAYOUT_EXP = :ID_LAYOUT");
    const Comando resolucao = comando(
        "select B.RESOLUCAO_IMPRESSORA_ZEBRA from kapro_pcp.parametro_balanca b\n"
        "where b.codigo_empresa = kapro.pkg_kapro__get_empresa()\nand upper(b.estacao) = :estacao\n"
        "order by b.id_parametro_balanca");
    const Comando modelo = comando(
        "SELECT /*PRG #8214*/ L.SQL, L.LAYOUT_ETIQUETA, L.LAYOUT_ETIQUETA_300dpi, L.LAYOUT_ETIQUETA_600dpi\n"
        "FROM KAPRO_VEN.LAYOUT_EXP L WHERE L.ID_LAYOUT_EXP = :ID_LAYOUT_EXP AND L.NOVO_LAYOUT = 1");
    const Comando dados = comando("SELECT numero_caixa FROM kapro_pcp.lote_entrada WHERE id_lote_entrada = :ID_LOTE_ENTRADA");
    const Comando uso = comando("CALL kapro_ven.pkg_layout_exp__setar_data_utilizacao(:id_layout_exp)");
    const QByteArray hoje = QDate::currentDate().toString("yyyy-MM-dd").toLatin1() + " 00:00:00.000";
    const QByteArray validade = QDate::currentDate().addDays(45).toString("yyyy-MM-dd").toLatin1() + " 00:00:00.000";

    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_port = htons(impressora->porta());
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);

    for (auto _ : state) {
        const QByteArray caixa = QString("P%1").arg(++numero).toUtf8();
        std::map<QString, QByteArray> v = {
            {"NUMERO_CAIXA", caixa}, {"DATA_PRODUCAO", hoje}, {"SEQUENCIAL_PRODUTO", "1"}, {"PESO", "18.25"},
            {"TIPO_MOVIMENTO", "100"}, {"ESPECIE_MOVIMENTO", "PRD"}, {"ID_PARAMETRO_LOTE", "0"}, {"DATA_VALIDADE", validade},
            {"QUANTIDADE", "10"}, {"TIPO_EMBALAGEM", "1"}, {"TARA_TOTAL", "1.05"}, {"REIMPRESSAO", "0"}, {"PRODUCAO", "1"},
            {"REPROCESSAMENTO", "0"}, {"TARA_EMBALAGEM", "0"}, {"TARA_CAIXA", "0"}, {"ID_TABELA_PCP", "1001"},
            {"ID_ITEM_TABELA_PCP", "10011"}, {"DATA_IMPRESSA", hoje}, {"CODIGO_SIF", ""}, {"ID_LINHA_PRODUCAO", "1"},
            {"NOME_TERMINAL", "BENCH"}, {"AGRUPARPROCESSO", ""}, {"UTILIZA_PROCESSO_PRODUCAO", "0"}, {"QTDE_VARA", "0"},
            {"TARA_TOTAL_VARA", "0"}, {"PESO_RECIPIENTE", "0"}};
        executa(begin);
        PGresult* r = roda(insere, v);
        const QByteArray id(PQgetvalue(r, 0, 0));
        PQclear(r);
        executa(commit);
        executa(layout, {{"ID_LAYOUT", "990"}});
        executa(resolucao, {{"ESTACAO", Estacao.toUtf8()}});
        r = roda(modelo, {{"ID_LAYOUT_EXP", "990"}});
        const QByteArray zpl(PQgetvalue(r, 0, 1));
        PQclear(r);
        r = roda(dados, {{"ID_LOTE_ENTRADA", id}});
        const QByteArray etiqueta = QByteArray(zpl).replace("<<NUMERO_CAIXA>>", PQgetvalue(r, 0, 0)) + "\r\n";
        PQclear(r);

        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        const int um = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &um, sizeof um);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) != 0) state.SkipWithError("no printer");
        status(fd);
        ::send(fd, etiqueta.constData(), size_t(etiqueta.size()), MSG_NOSIGNAL);
        status(fd);
        ::close(fd);
        executa(uso, {{"ID_LAYOUT_EXP", "990"}});
    }
}

constexpr int kRodadas = 30;
BENCHMARK(Floor)->UseRealTime()->MinTime(0.5)->Repetitions(kRodadas)->ReportAggregatesOnly(true);
BENCHMARK(LabelThread)->UseRealTime()->MinTime(0.5)->Repetitions(kRodadas)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::vector<char*> args(argv, argv + argc);
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    argc = int(args.size());
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    qputenv("ClientName", Estacao.toUtf8());

    prova::Banco b("bench_etiqueta");
    banco = &b;
    prova::criaLayouts(b);
    prova::Estacao estacao(b);
    prova::Impressora i;
    impressora = &i;
    // The floor's connection, prepared as the thread's own is (role, formats, company).
    kapro::db::DbHandle* h = b.conectaOperador();
    piso = h->conn();

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ratio = reporter.printRatios("Floor", "LabelThread");
    std::printf("label thread / bare libpq and socket (medians of %d interleaved runs): %.3f (target <= 1.5)\n", kRodadas,
                ratio);
    std::printf("round trips to the database per label: %lld (the floor sends 8)\n",
                static_cast<long long>(idasPorEtiqueta));
    kapro::db::Session::defaultSession().disconnect(h);
    if (idasPorEtiqueta != 8) {
        std::printf("the label thread no longer sends the floor's statements: rewrite the floor\n");
        return 1;
    }
    return ratio <= 1.5 ? 0 : 1;
}
