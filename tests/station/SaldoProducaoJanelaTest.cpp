/*
 * Drives the production balance window of the label printing station for product 1001. With no
 * product chosen the button opens nothing. After F1 and a product, the window shows the order,
 * contract, client and the planned, produced and missing quantities, one line per unit, and
 * refreshes on a 2-second timer that runs only while the window is shown.
 */
#include "EstacaoAberta.h"

#include "station/TF_ImpressaoEtiquetaSaldoProducao.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

using SaldoProducaoJanelaTest = EstacaoAberta;

TEST_F(SaldoProducaoJanelaTest, BalanceOfTheOrdersProductPerUnit) {
    abreEstacao("OPERADOR", [this](TF_ImpressaoEtiquetas* e) {
        TF_ImpressaoEtiquetaSaldoProducao* saldo = e->F_ImpressaoEtiquetaSaldoProducao;
        e->B_SaldoProducaoClick();
        EXPECT_FALSE(saldo->isVisible()) << "no product yet";

        tecla(e, Qt::Key_F1);
        digitaProduto(e, "1001");
        e->B_SaldoProducao->click();
        ASSERT_TRUE(saldo->isVisible());
        EXPECT_EQ(saldo->windowTitle(), "Saldo Produção");
        EXPECT_TRUE(saldo->TimerSaldo->isActive());
        EXPECT_EQ(saldo->TimerSaldo->interval(), 2000);
        EXPECT_EQ(saldo->ID_TABELA_PCP->text(), "1001");
        EXPECT_EQ(saldo->CONTRATO->text(), "2 - Abastecimento mensal");
        EXPECT_EQ(saldo->CLIENTE->text(), "2 - Rede Sul Supermercados S.A.");
        // The picanha is planned in kilograms and in boxes: the two are never added.
        EXPECT_EQ(saldo->QUANTIDADE_PRODUZIR->text(), "20.000 Cx\n1,800.000 Kg");
        EXPECT_EQ(saldo->QUANTIDADE_PRODUZIDA->text(), "2.000 Cx\n56.380 Kg");
        // Each unit is planned minus produced: 20 - 2 = 18 boxes and 1,800 - 56.38 = 1,743.62 kg.
        EXPECT_EQ(saldo->FALTA_PRODUZIR->text(), "18.000 Cx\n1,743.620 Kg");

        // A new production label shows at the next refresh; a reversed one no longer counts.
        exec("INSERT INTO kapro_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, peso, producao,"
             " id_tabela_pcp, id_item_tabela_pcp) VALUES (960001, 'S1', 1, 20, 1, 1001, 10011)");
        exec("UPDATE kapro_pcp.lote_entrada SET producao = 0 WHERE numero_caixa = '900006001'");
        // The 20 kg label raises 56.380 to 76.380 Kg and the reversed box takes 2 boxes down to 1;
        // the 5-second wait spans more than two refreshes.
        QTRY_COMPARE_WITH_TIMEOUT(saldo->QUANTIDADE_PRODUZIDA->text(), QString("1.000 Cx\n76.380 Kg"), 5000);

        saldo->hide();
        EXPECT_FALSE(saldo->TimerSaldo->isActive()) << "the refresh stops while the window is hidden";
    });
}
