/*
 * Runs a statement's lines on a database component through libpq and exposes the rows that come
 * back. Query parses the text once after each change and keeps each Param by name across changes.
 * run() turns every bound value into a text parameter with a type oid, re-establishes a lost
 * connection, sends the statement under the handle's mutex and turns any failure into DbError.
 * Stored statements instead go through runStored, which wraps them in a read-only frame within one
 * pipeline flight. The PGresult that the query owns is read through Field, which converts the
 * current row's column text by its type oid, and a process-wide observer sees each statement after
 * its answer.
 */
#include "Query.h"

#include "Database.h"
#include "DbError.h"
#include "ObservadorComandos.h"
#include "SessaoEstacao.h"
#include "Session.h"
#include "ThreadSession.h"
#include "platform/env/RegistroEstacao.h"

#include <QTimeZone>

#include <libpq-fe.h>

#include <atomic>
#include <charconv>
#include <cmath>
#include <mutex>

namespace kapro::db {

namespace {

// Type oids of the server's built-in types that the layer converts.
enum : unsigned {
    // Only these oids get a typed conversion. A column of any other type is read as UTF-8 text,
    // and a Text parameter is sent with oid 0 so the server infers its type.
    OidBool = 16, OidInt8 = 20, OidInt2 = 21, OidInt4 = 23, OidOid = 26, OidFloat4 = 700, OidFloat8 = 701,
    OidNumeric = 1700, OidDate = 1082, OidTime = 1083, OidTimestamp = 1114, OidTimestampTz = 1184,
};

// Gives the shortest text that reads back to the same double, because to_chars is called without a
// precision: 0.1 becomes "0.1", not a seventeen-digit expansion. NaN and the infinities get the
// words "NaN" and "Infinity" instead of to_chars' spelling.
QString shortest(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return QString::fromLatin1(buf, int(res.ptr - buf));
}

// Reads the server's text form of a timestamp. The date is the first 10 characters, the time
// starts at position 11, and up to three fraction digits count as milliseconds. With withZone the
// trailing offset is split off and the result is moved to local time. E.g. "2026-12-15
// 02:22:20.5+00" yields zone "+00:00" and time 02:22:20 plus "5" padded to 500 ms, shifted from
// UTC to local.
QDateTime parseTimestamp(const QString& text, bool withZone) {
    QString s = text;
    QString zone;
    if (withZone) {
        // "2026-12-15 02:22:20.5+00" or "...-03:30": split the offset off the time.
        int k = s.size() - 1;
        while (k > 10 && s[k] != '+' && s[k] != '-') --k;
        // The k > 10 test keeps the scan out of the date's own dashes at positions 4 and 7. When
        // no sign follows the date, no zone is split off and the value stays as written.
        if (k > 10) {
            zone = s.mid(k);
            s = s.left(k);
            // Whole-hour offsets arrive as "+00" or "-03". Padding them to "+HH:00" lets the
            // minutes be read at positions 4 and 5 below.
            if (zone.size() == 3) zone += ":00";
        }
    }
    const QDate date = QDate::fromString(s.left(10), "yyyy-MM-dd");
    QTime time(0, 0);
    // A bare 10-character date keeps midnight as its time.
    if (s.size() > 11) {
        const QString t = s.mid(11);
        time = QTime::fromString(t.left(8), "HH:mm:ss");
        // Fraction digits after the third are dropped, not rounded: ".123456" adds 123 ms.
        if (t.size() > 9 && t[8] == '.') time = time.addMSecs(t.mid(9, 3).leftJustified(3, '0').toInt());
    }
    QDateTime dt(date, time);
    if (!zone.isEmpty()) {
        const int sign = zone[0] == '-' ? -1 : 1;
        // E.g. "-03:30" gives -(3*3600 + 30*60) = -12600 seconds from UTC.
        const int offset = sign * (zone.mid(1, 2).toInt() * 3600 + zone.mid(4, 2).toInt() * 60);
        dt = QDateTime(date, time, QTimeZone(offset)).toLocalTime();
    }
    return dt;
}

// Trims trailing zeros of a decimal fraction, then a bare point: "12.500" becomes "12.5" and
// "3.000" becomes "3". A text without a point, such as "100", is left untouched, so the zeros of
// an integer are never chopped.
QString numericText(const char* raw) {
    QString s = QString::fromLatin1(raw);
    if (s.contains('.')) {
        while (s.endsWith('0')) s.chop(1);
        if (s.endsWith('.')) s.chop(1);
    }
    return s;
}

// run() reads only haObservador without a lock. The function pointer and its context are plain
// globals, so they are changed only while no statement runs.
ObservadorComandos observador = nullptr;
void* contextoObservador = nullptr;
std::atomic<bool> haObservador{false};

} // namespace

void defineObservadorComandos(ObservadorComandos f, void* contexto) {
    // The flag is cleared before the pair changes and set again only when a function is given, so
    // a cleared observer is never reached through the flag.
    haObservador.store(false);
    observador = f;
    contextoObservador = contexto;
    haObservador.store(f != nullptr);
}

// ---------------------------------------------------------------- Param

void Param::setValue(const QVariant& v) {
    // An invalid or null variant binds NULL. A Bool becomes the integer 0 or 1, so the server
    // receives it as int8, not as boolean.
    if (!v.isValid() || v.isNull()) return clear();
    switch (v.typeId()) {
    case QMetaType::Bool: return setAsInteger(v.toBool() ? 1 : 0);
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Char: case QMetaType::UChar:
    case QMetaType::SChar: case QMetaType::Long: case QMetaType::ULong:
        return setAsInteger(v.toLongLong());
    case QMetaType::Double: case QMetaType::Float: return setAsFloat(v.toDouble());
    // A QDate is sent as a timestamp at midnight of that day.
    case QMetaType::QDate: return setAsDateTime(QDateTime(v.toDate(), QTime(0, 0)));
    case QMetaType::QDateTime: return setAsDateTime(v.toDateTime());
    // Anything else is sent as its toString() text, with oid 0.
    default: return setAsString(v.toString());
    }
}

// ---------------------------------------------------------------- Field

const char* Field::raw() const {
    // Every typed reader goes through here. A closed query or a position past the last row raises
    // DbError. A SQL NULL yields nullptr, so each as*() returns its empty value: an empty string,
    // 0, or an invalid date.
    if (!q_->result_) throw DbError("Consulta fechada");
    if (q_->eof()) throw DbError(QString("Nenhum registro para ler o campo '%1'").arg(fieldName()));
    if (PQgetisnull(q_->result_, q_->row_, column_)) return nullptr;
    return PQgetvalue(q_->result_, q_->row_, column_);
}

// Does not check result_ itself; its callers here check before reaching it.
unsigned Field::type() const { return PQftype(q_->result_, column_); }

QString Field::fieldName() const { return QString::fromUtf8(PQfname(q_->result_, column_)); }

// Unlike raw(), never throws: a closed query or a position at eof reads as NULL.
bool Field::isNull() const {
    if (!q_->result_ || q_->eof()) return true;
    return PQgetisnull(q_->result_, q_->row_, column_);
}

QString Field::asString() const {
    const char* r = raw();
    if (!r) return {};
    switch (type()) {
    case OidNumeric: return numericText(r);
    // Booleans read as "True" or "False". Dates and timestamps use dd/MM/yyyy, and the time is
    // added only when it is not exactly midnight, so a timestamp at 00:00:00 reads like a plain
    // date.
    case OidBool: return r[0] == 't' ? "True" : "False";
    case OidDate: return asDateTime().toString("dd/MM/yyyy");
    case OidTimestamp: case OidTimestampTz: {
        const QDateTime dt = asDateTime();
        return dt.time() == QTime(0, 0) ? dt.toString("dd/MM/yyyy") : dt.toString("dd/MM/yyyy HH:mm:ss");
    }
    default: return QString::fromUtf8(r);
    }
}

// Parses the column's trimmed text. A text with a decimal comma such as "1,5" is retried with a
// point and gives 1.5. A boolean gives 1 or 0, and any other text that does not parse raises
// DbError.
double Field::asFloat() const {
    const char* r = raw();
    if (!r) return 0.0;
    if (type() == OidBool) return r[0] == 't' ? 1.0 : 0.0;
    QString s = QString::fromUtf8(r).trimmed();
    bool ok = false;
    double v = s.toDouble(&ok);
    if (!ok) v = QString(s).replace(',', '.').toDouble(&ok);
    if (!ok) throw DbError(QString("'%1' não é um número válido").arg(s));
    return v;
}

qint64 Field::asInteger() const {
    const char* r = raw();
    if (!r) return 0;
    switch (type()) {
    // Integer columns are parsed exactly as 64-bit values. Others go through asFloat and llround,
    // which rounds half away from zero, so a numeric "2.5" gives 3 and "-2.5" gives -3.
    case OidInt2: case OidInt4: case OidInt8: case OidOid: return std::strtoll(r, nullptr, 10);
    default: return std::llround(asFloat());
    }
}

QDateTime Field::asDateTime() const {
    const char* r = raw();
    if (!r) return {};
    switch (type()) {
    case OidDate: return QDateTime(QDate::fromString(QString::fromLatin1(r), "yyyy-MM-dd"), QTime(0, 0));
    case OidTimestamp: return parseTimestamp(QString::fromLatin1(r), false);
    case OidTimestampTz: return parseTimestamp(QString::fromLatin1(r), true);
    default: {
        // A text column is tried as dd/MM/yyyy HH:mm:ss, then as dd/MM/yyyy, then in the server's
        // ISO form. DbError is raised only when all three fail.
        const QString s = QString::fromUtf8(r).trimmed();
        QDateTime dt = QDateTime::fromString(s, "dd/MM/yyyy HH:mm:ss");
        if (!dt.isValid()) dt = QDateTime(QDate::fromString(s, "dd/MM/yyyy"), QTime(0, 0));
        if (!dt.isValid()) dt = parseTimestamp(s, false);
        if (!dt.isValid()) throw DbError(QString("'%1' não é uma data válida").arg(s));
        return dt;
    }
    }
}

QVariant Field::value() const {
    const char* r = raw();
    if (!r) return {};
    switch (type()) {
    // int2 and int4 fit an int. int8, oid and every decimal type come back as a double through
    // asFloat, so a QVariant for any of them reports Double. Time columns fall to the default
    // branch and come back as a QString.
    case OidInt2: case OidInt4: return int(std::strtol(r, nullptr, 10));
    case OidInt8: case OidOid: case OidNumeric: case OidFloat4: case OidFloat8: return asFloat();
    case OidBool: return r[0] == 't';
    case OidDate: case OidTimestamp: case OidTimestampTz: return asDateTime();
    default: return QString::fromUtf8(r);
    }
}

bool Field::isText() const {
    // Checks only that a result exists, not the row, so it answers even for a query with no rows.
    if (!q_->result_) throw DbError("Consulta fechada");
    switch (type()) {
    case OidBool: case OidInt8: case OidInt2: case OidInt4: case OidOid: case OidFloat4: case OidFloat8:
    case OidNumeric: case OidDate: case OidTime: case OidTimestamp: case OidTimestampTz:
        return false;
    default: return true;
    }
}

Field::Kind Field::kind() const {
    // Like isText(), this needs a result but not a current row.
    if (!q_->result_) throw DbError("Consulta fechada");
    switch (type()) {
    case OidBool: return Kind::Boolean;
    case OidInt8: case OidInt2: case OidInt4: case OidOid: case OidFloat4: case OidFloat8: case OidNumeric:
        return Kind::Number;
    case OidDate: case OidTimestamp: case OidTimestampTz: return Kind::DateTime;
    case OidTime: return Kind::Time;
    default: return Kind::Text;
    }
}

// ---------------------------------------------------------------- Query

Query::Query(Database* db) { setDatabase(db); }

Query::Query(const QString& databaseName) {
    // An unknown name raises DbError here instead of leaving the query without a database.
    Database* db = resolveDatabase(databaseName);
    if (!db) throw DbError(QString("Banco de dados '%1' não existe").arg(databaseName));
    setDatabase(db);
}

Query::~Query() {
    // Closing first frees the result. Unregistering then stops the database from holding a pointer
    // to this query.
    close();
    if (db_) db_->unregisterQuery(this);
}

void Query::setDatabase(Database* db) {
    // Setting the same database again is a no-op and keeps the open rows. Any other change closes
    // the query first.
    if (db == db_) return;
    close();
    if (db_) db_->unregisterQuery(this);
    db_ = db;
    if (db_) db_->registerQuery(this);
}

void Query::setSql(const QStringList& lines) {
    // Closing drops the rows of the old text. Clearing parsed_ defers parsing until parameters are
    // next used or the query next runs.
    close();
    lines_ = lines;
    parsed_ = false;
}

void Query::addLine(const QString& line) {
    close();
    lines_ << line;
    parsed_ = false;
}

void Query::prepareText() {
    // Parses the joined lines once after each change. The new list follows the order of
    // paramNames. Each old Param whose name matches, ignoring case, is reused with its bound
    // value, and a new name gets an Unset Param. Parameters gone from the text are destroyed. E.g.
    // old :A=1, :B=2 and a new text with :b, :C gives [B=2, C unset].
    if (parsed_) return;
    parsedText_ = SqlText::parse(lines_.join('\n'));
    // Keep the values of parameters that survive the change of text.
    std::vector<std::unique_ptr<Param>> kept;
    for (const QString& name : parsedText_.paramNames) {
        std::unique_ptr<Param> p;
        for (auto& old : params_)
            if (old && old->name().compare(name, Qt::CaseInsensitive) == 0) { p = std::move(old); break; }
        kept.push_back(p ? std::move(p) : std::unique_ptr<Param>(new Param(name)));
    }
    params_ = std::move(kept);
    parsed_ = true;
}

Param* Query::findParam(const QString& name) {
    // Parsing first means a parameter is found from the current lines even before the query has
    // run. The result is nullptr when the name is absent.
    prepareText();
    for (auto& p : params_)
        if (p->name().compare(name, Qt::CaseInsensitive) == 0) return p.get();
    return nullptr;
}

Param& Query::paramByName(const QString& name) {
    Param* p = findParam(name);
    if (!p) throw DbError(QString("Parâmetro '%1' não encontrado").arg(name));
    return *p;
}

int Query::paramCount() {
    prepareText();
    return int(params_.size());
}

Param& Query::param(int index) {
    prepareText();
    // at() raises std::out_of_range, not DbError, for an index outside 0..paramCount()-1.
    return *params_.at(size_t(index));
}

namespace {

// libpq's texts come with line breaks and tab indents meant for a terminal.
QString textoLimpo(const char* texto) { return QString::fromUtf8(texto).simplified(); }

// A connection that was lost is re-established in place (the host's handle stays valid) and
// prepared again as it was; failing that, the statement is refused as a lost connection.
void restabeleceSePerdida(Database& db, DbHandle& handle) {
    // Acts only when libpq already reports CONNECTION_BAD; a connection that looks healthy is used
    // as it is.
    if (PQstatus(handle.conn()) != CONNECTION_BAD) return;
    // PQreset reconnects on the same PGconn, which is why the handle stays valid.
    PQreset(handle.conn());
    if (PQstatus(handle.conn()) != CONNECTION_OK)
        throw DbError(textoLimpo(PQerrorMessage(handle.conn()))).markConnectionLost();
    // The client encoding is set again for the new server session.
    PQsetClientEncoding(handle.conn(), "UTF8");
    // Second connections made from the lost one are not used again.
    handle.novaGeracao();
    // The preparation the handle remembered is redone first and the restorers run after it, so the
    // session is rebuilt before the pending statement is sent.
    refazPreparacao(db, db);
    restauraEstadoSessao(db);
    env::registra("conexão", "restabelecida (" + db.databaseName() + ")");
}

} // namespace

PGresult* Query::run() {
    if (!db_) throw DbError("Consulta sem banco de dados");
    DbHandle& handle = db_->handle();
    prepareText();

    // Each parameter becomes a text value plus a type oid. Text and Null keep oid 0, Integer is
    // sent as int8, Real as numeric and DateTime as a timestamp with milliseconds. The QByteArrays
    // in texts own the bytes that values points into, so they must outlive the send below.
    const int n = int(params_.size());
    std::vector<unsigned> types(size_t(n), 0);
    std::vector<QByteArray> texts;
    texts.resize(size_t(n));
    std::vector<const char*> values(size_t(n), nullptr);
    for (int i = 0; i < n; ++i) {
        const Param& p = *params_[size_t(i)];
        switch (p.type()) {
        // An Unset parameter stops the statement before anything is sent.
        case Param::Type::Unset: throw DbError(QString("Nenhum valor para o parâmetro '%1'").arg(p.name()));
        case Param::Type::Null: break;
        case Param::Type::Text: texts[size_t(i)] = p.value().toString().toUtf8(); break;
        case Param::Type::Integer: types[size_t(i)] = OidInt8; texts[size_t(i)] = QByteArray::number(p.value().toLongLong()); break;
        // E.g. 0.1 travels as the text "0.1" typed numeric.
        case Param::Type::Real: types[size_t(i)] = OidNumeric; texts[size_t(i)] = shortest(p.value().toDouble()).toLatin1(); break;
        case Param::Type::DateTime:
            types[size_t(i)] = OidTimestamp;
            texts[size_t(i)] = p.value().toDateTime().toString("yyyy-MM-dd HH:mm:ss.zzz").toLatin1();
            break;
        }
        if (p.type() != Param::Type::Null) values[size_t(i)] = texts[size_t(i)].constData();
    }

    // The conversion above runs without the lock. Only the reconnection check, the send, the
    // observer and the error reading are serialized per handle.
    const QByteArray text = parsedText_.serverText.toUtf8();
    std::lock_guard lock(handle.mutex());
    restabeleceSePerdida(*db_, handle);
    // Without parameters the simple protocol also takes several statements in one text (our own
    // texts only: a stored one never goes that way).
    PGresult* r = stored_  ? runStored(handle, text, n, types.data(), values.data())
                  : n == 0 ? PQexec(handle.conn(), text.constData())
                           : PQexecParams(handle.conn(), text.constData(), n, types.data(), values.data(), nullptr,
                                          nullptr, 0);
    // Counted for every statement sent, whether or not the server accepted it.
    handle.countStatement();
    // The observer sees the statement after its answer and before any error is thrown, while texts
    // and values are still alive.
    if (haObservador.load(std::memory_order_acquire))
        observador({&handle, text.constData(), n, types.data(), values.data()}, contextoObservador);
    // A missing result counts as a fatal error. An empty statement counts as success.
    const ExecStatusType status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    // On success the caller owns r and must PQclear it.
    if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK || status == PGRES_EMPTY_QUERY) return r;
    QString message, state, detail;
    if (r) {
        message = QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY));
        state = QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE));
        detail = QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_DETAIL));
        PQclear(r);
    }
    // When there is no result or it carries no primary message, the connection's message is used
    // instead.
    if (message.isEmpty()) message = textoLimpo(PQerrorMessage(handle.conn()));
    // A statement cut by a lost connection is reported as such and never sent again by itself.
    if (PQstatus(handle.conn()) == CONNECTION_BAD) {
        // The log line names the database and the server's message before the lost-connection
        // error is raised.
        env::registra("conexão", "perdida (" + db_->databaseName() + "): " + message);
        throw DbError(message, state, detail).markConnectionLost();
    }
    throw DbError(message, state, detail);
}

// Queues the frame's opening steps, the statement, the closing steps and a sync as one flight,
// then reads one result per step. It returns the statement's result or, when a frame step failed,
// that step's failure. When pipeline mode cannot be entered, the statement runs alone without the
// read-only frame.
PGresult* Query::runStored(DbHandle& handle, const QByteArray& text, int n, const unsigned* types,
                           const char* const* values) {
    PGconn* c = handle.conn();
    // Inside the caller's transaction a savepoint carries the read-only mode, and is rolled back
    // so the mode ends with the statement; alone, a read-only transaction of its own.
    const bool dentro = PQtransactionStatus(c) != PQTRANS_IDLE;
    // Each stored statement gets a fresh savepoint name from the handle, so repeated stored
    // statements in one transaction never share one.
    const QByteArray sp = "kapro_sp_" + QByteArray::number(qulonglong(handle.proximoSavepoint()));
    const std::vector<QByteArray> antes =
        dentro ? std::vector<QByteArray>{"SAVEPOINT " + sp, "SET TRANSACTION READ ONLY"}
               : std::vector<QByteArray>{"BEGIN READ ONLY"};
    const std::vector<QByteArray> depois =
        dentro ? std::vector<QByteArray>{"ROLLBACK TO SAVEPOINT " + sp, "RELEASE SAVEPOINT " + sp}
               : std::vector<QByteArray>{"COMMIT"};
    // Used only when the statement did not succeed and left the transaction failed or, outside a
    // caller's transaction, still open.
    const QByteArray desfaz = dentro ? "ROLLBACK TO SAVEPOINT " + sp + "; RELEASE SAVEPOINT " + sp : QByteArray("ROLLBACK");

    if (PQenterPipelineMode(c) != 1) return PQexecParams(c, text.constData(), n, types, values, nullptr, nullptr, 0);
    // One flight: the extended protocol takes exactly one statement per message.
    bool enviado = true;
    // The && chain stops queuing at the first refused send.
    for (const QByteArray& a : antes) enviado = enviado && PQsendQueryParams(c, a.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
    enviado = enviado && PQsendQueryParams(c, text.constData(), n, types, values, nullptr, nullptr, 0);
    for (const QByteArray& a : depois) enviado = enviado && PQsendQueryParams(c, a.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
    enviado = enviado && PQpipelineSync(c);
    if (!enviado && PQstatus(c) == CONNECTION_OK && PQpipelineSync(c)) {
        // A send refused half way: what went out is closed by a sync and drained, so the
        // connection leaves the pipeline clean; the statement is reported as not run.
        for (int vazios = 0; vazios < 2 * (int(antes.size() + depois.size()) + 2);) {
            PGresult* r = PQgetResult(c);
            if (!r) { ++vazios; continue; }
            const bool fim = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
            PQclear(r);
            if (fim) break;
        }
    }

    PGresult* principal = nullptr;
    PGresult* erro = nullptr;  // the first failure of the surrounding steps
    const int indice = int(antes.size());
    const int total = indice + 1 + int(depois.size());
    // One result per step; the inner loop drains the null that ends each step and any extra
    // results.
    for (int i = 0; enviado && i < total; ++i) {
        PGresult* r = PQgetResult(c);
        if (!r) break;
        while (PGresult* resto = PQgetResult(c)) PQclear(resto);
        // The statement's result is kept whatever its status. Of the frame's steps, only the first
        // fatal error is kept and the rest are freed. After a failure the server skips later steps
        // until the sync, and libpq reports those as aborted, not as fatal.
        if (i == indice) {
            principal = r;
        } else if (!erro && PQresultStatus(r) == PGRES_FATAL_ERROR) {
            erro = r;
        } else {
            PQclear(r);
        }
    }
    // Reads on until the sync result so the connection can leave pipeline mode. This is skipped
    // when the connection broke.
    if (enviado && PQstatus(c) == CONNECTION_OK) {
        // The end of the flight.
        while (PGresult* r = PQgetResult(c)) {
            const bool fim = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
            PQclear(r);
            if (fim) break;
        }
    }
    PQexitPipelineMode(c);
    const bool ok = principal && (PQresultStatus(principal) == PGRES_TUPLES_OK ||
                                  PQresultStatus(principal) == PGRES_COMMAND_OK);
    const PGTransactionStatusType depoisStatus = PQtransactionStatus(c);
    // E.g. inside a caller's transaction, a failed statement leaves it INERROR, and rolling back
    // to the savepoint restores it. Alone, the failure leaves the BEGIN READ ONLY of this flight
    // open or failed, and ROLLBACK ends it.
    if (!ok && PQstatus(c) == CONNECTION_OK &&
        (depoisStatus == PQTRANS_INERROR || (!dentro && depoisStatus != PQTRANS_IDLE))) {
        // The refused statement left the block failed: back to where the caller was.
        PQclear(PQexec(c, desfaz.constData()));
        // This extra statement is counted like any other that is sent.
        handle.countStatement();
    }
    if (erro) {
        // The read-only frame failed (the statement then did not run, or its frame did not
        // close): that is the failure reported.
        if (principal) PQclear(principal);
        return erro;
    }
    return principal;
}

void Query::open() {
    // Does nothing when already open: the rows stay as fetched, and new parameter values take
    // effect only after close() or reopen().
    if (result_) return;
    result_ = run();
    row_ = 0;
}

void Query::reopen() {
    // run() raises before close() is reached, so on failure result_ and row_ are untouched. On
    // success the position returns to the first row.
    PGresult* r = run();
    close();
    result_ = r;
}

void Query::close() {
    if (result_) PQclear(result_);
    result_ = nullptr;
    row_ = 0;
}

void Query::execSql() {
    // Closing first means open rows are lost even when the statement fails. PQcmdTuples gives ""
    // for statements without a count, and atoi turns that into 0.
    close();
    PGresult* r = run();
    rowsAffected_ = std::atoi(PQcmdTuples(r));
    PQclear(r);
}

// True for a closed query or a position past the last row, so an empty result is at eof at once.
bool Query::eof() const { return !result_ || row_ >= PQntuples(result_); }

void Query::next() {
    if (!eof()) ++row_;
}

int Query::recordCount() const { return result_ ? PQntuples(result_) : 0; }

int Query::fieldCount() const { return result_ ? PQnfields(result_) : 0; }

Field Query::field(int index) const {
    // A Field keeps only the query and the column and reads the query's current row on each call.
    // It therefore follows next() and must not outlive the query.
    if (index < 0 || index >= fieldCount()) throw DbError(QString("Campo %1 não existe").arg(index));
    return Field(this, index);
}

int Query::fieldIndex(const QString& name) const {
    // The match ignores case and the first matching column wins. With no result fieldCount() is 0,
    // so the answer is -1.
    const int n = fieldCount();
    for (int i = 0; i < n; ++i)
        if (name.compare(QString::fromUtf8(PQfname(result_, i)), Qt::CaseInsensitive) == 0) return i;
    return -1;
}

Field Query::fieldByName(const QString& name) const {
    const int i = fieldIndex(name);
    if (i < 0) throw DbError(QString("Campo '%1' não encontrado").arg(name));
    return Field(this, i);
}

QStringList Query::fieldNames() const {
    QStringList out;
    for (int i = 0; i < fieldCount(); ++i) out << QString::fromUtf8(PQfname(result_, i));
    return out;
}

} // namespace kapro::db
