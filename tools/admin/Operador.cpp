/*
 * Adds or updates a plant operator for the admin tool. adicionaOperador first validates its
 * options, reads each requested production line and checks whether the database role exists. It
 * enciphers the password through libpq before anything is written. Then, in one Transaction, it
 * creates the login and locks the employee and reversal tables. Next it writes the employee row
 * with its label rights and permissions, links the companies and replaces the operator's lines,
 * then resets the reversal permission and gathers warnings. It calls commit() only as the last
 * step, so an exception thrown anywhere before it leaves the transaction uncommitted.
 */
#include "Operador.h"

#include "Conexao.h"
#include "platform/db/Transaction.h"
#include "platform/db/Database.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"

#include <libpq-fe.h>

#include <QMap>

using kapro::db::Query;

namespace admin {

namespace {

// One production line as adicionaOperador needs it: company, process type (the label right it
// demands) and whether it is active.
struct Linha {
    qint64 id = 0;
    int empresa = 0;
    QString tipo;
    QString descricao;
    bool ativa = true;
};

Linha leLinha(kapro::db::Database* db, qint64 id) {
    Query q(db);
    q.setSql(QStringList{"SELECT CODIGO_EMPRESA, TIPO_PROCESSO, DESCRICAO, ATIVA FROM KAPRO_PCP.LINHA_PRODUCAO",
                         " WHERE ID_LINHA_PRODUCAO = :ID"});
    q.paramByName("ID").setAsInteger(id);
    q.open();
    // An unknown line id stops the whole command before any write.
    if (q.eof()) throw ErroAdmin(QString("Linha de produção %1 não cadastrada em KAPRO_PCP.LINHA_PRODUCAO.").arg(id));
    // ATIVA counts as active only when it is exactly 1. NULL or any other value is inactive.
    return {id, int(q.fieldByName("CODIGO_EMPRESA").asInteger()), q.fieldByName("TIPO_PROCESSO").asString(),
            q.fieldByName("DESCRICAO").asString(), q.fieldByName("ATIVA").asInteger() == 1};
}

// The cipher the server keeps for a password (libpq does it as psql's \password does).
QString cifraSenha(PGconn* pg, const QString& login, const QString& senha) {
    // The clear text is copied into a buffer that is zeroed right after the call, so that copy
    // does not outlive the encipherment.
    QByteArray clara = senha.toUtf8();
    // A null algorithm makes libpq ask the server which password_encryption it uses, so the cipher
    // matches what the server would store itself.
    char* cifra = PQencryptPasswordConn(pg, clara.constData(), login.toUtf8().constData(), nullptr);
    clara.fill('\0');
    if (!cifra) throw ErroAdmin(QString("Não foi possível cifrar a senha: %1").arg(QString::fromUtf8(PQerrorMessage(pg)).trimmed()));
    // The cipher libpq returns is freed with PQfreemem. It is ASCII, so reading it as Latin-1
    // keeps it unchanged.
    const QString r = QString::fromLatin1(cifra);
    PQfreemem(cifra);
    return r;
}

qint64 proximoId(kapro::db::Database* db, const QString& tabela, const QString& coluna) {
    Query q(db);
    // COALESCE makes an empty table start at 1. A current maximum of 41 gives 42. The table and
    // column names come only from this file's constants.
    q.setSql(QStringList{"SELECT COALESCE(MAX(" + coluna + "), 0) + 1 AS ID FROM " + tabela});
    q.open();
    return q.fieldByName("ID").asInteger();
}

void executa(kapro::db::Database* db, const QString& sql) {
    Query q(db);
    q.setSql(sql);
    q.execSql();
}

} // namespace

ResultadoOperador adicionaOperador(kapro::db::Database* db, PGconn* pg, const DadosOperador& d, const QString& senha) {
    ResultadoOperador r;
    // All argument checks run before any query, so a bad option never touches the database.
    if (d.linhas.isEmpty()) throw ErroAdmin("Informe as linhas do operador (--lines).");
    // An estorno that is set but empty means "no permission". Only T and U are accepted otherwise.
    if (d.estorno && !d.estorno->isEmpty() && *d.estorno != "T" && *d.estorno != "U")
        throw ErroAdmin("Estorno: T (qualquer etiqueta), U (só a última) ou none.");
    // The reading mode is checked even when no estorno is given, because it defaults to "A".
    if (d.leitura != "L" && d.leitura != "M" && d.leitura != "A")
        throw ErroAdmin("Leitura do estorno: L (leitor), M (digitada) ou A (as duas).");

    QList<Linha> linhas;
    for (qint64 id : d.linhas) linhas << leLinha(db, id);
    QStringList tiposDasLinhas;
    for (const Linha& l : linhas) {
        if (!r.empresas.contains(l.empresa)) r.empresas << l.empresa;
        if (!tiposDasLinhas.contains(l.tipo)) tiposDasLinhas << l.tipo;
        r.linhas << QString("%1 %2 (%3)").arg(l.id).arg(l.descricao, l.tipo);
        if (!l.ativa) r.avisos << QString("A linha %1 está inativa: a estação não a oferece.").arg(l.id);
    }

    {
        Query q(db);
        q.setSql("SELECT 1 FROM PG_ROLES WHERE ROLNAME = :LOGIN");
        q.paramByName("LOGIN").setAsString(d.login);
        q.open();
        // Whether the role is new is read before the transaction and is only reported back. It
        // does not change what is written.
        r.loginNovo = q.eof();
    }
    // The password is enciphered before the transaction, so a libpq failure leaves no open
    // transaction behind it.
    const QString cifra = cifraSenha(pg, d.login, senha);

    // A refusal half way leaves nothing behind.
    kapro::db::Transaction t(*db);
    {
        Query q(db);
        q.setSql(kapro::db::dialect::callProcedure("KAPRO.PKG_ADMINISTRACAO.CRIA_LOGIN_OPERADOR", {"LOGIN", "SENHA"}));
        q.paramByName("LOGIN").setAsString(d.login);
        q.paramByName("SENHA").setAsString(cifra);
        q.execSql();
    }
    // SHARE ROW EXCLUSIVE conflicts with itself and with row writes. Until commit, another run
    // waits here, and its MAX+1 ids for these two tables cannot collide with the ones taken below.
    executa(db, "LOCK TABLE KAPRO_RH.FUNCIONARIO, KAPRO_PCP.PARAMETRO_USUARIO_ESTORNO IN SHARE ROW EXCLUSIVE MODE");

    // The employee, by its login.
    {
        Query q(db);
        q.setSql(QStringList{"SELECT CODIGO_FUNCIONARIO,", "       IMPRIMIR_ETIQUETA_DESOSSA, IMPRIMIR_ETIQUETA_MIUDOS,",
                             "       IMPRIMIR_ETIQUETA_TENDAL, IMPRIMIR_ETIQUETA_EMBUTIDOS, IMPRIMIR_ETIQ_INDUSTRIALIZADO",
                             "  FROM KAPRO_RH.FUNCIONARIO WHERE USERNAME = :LOGIN"});
        q.paramByName("LOGIN").setAsString(d.login);
        q.open();
        r.funcionarioNovo = q.eof();
        QStringList direitos;
        if (d.direitos) {
            // Given rights replace the employee's rights exactly, so a right left out of the list
            // is set to 0.
            direitos = *d.direitos;
        } else {
            // Unset: the types of its lines, added to those it already has.
            for (const QString& tipo : QStringList{"D", "M", "T", "E", "I"})
                if (tiposDasLinhas.contains(tipo) || (!q.eof() && q.fieldByName(colunaDireito(tipo)).asInteger() == 1))
                    direitos << tipo;
        }
        if (r.funcionarioNovo) {
            if (!d.nome || d.nome->trimmed().isEmpty())
                throw ErroAdmin(QString("%1 ainda não é funcionário: informe o nome (--name).").arg(d.login));
            // Without --employee, the code is the table's maximum plus one.
            r.codigoFuncionario = d.codigoFuncionario.value_or(proximoId(db, "KAPRO_RH.FUNCIONARIO", "CODIGO_FUNCIONARIO"));
            Query existe(db);
            existe.setSql("SELECT USERNAME FROM KAPRO_RH.FUNCIONARIO WHERE CODIGO_FUNCIONARIO = :CODIGO");
            existe.paramByName("CODIGO").setAsInteger(r.codigoFuncionario);
            existe.open();
            // A code that is already taken is refused, and the message shows the login that owns
            // it.
            if (!existe.eof())
                throw ErroAdmin(QString("O funcionário %1 já existe, com o login %2.")
                                    .arg(r.codigoFuncionario)
                                    .arg(existe.fieldByName("USERNAME").asString()));
            Query i(db);
            i.setSql(QStringList{"INSERT INTO KAPRO_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, USERNAME)",
                                 "VALUES (:CODIGO, :NOME, :LOGIN)"});
            i.paramByName("CODIGO").setAsInteger(r.codigoFuncionario);
            i.paramByName("NOME").setAsString(d.nome->trimmed());
            i.paramByName("LOGIN").setAsString(d.login);
            i.execSql();
        } else {
            r.codigoFuncionario = q.fieldByName("CODIGO_FUNCIONARIO").asInteger();
            // A login that already belongs to an employee can't be moved to another code.
            if (d.codigoFuncionario && *d.codigoFuncionario != r.codigoFuncionario)
                throw ErroAdmin(QString("O login %1 já é do funcionário %2, não do %3.")
                                    .arg(d.login, QString::number(r.codigoFuncionario),
                                         QString::number(*d.codigoFuncionario)));
            // The name is changed only when a non-blank one is given. Otherwise the stored name
            // stays.
            if (d.nome && !d.nome->trimmed().isEmpty()) {
                Query u(db);
                u.setSql("UPDATE KAPRO_RH.FUNCIONARIO SET NOME = :NOME WHERE CODIGO_FUNCIONARIO = :CODIGO");
                u.paramByName("NOME").setAsString(d.nome->trimmed());
                u.paramByName("CODIGO").setAsInteger(r.codigoFuncionario);
                u.execSql();
            }
        }
        // Rights and permissions: column names of ours, values bound.
        QStringList sets;
        QMap<QString, int> valores;
        // The right columns are always written. Permission columns are written only when
        // permissions were given, and then every one of them gets 0 or 1, so unset permissions
        // keep their stored values.
        for (const QString& tipo : QStringList{"D", "M", "T", "E", "I"}) valores[colunaDireito(tipo)] = direitos.contains(tipo) ? 1 : 0;
        if (d.permissoes)
            for (const QString& c : todasColunasPermissao()) valores[c] = d.permissoes->contains(c) ? 1 : 0;
        int n = 0;
        Query u(db);
        // QMap iterates in key order. Both loops walk the same map from n = 0, so placeholder Vk
        // in the SET list and the value bound to Vk belong to the same column.
        for (auto it = valores.cbegin(); it != valores.cend(); ++it) sets << QString("%1 = :V%2").arg(it.key()).arg(n++);
        u.setSql(QStringList{"UPDATE KAPRO_RH.FUNCIONARIO", "   SET " + sets.join(", "), " WHERE CODIGO_FUNCIONARIO = :CODIGO"});
        n = 0;
        for (auto it = valores.cbegin(); it != valores.cend(); ++it) u.paramByName(QString("V%1").arg(n++)).setAsInteger(it.value());
        u.paramByName("CODIGO").setAsInteger(r.codigoFuncionario);
        u.execSql();
        r.direitos = direitos;
        // A line whose type is not among the final rights is still linked to the operator, and a
        // warning is added for it.
        for (const Linha& l : linhas)
            if (!direitos.contains(l.tipo))
                r.avisos << QString("Sem o direito %1 o operador não vê a linha %2 (%3).").arg(l.tipo, QString::number(l.id), l.descricao);
    }

    // Companies (KAPRO.PERMISSAO_EMPRESA) and lines, as the login filters them.
    for (int empresa : r.empresas) {
        Query q(db);
        // Existing company links are kept, and a link already present is skipped. Companies not
        // among the lines are never removed here.
        q.setSql(QStringList{"INSERT INTO KAPRO.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES (:LOGIN, :EMPRESA)",
                             "ON CONFLICT DO NOTHING"});
        q.paramByName("LOGIN").setAsString(d.login);
        q.paramByName("EMPRESA").setAsInteger(empresa);
        q.execSql();
    }
    {
        Query q(db);
        // Deleting all of the login's lines before inserting makes the given lines exactly the
        // operator's lines.
        q.setSql("DELETE FROM KAPRO_PCP.USUARIO_LINHA_PRODUCAO WHERE USUARIO = :LOGIN");
        q.paramByName("LOGIN").setAsString(d.login);
        q.execSql();
    }
    for (const Linha& l : linhas) {
        Query q(db);
        q.setSql("INSERT INTO KAPRO_PCP.USUARIO_LINHA_PRODUCAO (ID_LINHA_PRODUCAO, USUARIO) VALUES (:LINHA, :LOGIN)");
        q.paramByName("LINHA").setAsInteger(l.id);
        q.paramByName("LOGIN").setAsString(d.login);
        q.execSql();
    }

    // Reversal permission, per company of its lines.
    if (d.estorno) {
        // With estorno unset this block is skipped and stored permissions stay. With it empty, the
        // rows are only deleted. Companies outside the lines keep theirs.
        for (int empresa : r.empresas) {
            Query apaga(db);
            apaga.setSql(QStringList{"DELETE FROM KAPRO_PCP.PARAMETRO_USUARIO_ESTORNO",
                                     " WHERE UPPER(USUARIO) = :LOGIN AND CODIGO_EMPRESA = :EMPRESA"});
            apaga.paramByName("LOGIN").setAsString(d.login);
            apaga.paramByName("EMPRESA").setAsInteger(empresa);
            apaga.execSql();
            if (d.estorno->isEmpty()) continue;
            Query i(db);
            i.setSql(QStringList{"INSERT INTO KAPRO_PCP.PARAMETRO_USUARIO_ESTORNO",
                                 "       (ID_PARAMETRO_USUARIO_ESTORNO, CODIGO_EMPRESA, USUARIO, TIPO_PERMISSAO_ESTORNO, FORMA_LEITURA)",
                                 "VALUES (:ID, :EMPRESA, :LOGIN, :TIPO, :LEITURA)"});
            i.paramByName("ID").setAsInteger(
                proximoId(db, "KAPRO_PCP.PARAMETRO_USUARIO_ESTORNO", "ID_PARAMETRO_USUARIO_ESTORNO"));
            i.paramByName("EMPRESA").setAsInteger(empresa);
            i.paramByName("LOGIN").setAsString(d.login);
            i.paramByName("TIPO").setAsString(*d.estorno);
            i.paramByName("LEITURA").setAsString(d.leitura);
            i.execSql();
        }
    }

    // What the station will still miss for this operator.
    for (int empresa : r.empresas) {
        Query q(db);
        q.setSql(QStringList{
            "SELECT P.ID_PARAMETROS, COALESCE(P.PRODUCAO_POR_LOCAL, 0) AS POR_LOCAL,",
            "       (SELECT COUNT(*) FROM KAPRO_PCP.LOCAL_PRODUCAO_USUARIO LU",
            "         WHERE LU.ID_PARAMETROS = P.ID_PARAMETROS AND UPPER(LU.USUARIO) = :LOGIN) AS LOCAIS",
            "  FROM KAPRO_PCP.PARAMETROS P WHERE P.CODIGO_EMPRESA = :EMPRESA"});
        q.paramByName("LOGIN").setAsString(d.login);
        q.paramByName("EMPRESA").setAsInteger(empresa);
        q.open();
        // These checks only add warnings and never stop the commit. A company with no PARAMETROS
        // row, or one that produces by location with no location for this login, is reported.
        if (q.eof())
            r.avisos << QString("A empresa %1 não tem parâmetros de produção (KAPRO_PCP.PARAMETROS): a estação não abre "
                                "a produção sem eles.").arg(empresa);
        else if (q.fieldByName("POR_LOCAL").asInteger() == 1 && q.fieldByName("LOCAIS").asInteger() == 0)
            r.avisos << QString("A empresa %1 produz por local: o operador precisa de um local de produção "
                                "(KAPRO_PCP.LOCAL_PRODUCAO_USUARIO).").arg(empresa);
    }
    t.commit();
    return r;
}

} // namespace admin
