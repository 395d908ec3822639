/*
 * Tests FormatFloat, which formats a double by a mask using the given decimal and thousands
 * separators. It also tests FormataNumeroCaixa, which builds a box number from a sequence, an
 * optional format and an optional factory code that must be numeric.
 */
#include "labels/FormatoNumero.h"
#include "labels/NumeroCaixa.h"

#include "common/Excecoes.h"

#include <gtest/gtest.h>

namespace {

// The station's separators while its window exists.
const Separadores Estacao{'.', ','};

} // namespace

TEST(FormatoNumero, MascarasDaEstacao) {
    const struct {
        const char* nome;
        const char* mascara;
        double valor;
        const char* esperado;
    } casos[] = {
        {"número da caixa", "00000000", 42, "00000042"},
        {"número maior que a máscara não é cortado", "000", 12345, "12345"},
        {"código de fábrica", "000", 7, "007"},
        {"peso das mensagens", "0.000 Kg", 1.5, "1.500 Kg"},
        {"arredonda a metade para longe do zero", "0.00", 2.675, "2.68"},
        {"# some quando não é significativo", "#####0.00", 12.5, "12.50"},
        {"milhares", "#,##0.000", 1234567.5, "1,234,567.500"},
        {"zero com milhares", "#,##0.000", 0, "0.000"},
        {"negativo", "0.000", -1.5, "-1.500"},
        {"negativo que arredonda para zero", "0.00", -0.001, "0.00"},
        {"decimais # opcionais", "0.0#", 1.5, "1.5"},
        {"sem parte inteira", "#.##", 0.5, ".5"},
        {"texto entre aspas", "\"Lote \"000", 9, "Lote 009"},
        {"seção negativa", "0.0;(0.0)", -2, "(2.0)"},
        {"seção zero", "0.0;-0.0;\"zero\"", 0, "zero"},
        {"sem máscara", "", 12.5, "12.5"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(FormatFloat(c.mascara, c.valor, Estacao), c.esperado);
    }
    // The first separator is the decimal one, as this swapped pair shows: 1234.5 gives
    // "1.234,500".
    EXPECT_EQ(FormatFloat("#,##0.000", 1234.5, Separadores{',', '.'}), "1.234,500");
}

TEST(FormatoNumero, NumeroDaCaixa) {
    const struct {
        const char* nome;
        const char* formato;
        bool imprimeEmpresa;
        const char* fabrica;
        double sequencial;
        const char* esperado;
    } casos[] = {
        {"sem formato: oito dígitos", "", false, "7", 42, "00000042"},
        {"sem formato, com a fábrica", "", true, "7", 42, "00000042007"},
        {"formato da empresa", "000000000", true, "001", 42, "000000042001"},
        {"formato com texto", "\"CX\"000000", false, "", 42, "CX000042"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // With no format the sequence becomes eight digits, and the factory code is appended
        // padded to three digits ("7" gives "007"). A given format replaces the eight digits, so
        // "000000000" with 42 gives "000000042" followed by "001".
        EXPECT_EQ(FormataNumeroCaixa(c.sequencial, c.formato, c.imprimeEmpresa, c.fabrica), c.esperado);
    }
    // A factory code that is not a number never gives a number without it.
    EXPECT_THROW(FormataNumeroCaixa(42, "", true, "A1"), Excecao);
    // An empty factory code also throws when the factory code is to be printed.
    EXPECT_THROW(FormataNumeroCaixa(42, "", true, ""), Excecao);
}
