/*
 * Runs single statements on the main connection for lookups, sequences, server time and session
 * parameters, and rewrites a query's SQL text in place. The IN-list routines also keep each row
 * written to KAPRO.CLAUSULA_IN in memory, per connection handle. A restorer, registered once with
 * the session layer, re-inserts those rows when that connection is re-established. LimpaClausulaIn
 * drops a key from both the table and the memory.
 */
#include "U_KAPRO.h"

#include "Excecoes.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/db/SessaoEstacao.h"
#include "platform/db/Session.h"
#include "platform/db/ThreadSession.h"
#include "platform/env/Environment.h"

#include <libpq-fe.h>

#include <map>
#include <mutex>
#include <utility>
#include <vector>

using kapro::db::Query;
namespace dialect = kapro::db::dialect;

// Zero or a negative code means all companies and skips the query; otherwise the result is the
// company's name, uppercased.
QString NomeEmpresa(double codigo) {
    if (codigo <= 0) return "<Todas>";
    Query q(BancoPrincipal);
    q.setSql(QStringList{"select RAZAO_SOCIAL NOME from KAPRO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"});
    q.paramByName("empresa").setAsFloat(codigo);
    q.open();
    return q.fieldByName("NOME").asString().toUpper();
}

QString UsuarioAtual() {
    // The session user is the login the connection was opened with (a role switched to later
    // does not change it), which libpq keeps: no round trip to the server.
    kapro::db::Database* db = kapro::db::resolveDatabase(BancoPrincipal);
    // An unknown database name is an error rather than a null handle.
    if (!db) throw kapro::db::DbError(QString("Banco de dados '%1' não existe").arg(BancoPrincipal));
    kapro::db::DbHandle& h = db->handle();
    // The handle is shared, so libpq's connection is read only under its mutex.
    std::lock_guard lock(h.mutex());
    return QString::fromUtf8(PQuser(h.conn()));
}

QVariant BuscaValor(const QString& Tabela, const QString& Campo, const QString& CampoChave, const QString& Condicao,
                    const QVariant& Valor) {
    // Table, column and condition come from the calling code, never from the operator.
    Query q(BancoPrincipal);
    QStringList sql{"SELECT " + Campo + " FROM " + Tabela + " WHERE " + CampoChave + " = :1"};
    if (!Condicao.isEmpty()) sql << "AND (" + Condicao + ")";
    q.setSql(sql);
    // A null value clears the parameter, so the equality matches no row; dates are bound as ISO
    // text.
    if (Valor.isNull())
        q.paramByName("1").clear();
    else if (Valor.typeId() == QMetaType::QDateTime || Valor.typeId() == QMetaType::QDate)
        q.paramByName("1").setAsString(Valor.toDateTime().toString("yyyy-MM-dd HH:mm:ss"));
    else
        q.paramByName("1").setAsString(Valor.toString());
    q.open();
    // Only the first column of the first row is returned; no row gives a null QVariant.
    return q.eof() ? QVariant() : q.field(0).value();
}

QVariant BuscaConfiguracao(const QString& Campo) {
    Query q(BancoPrincipal);
    // The column name is spliced into the statement, and the table's first row answers.
    q.setSql(QStringList{"SELECT " + Campo + " FROM KAPRO.CONFIG_KAPRO"});
    q.open();
    return q.eof() ? QVariant() : q.field(0).value();
}

QVariant EmpresaPacote() {
    Query q(BancoPrincipal);
    q.setSql(QStringList{"select " + dialect::routine("KAPRO.PKG_KAPRO.Get_Empresa") + "() EMPRESA"});
    q.open();
    const kapro::db::Field f = q.fieldByName("EMPRESA");
    return f.isNull() ? QVariant() : QVariant(int(f.asInteger()));
}

double ProximoSequencial(const QString& Sequencia) {
    const QString nome = Sequencia.trimmed();
    // Any std::exception from the query becomes an Excecao saying the sequence does not exist.
    try {
        Query q(BancoPrincipal);
        q.setSql(QStringList{dialect::nextValueStatement()});
        q.paramByName("SEQUENCIA").setAsString(nome);
        q.open();
        return q.fieldByName("SEQUENCIAL").asFloat();
    } catch (const std::exception&) {
        throw Excecao("Sequence " + nome + " não existe!");
    }
}

QDateTime DataHoraServidor() {
    Query q(BancoPrincipal);
    q.setSql(QStringList{"SELECT " + dialect::serverTime() + " AS Data"});
    q.open();
    return q.fieldByName("Data").asDateTime();
}

namespace {

// The IN lists of each connection, as written: the rows live in the database session, so a
// connection re-established after a loss gets them back (the order selector reads key 9).
struct ListaClausula {
    QString coluna;
    QString dados;
};
// Guards clausulas. It is held only while copying or editing the map, never while a statement
// runs.
std::mutex mutexClausulas;
// Keyed by connection handle, then by IN-list key; the rows are kept in insertion order.
std::map<const kapro::db::DbHandle*, std::map<int, std::vector<ListaClausula>>> clausulas;

void insereLinhaClausula(kapro::db::Database* db, int chave, const ListaClausula& l) {
    Query q(db);
    // coluna closes the column list, so "NUMERO ) " yields "( CHAVE , NUMERO ) VALUES ( :CHAVE ,
    // :DADOS )".
    q.setSql(QStringList{"INSERT INTO KAPRO.CLAUSULA_IN ( CHAVE , ", l.coluna, "VALUES ( :CHAVE , :DADOS )"});
    q.paramByName("CHAVE").setAsInteger(chave);
    q.paramByName("DADOS").setAsString(l.dados);
    q.execSql();
}

// Copies the lists under the lock and inserts them after releasing it. It calls
// insereLinhaClausula directly, so restored rows are not added to the map a second time.
void restauraClausulas(kapro::db::Database& db) {
    std::map<int, std::vector<ListaClausula>> linhas;
    {
        std::lock_guard lock(mutexClausulas);
        auto it = clausulas.find(db.handleOrNull());
        if (it == clausulas.end()) return;
        linhas = it->second;
    }
    for (const auto& [chave, lista] : linhas)
        for (const ListaClausula& l : lista) insereLinhaClausula(&db, chave, l);
}

kapro::db::Database* bancoClausulas() {
    static std::once_flag registro;
    // Registers the restorer once per process, on the first IN-list call.
    std::call_once(registro, [] { kapro::db::registraRestauradorSessao(&restauraClausulas); });
    kapro::db::Database* db = kapro::db::resolveDatabase(BancoPrincipal);
    if (!db) throw kapro::db::DbError(QString("Banco de dados '%1' não existe").arg(BancoPrincipal));
    return db;
}

} // namespace

void LimpaClausulaIn(int Chave) {
    kapro::db::Database* db = bancoClausulas();
    Query q(db);
    q.setSql(QStringList{"DELETE FROM KAPRO.CLAUSULA_IN WHERE CHAVE = :Chave"});
    q.paramByName("Chave").setAsInteger(Chave);
    q.execSql();
    std::lock_guard lock(mutexClausulas);
    clausulas[db->handleOrNull()].erase(Chave);
}

void InsereClausulaIn(int Chave, const QVariant& Valor) {
    QString coluna, dados;
    // A null value falls to the default and raises Excecao, as does any type not listed, such as a
    // 64-bit integer.
    switch (Valor.isNull() ? QMetaType::UnknownType : Valor.typeId()) {
    case QMetaType::Short: case QMetaType::Int: case QMetaType::UChar:
        // A byte is a number here: its digits, never the character of that code.
        coluna = "NUMERO ) ";
        dados = QString::number(Valor.toLongLong());
        break;
    case QMetaType::Float: case QMetaType::Double:
        coluna = "NUMERO ) ";
        dados = Valor.toString();
        break;
    case QMetaType::QDate: case QMetaType::QDateTime:
        coluna = "DATA )";
        dados = Valor.toDateTime().toString("yyyy-MM-dd HH:mm:ss");
        break;
    case QMetaType::QString: case QMetaType::QByteArray:
        coluna = "CARACTER ) ";
        dados = Valor.toString();
        break;
    default: throw Excecao("Tipo de dado inválido!");
    }
    kapro::db::Database* db = bancoClausulas();
    const ListaClausula linha{coluna, dados};
    // The row is written to the table before being remembered, so a failed insert is never
    // restored.
    insereLinhaClausula(db, Chave, linha);
    std::lock_guard lock(mutexClausulas);
    clausulas[db->handleOrNull()][Chave].push_back(linha);
}

QString LeParametrosSessao() {
    Query q(BancoPrincipal);
    // In LIKE only % is a wildcard here, so names must start with the literal text *BDE*.
    q.setSql(QStringList{"select * from kapro.kapro_session where name like '*BDE*%' order by n_value"});
    q.open();
    QStringList linhas;
    // A row named "*BDE*USER" with value "X" becomes "USER=X".
    for (; !q.eof(); q.next())
        linhas << SubstituiTexto(q.fieldByName("name").asString(), "*BDE*", "") + '=' +
                      q.fieldByName("c_value").asString();
    q.close();
    // The rows are deleted after reading, so a second call returns only rows added since.
    q.setSql(QStringList{"delete from kapro.kapro_session where name like '*BDE*%'"});
    q.execSql();
    return linhas.join('\n');
}

void AtualizaDataUtilizacaoLayout(const QString& BaseDados, double IdLayout) {
    Query q(BaseDados);
    q.setSql(QStringList{dialect::callProcedure("KAPRO_VEN.PKG_LAYOUT_EXP.SETAR_DATA_UTILIZACAO", {"id_layout_exp"})});
    q.paramByName("ID_LAYOUT_EXP").setAsFloat(IdLayout);
    q.execSql();
}

void ProcessaMarcadoresSQL(Query& Consulta, const QStringList& Marcadores, bool Ativar) {
    QString texto = Consulta.sql().join('\n');
    for (const QString& m : Marcadores) {
        const QString abre = Ativar ? "/*" + m + "(R)" : "/*" + m + "(I)*/";
        const QString fecha = Ativar ? m + "(R)*/" : "/*" + m + "(F)*/";
        const QString novoAbre = Ativar ? "/*" + m + "(I)*/" : "/*" + m + "(R)";
        const QString novoFecha = Ativar ? "/*" + m + "(F)*/" : m + "(R)*/";
        for (;;) {
            const int inicio = texto.indexOf(abre);
            const int fim = texto.indexOf(fecha);
            if (inicio < 0 || fim < 0) break;
            // The closing is looked for after the opening: a closing met first cannot end
            // this block, and searching on from it would switch text outside any block.
            const int fimBloco = texto.indexOf(fecha, inicio + abre.size());
            if (fimBloco < 0) break;
            const QString antes = texto.left(inicio);
            QString bloco = texto.mid(inicio, fimBloco + fecha.size() - inicio);
            const QString depois = texto.mid(fimBloco + fecha.size());
            bloco = SubstituiTexto(bloco, abre, novoAbre);
            bloco = SubstituiTexto(bloco, fecha, novoFecha);
            bloco = Ativar ? SubstituiTexto(bloco, "::", ":") : SubstituiTexto(bloco, ":", "::");
            texto = antes + bloco + depois;
        }
    }
    // The text was joined with newlines, so splitting gives back one entry per line.
    Consulta.setSql(texto.split('\n'));
}

void SubstituiTextoSQL(Query& Consulta, const QString& Antigo, const QString& Novo) {
    QStringList linhas = Consulta.sql();
    // Replaces line by line, so Antigo never matches across a line break.
    for (QString& linha : linhas) linha = SubstituiTexto(linha, Antigo, Novo);
    Consulta.setSql(linhas);
}

QString NomeEstacao() {
    const QString cliente = kapro::env::variable("ClientName");
    const QString nome = cliente.trimmed();
    // Falls back to the computer name when the client name is empty, "Console" or "MS Sans Serif",
    // is shorter than four characters, or holds '?' or U+00FF. The last two are checked before
    // trimming.
    if (nome.isEmpty() || nome == "Console" || nome == "MS Sans Serif" || nome.size() < 4 || cliente.contains('?') ||
        cliente.contains(QChar(0xFF)))
        return kapro::env::computerName().toUpper();
    return nome.toUpper();
}
