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

namespace {

std::string perguntaSenha(const std::string& prompt) {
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

kapro::db::DbHandle* conecta(const QString& conninfo) {
    auto chaves = palavrasChave(conninfo);
    kapro::db::Session& sessao = kapro::db::Session::defaultSession();
    try {
        return sessao.connect(chaves);
    } catch (const kapro::db::DbError& e) {
        if (!e.passwordNeeded() || !isatty(STDIN_FILENO)) throw;
    }
    chaves.emplace_back("password", perguntaSenha("Senha: "));
    return sessao.connect(chaves);
}

void preparaSessao(kapro::db::DbHandle* handle, int empresa) {
    kapro::db::Database db("kapro-host");
    db.attach(handle);
    kapro::db::preparaSessaoEstacao(db, empresa);
}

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
    q.setSql("SELECT count(*) AS n FROM kapro.kapro_session WHERE name LIKE '*BDE*%'");
    q.open();
    return int(q.fieldByName("n").asInteger());
}

} // namespace host
