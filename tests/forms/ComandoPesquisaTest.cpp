/*
 * Tests the search command helpers in the pesquisa namespace. They turn a caller's SELECT into a
 * list of lines wrapped as a subselect with marker comments, then fill in WHERE and ORDER BY
 * clauses after those markers. Predicado and ExpressaoColuna build a condition that binds the
 * searched value as :VALOR_PESQUISA instead of writing it into the statement. ValorNaCaixa and
 * ValorWordSearch prepare that value, OrdenaComando toggles the sort on a column, and bad
 * operators and missing markers raise Excecao.
 */
#include "forms/ComandoPesquisa.h"

#include "common/Excecoes.h"

#include <gtest/gtest.h>

using namespace pesquisa;

// The input is split into lines and wrapped between "SELECT * FROM (" and ") pesquisa", followed
// by the WHERE and ORDER BY markers. A given order column is trimmed and quoted, and Aspas doubles
// an inner quote, so a"b becomes "a""b".
TEST(ComandoPesquisaTest, ShapeWithMarkersAndOptionalOrder) {
    EXPECT_EQ(MontaComando("SELECT a, b\nFROM t"),
              (QStringList{"SELECT * FROM (", "SELECT a, b", "FROM t", ") pesquisa", "/* Clausula WHERE */",
                           "/* Clausula ORDER BY */"}));
    EXPECT_EQ(MontaComando("SELECT a FROM t", "  descricao ").last(), "ORDER BY \"descricao\"");
    EXPECT_EQ(Aspas("a\"b"), "\"a\"\"b\"");
}

TEST(ComandoPesquisaTest, PredicadoBindsTheTrimmedValueForEveryOperator) {
    struct Caso {
        const char* operador;
        const char* condicao;
        const char* valor;
    };
    const Caso casos[] = {
        {"Contendo", "LIKE :VALOR_PESQUISA", "%D'AGUA%"},
        {"Iniciado", "LIKE :VALOR_PESQUISA", "D'AGUA%"},
        {"Finalizado", "LIKE :VALOR_PESQUISA", "%D'AGUA"},
        {"=", "= :VALOR_PESQUISA", "D'AGUA"},
        {"<", "< :VALOR_PESQUISA", "D'AGUA"},
        {"<=", "<= :VALOR_PESQUISA", "D'AGUA"},
        {">", "> :VALOR_PESQUISA", "D'AGUA"},
        {">=", ">= :VALOR_PESQUISA", "D'AGUA"},
        {"<>", "<> :VALOR_PESQUISA", "D'AGUA"},
    };
    for (const Caso& c : casos) {
        // Every operator binds the value instead of embedding it: the value is trimmed, the
        // apostrophe kept, and "%" added for the three LIKE forms only.
        const TPredicado p = Predicado(c.operador, "  D'AGUA ");
        EXPECT_EQ(p.condicao, c.condicao) << c.operador;
        EXPECT_EQ(p.valor, c.valor) << c.operador;
        EXPECT_FALSE(p.condicao.contains("AGUA")) << c.operador;
    }
    // Only the operators of the lists reach the statement.
    EXPECT_THROW(Predicado("= 1 OR 1 =", "x"), Excecao);
    EXPECT_THROW(Predicado("", "x"), Excecao);
}

// Upper and Lower wrap the quoted column for the case modes. A column that is not text is cast to
// VARCHAR when its case is changed or it is matched with LIKE, but ">=" with exact case compares
// it as it is.
TEST(ComandoPesquisaTest, ColumnAndValueByLetterCase) {
    struct Caso {
        CaixaPesquisa caixa;
        const char* operador;
        bool texto;
        const char* coluna;
        const char* valor;
    };
    const Caso casos[] = {
        {CaixaPesquisa::Maiusculas, "Contendo", true, "Upper(\"descricao\")", "Água Fria"},
        {CaixaPesquisa::Minusculas, "Contendo", true, "Lower(\"descricao\")", "Água Fria"},
        {CaixaPesquisa::Identico, "Contendo", true, "\"descricao\"", "Água Fria"},
        {CaixaPesquisa::Maiusculas, "=", true, "Upper(\"descricao\")", "Água Fria"},
        {CaixaPesquisa::Identico, "=", true, "\"descricao\"", "Água Fria"},
        // Columns that are not text are compared as text where the server would not convert.
        {CaixaPesquisa::Maiusculas, "=", false, "Upper(CAST(\"descricao\" AS VARCHAR))", "Água Fria"},
        {CaixaPesquisa::Identico, "Iniciado", false, "CAST(\"descricao\" AS VARCHAR)", "Água Fria"},
        {CaixaPesquisa::Identico, ">=", false, "\"descricao\"", "Água Fria"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ExpressaoColuna("descricao", c.caixa, c.operador, c.texto), c.coluna) << c.coluna;
    // The value gets the same case as the column, including accented letters.
    EXPECT_EQ(ValorNaCaixa("Água Fria", CaixaPesquisa::Maiusculas), "ÁGUA FRIA");
    EXPECT_EQ(ValorNaCaixa("Água Fria", CaixaPesquisa::Minusculas), "água fria");
    EXPECT_EQ(ValorNaCaixa("Água Fria", CaixaPesquisa::Identico), "Água Fria");
}

// A WHERE replaces the lines after its marker up to the ORDER BY marker, so the second call leaves
// no trace of the first. An empty list leaves the two markers next to each other.
TEST(ComandoPesquisaTest, ClausesReplaceWhatWasThere) {
    QStringList linhas = MontaComando("SELECT a FROM t", "a");
    TrocaClausulaWhere(linhas, {"WHERE \"a\" = :VALOR_PESQUISA"});
    TrocaClausulaWhere(linhas, {"WHERE \"b\" = :VALOR_PESQUISA", "AND \"c\" = 1"});
    TrocaClausulaOrderBy(linhas, "ORDER BY \"b\"");
    EXPECT_EQ(linhas, (QStringList{"SELECT * FROM (", "SELECT a FROM t", ") pesquisa", "/* Clausula WHERE */",
                                   "WHERE \"b\" = :VALOR_PESQUISA", "AND \"c\" = 1", "/* Clausula ORDER BY */",
                                   "ORDER BY \"b\""}));
    TrocaClausulaWhere(linhas, {});
    EXPECT_EQ(linhas.indexOf("/* Clausula WHERE */") + 1, linhas.indexOf("/* Clausula ORDER BY */"));

    QStringList semMarcas{"SELECT a FROM t"};
    // Without the markers there is nowhere to put a clause, so both calls throw.
    EXPECT_THROW(TrocaClausulaWhere(semMarcas, {"WHERE 1 = 1"}), Excecao);
    EXPECT_THROW(TrocaClausulaOrderBy(semMarcas, "ORDER BY 1"), Excecao);
}

// An exact match wins over a case-insensitive one. Otherwise the trimmed name, matched without
// case, gives the field's own spelling, and an unknown name is returned as given.
TEST(ComandoPesquisaTest, ResolveCampoPrefersTheExactName) {
    const QStringList campos{"codigo", "Descricao", "DESCRICAO"};
    EXPECT_EQ(ResolveCampo(campos, "DESCRICAO"), "DESCRICAO");
    EXPECT_EQ(ResolveCampo(campos, " CODIGO "), "codigo");
    EXPECT_EQ(ResolveCampo(campos, "outro"), "outro");
}

// The caller's own statement, with its ORDER BY and :WordSearch, is wrapped unchanged with only an
// ORDER BY marker. The comment at the end of the order line records the direction. The same column
// again flips between ASC and DESC, another column starts at ASC, and the line count stays the
// same because the order line is replaced.
TEST(ComandoPesquisaTest, OrdenaComandoAlternatesAscendingAndDescending) {
    const QStringList chamador{"SELECT a, b FROM t", "WHERE b LIKE :WordSearch", "ORDER BY a"};
    const QStringList primeira = OrdenaComando(chamador, "b");
    EXPECT_EQ(primeira, (QStringList{"SELECT * FROM (", "SELECT a, b FROM t", "WHERE b LIKE :WordSearch", "ORDER BY a",
                                     ") pesquisa", "/* Clausula ORDER BY */", "ORDER BY \"b\" ASC /* ORDER ASC */"}));
    const QStringList segunda = OrdenaComando(primeira, "b");
    EXPECT_EQ(segunda.last(), "ORDER BY \"b\" DESC /* ORDER DESC */");
    EXPECT_EQ(segunda.size(), primeira.size());
    EXPECT_EQ(OrdenaComando(segunda, "b").last(), "ORDER BY \"b\" ASC /* ORDER ASC */");
    EXPECT_EQ(OrdenaComando(primeira, "a").last(), "ORDER BY \"a\" ASC /* ORDER ASC */");
}

TEST(ComandoPesquisaTest, WordSearchValueByMode) {
    EXPECT_EQ(ModosWordSearch(), (QStringList{"Conteúdo", "Iniciado por", "Finalizado por"}));
    // The value is trimmed and upper-cased, then given "%" on the sides the mode leaves open.
    EXPECT_EQ(ValorWordSearch("  picanha ", ModoWordSearch::Conteudo), "%PICANHA%");
    EXPECT_EQ(ValorWordSearch("  picanha ", ModoWordSearch::IniciadoPor), "PICANHA%");
    EXPECT_EQ(ValorWordSearch("  picanha ", ModoWordSearch::FinalizadoPor), "%PICANHA");
}
