/*
 * Checks the classic layout engine on statements built by hand. MontaCampoLayout turns each layout
 * field into output columns and shares a flag that reports direct mode. LinhasLayout,
 * ValorColunaLayout, TextoDiretoLayout and ArquivoLayout then render those columns against the
 * statement's rows, and ProtegeValoresZpl guards values in ZPL output. The cases cover number,
 * date and text formats in free and fixed records, nulls, constants, column lookup, failures
 * reported as Excecao messages, direct mode and ZPL protection.
 */
#include "common/Excecoes.h"
#include "labels/LayoutClassico.h"

#include <gtest/gtest.h>

namespace {

// The expected outputs below show ',' as the decimal mark and '.' as the grouping mark, as in
// "1.234,500".
const Separadores Etiqueta{',', '.'};

// A statement's rows written by hand: PESO number, DATA date, NOME text, ATIVO Boolean.
DadosLayout dados(std::vector<std::vector<QVariant>> linhas) {
    // HEX is a fifth, text column that holds hexadecimal for the U fields. A row shorter than five
    // values fills fewer cells than there are columns.
    DadosLayout d;
    d.colunas = {{"PESO", TipoColuna::Numero}, {"DATA", TipoColuna::DataHora}, {"NOME", TipoColuna::Texto},
                 {"ATIVO", TipoColuna::Outro}, {"HEX", TipoColuna::Texto}};
    for (auto& l : linhas) {
        std::vector<ValorDados> v;
        // Each cell keeps the raw value next to its text form, so a null QVariant becomes an empty
        // text.
        for (const QVariant& x : l) v.push_back({x, x.toString()});
        d.linhas.push_back(v);
    }
    return d;
}

// ordem is fixed at 1, so the error messages below always say "campo 1" whatever the record.
CampoLayout campo(int registro, const QString& tipo, const QString& conteudo, const QString& formato = {},
                  QVariant tamanho = {}, bool fixo = false, bool elimina = false) {
    CampoLayout c;
    c.ordemRegistro = registro;
    c.ordem = 1;
    c.tipo = tipo;
    c.conteudo = conteudo;
    c.formato = formato;
    c.tamanho = tamanho;
    c.fixo = fixo;
    c.eliminaEspaco = elimina;
    return c;
}

// Fields are passed one by one in list order into the same column list and flag. The flag ends up
// set for a list with a U field, while a lone V field leaves it false.
std::vector<ColunaLayout> monta(const std::vector<CampoLayout>& campos, const DadosLayout& d, bool* direto = nullptr) {
    std::vector<ColunaLayout> colunas;
    bool dll = false;
    for (const CampoLayout& c : campos) MontaCampoLayout(c, d, colunas, dll);
    if (direto) *direto = dll;
    return colunas;
}

// Returns the Excecao message, or an empty string when f does not throw. Other exception types
// pass through.
template <typename F> QString erro(F f) {
    try {
        f();
    } catch (const Excecao& e) {
        return e.message();
    }
    return {};
}

// A fixed midnight date, so "DD/MM/YY" gives "07/03/26" and "DDMMYYYY" gives "07032026".
const QDateTime Dia(QDate(2026, 3, 7), QTime(0, 0));

} // namespace

TEST(LayoutClassico, UmaLinhaPorRegistroELinhaDeDados) {
    const DadosLayout d = dados({{12.5, Dia, "PICANHA", true, ""}, {3.0, Dia, "CONTRA", false, ""}});
    const auto colunas = monta({campo(1, "C", "  Produto: "), campo(1, "V", "NOME"), campo(2, "V", "PESO", "990D000"),
                                campo(2, "C", " kg  ")},
                               d);
    // Each data row emits one line per record, record 1 before record 2, so two rows give four
    // lines. Free lines lose their outer blanks: "  Produto: " and " kg  " lose them at the ends
    // of each line.
    EXPECT_EQ(LinhasLayout(colunas, d, Etiqueta),
              (QStringList{"Produto: PICANHA", "12,500 kg", "Produto: CONTRA", "3,000 kg"}));
}

TEST(LayoutClassico, CamposPorTipoDeColunaERegistro) {
    const QVariant nulo;
    const struct {
        const char* nome;
        CampoLayout campo;
        QVariant valor;  // of the field's column
        const char* esperado;
    } casos[] = {
        {"número livre guarda o branco do sinal", campo(1, "V", "PESO", "990D000"), 12.5, "  12,500"},
        {"número livre aparado", campo(1, "V", "PESO", "990D000", {}, false, true), 12.5, "12,500"},
        {"número fixo aparado e completado", campo(1, "V", "PESO", "990D000", 9, true), 12.5, "12,500   "},
        {"número fixo que cabe justo", campo(1, "V", "PESO", "FM9G990D000", 9, true), 1234.5, "1.234,500"},
        {"número fixo sem completar", campo(1, "V", "PESO", "990D000", 9, true, true), 12.5, "12,500"},
        {"data fixa completada", campo(1, "V", "DATA", "DD/MM/YY", 10, true), Dia, "07/03/26  "},
        {"data livre", campo(1, "V", "DATA", "DDMMYYYY"), Dia, "07032026"},
        {"texto fixo cortado na largura", campo(1, "V", "NOME", {}, 4, true), "PICANHA", "PICA"},
        {"texto fixo completado", campo(1, "V", "NOME", {}, 9, true), "PICANHA", "PICANHA  "},
        {"texto aparado só nos brancos", campo(1, "V", "NOME", {}, {}, false, true), "  a b\t ", "a b\t"},
        {"nulo em registro fixo ocupa a largura", campo(1, "V", "PESO", "990D0", 6, true), nulo, "      "},
        {"nulo de texto em registro fixo", campo(1, "V", "NOME", {}, 3, true), nulo, "   "},
        {"nulo livre some", campo(1, "V", "PESO", "990D0"), nulo, ""},
        {"constante fixa", campo(1, "C", "AB", {}, 4, true), nulo, "AB  "},
        {"constante fixa cortada", campo(1, "C", "ABCDEF", {}, 4, true), nulo, "ABCD"},
        {"constante aparada", campo(1, "C", " AB ", {}, 4, true, true), nulo, "AB"},
        {"constante livre como está", campo(1, "C", " AB "), nulo, " AB "},
    };
    // Each case gets a one-row statement where only the field's own column is set and the rest are
    // null.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        std::vector<QVariant> linha{nulo, nulo, nulo, nulo, nulo};
        // Any other content, including a constant's text, falls back to column 0, PESO.
        const int col = c.campo.conteudo == "DATA" ? 1 : c.campo.conteudo == "NOME" ? 2 : 0;
        linha[size_t(col)] = c.valor;
        const DadosLayout d = dados({linha});
        const auto colunas = monta({c.campo}, d);
        // A constant field also yields exactly one column.
        ASSERT_EQ(colunas.size(), 1u);
        EXPECT_EQ(ValorColunaLayout(colunas[0], d.linhas[0], Etiqueta), QString::fromUtf8(c.esperado));
    }
}

TEST(LayoutClassico, RegistroFixoGuardaAsPosicoes) {
    // The first field is Null: its blanks stay, so the next fields keep their columns.
    const DadosLayout d = dados({{QVariant(), Dia, "PICANHA", true, ""}});
    const auto colunas = monta({campo(1, "V", "PESO", "990D0", 6, true), campo(1, "V", "NOME", {}, 10, true),
                                campo(1, "V", "DATA", "DDMMYY", 6, true)},
                               d);
    // The null PESO still takes its 6 blanks and NOME is padded to 10, so DATA starts at position
    // 16 and the line is 22 characters long.
    EXPECT_EQ(LinhasLayout(colunas, d, Etiqueta), QStringList{"      PICANHA   070326"});
}

TEST(LayoutClassico, ValorQueNaoCabeEhFalha) {
    const DadosLayout d = dados({{1234.5, Dia, "X", true, ""}});
    const struct {
        const char* nome;
        CampoLayout campo;
        const char* mensagem;
    } casos[] = {
        {"número mais largo que o campo", campo(1, "V", "PESO", "FM9G990D000", 5, true),
         "O valor 1.234,500 da coluna PESO não cabe nas 5 posições (campo 1 do registro 1 do Layout). Por favor "
         "verifique."},
        {"número mais largo que a máscara", campo(1, "V", "PESO", "990D0"),
         "O valor 1234.5 da coluna PESO não cabe na máscara 990D0 (campo 1 do registro 1 do Layout). Por favor "
         "verifique."},
        {"data mais larga que o campo", campo(1, "V", "DATA", "DD/MM/YYYY", 8, true),
         "O valor 07/03/2026 da coluna DATA não cabe nas 8 posições (campo 1 do registro 1 do Layout). Por favor "
         "verifique."},
        {"registro fixo sem tamanho", campo(1, "V", "NOME", {}, {}, true),
         "O campo 1 do registro 1 do Layout está em registro de tamanho fixo e não tem tamanho. Por favor verifique."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // monta is outside erro, so these fields build without error. The failure comes only when
        // the value is rendered. A number too wide for the field shows its formatted text, while
        // one too wide for the mask shows the raw value.
        const auto colunas = monta({c.campo}, d);
        EXPECT_EQ(erro([&] { ValorColunaLayout(colunas[0], d.linhas[0], Etiqueta); }), QString::fromUtf8(c.mensagem));
    }
}

TEST(LayoutClassico, ColunasQueOCampoNomeia) {
    const DadosLayout d = dados({{1.0, Dia, "X", true, ""}});
    // A Boolean column adds nothing; a name in other letter case is not the column.
    EXPECT_TRUE(monta({campo(1, "V", "ATIVO")}, d).empty());
    EXPECT_EQ(erro([&] { monta({campo(2, "V", "peso")}, d); }),
              "A coluna \"peso\" do campo 1 do registro 2 não existe no comando SQL do Layout (o nome deve ser "
              "escrito como a coluna, em maiúsculas quando ela não tem aspas). Por favor verifique.");
    // The constant of record 3 is aliased X3 and the U field of record 4 gets the X4UNICODE alias,
    // while colunas[1] is the PESO value.
    const auto colunas = monta({campo(3, "C", "a"), campo(3, "V", "PESO"), campo(4, "U", "HEX")}, d);
    ASSERT_EQ(colunas.size(), 3u);
    EXPECT_EQ(colunas[0].alias, "X3");
    EXPECT_EQ(colunas[2].alias, "X4UNICODE");
}

TEST(LayoutClassico, ModoDiretoJuntaTudoSemAparar) {
    const DadosLayout d = dados({{1.5, Dia, " a ", true, "C700E300"}, {2.0, Dia, "b", true, "4100"}});
    bool direto = false;
    const auto colunas = monta({campo(1, "C", "^FD"), campo(1, "V", "NOME"), campo(2, "U", "HEX"),
                                campo(2, "V", "PESO", "FM0D0")},
                               d, &direto);
    EXPECT_TRUE(direto);
    // Direct mode joins every record of every row with no line breaks and no trimming. " a " keeps
    // its blanks, and the U field's hexadecimal comes out as characters.
    EXPECT_EQ(TextoDiretoLayout(colunas, d, Etiqueta), QString::fromUtf8("^FD a Çã1,5^FDbA2,0"));
    EXPECT_FALSE([&] {
        bool dll = false;
        std::vector<ColunaLayout> c;
        MontaCampoLayout(campo(1, "V", "NOME"), d, c, dll);
        return dll;
    }());
}

TEST(LayoutClassico, TextoZplProtegeOsValoresOutrosTextosFicamComoSao) {
    // NOME holds ^ and ~, so inside a ZPL field the engine must escape them as hexadecimal.
    const DadosLayout d = dados({{1.5, Dia, "PICANHA^XZ~JA", true, "5E0058005A00"}});
    struct Caso {
        const char* nome;
        std::vector<CampoLayout> campos;
        bool direto;
        bool zpl;
        QString esperado;
    };
    const Caso casos[] = {
        {"arquivo que começa com ^XA",
         {campo(1, "C", "  ^XA^FO10,10^FD"), campo(1, "V", "NOME"), campo(1, "C", "^FS"), campo(2, "C", "^XZ")}, false, true,
         "^XA^FO10,10^FH_^FDPICANHA_5EXZ_7EJA^FS\r\n^XZ\r\n"},
        {"^XA em minúsculas também é ZPL", {campo(1, "C", "^xa^FD"), campo(1, "V", "NOME"), campo(1, "C", "^FS^xz")}, false,
         true, "^xa^FH_^FDPICANHA_5EXZ_7EJA^FS^xz\r\n"},
        {"valor fora de campo recusado", {campo(1, "C", "^XA^FO"), campo(1, "V", "NOME"), campo(1, "C", "^FDa^FS^XZ")}, false,
         true, {}},
        {"modo direto: o texto do campo U também é valor",
         {campo(1, "C", "^XA^FD"), campo(1, "U", "HEX"), campo(1, "C", "^FS^XZ")}, true, true, "^XA^FH_^FD_5EXZ^FS^XZ"},
        {"texto que não é ZPL fica como está", {campo(1, "C", "NOME: "), campo(1, "V", "NOME")}, false, false,
         "NOME: PICANHA^XZ~JA\r\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto colunas = monta(c.campos, d);
        // The error text below names the value and its column NOME, so a TextoZpl carries the
        // values and their columns besides the text. ArquivoLayout ends each line with "\r\n",
        // while direct mode adds none.
        const TextoZpl t = c.direto ? TextoDiretoLayoutZpl(colunas, d, Etiqueta) : ArquivoLayout(colunas, d, Etiqueta);
        // The file counts as ZPL by its leading ^XA in either letter case, after the line's blanks
        // are trimmed.
        EXPECT_EQ(TextoEhZpl(t.texto()), c.zpl);
        if (!c.zpl) {
            EXPECT_EQ(t.texto(), c.esperado);
        } else if (c.esperado.isEmpty()) {
            // In this case the NOME value sits after ^FO, outside any ^FD field, so
            // ProtegeValoresZpl throws instead of escaping it.
            EXPECT_EQ(erro([&] { ProtegeValoresZpl(t); }),
                      "O valor \"PICANHA^XZ~JA\" da coluna NOME contém caracteres de comando ZPL (^ ou ~) fora de um "
                      "campo de dados do Layout Etiqueta. Por favor verifique.");
        } else {
            // Fields holding values get ^FH_ before ^FD, and each ^ or ~ in a value becomes _ plus
            // its hexadecimal code.
            EXPECT_EQ(ProtegeValoresZpl(t), c.esperado);
        }
    }
}
