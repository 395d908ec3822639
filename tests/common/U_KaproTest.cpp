/*
 * Exercises the shared database helpers against the fixture's database: company name and user,
 * generic value and configuration lookups, sequences, the keyed IN-clause table, session
 * parameters, layout usage dates, and activation of marked blocks in SQL text. A last group needs
 * no database: text replacement, the station name from the environment, the value after an equals
 * sign, and hex to text. Errors are compared by their message through the raised helper.
 */
#include "support/DbFixture.h"

#include "common/Excecoes.h"
#include "common/U_KAPRO.h"
#include "platform/db/DbError.h"
#include "platform/env/Environment.h"


using kapro::db::Query;

using UKaproTest = DbFixture;

namespace {
// The message of the exception a call raises, empty when it raises none.
template <typename F> QString raised(F f) {
    // Only std::exception and its subclasses are caught; anything else still escapes the test
    // body.
    try {
        f();
    } catch (const std::exception& e) {
        return textoExcecao(e);
    }
    return {};
}
} // namespace

TEST_F(UKaproTest, NomeEmpresa) {
    // Counting statements around the calls shows that zero and negative codes answer "<Todas>"
    // without querying the database.
    const auto before = handle->statementCount();
    EXPECT_EQ(NomeEmpresa(0), "<Todas>");
    EXPECT_EQ(NomeEmpresa(-3), "<Todas>");
    EXPECT_EQ(handle->statementCount(), before);
    exec("UPDATE kapro_fis.empresa SET razao_social = 'Frigorífico Demo' WHERE codigo_empresa = 1");
    // The stored name comes back upper-cased, accented letter included; an unknown code raises
    // instead of returning empty.
    EXPECT_EQ(NomeEmpresa(1), "FRIGORÍFICO DEMO");
    EXPECT_FALSE(raised([] { NomeEmpresa(987654); }).isEmpty());
}

TEST_F(UKaproTest, UserCompanyAndServerTime) {
    // The login user, not the role the session switched to; known without asking the server.
    const auto antes = handle->statementCount();
    EXPECT_EQ(UsuarioAtual(), "OPERADOR");
    EXPECT_EQ(handle->statementCount(), antes);
    EXPECT_EQ(EmpresaPacote(), QVariant(1));
    // The server clock and the local clock must agree within two minutes.
    EXPECT_LT(std::abs(DataHoraServidor().secsTo(QDateTime::currentDateTime())), 120);
}

TEST_F(UKaproTest, BuscaValorAndBuscaConfiguracao) {
    exec("UPDATE kapro_fis.empresa SET razao_social = 'Empresa Um' WHERE codigo_empresa = 1");
    // Arguments are table, result column, key column, extra condition and key value; the key
    // matches whether given as a number or as text.
    EXPECT_EQ(BuscaValor("KAPRO_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", 1).toString(), "Empresa Um");
    EXPECT_EQ(BuscaValor("KAPRO_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", QString("1")).toString(),
              "Empresa Um");
    EXPECT_TRUE(BuscaValor("KAPRO_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "1 = 0", 1).isNull());
    // A key containing quotes is compared as a plain value and matches no row; a null key also
    // gives null.
    EXPECT_TRUE(BuscaValor("KAPRO_FIS.EMPRESA", "RAZAO_SOCIAL", "RAZAO_SOCIAL", "", "x' OR '1'='1").isNull());
    EXPECT_TRUE(BuscaValor("KAPRO_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", QVariant()).isNull());

    exec("UPDATE kapro.config_kapro SET arquivo_balanca = '/tmp/balanca.txt'");
    EXPECT_EQ(BuscaConfiguracao("ARQUIVO_BALANCA").toString(), "/tmp/balanca.txt");
    exec("DELETE FROM kapro.config_kapro");
    // With no configuration row the lookup gives null rather than raising.
    EXPECT_TRUE(BuscaConfiguracao("ARQUIVO_BALANCA").isNull());
}

TEST_F(UKaproTest, ProximoSequencial) {
    // Surrounding blanks and letter case do not matter, and consecutive calls differ by one. The
    // error for an unknown sequence names it trimmed.
    const double a = ProximoSequencial("  KAPRO_PCP.SQ_NUMERO_CAIXA ");
    EXPECT_EQ(ProximoSequencial("kapro_pcp.sq_numero_caixa"), a + 1);
    EXPECT_EQ(raised([] { ProximoSequencial("  KAPRO_PCP.SQ_NAO_EXISTE  "); }),
              "Sequence KAPRO_PCP.SQ_NAO_EXISTE não existe!");
}

TEST_F(UKaproTest, ClausulaInByValueType) {
    // Each key keeps its own rows: numbers go to numero, text to caracter and date-times to data,
    // as the aggregated rows for key 7 show.
    LimpaClausulaIn(7);
    InsereClausulaIn(7, 12);
    InsereClausulaIn(7, 2.5);
    InsereClausulaIn(7, QString("D"));
    InsereClausulaIn(7, QDateTime(QDate(2026, 12, 15), QTime(8, 0)));
    InsereClausulaIn(8, QString("outra chave"));
    // Bytes are numbers: 200 and 49 ('1') store their digits.
    InsereClausulaIn(9, QVariant::fromValue(uchar(200)));
    InsereClausulaIn(9, QVariant::fromValue(uchar(49)));
    EXPECT_EQ(scalar("SELECT string_agg(CAST(numero AS text), ',' ORDER BY numero) FROM kapro.clausula_in "
                     "WHERE chave = 9"),
              "49,200");
    EXPECT_EQ(scalar("SELECT string_agg(coalesce(CAST(numero AS text), '') || '|' || coalesce(caracter, '') || '|' || "
                     "coalesce(to_char(data, 'YYYY-MM-DD HH24:MI'), ''), ';' ORDER BY numero, caracter) "
                     "FROM kapro.clausula_in WHERE chave = 7"),
              "2.5||;12||;|D|;||2026-12-15 08:00");

    // Booleans, 64-bit integers, unsigned shorts and an invalid variant are rejected. The count of
    // 4 shows no row was added for them.
    for (const QVariant& bad : {QVariant(true), QVariant(qlonglong(5)), QVariant::fromValue(ushort(5)), QVariant()})
        EXPECT_EQ(raised([&] { InsereClausulaIn(7, bad); }), "Tipo de dado inválido!") << bad.typeName();
    EXPECT_EQ(scalar("SELECT count(*) FROM kapro.clausula_in WHERE chave = 7"), "4");

    // Clearing key 7 leaves key 8's row in place.
    LimpaClausulaIn(7);
    EXPECT_EQ(scalar("SELECT count(*) FROM kapro.clausula_in WHERE chave = 7"), "0");
    EXPECT_EQ(scalar("SELECT count(*) FROM kapro.clausula_in WHERE chave = 8"), "1");
}

TEST_F(UKaproTest, LeParametrosSessao) {
    // Only the '*BDE*'-prefixed rows are read. Each becomes NAME=c_value in n_value order, with
    // every '*BDE*' removed from the name, so the third becomes LANGUAGE. The rows read are
    // deleted, which is why OUTRA remains and the second call returns empty.
    exec("INSERT INTO kapro.kapro_session (name, c_value, n_value) VALUES "
         "('*BDE*USER NAME', 'OPERADOR', 2), ('*BDE*SERVER NAME', 'db1', 1), "
         "('*BDE*LANG*BDE*UAGE', '3', 3), ('OUTRA', 'fica', 0)");
    EXPECT_EQ(LeParametrosSessao(), "SERVER NAME=db1\nUSER NAME=OPERADOR\nLANGUAGE=3");
    EXPECT_EQ(scalar("SELECT string_agg(name, ',') FROM kapro.kapro_session"), "OUTRA");
    EXPECT_EQ(LeParametrosSessao(), "");
}

TEST_F(UKaproTest, AtualizaDataUtilizacaoLayout) {
    const QString id = scalar("SELECT min(id_layout_exp) FROM kapro_ven.layout_exp");
    ASSERT_FALSE(id.isEmpty());
    exec("UPDATE kapro_ven.layout_exp SET data_utilizacao = NULL WHERE id_layout_exp = " + id);
    // The only check is that the chosen layout's usage date, cleared just before, gets set.
    AtualizaDataUtilizacaoLayout("Data_Base", id.toDouble());
    EXPECT_EQ(scalar("SELECT count(*) FROM kapro_ven.layout_exp WHERE data_utilizacao IS NOT NULL AND id_layout_exp = " +
                     id),
              "1");
}

TEST_F(UKaproTest, ProcessaMarcadoresSQL) {
    Query q(db.get());
    const QStringList inativo{"select 1 from dual", "where 1 = 1", "/*DESCRICAO(R) and a = ::a", "DESCRICAO(R)*/",
                              "/*DESCRICAO(R) and b = ::b DESCRICAO(R)*/", "/*CODIGO(R) and c = ::c CODIGO(R)*/"};
    q.setSql(inativo);
    EXPECT_EQ(q.paramCount(), 0);

    ProcessaMarcadoresSQL(q, {"NAO_HA"}, true);
    EXPECT_EQ(q.sql(), inativo);

    ProcessaMarcadoresSQL(q, {"DESCRICAO"}, true);
    EXPECT_EQ(q.sql(), (QStringList{"select 1 from dual", "where 1 = 1", "/*DESCRICAO(I)*/ and a = :a",
                                    "/*DESCRICAO(F)*/", "/*DESCRICAO(I)*/ and b = :b /*DESCRICAO(F)*/",
                                    "/*CODIGO(R) and c = ::c CODIGO(R)*/"}));
    EXPECT_EQ(q.paramCount(), 2);
    EXPECT_NE(q.findParam("a"), nullptr);
    EXPECT_EQ(q.findParam("c"), nullptr);

    // Passing false returns both names' blocks to the exact inactive text, including the one that
    // was never activated.
    ProcessaMarcadoresSQL(q, {"DESCRICAO", "CODIGO"}, false);
    EXPECT_EQ(q.sql(), inativo);
}

TEST(UKaproText, SubstituiTexto) {
    struct {
        QString texto, antigo, novo, esperado;
    } cases[] = {
        {"aaa", "a", "b", "bbb"}, {"aaaa", "aa", "a", "aa"}, {"Abc abc", "abc", "x", "Abc x"},
        {"abc", "", "x", "abc"},  {"a::b", "::", ":", "a:b"},
    };
    // Replacement runs left to right over non-overlapping matches and is case-sensitive, so aaaa
    // with aa→a gives aa and not a; an empty pattern changes nothing.
    for (const auto& c : cases)
        EXPECT_EQ(SubstituiTexto(c.texto, c.antigo, c.novo), c.esperado) << c.texto.toStdString();
}

TEST(UKaproText, NomeEstacao) {
    // Client names the test expects to be refused fall back to the upper-cased computer name;
    // accepted ones are trimmed and upper-cased.
    const QString computador = kapro::env::computerName().toUpper();
    struct {
        QByteArray cliente;
        QString esperado;
    } cases[] = {
        {"", computador},        {"   ", computador},      {"abc", computador},      {"Console", computador},
        {"MS Sans Serif", computador}, {"ab?cde", computador}, {"ab\xc3\xbf" "cde", computador},
        {"  term01  ", "TERM01"}, {"balan1", "BALAN1"},
    };
    for (const auto& c : cases) {
        qputenv("ClientName", c.cliente);
        EXPECT_EQ(NomeEstacao(), c.esperado) << c.cliente.toStdString();
    }
    // An absent variable also gives the computer name, and unsetting it keeps later tests from
    // seeing the last client name.
    qunsetenv("ClientName");
    EXPECT_EQ(NomeEstacao(), computador);
}

TEST(UKaproText, ValorAposIgualAndHexParaTexto) {
    EXPECT_EQ(ValorAposIgual("COM1=/dev/ttyUSB0"), "/dev/ttyUSB0");
    // The result is cut to 22 characters, both after the equals sign and when there is none; only
    // the first equals sign splits.
    EXPECT_EQ(ValorAposIgual("X=12345678901234567890123456"), "1234567890123456789012");
    EXPECT_EQ(ValorAposIgual("sem igual nenhum neste texto longo"), "sem igual nenhum neste");
    EXPECT_EQ(ValorAposIgual("a=b=c"), "b=c");

    // Each character takes four hex digits and a trailing group shorter than four is dropped, so
    // 410042 and 41004 both give A; empty input gives empty.
    EXPECT_EQ(HexParaTexto("4100"), "A");
    EXPECT_EQ(HexParaTexto("410042"), "A");
    EXPECT_EQ(HexParaTexto("41004200e700"), "ABç");
    EXPECT_EQ(HexParaTexto("41004"), "A");
    EXPECT_EQ(HexParaTexto(""), "");
}
