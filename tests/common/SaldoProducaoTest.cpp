/*
 * Checks that production balances are grouped by unit of measure without mixing boxes and
 * kilograms, and how a balance quantity is written with the station's separators.
 */
#include "common/SaldoProducao.h"

#include <gtest/gtest.h>

TEST(SaldoProducaoTest, BoxesAndKilogramsAreNeverAdded) {
    // Expected: the U and unit-less rows form one box group with 20 + 5 = 25 to produce, 2 + 1 = 3
    // labels produced and 22 left. The P rows form one kilogram group with 1800 + 200 = 2000 and
    // 56.38 weighed. The box group comes first.
    const QVector<ItemSaldo> itens{
        {"P", 1800, 3, 56.38},   // kilograms: weight counts
        {"U", 20, 2, 38.1},      // boxes: labels count
        {"P", 200, 0, 0},
        {"", 5, 1, 19.0},        // no unit: boxes
    };
    const QVector<SaldoUnidade> saldos = SaldoPorUnidade(itens);
    ASSERT_EQ(saldos.size(), 2);
    EXPECT_EQ(saldos[0].tipoUnidadeMedida, "U");
    EXPECT_DOUBLE_EQ(saldos[0].quantidadeProduzir, 25);
    EXPECT_DOUBLE_EQ(saldos[0].quantidadeProduzida, 3);
    EXPECT_DOUBLE_EQ(saldos[0].faltaProduzir, 22);
    EXPECT_EQ(saldos[1].tipoUnidadeMedida, "P");
    EXPECT_DOUBLE_EQ(saldos[1].quantidadeProduzir, 2000);
    EXPECT_DOUBLE_EQ(saldos[1].quantidadeProduzida, 56.38);
    EXPECT_DOUBLE_EQ(saldos[1].faltaProduzir, 2000 - 56.38);

    EXPECT_TRUE(SaldoPorUnidade({}).isEmpty());
    EXPECT_EQ(SaldoPorUnidade({{"P", 10, 1, 4}}).size(), 1);
}

TEST(SaldoProducaoTest, Text) {
    // The first separator is the decimal mark and the second the thousands mark, as the swapped
    // pair in the last case shows; three decimals are always written.
    const Separadores estacao{'.', ','};
    EXPECT_EQ(TextoQuantidadeSaldo(1943.62, "P", estacao), "1,943.620 Kg");
    EXPECT_EQ(TextoQuantidadeSaldo(18, "U", estacao), "18.000 Cx");
    EXPECT_EQ(TextoQuantidadeSaldo(-2, "U", estacao), "-2.000 Cx");
    EXPECT_EQ(TextoQuantidadeSaldo(1234567.5, "P", Separadores{',', '.'}), "1.234.567,500 Kg");
}
