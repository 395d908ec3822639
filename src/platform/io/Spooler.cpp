/*
 * Talks to the CUPS spooler over IPP. Each public function opens its own connection, and a
 * unique_ptr closes it on every exit. A label goes out as one raw job: the queue is checked, the
 * job is created, its document is sent, and then the job-state is polled until it is completed,
 * cancelled, aborted or out of time; on a timeout the job is cancelled. Failures are raised as
 * ErroSaida, at the Abertura stage before a job exists and at the Envio stage after it does.
 */
#include "Spooler.h"

#include "ErroSaida.h"

#include <QElapsedTimer>
#include <QThread>

#include <cups/cups.h>

#include <algorithm>
#include <memory>

namespace kapro::io {

namespace {

using Etapa = ErroSaida::Etapa;

constexpr int kConexaoMs = 5000;
// The job's state is asked at once, then at growing intervals up to this one: a label the
// spooler passes on at once is known printed in a few milliseconds, a slow one costs little.
constexpr int kIntervaloMaximoMs = 100;
// Every job and its document carry this one name.
const char* const kNomeDocumento = "Spooler Document Name";

// The deleters free the connection and the IPP responses on every path out, including a throw.
struct FechaHttp {
    void operator()(http_t* h) const { httpClose(h); }
};
struct ApagaIpp {
    void operator()(ipp_t* i) const { ippDelete(i); }
};
using Http = std::unique_ptr<http_t, FechaHttp>;
using Ipp = std::unique_ptr<ipp_t, ApagaIpp>;

QString servidor() { return QString::fromUtf8(cupsServer()); }
QString ultimoErro() { return QString::fromUtf8(cupsLastErrorString()); }

Http conecta() {
    // The last two arguments give a blocking connection and the connect timeout in milliseconds.
    Http h(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConexaoMs, nullptr));
    if (!h)
        throw ErroSaida(Etapa::Abertura, QStringLiteral("O spooler de impressão (%1) não responde!").arg(servidor()));
    return h;
}

QByteArray uriImpressora(const QString& destino) {
    char uri[HTTP_MAX_URI];
    // The destination name is encoded into the /printers/ path of the queue's URI.
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                     destino.toUtf8().constData());
    return uri;
}

QByteArray uriTrabalho(int id) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/jobs/%d", id);
    return uri;
}

// IPP status codes up to IPP_STATUS_OK_CONFLICTING are the successful ones; any code above them is
// a failure.
bool falhouIpp() { return cupsLastError() > IPP_STATUS_OK_CONFLICTING; }

// A state value not listed here maps to Desconhecido.
EstadoTrabalho estadoDe(int valor) {
    switch (valor) {
    case IPP_JSTATE_PENDING: return EstadoTrabalho::Pendente;
    case IPP_JSTATE_HELD: return EstadoTrabalho::Retido;
    case IPP_JSTATE_PROCESSING: return EstadoTrabalho::Processando;
    case IPP_JSTATE_STOPPED: return EstadoTrabalho::Parado;
    case IPP_JSTATE_CANCELED: return EstadoTrabalho::Cancelado;
    case IPP_JSTATE_ABORTED: return EstadoTrabalho::Abortado;
    case IPP_JSTATE_COMPLETED: return EstadoTrabalho::Concluido;
    default: return EstadoTrabalho::Desconhecido;
    }
}

EstadoTrabalho estadoEm(http_t* http, int id) {
    ipp_t* req = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(req, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uriTrabalho(id).constData());
    ippAddString(req, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "job-state");
    // cupsDoRequest takes over req and frees it, which is why only the response is wrapped.
    Ipp resp(cupsDoRequest(http, req, "/"));
    // No response, an IPP error or a missing attribute all give Desconhecido, which callers never
    // treat as completed.
    if (!resp || falhouIpp()) return EstadoTrabalho::Desconhecido;
    ipp_attribute_t* a = ippFindAttribute(resp.get(), "job-state", IPP_TAG_ENUM);
    return a ? estadoDe(ippGetInteger(a, 0)) : EstadoTrabalho::Desconhecido;
}

bool cancelaEm(http_t* http, const TrabalhoSpooler& t) {
    const EstadoTrabalho e = estadoEm(http, t.id);
    // A job that has already ended without printing counts as cancelled, and no request is sent
    // for it.
    if (e == EstadoTrabalho::Cancelado || e == EstadoTrabalho::Abortado) return true;
    // A job that is completed or whose state cannot be read is left alone and reported as not
    // cancelled.
    if (e == EstadoTrabalho::Concluido || e == EstadoTrabalho::Desconhecido) return false;
    // The return value of cupsCancelJob2 is ignored: only the state read afterwards decides the
    // result.
    cupsCancelJob2(http, t.destino.toUtf8().constData(), t.id, 0);
    const EstadoTrabalho depois = estadoEm(http, t.id);
    return depois == EstadoTrabalho::Cancelado || depois == EstadoTrabalho::Abortado;
}

// A queue that cannot take the job now says so before the job is made.
void verificaFila(http_t* http, const QString& destino) {
    ipp_t* req = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(req, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uriImpressora(destino).constData());
    static const char* const atributos[] = {"printer-state", "printer-is-accepting-jobs"};
    ippAddStrings(req, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, atributos);
    Ipp resp(cupsDoRequest(http, req, "/"));
    if (!resp || falhouIpp())
        throw ErroSaida(Etapa::Abertura,
                        QStringLiteral("A fila de impressão %1 não foi localizada no spooler (%2)!").arg(destino, ultimoErro()));
    // A missing attribute passes this check, as does the next one.
    if (ipp_attribute_t* a = ippFindAttribute(resp.get(), "printer-state", IPP_TAG_ENUM);
        a && ippGetInteger(a, 0) == IPP_PSTATE_STOPPED)
        throw ErroSaida(Etapa::Abertura, QStringLiteral("A fila de impressão %1 está parada!").arg(destino));
    if (ipp_attribute_t* a = ippFindAttribute(resp.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
        a && !ippGetBoolean(a, 0))
        throw ErroSaida(Etapa::Abertura, QStringLiteral("A fila de impressão %1 não está aceitando trabalhos!").arg(destino));
}

} // namespace

QStringList destinosSpooler() {
    Http http = conecta();
    ipp_t* req = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    ippAddString(req, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
    Ipp resp(cupsDoRequest(http.get(), req, "/"));
    QStringList nomes;
    if (!resp || falhouIpp()) {
        // The spooler answers NOT_FOUND when it has no printers at all, and that case gives an
        // empty list instead of an error.
        if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND) return nomes; // no destination at all
        throw ErroSaida(Etapa::Abertura,
                        QStringLiteral("O spooler de impressão (%1) não informou as impressoras (%2)!").arg(servidor(), ultimoErro()));
    }
    for (ipp_attribute_t* a = ippFindAttribute(resp.get(), "printer-name", IPP_TAG_NAME); a;
         a = ippFindNextAttribute(resp.get(), "printer-name", IPP_TAG_NAME))
        nomes.append(QString::fromUtf8(ippGetString(a, 0, nullptr)));
    // The stable sort keeps the server's order among names equal apart from letter case; e.g.
    // "zebra", "Argox", "bematech" become "Argox", "bematech", "zebra".
    std::stable_sort(nomes.begin(), nomes.end(),
                     [](const QString& x, const QString& y) { return x.compare(y, Qt::CaseInsensitive) < 0; });
    return nomes;
}

QString destinoPadrao() {
    Http http = conecta();
    const char* nome = cupsGetDefault2(http.get());
    // The name is copied into a QString before the connection closes.
    return nome ? QString::fromUtf8(nome) : QString();
}

QString destinoComNome(const QString& parte) {
    // Each call asks the spooler again, and the first match in sorted order wins.
    for (const QString& nome : destinosSpooler())
        if (nome.contains(parte, Qt::CaseInsensitive)) return nome;
    return {};
}

TrabalhoSpooler enviaSpooler(const QString& destino, const QByteArray& dados, int limiteMs, TrabalhoSpooler* criado) {
    Http http = conecta();
    // The queue is checked before any job exists, so a stopped or refusing queue leaves no job
    // behind.
    verificaFila(http.get(), destino);
    const QByteArray nome = destino.toUtf8();

    TrabalhoSpooler t{destino, cupsCreateJob(http.get(), nome.constData(), kNomeDocumento, 0, nullptr)};
    // A job number of 0 from cupsCreateJob fails valido.
    if (!t.valido())
        throw ErroSaida(Etapa::Abertura,
                        QStringLiteral("A fila de impressão %1 recusou o trabalho (%2)!").arg(destino, ultimoErro()));
    // The job is published before the transfer, so the caller can cancel it even if the transfer
    // fails.
    if (criado) *criado = t;
    // The three steps short-circuit: a step that fails skips the ones after it.
    const bool entregue =
        cupsStartDocument(http.get(), nome.constData(), t.id, kNomeDocumento, CUPS_FORMAT_RAW, 1) == HTTP_STATUS_CONTINUE &&
        cupsWriteRequestData(http.get(), dados.constData(), static_cast<size_t>(dados.size())) == HTTP_STATUS_CONTINUE &&
        cupsFinishDocument(http.get(), nome.constData()) <= IPP_STATUS_OK_CONFLICTING;
    if (!entregue) {
        // The reason is read before the second connection is made, because that call could replace
        // the last error.
        const QString motivo = ultimoErro();
        // The cancel goes over a new connection, not the one whose transfer failed; its result is
        // ignored, and the failure is raised either way.
        Http outra(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConexaoMs, nullptr));
        if (outra) cancelaEm(outra.get(), t);
        throw ErroSaida(Etapa::Envio,
                        QStringLiteral("Problemas ao transferir a etiqueta para a fila de impressão %1 (%2)!").arg(destino, motivo));
    }

    QElapsedTimer relogio;
    relogio.start();
    // The polling interval doubles after each check: 5, 10, 20, 40, 80, then 100 ms every time.
    int intervalo = 5;
    while (true) {
        const EstadoTrabalho e = estadoEm(http.get(), t.id);
        if (e == EstadoTrabalho::Concluido) return t;
        if (e == EstadoTrabalho::Cancelado || e == EstadoTrabalho::Abortado)
            throw ErroSaida(Etapa::Envio,
                            QStringLiteral("A impressão na fila %1 foi cancelada ou interrompida pelo spooler!").arg(destino));
        // The deadline is checked only after the state is read, so a job completed right at the
        // limit is still returned.
        if (relogio.elapsed() >= limiteMs) {
            const bool cancelado = cancelaEm(http.get(), t);
            // A job that could not be cancelled may have completed in the meantime, and then it
            // counts as a success.
            if (!cancelado && estadoEm(http.get(), t.id) == EstadoTrabalho::Concluido) return t;
            throw ErroSaida(Etapa::Envio,
                            QStringLiteral("A impressão na fila %1 não foi concluída no tempo limite (%2 s) e %3!")
                                .arg(destino, QString::number(limiteMs / 1000.0, 'f', 1),
                                     cancelado ? QStringLiteral("foi cancelada") : QStringLiteral("não pôde ser cancelada")));
        }
        QThread::msleep(static_cast<unsigned long>(intervalo));
        intervalo = std::min(intervalo * 2, kIntervaloMaximoMs);
    }
}

EstadoTrabalho estadoTrabalho(const TrabalhoSpooler& trabalho) {
    // A job without an id gives Desconhecido without connecting; otherwise conecta may raise
    // ErroSaida.
    if (!trabalho.valido()) return EstadoTrabalho::Desconhecido;
    Http http = conecta();
    return estadoEm(http.get(), trabalho.id);
}

bool cancelaTrabalho(const TrabalhoSpooler& trabalho) {
    if (!trabalho.valido()) return false;
    // An unreachable spooler gives false here instead of an exception.
    try {
        Http http = conecta();
        return cancelaEm(http.get(), trabalho);
    } catch (const ErroSaida&) {
        return false;
    }
}

} // namespace kapro::io
