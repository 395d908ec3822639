// The process product list of the station (Q_SaldoProducao) on a large order: 2,000 items of
// one process with 400,000 production labels. The plain statement (the labels summed per item,
// the order's state asked per item row) against the station's statement (the per-item summary
// the label triggers keep, the order's state asked once), in the same run, after checking that
// both return the same rows in every sort order and filter. Target: ours <= 50 ms.
//
//   bench_saldo_producao   (the test services: KAPRO_TEST_PGHOST / KAPRO_TEST_PGPORT; it works
//                           on a copy of the template database of its own)

#include "RatioReporter.h"

#include "support/TestDatabase.h"

#include "common/ComandosOrdem.h"
#include "common/U_KAPRO.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"

#include <cstdio>

namespace {

// Itens, Etiquetas and Ordem fill %1, %2 and %3 in carrega; Ordem is also bound as id_tabela_pcp,
// and the label count in main writes 7001 literally, so the two must agree.
constexpr int Itens = 2000;
constexpr int Etiquetas = 400000;
constexpr int Ordem = 7001;

kapro::db::Database* banco = nullptr;

// Processes the markers of every order-product block with false and then only `bloco` with true,
// then binds the order, process 2, the station filter and the computer name that carrega writes as
// every label's nome_terminal.
void prepara(kapro::db::Query& q, const QStringList& sql, const QString& bloco, int filtro) {
    q.setSql(sql);
    ProcessaMarcadoresSQL(q, comandos::BlocosOrdemProdutosProcesso(), false);
    ProcessaMarcadoresSQL(q, {bloco}, true);
    q.paramByName("id_tabela_pcp").setAsInteger(Ordem);
    q.paramByName("id_processo").setAsInteger(2);
    q.paramByName("filtro_minha_estacao").setAsInteger(filtro);
    q.paramByName("nome_computador").setAsString("BALANCA-DEMO");
}

// Joins each row's fields with '|', so two result sets compare as ordered string lists and a sort
// difference counts as a mismatch.
QStringList linhas(const QStringList& sql, const QString& bloco, int filtro) {
    kapro::db::Query q(banco);
    prepara(q, sql, bloco, filtro);
    q.open();
    QStringList r;
    for (; !q.eof(); q.next()) {
        QStringList c;
        for (int i = 0; i < q.fieldCount(); ++i) c << q.field(i).asString();
        r << c.join('|');
    }
    return r;
}

// Prepared once with the DESCRICAO block and filter 0. A row count other than 2,000 marks the run
// as failed, so the 200 items with no labels must also come back.
void executa(benchmark::State& state, const QStringList& sql) {
    kapro::db::Query q(banco);
    prepara(q, sql, "DESCRICAO", 0);
    for (auto _ : state) {
        q.close();
        q.open();
        if (q.recordCount() != Itens) state.SkipWithError("linhas a menos");
    }
}

void Referencia(benchmark::State& state) { executa(state, comandos::SaldoProducaoProcessoReferencia()); }
void Estacao(benchmark::State& state) { executa(state, comandos::SaldoProducaoProcesso()); }

BENCHMARK(Referencia)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(Estacao)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);

// Creates products 100001 to 102000 and items 7000001 to 7002000, with every 50th item in state C
// and every third measured as U. For labels, k = g % 1800 and i = 1 + 10*(k/9) + the offset of
// k%9, which skips 4; k=4 gives item 6 and k=13 gives item 16. Items 5, 15, 25 and so on get no
// label, and each of the other 1,800 items gets about 222. ANALYZE runs last so the planner sees
// the loaded volume.
void carrega(const QString& db) {
    const QString o = QString::number(Ordem);
    kt::execSuper(db, QStringLiteral(R"(
        INSERT INTO kapro_ven.produto (sequencial_produto, codigo_produto, descricao, codigo_material, peso_bruto,
                                       codigo_unidade_medida, codigo_linha)
        SELECT 100000 + g, 500000 + g, 'PRODUTO ' || lpad(g::text, 5, '0'), 60201, 2 + g % 7, 'KG', 2
          FROM generate_series(1, %1) g;
        INSERT INTO kapro_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, id_linha_producao, situacao, prioridade,
                                          data_programacao, descricao, operacao, origem)
        VALUES (%3, 1, 2, 'A', 9, date_trunc('day', localtimestamp), 'Ordem grande', 'P', 'E');
        INSERT INTO kapro_pcp.historico_horas_tabela_pcp (id_tabela_pcp, situacao, data_inicio)
        VALUES (%3, 'A', localtimestamp - interval '1 hour');
        INSERT INTO kapro_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto, situacao,
                                               prioridade_producao, id_processo, quantidade_produzir,
                                               tipo_unidade_medida)
        SELECT 7000000 + g, %3, 100000 + g, CASE WHEN g % 50 = 0 THEN 'C' ELSE 'A' END, g, 2, 100 + g % 300,
               CASE WHEN g % 3 = 0 THEN 'U' ELSE 'P' END
          FROM generate_series(1, %1) g;
        INSERT INTO kapro_pcp.linha_proc_terminal_produto (id_linha_proc_terminal_produto,
                                                           id_linha_producao_proc_term, sequencial_produto)
        SELECT 100000 + g, 1, 100000 + g FROM generate_series(10, %1, 10) g;
        -- Every tenth item has no label yet; the others share the labels.
        INSERT INTO kapro_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, peso, producao,
                                            id_tabela_pcp, id_item_tabela_pcp, nome_terminal, id_processo)
        SELECT 1000000 + g, 'B' || g, 100000 + x.i, round((2 + g % 5 + (g % 997) / 1000.0)::numeric, 3), 1, %3,
               7000000 + x.i, 'BALANCA-DEMO', 2
          FROM generate_series(1, %2) g,
               LATERAL (SELECT g % (%1 * 9 / 10) k) y,
               LATERAL (SELECT 1 + (y.k / 9) * 10 + CASE WHEN y.k % 9 < 4 THEN y.k % 9 ELSE y.k % 9 + 1 END i) x;
        ANALYZE;
    )")
                             .arg(Itens)
                             .arg(Etiquetas)
                             .arg(o));
}

} // namespace

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    argc = int(args.size());
    argv = args.data();
    benchmark::Initialize(&argc, argv);

    // A fresh copy of the template database, so the 400,000 labels never touch a shared one.
    const QString db = kt::newDatabase();
    std::printf("carregando %d itens e %d etiquetas em %s...\n", Itens, Etiquetas, qPrintable(db));
    carrega(db);
    kapro::db::DbHandle* handle = kt::connectOperator(db);
    kapro::db::Database componente("Data_Base");
    componente.attach(handle);
    banco = &componente;

    const QString etiquetas = [] {
        kapro::db::Query q(banco);
        q.setSql("SELECT count(*) FROM kapro_pcp.lote_entrada WHERE id_tabela_pcp = 7001");
        q.open();
        return q.field(0).asString();
    }();
    std::printf("etiquetas da ordem: %s\n", qPrintable(etiquetas));

    // Checks every block with filter 0 and with filter 1. An empty reference result also counts as
    // different, so an empty match never passes. Any mismatch exits with 1 before timing.
    int diferentes = 0;
    for (const QString& bloco : comandos::BlocosOrdemProdutosProcesso())
        for (int filtro : {0, 1}) {
            const QStringList a = linhas(comandos::SaldoProducaoProcessoReferencia(), bloco, filtro);
            const QStringList b = linhas(comandos::SaldoProducaoProcesso(), bloco, filtro);
            const bool iguais = a == b && !a.isEmpty();
            if (!iguais) ++diferentes;
            std::printf("%-16s filtro %d: %lld linhas, %s\n", qPrintable(bloco), filtro, qint64(a.size()),
                        iguais ? "iguais" : "DIFERENTES");
        }
    if (diferentes) {
        std::printf("as duas consultas não devolvem as mesmas linhas\n");
        return 1;
    }

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Station median over reference median; tempo is already in milliseconds because both
    // benchmarks report in kMillisecond.
    const double razao = reporter.printRatios("Referencia", "Estacao");
    std::printf("estação / consulta direta (medianas): %.4f; estação: %.2f ms (meta <= 50 ms)\n", razao,
                reporter.tempo("Estacao"));
    // The global is cleared before componente leaves scope; the database is detached before the
    // session closes the handle.
    banco = nullptr;
    componente.detach();
    kapro::db::Session::defaultSession().disconnect(handle);
    return 0;
}
