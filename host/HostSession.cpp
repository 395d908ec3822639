/*
 * Connects to PostgreSQL through the db library's default session, asking for a password when the
 * server wants one. It also prepares the station session, writes and counts the "*BDE*" rows in
 * `kapro.kapro_session`, and turns a startup exception into a message for the operator. Each
 * function that uses the database attaches the given handle to its own `Database` named
 * "kapro-host", so they share only the handle.
 */
#include "HostSession.h"

#include "platform/db/ConnectionParams.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/SessaoEstacao.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"

#include <libpq-fe.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace host {

// Echo is turned off only when stdin is a terminal (`tcgetattr` succeeds), and the saved settings
// are restored after the line, so piped input is read unchanged. The newline is printed because
// the typed Enter was not echoed.
std::string perguntaSemEco(const std::string& prompt) {
    std::fprintf(stderr, "%s", prompt.c_str());
    std::fflush(stderr);
    termios antes{};
    const bool terminal = tcgetattr(STDIN_FILENO, &antes) == 0;
    if (terminal) {
        termios sem = antes;
        sem.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &sem);
    }
    std::string senha;
    std::getline(std::cin, senha);
    if (terminal) tcsetattr(STDIN_FILENO, TCSANOW, &antes);
    std::fprintf(stderr, "\n");
    return senha;
}

namespace {


// Splits the libpq connection text into keyword/value pairs, keeping only keywords that carry a
// value. For example, "host=a dbname=b" gives {host,a},{dbname,b}, and an empty text gives an
// empty list. A text libpq rejects throws `DbError` with libpq's own message, or a generic one
// when libpq gives none.
std::vector<std::pair<std::string, std::string>> palavrasChave(const QString& conninfo) {
    std::vector<std::pair<std::string, std::string>> out;
    if (conninfo.isEmpty()) return out;
    char* erro = nullptr;
    PQconninfoOption* opcoes = PQconninfoParse(conninfo.toUtf8().constData(), &erro);
    if (!opcoes) {
        const QString msg = erro ? QString::fromUtf8(erro).trimmed() : QString("conexão inválida");
        PQfreemem(erro);
        throw kapro::db::DbError(msg);
    }
    for (PQconninfoOption* o = opcoes; o->keyword; ++o)
        if (o->val) out.emplace_back(o->keyword, o->val);
    PQconninfoFree(opcoes);
    return out;
}

} // namespace

// Only a `DbError` that reports a missing password is handled; any other error goes to the caller.
// With a terminal, the password is asked once and the retry's failure propagates. Without one, the
// callback is asked, prefilled with the connection's "user" or else PGUSER. Declining it rethrows
// the original error.
kapro::db::DbHandle* conecta(const QString& conninfo, const PedeCredenciais& pedeCredenciais) {
    auto chaves = palavrasChave(conninfo);
    kapro::db::Session& sessao = kapro::db::Session::defaultSession();
    try {
        return sessao.connect(chaves);
    } catch (const kapro::db::DbError& e) {
        if (!e.passwordNeeded()) throw;
        if (isatty(STDIN_FILENO)) {
            chaves.emplace_back("password", perguntaSemEco("Senha: "));
            return sessao.connect(chaves);
        }
        if (!pedeCredenciais) throw;
        QString usuario = QString::fromUtf8(qgetenv("PGUSER"));
        for (const auto& [chave, valor] : chaves)
            if (chave == "user") usuario = QString::fromStdString(valor);
        QString senha;
        if (!pedeCredenciais(usuario, senha)) throw;
        // Any user or password already in the keys is dropped, so the answers replace them instead
        // of adding duplicates.
        std::erase_if(chaves, [](const auto& c) { return c.first == "user" || c.first == "password"; });
        // The plant's user names are upper case, as the logins are.
        if (!usuario.trimmed().isEmpty()) chaves.emplace_back("user", usuario.trimmed().toUpper().toStdString());
        chaves.emplace_back("password", senha.toStdString());
        // The local copy is overwritten once it has been placed in the keys.
        senha.fill(QChar(' '));
        return sessao.connect(chaves);
    }
}

void preparaSessao(kapro::db::DbHandle* handle, int empresa) {
    kapro::db::Database db("kapro-host");
    db.attach(handle);
    kapro::db::preparaSessaoEstacao(db, empresa);
}

// Writes four rows named "*BDE*" plus the parameter name, with `n_value` numbering them 1 to 4 in
// list order. For example, idioma 1 writes "*BDE*LANGUAGE" with c_value "1" and n_value 3. The
// returned names lack the prefix.
QStringList escreveLinhasSessao(kapro::db::DbHandle* handle, int idioma, int empresa) {
    PGconn* c = handle->conn();
    const QList<QPair<QString, QString>> linhas{
        {"SERVER NAME", kapro::db::params::serverName(QString::fromUtf8(PQhost(c)), QString::fromUtf8(PQport(c)),
                                                      QString::fromUtf8(PQdb(c)))},
        {"USER NAME", QString::fromUtf8(PQuser(c))},
        {"LANGUAGE", QString::number(idioma)},
        {"DEFAULT COMPANY", QString::number(empresa)},
    };
    kapro::db::Database db("kapro-host");
    db.attach(handle);
    kapro::db::Query q(&db);
    // One statement is reused, with its three parameters rebound for each row.
    q.setSql("INSERT INTO kapro.kapro_session (name, c_value, n_value) VALUES (:name, :valor, :ordem)");
    QStringList nomes;
    int ordem = 0;
    for (const auto& [nome, valor] : linhas) {
        q.paramByName("name").setAsString("*BDE*" + nome);
        q.paramByName("valor").setAsString(valor);
        q.paramByName("ordem").setAsInteger(++ordem);
        q.execSql();
        nomes << nome;
    }
    return nomes;
}

int linhasSessaoRestantes(kapro::db::DbHandle* handle) {
    kapro::db::Database db("kapro-host");
    db.attach(handle);
    kapro::db::Query q(&db);
    // In LIKE, '*' is an ordinary character, so this counts only names that literally begin with
    // "*BDE*".
    q.setSql("SELECT count(*) AS n FROM kapro.kapro_session WHERE name LIKE '*BDE*%'");
    q.open();
    return int(q.fieldByName("n").asInteger());
}

// The detail comes from the `DbError` message, or else from `what()` with whitespace simplified.
// Checks run in order and the first match wins. During preparation, only the two preparation
// messages can result; SQLSTATE 42501 is insufficient privilege. For example, a connect error
// containing "database" and "does not exist" gets the database message. An empty user name is
// worded as "informado".
FalhaInicio descreveFalha(const std::exception& e, bool preparando, const QString& usuario) {
    const auto* erro = dynamic_cast<const kapro::db::DbError*>(&e);
    const QString detalhe = erro ? erro->message() : QString::fromUtf8(e.what()).simplified();
    const QString quem = usuario.isEmpty() ? QString("informado") : usuario;
    auto tem = [&](const char* t) { return detalhe.contains(QLatin1String(t), Qt::CaseInsensitive); };
    QString mensagem;
    if (preparando && erro && (erro->sqlState() == "42501" || tem("permission denied to set role")))
        mensagem = "O usuário " + quem + " não está habilitado para a estação de etiquetas.";
    else if (preparando)
        mensagem = "Não foi possível preparar a sessão do usuário " + quem + " no banco de dados.";
    else if (tem("password authentication failed") || tem("no password supplied") || tem("password is required"))
        mensagem = "Senha incorreta para o usuário " + quem + ".";
    else if (tem("database") && tem("does not exist"))
        mensagem = "O banco de dados informado não existe no servidor.";
    else if (tem("role") && tem("does not exist"))
        mensagem = "O usuário " + quem + " não existe no banco de dados.";
    else if (tem("could not connect") || tem("connection refused") || tem("could not translate host name") ||
             tem("timeout expired") || tem("no route to host") || tem("server closed the connection") ||
             tem("connection to server"))
        mensagem = "Não foi possível falar com o servidor do banco de dados. Verifique a rede e se o servidor está "
                   "no ar.";
    else if (tem("invalid connection option") || tem("missing \"=\""))
        mensagem = "Os parâmetros de conexão com o banco de dados estão errados.";
    else
        mensagem = "Não foi possível conectar ao banco de dados.";
    return {mensagem, detalhe};
}

} // namespace host
