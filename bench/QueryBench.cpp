// One-row select through the station's query layer against the same statement sent with raw
// libpq on the same connection, in the same run. Target: ratio <= 1.10.
//
//   bench_query [conninfo]   (default: the test services' database kapro_modelo as OPERADOR)

#include "RatioReporter.h"

#include "HostSession.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"

#include <libpq-fe.h>

#include <cstdlib>

namespace {

// Shared by both benchmarks and set in main before they run, so the raw side and the query layer
// use one connection and the ratio compares only the code paths.
kapro::db::DbHandle* handle = nullptr;
const char* const sqlRaw = "select RAZAO_SOCIAL NOME from KAPRO_FIS.EMPRESA WHERE Codigo_Empresa=$1";

// Each iteration sends the parameter as text through PQexecParams with no prepared statement,
// checks for one row, and decodes the value into a QString so the baseline also pays for building
// a string.
void RawLibpq(benchmark::State& state) {
    PGconn* c = handle->conn();
    for (auto _ : state) {
        const char* values[] = {"1"};
        PGresult* r = PQexecParams(c, sqlRaw, 1, nullptr, values, nullptr, nullptr, 0);
        if (PQresultStatus(r) != PGRES_TUPLES_OK || PQntuples(r) != 1) state.SkipWithError("raw select failed");
        benchmark::DoNotOptimize(QString::fromUtf8(PQgetvalue(r, 0, 0)));
        PQclear(r);
    }
}

// The statement text is set once; each iteration closes the query, binds :empresa again and
// reopens it, so every timed pass is a full round trip.
void QueryLayer(benchmark::State& state) {
    kapro::db::Database db("bench");
    db.attach(handle);
    kapro::db::Query q(&db);
    q.setSql(QStringList{"select RAZAO_SOCIAL NOME from KAPRO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"});
    for (auto _ : state) {
        q.close();
        q.paramByName("empresa").setAsInteger(1);
        q.open();
        benchmark::DoNotOptimize(q.fieldByName("NOME").asString());
    }
}

BENCHMARK(RawLibpq)->MinTime(0.3)->Repetitions(30)->ReportAggregatesOnly(true);
BENCHMARK(QueryLayer)->MinTime(0.3)->Repetitions(30)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    // Interleaving the repetitions spreads the machine's drift over both sides alike.
    std::vector<char*> args(argv, argv + argc);
    // Static because the args vector only holds pointers; it is inserted after argv[0] so the
    // program name stays first.
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    argc = int(args.size());
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    // Initialize removes the flags it recognises, so argv[1] here is the first argument left over,
    // read as the conninfo.
    QString conninfo = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (conninfo.isEmpty()) {
        const char* port = std::getenv("KAPRO_TEST_PGPORT");
        conninfo = QString("host=127.0.0.1 port=%1 dbname=kapro_modelo user=OPERADOR password=kapro").arg(port ? port : "55432");
    }
    handle = host::conecta(conninfo);
    host::preparaSessao(handle, 1);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The median of QueryLayer divided by the median of RawLibpq; it is 0 if the baseline has no
    // time.
    const double ratio = reporter.printRatios("RawLibpq", "QueryLayer");
    std::printf("query layer / raw libpq (medians of 30 interleaved runs): %.3f (target <= 1.10)\n", ratio);
    kapro::db::Session::defaultSession().disconnect(handle);
    return 0;
}
