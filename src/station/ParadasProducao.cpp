/*
 * Database helpers for production stops in KAPRO_PCP.CONTROLE_PARADA_PRODUCAO. They read the idle
 * interval and the current production day, find a station's open stop and the order a new stop
 * belongs to, and insert, take over and close stops. Each function opens its own Query on
 * BancoPrincipal and shares no state with the others. registra needs ordemAtiva's result, and
 * encerra closes what paradaAberta or registra returned. Only stops with ORIGEM_PARADA equal to
 * OrigemSaidaProducao are read or written.
 */
#include "ParadasProducao.h"

#include "common/DiaProducao.h"
#include "common/U_KAPRO.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"

using kapro::db::Query;

namespace paradas {

int intervaloOciosoMs(const QVariant& empresa) {
    Query q(BancoPrincipal);
    q.setSql(QStringList{"SELECT /*PRG# 4902*/ TEMPO_OCIOSO_CTRL_PARADAS FROM KAPRO_PCP.PARAMETROS",
                         " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"});
    q.paramByName("CODIGO_EMPRESA").setValue(empresa);
    q.open();
    // A company with no parameter row counts as 0 minutes.
    const double minutos = q.eof() ? 0 : q.fieldByName("TEMPO_OCIOSO_CTRL_PARADAS").asFloat();
    // Minutes become milliseconds: 2.5 gives 150000. Zero or negative falls back to 30000 (30 s).
    return minutos > 0 ? int(minutos * 60000) : 30000;
}

QDate diaProducaoAtual(const QVariant& empresa) {
    Query q(BancoPrincipal);
    // Server time and the day's start hour come back in one row, so the clock is the server's, not
    // the station's.
    q.setSql(QStringList{"SELECT /*PRG# 4902*/ " + kapro::db::dialect::serverTime() + " AGORA,",
                         "       (SELECT P.HORA_INICIO_DIA FROM KAPRO_PCP.PARAMETROS P",
                         "         WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA) HORA_INICIO_DIA"});
    q.paramByName("CODIGO_EMPRESA").setValue(empresa);
    q.open();
    // Only the first five characters are parsed as HH:mm, so "06:30:00" gives 06:30. A null start
    // hour passes an invalid QTime.
    const QTime inicio = q.fieldByName("HORA_INICIO_DIA").isNull()
                             ? QTime()
                             : QTime::fromString(q.fieldByName("HORA_INICIO_DIA").asString().left(5), "HH:mm");
    return DiaProducao(q.fieldByName("AGORA").asDateTime(), inicio);
}

std::optional<ParadaProducao> paradaAberta(const QString& estacao) {
    Query q(BancoPrincipal);
    // MAX gives a single alias when several balance rows match. The LEFT JOIN keeps a stop whose
    // line row is missing, leaving its descriptions null.
    q.setSql(QStringList{
        "SELECT /*PRG# 4902*/ C.ID_CONTROLE_PARADA_PRODUCAO, C.ID_LINHA_PRODUCAO, C.ID_TABELA_PCP,",
        "       C.ESTACAO_TRABALHO, C.DATA_HORA_INICIO, C.OPERADOR, L.DESCRICAO DESCRICAO_LINHA_PRODUCAO,",
        "       (SELECT MAX(P.NOME_ALIAS) FROM KAPRO_PCP.PARAMETRO_BALANCA P",
        "         WHERE P.ESTACAO = C.ESTACAO_TRABALHO AND P.CODIGO_EMPRESA = L.CODIGO_EMPRESA) DESCRICAO_ESTACAO_TRABALHO",
        "  FROM KAPRO_PCP.CONTROLE_PARADA_PRODUCAO C",
        "  LEFT JOIN KAPRO_PCP.LINHA_PRODUCAO L ON L.ID_LINHA_PRODUCAO = C.ID_LINHA_PRODUCAO",
        " WHERE C.ESTACAO_TRABALHO = :ESTACAO_TRABALHO",
        "   AND C.ORIGEM_PARADA = :ORIGEM_PARADA",
        "   AND C.DATA_HORA_FINAL IS NULL"});
    q.paramByName("ESTACAO_TRABALHO").setAsString(estacao);
    q.paramByName("ORIGEM_PARADA").setAsInteger(OrigemSaidaProducao);
    q.open();
    // No open stop for the station gives nullopt.
    if (q.eof()) return std::nullopt;
    ParadaProducao p;
    p.id = q.fieldByName("ID_CONTROLE_PARADA_PRODUCAO").asFloat();
    p.idLinhaProducao = q.fieldByName("ID_LINHA_PRODUCAO").asFloat();
    p.idTabelaPcp = q.fieldByName("ID_TABELA_PCP").asFloat();
    p.estacaoTrabalho = q.fieldByName("ESTACAO_TRABALHO").asString();
    p.inicio = q.fieldByName("DATA_HORA_INICIO").asDateTime();
    p.operador = q.fieldByName("OPERADOR").asString();
    p.descricaoLinha = q.fieldByName("DESCRICAO_LINHA_PRODUCAO").asString();
    p.descricaoEstacao = q.fieldByName("DESCRICAO_ESTACAO_TRABALHO").asString();
    return p;
}

void retoma(ParadaProducao& parada) {
    // The current user takes over the stop both in the struct and in the table. The update matches
    // on the id alone, whether or not the stop is still open.
    parada.operador = UsuarioAtual();
    Query q(BancoPrincipal);
    q.setSql(QStringList{"UPDATE /*PRG# 4902*/ KAPRO_PCP.CONTROLE_PARADA_PRODUCAO SET OPERADOR = :OPERADOR",
                         " WHERE ID_CONTROLE_PARADA_PRODUCAO = :ID"});
    q.paramByName("OPERADOR").setAsString(parada.operador);
    q.paramByName("ID").setAsFloat(parada.id);
    q.execSql();
}

std::optional<OrdemAtivaParada> ordemAtiva(const QString& terminal, double idLinhaProducao, double idTabelaPcp,
                                           const QDate& diaProducao) {
    Query q(BancoPrincipal);
    // With ID_TABELA_PCP 0, the lot must have been produced on diaProducao; any other value picks
    // lots of that PCP table whatever the date. The table must not be closed, and the newest lot
    // wins.
    q.setSql(QStringList{
        "SELECT /*PRG# 4902*/ L.CODIGO_EMPRESA, E.ID_LINHA_PRODUCAO, E.ID_TABELA_PCP,",
        "       L.DESCRICAO DESCRICAO_LINHA_PRODUCAO",
        "  FROM KAPRO_PCP.LOTE_ENTRADA E",
        "  JOIN KAPRO_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = E.ID_TABELA_PCP",
        "  JOIN KAPRO_PCP.LINHA_PRODUCAO L ON L.ID_LINHA_PRODUCAO = E.ID_LINHA_PRODUCAO",
        " WHERE E.NOME_TERMINAL = :NOME_TERMINAL",
        "   AND E.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO",
        "   AND T.DATA_ENCERRAMENTO IS NULL",
        "   AND ((:ID_TABELA_PCP = 0 AND CAST(E.DATA_PRODUCAO AS date) = :DIA_PRODUCAO)",
        "        OR E.ID_TABELA_PCP = :ID_TABELA_PCP)",
        " ORDER BY E.DATA_PRODUCAO DESC, E.ID_LOTE_ENTRADA DESC",
        " LIMIT 1"});
    q.paramByName("NOME_TERMINAL").setAsString(terminal);
    q.paramByName("ID_LINHA_PRODUCAO").setAsFloat(idLinhaProducao);
    q.paramByName("ID_TABELA_PCP").setAsFloat(idTabelaPcp);
    // The day goes in at midnight to match the date-only cast of DATA_PRODUCAO.
    q.paramByName("DIA_PRODUCAO").setAsDateTime(QDateTime(diaProducao, QTime(0, 0)));
    q.open();
    if (q.eof()) return std::nullopt;
    // CODIGO_EMPRESA is converted to int; line and table ids stay as doubles.
    return OrdemAtivaParada{int(q.fieldByName("CODIGO_EMPRESA").asInteger()),
                            q.fieldByName("ID_LINHA_PRODUCAO").asFloat(), q.fieldByName("ID_TABELA_PCP").asFloat(),
                            q.fieldByName("DESCRICAO_LINHA_PRODUCAO").asString()};
}

ParadaProducao registra(const QString& terminal, const QDateTime& inicio, const OrdemAtivaParada& ordem,
                        const QVariant& empresa) {
    ParadaProducao p;
    // The id comes from the sequence before the insert and stays in the struct, so encerra can
    // find the row later.
    p.id = ProximoSequencial("KAPRO_PCP.SQ_CONTROLE_PARADA_PRODUCAO");
    p.idLinhaProducao = ordem.idLinhaProducao;
    p.idTabelaPcp = ordem.idTabelaPcp;
    p.estacaoTrabalho = terminal;
    p.inicio = inicio;
    p.operador = UsuarioAtual();
    p.descricaoLinha = ordem.descricaoLinha;
    // The station alias is looked up by ESTACAO equal to the terminal within the company. A null
    // empresa becomes company 0 through toInt.
    p.descricaoEstacao = BuscaValor("KAPRO_PCP.PARAMETRO_BALANCA", "NOME_ALIAS", "ESTACAO",
                                    "CODIGO_EMPRESA = " + QString::number(empresa.toInt()), terminal)
                             .toString();
    Query q(BancoPrincipal);
    q.setSql(QStringList{
        "INSERT /*PRG# 4902*/ INTO KAPRO_PCP.CONTROLE_PARADA_PRODUCAO",
        "       (ID_CONTROLE_PARADA_PRODUCAO, ID_LINHA_PRODUCAO, ID_TABELA_PCP, ESTACAO_TRABALHO,",
        "        DATA_HORA_INICIO, OPERADOR, ORIGEM_PARADA)",
        "VALUES (:ID, :ID_LINHA_PRODUCAO, :ID_TABELA_PCP, :ESTACAO_TRABALHO, :DATA_HORA_INICIO, :OPERADOR,",
        "        :ORIGEM_PARADA)"});
    q.paramByName("ID").setAsFloat(p.id);
    q.paramByName("ID_LINHA_PRODUCAO").setAsFloat(p.idLinhaProducao);
    q.paramByName("ID_TABELA_PCP").setAsFloat(p.idTabelaPcp);
    q.paramByName("ESTACAO_TRABALHO").setAsString(terminal);
    q.paramByName("DATA_HORA_INICIO").setAsDateTime(inicio);
    q.paramByName("OPERADOR").setAsString(p.operador);
    q.paramByName("ORIGEM_PARADA").setAsInteger(OrigemSaidaProducao);
    q.execSql();
    return p;
}

void encerra(const ParadaProducao& parada, double idMotivo) {
    Query q(BancoPrincipal);
    // The end time is the server's clock. DATA_HORA_FINAL IS NULL keeps a stop already closed from
    // being overwritten.
    q.setSql(QStringList{"UPDATE /*PRG# 4902*/ KAPRO_PCP.CONTROLE_PARADA_PRODUCAO",
                         "   SET DATA_HORA_FINAL = " + kapro::db::dialect::serverTime() + ",",
                         "       ID_CATEGORIA_PARADA_MOTIVO = :ID_CATEGORIA_PARADA_MOTIVO,",
                         "       OPERADOR = :OPERADOR",
                         " WHERE ID_CONTROLE_PARADA_PRODUCAO = :ID",
                         "   AND DATA_HORA_FINAL IS NULL"});
    q.paramByName("ID_CATEGORIA_PARADA_MOTIVO").setAsFloat(idMotivo);
    q.paramByName("OPERADOR").setAsString(parada.operador);
    q.paramByName("ID").setAsFloat(parada.id);
    q.execSql();
    // Anything but exactly one updated row, such as a stop closed meanwhile or an unknown id,
    // raises runtime_error.
    if (q.rowsAffected() != 1) throw std::runtime_error("a parada não está mais aberta");
}

} // namespace paradas
