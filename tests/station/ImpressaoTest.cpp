// The station's print flow: the job a confirmed box becomes (fields, box number, layouts,
// whether the product is printed), what the window shows only once a label is known to be
// printed, the label-quantity dialog, and reprocessing a stored box (F7).

#include "EstacaoAberta.h"

#include "forms/Lampada.h"
#include "forms/NumEdit.h"
#include "station/EfeitosEstacao.h"
#include "station/TF_ImpressaoEtiquetaQuantidade.h"
#include "station/TF_ImpressaoEtiquetasDetalhe.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include <functional>

namespace {

class ImpressaoTest : public EstacaoAberta {
protected:
    // Production started, `produto` chosen and a box of 19.850 gross, 18.800 net offered.
    void pesoOferecido(TF_ImpressaoEtiquetas* e, const QString& produto = "1001") {
        if (!e->Edit2->isEnabled()) tecla(e, Qt::Key_F1);
        digitaProduto(e, produto);
        e->lblPesoBruto->setText("19.850");
        e->lblPesoLiquido->setText("18.800");
        e->BitBtn3->setEnabled(true);
        e->LedConfirma->setAcesa(true);
    }
    // F5 on the offered box: the job it became.
    const TEtiqueta& confirma(TF_ImpressaoEtiquetas* e) {
        const size_t antes = trabalhos.size();
        tecla(e, Qt::Key_F5);
        EXPECT_EQ(trabalhos.size(), antes + 1) << mostrados().join(" / ").toStdString();
        static const TEtiqueta vazio;
        return trabalhos.size() > antes ? trabalhos.back() : vazio;
    }
};

} // namespace

TEST_F(ImpressaoTest, AConfirmedBoxBecomesOneJob) {
    using Preparo = std::function<void(std::function<void(const QString&)>)>;
    struct Caso {
        const char* nome;
        Preparo preparo;
        bool imprime;
        double secundario;
    } casos[] = {
        {"printed product, no secondary layout", [](auto) {}, true, 0},
        {"product stored but not printed",
         [](auto exec) { exec("UPDATE kapro_ven.produto SET imprimir_etiqueta_producao = 0 WHERE codigo_produto = 1001"); },
         false, 0},
        {"active secondary layout",
         [](auto exec) { exec("UPDATE kapro_pcp.item_tabela_pcp SET id_layout_exp_secundario = 11 WHERE id_item_tabela_pcp = 10011"); },
         true, 11},
        {"inactive secondary layout prints the primary only",
         [](auto exec) {
             exec("UPDATE kapro_pcp.item_tabela_pcp SET id_layout_exp_secundario = 11 WHERE id_item_tabela_pcp = 10011");
             exec("UPDATE kapro_ven.layout_exp SET ativo = 0 WHERE id_layout_exp = 11");
         },
         true, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        abreEstacao("OPERADOR", [&](TF_ImpressaoEtiquetas* e) {
            c.preparo([this](const QString& sql) { exec(sql); });
            pesoOferecido(e);
            const TEtiqueta j = confirma(e);
            // The box number: the sequence in nine digits and the line's factory code.
            const QString sequencia = scalar("SELECT currval('kapro_pcp.sq_numero_caixa')");
            EXPECT_EQ(j.numeroCaixa, sequencia.rightJustified(9, '0') + "001");
            EXPECT_EQ(j.codigoProduto, "1001");
            EXPECT_DOUBLE_EQ(j.pesoLiquido, 18.8);
            // The job's gross is the net plus the added tare; the tare travels on its own.
            EXPECT_DOUBLE_EQ(j.pesoBruto, 18.8);
            EXPECT_DOUBLE_EQ(j.tara, 1.05);
            EXPECT_EQ(j.qtdEtiquetas, 1);
            EXPECT_DOUBLE_EQ(j.numeroLote, 1);
            EXPECT_EQ(j.producao, 1);
            EXPECT_EQ(j.reprocessamento, 0);
            EXPECT_TRUE(j.validaTesteira);
            EXPECT_EQ(j.imprimeTesteira, c.imprime);
            EXPECT_DOUBLE_EQ(j.idLayoutImpressao, 10);
            EXPECT_DOUBLE_EQ(j.idLayoutImpressaoSecundaria, c.secundario);
            EXPECT_EQ(j.portaImpressora, e->login()->ComboBox1->currentText().trimmed());
            EXPECT_EQ(j.especieMovimento, e->v_especieMovimento);

            // Nothing of the box is shown before its label is known to be printed.
            EXPECT_FALSE(e->validou);
            EXPECT_EQ(e->etiquetasImpressas, 0);
            EXPECT_TRUE(e->numero_caixa.isEmpty());
            e->efeitosEstacao->EtiquetaConcluida(j.numeroCaixa);
            EXPECT_EQ(e->etiquetasImpressas, 1);
            EXPECT_EQ(e->ultimaCaixaImpressa, j.numeroCaixa);
        });
        TearDown();
        SetUp();
    }
}

TEST_F(ImpressaoTest, TheQuantityDialogChecksAndStartsOneJobOfSeveralLabels) {
    abreEstacao("OPERADOR", [&](TF_ImpressaoEtiquetas* e) {
        exec("UPDATE kapro_pcp.parametros SET quantidade_max_etiq_multipla = 10 WHERE codigo_empresa = 1");
        pesoOferecido(e);
        e->ultimaPesagemConfirmada = e->pesagemMostrada();
        TF_ImpressaoEtiquetaQuantidade* d = e->F_ImpressaoEtiquetaQuantidade;
        d->FormShow();
        EXPECT_DOUBLE_EQ(d->nedQtdEtq->Value(), 10) << "preset to the limit";
        EXPECT_TRUE(e->multiplas_etiquetas);

        size_t antes = dialogos.shown.size();
        d->nedQtdEtq->setValue(11);
        d->SpeedButton2Click();
        ASSERT_EQ(mostrados(antes).size(), 1);
        EXPECT_EQ(dialogos.shown[antes].text, "A quantidade máxima de etiquetas múltiplas não pode exceder o valor de "
                                              "10!\rEste parâmetro está definido na guia Etiquetas.");
        EXPECT_EQ(dialogos.shown[antes].fontSize, 15);
        antes = dialogos.shown.size();
        d->nedQtdEtq->setValue(0);
        d->SpeedButton2Click();
        EXPECT_EQ(mostrados(antes), QStringList{"Informe a quantidade de Etiquetas!"});
        EXPECT_TRUE(trabalhos.empty());

        e->replicar = 1;
        d->nedQtdEtq->setValue(3);
        d->SpeedButton2Click();
        ASSERT_EQ(trabalhos.size(), 1u);
        EXPECT_EQ(trabalhos[0].qtdEtiquetas, 3);
        EXPECT_TRUE(trabalhos[0].janela.BarraProgressao) << "the dialog's gauge follows the job";
        EXPECT_EQ(d->qtde_etiquetas, 3);
        EXPECT_EQ(d->Label2->text(), "Processando Impressão de Etiquetas...");

        // The boxes of the run, as the job reports them printed.
        const int antesDasCaixas = e->etiquetasImpressas;
        e->efeitosEstacao->EtiquetaConcluida("000000101001");
        e->efeitosEstacao->EtiquetaConcluida("00000102001");
        EXPECT_EQ(e->etiquetasImpressas, antesDasCaixas + 2);
        EXPECT_EQ(e->ultimaCaixaImpressa, "00000102001");
        e->replicar = 0;
    });
}

TEST_F(ImpressaoTest, ReprocessingAStoredBox) {
    // Box 900004001 (product 1002) of the demo plant, identified by its number with a reason.
    auto identifica = [this](const QString& caixa) {
        dialogos.answer(kapro::ui::ScriptedDialogs::showing([caixa](QDialog* dlg) {
            auto* d = qobject_cast<TF_ImpressaoEtiquetasDetalhe*>(dlg);
            ASSERT_TRUE(d) << dlg->objectName().toStdString();
            d->Edit1->setFocus();
            d->Edit1->setText(caixa);
            d->Edit1Exit();
            if (!d->SpeedButton2->isEnabled()) return d->SpeedButton1->click();
            d->Edit3->setText("1");
            d->SpeedButton2->click();
        }));
    };
    struct Caso {
        const char* nome;
        const char* sql;
        QString recusa;  // empty: the box is taken
    } casos[] = {
        {"a box in stock", "SELECT 1", {}},
        {"a reversed box", "UPDATE kapro_pcp.lote_entrada SET estorno = 1 WHERE id_lote_entrada = 900004",
         "Etiqueta \"900004001\" estornada!\rEtiqueta estornada não pode ser reprocessada."},
        {"a box already reprocessed",
         "UPDATE kapro_pcp.lote_entrada SET reprocessamento = 1, cancelado = 1 WHERE id_lote_entrada = 900004",
         "Etiqueta \"900004001\" cancelada!\rEtiqueta cancelada não pode ser reprocessada."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        abreEstacao("OPERADOR", [&](TF_ImpressaoEtiquetas* e) {
            exec(c.sql);
            // At work on another product of the order.
            tecla(e, Qt::Key_F1);
            digitaProduto(e, "1001");
            identifica("900004001");
            const size_t antes = dialogos.shown.size();
            e->B_Reprocessamento->setEnabled(true);
            e->B_ReprocessamentoClick();
            if (!c.recusa.isEmpty()) {
                EXPECT_TRUE(mostrados(antes).contains(c.recusa)) << mostrados(antes).join(" / ").toStdString();
                EXPECT_DOUBLE_EQ(e->id_lote_anterior, 0);
                EXPECT_FALSE(e->reprocessa);
                EXPECT_EQ(e->Operacao, "PR") << "no box to reprocess: back at production";
                return;
            }
            EXPECT_EQ(e->Operacao, "RP");
            EXPECT_DOUBLE_EQ(e->id_lote_anterior, 900004);
            EXPECT_EQ(e->Edit2->text(), "1002");
            // The next box is a new label that replaces the old one.
            dialogos.answer(kapro::ui::mrCancel);  // the next box to reprocess: none
            pesoOferecido(e, "1002");
            const TEtiqueta j = confirma(e);
            EXPECT_EQ(j.reprocessamento, 1);
            EXPECT_EQ(j.idLoteAnteriorRep.toInt(), 900004);
            EXPECT_EQ(j.especieMovimento, e->v_especieReprocessamento.isEmpty() ? "REP" : e->v_especieReprocessamento);
            EXPECT_EQ(j.codigoProduto, "1002");
            // Once the confirmation is over the station asks for the next box to reprocess.
            const size_t pedidos = dialogos.shown.size();
            for (int k = 0; k < 50 && dialogos.shown.size() == pedidos; ++k) QTest::qWait(20);
            ASSERT_GT(dialogos.shown.size(), pedidos);
            EXPECT_EQ(dialogos.shown.back().title, "Informe o Número da Etiqueta....");
            EXPECT_DOUBLE_EQ(e->id_lote_anterior, 0) << "none given";
            // None given: back at production; the next box is a new one, not the reprocessing of none.
            EXPECT_EQ(e->Operacao, "PR");
            EXPECT_FALSE(e->reprocessa);
            pesoOferecido(e, "1002");
            const TEtiqueta nova = confirma(e);
            EXPECT_EQ(nova.reprocessamento, 0);
            EXPECT_EQ(nova.producao, 1);
            EXPECT_TRUE(nova.idLoteAnteriorRep.isNull());
        });
        TearDown();
        SetUp();
    }
}

TEST_F(ImpressaoTest, SeveralLabelsOfOneStandardWeightAreTheBoxesAskedForAndNoMore) {
    // A product weighed at its fixed standard weight, several labels for the weighing: after the
    // quantity dialog the standard weight is offered again, and the F5 that opened the dialog
    // must not confirm it once more when it reaches the station's controls.
    abreEstacao("OPERADOR", [&](TF_ImpressaoEtiquetas* e) {
        exec("UPDATE kapro_rh.funcionario SET utiliza_peso_padrao = 1 WHERE username = 'OPERADOR'");
        exec("UPDATE kapro_ven.produto SET permite_peso_padrao = 1, tipo_peso_padrao = 'A' WHERE codigo_produto = 1001");
        if (!e->Edit2->isEnabled()) tecla(e, Qt::Key_F1);
        digitaProduto(e, "1001");
        ASSERT_TRUE(e->CheckBox5->isChecked()) << "standard weight";
        ASSERT_TRUE(e->CheckBox1->isEnabled()) << "several labels go with the standard weight";
        // A scale port: the standard weight is offered again after every weighing.
        e->parametrizado = true;
        e->ndtPesoPadraoExit();
        ASSERT_TRUE(e->BitBtn3->isEnabled());
        e->CheckBox1->setChecked(true);
        e->Edit2->setFocus();

        bool dialogo = false;
        dialogos.answer(kapro::ui::ScriptedDialogs::showing([&](QDialog* d) {
            auto* q = qobject_cast<TF_ImpressaoEtiquetaQuantidade*>(d);
            ASSERT_TRUE(q) << d->objectName().toStdString();
            dialogo = true;
            // The operator lets F5 go while the dialog is open.
            QTest::keyRelease(e->Edit2, Qt::Key_F5);
            q->FormShow();
            q->nedQtdEtq->setValue(2);
            q->SpeedButton2Click();
            q->B_SairClick();
        }));
        tecla(e, Qt::Key_F5);
        QApplication::processEvents();
        ASSERT_TRUE(dialogo);
        // One job of the two labels asked for; no box of its own for the standard weight offered again.
        ASSERT_EQ(trabalhos.size(), 1u) << mostrados().join(" / ").toStdString();
        EXPECT_EQ(trabalhos[0].qtdEtiquetas, 2);
        EXPECT_EQ(e->replicar, 0);
        EXPECT_TRUE(e->BitBtn3->isEnabled()) << "the standard weight is offered again, for the operator to confirm";
        // Confirming it is one more weighing: one box.
        tecla(e, Qt::Key_F5);
        EXPECT_EQ(trabalhos.size(), 2u);
        EXPECT_EQ(trabalhos.back().qtdEtiquetas, 1);
    });
}
