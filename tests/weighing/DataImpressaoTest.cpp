/*
 * Checks two date rules. The first is whether the operator may change the print date; each case
 * there copies one base entry and changes it through a lambda. The second is which date the
 * production day and the printed field take, given the clock, the day's start hour, the line type
 * and the item's dates.
 */
#include "weighing/DataImpressao.h"

#include <gtest/gtest.h>

#include <functional>

TEST(DataImpressao, WhetherTheOperatorMayChangeThePrintDate) {
    // A line that fixes the date, an employee who may change it, nothing else in the way.
    const EntradaAlteracaoData base{"PR", "D", false, false, true, false, false};
    const struct {
        const char* nome;
        std::function<void(EntradaAlteracaoData&)> muda;
        bool permite;
    } casos[] = {
        {"the line fixes it", [](auto&) {}, false},
        {"the line allows it", [](auto& e) { e.linhaPermiteAlterar = true; }, true},
        {"reprocessing follows the employee on any line", [](auto& e) { e.operacao = "RP"; }, true},
        {"a bone-in line follows the employee", [](auto& e) { e.tipoLinha = "T"; }, true},
        {"the employee may not", [](auto& e) { e.operacao = "RP"; e.funcionarioPermite = false; }, false},
        {"the order gave the date", [](auto& e) { e.operacao = "RP"; e.dataInformadaOrdem = true; }, false},
        {"the date is the slaughter's", [](auto& e) { e.operacao = "RP"; e.dataDoAbate = true; }, false},
        {"a portioned label brought it", [](auto& e) { e.operacao = "RP"; e.leituraPorcionado = true; }, false},
    };
    // Each case starts from a fresh copy of the base, so no change carries into the next case.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EntradaAlteracaoData e = base;
        c.muda(e);
        EXPECT_EQ(PermiteAlterarDataImpressao(e), c.permite);
    }
}

TEST(DataImpressao, ProductionDayAndTheDateTheFieldTakes) {
    const QDate hoje(2024, 3, 10);
    // With a 06:00 start, 05:59:59 still belongs to the previous day, while 06:00 exactly opens
    // today; an invalid start hour keeps the calendar date, even at 00:01.
    const QTime seis(6, 0);
    // One reading of the clock gives the hour and the date.
    EXPECT_EQ(DataProducao(QDateTime(hoje, QTime(5, 59, 59)), seis, "D", {}), hoje.addDays(-1));
    EXPECT_EQ(DataProducao(QDateTime(hoje, QTime(6, 0)), seis, "D", {}), hoje);
    EXPECT_EQ(DataProducao(QDateTime(hoje, QTime(0, 1)), QTime(), "D", {}), hoje) << "no start hour";

    // The item's dates are, in order, label 8 March, production 9 March and slaughter 7 March, as
    // the later clearing of each one shows.
    DatasProduto item{true, QDate(2024, 3, 8), QDate(2024, 3, 9), QDate(2024, 3, 7)};
    EXPECT_EQ(DataProducao(QDateTime(hoje, QTime(12, 0)), seis, "D", item), QDate(2024, 3, 9)) << "the item's";
    EXPECT_EQ(DataProducao(QDateTime(hoje, QTime(12, 0)), seis, "T", item), hoje) << "not on bone-in lines";

    // The printed field takes the label date, then the production date, then the slaughter date,
    // this last only when the third argument is true, and otherwise today; on T lines it is today
    // even with a label date.
    EXPECT_EQ(DataCampoImpressao("D", item, false, hoje), QDate(2024, 3, 8)) << "the label date first";
    item.dataEtiqueta = {};
    EXPECT_EQ(DataCampoImpressao("D", item, true, hoje), QDate(2024, 3, 9)) << "then the production date";
    item.dataProducao = {};
    EXPECT_EQ(DataCampoImpressao("D", item, true, hoje), QDate(2024, 3, 7)) << "then the slaughter's";
    EXPECT_EQ(DataCampoImpressao("D", item, false, hoje), hoje) << "the slaughter's only when the date comes from it";
    EXPECT_EQ(DataCampoImpressao("T", {true, QDate(2024, 3, 8), {}, {}}, false, hoje), hoje);
}
