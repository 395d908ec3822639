// The confirmation of a weighing (F5) and its checks, the variable standard weight, the
// multiple-label path and the print date's switch.

#include "EstacaoAberta.h"

#include "forms/Lampada.h"
#include "common/U_KAPRO.h"
#include "weighing/MensagensPesagem.h"
#include "weighing/RegrasPesagem.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <functional>

namespace {

// Fixture for the F5 confirmation, built on EstacaoAberta, whose abreEstacao opens the station as
// a given user and hands the window to a callback.
class ConfirmacaoTest : public EstacaoAberta {
protected:
    // Production started, product 1001 chosen and its weight offered as the scale shows it:
    // 19.850 gross, tare 1.050, 18.800 net.
    void pesoOferecido(TF_ImpressaoEtiquetas* e, const QString& bruto = "19.850", const QString& liquido = "18.800") {
        // F1 starts production before the product is typed, so the item and its order exist when
        // the weight is offered.
        tecla(e, Qt::Key_F1);
        digitaProduto(e, "1001");
        e->lblPesoBruto->setText(bruto);
        e->lblPesoLiquido->setText(liquido);
        // Enabling BitBtn3 and lighting LedConfirma put the window in the state that a stable
        // reading leaves it in.
        e->BitBtn3->setEnabled(true);
        e->LedConfirma->setAcesa(true);
    }
};

} // namespace

// Each case prepares one condition, presses F5, then checks whether ImprimeEtiqueta was called and
// which first message, if any, was shown.
TEST_F(ConfirmacaoTest, TheChecksOfAConfirmation) {
    using Preparo = std::function<void(TF_ImpressaoEtiquetas*)>;
    const QDate hoje = QDate::currentDate();
    struct Caso {
        const char* nome;
        Preparo preparo;
        QString texto;    // the first message, empty for none
        QString tipo;     // "padrao" (standard message, font 18, sound) or "caixa" (OK and Cancel)
        bool imprime;
    } casos[] = {
        {"accepted", [](auto*) {}, {}, {}, true},
        {"item concluded meanwhile (production restarted with the product still typed)",
         [this](TF_ImpressaoEtiquetas* e) {
             // Concluding item 10011 and clearing the _new fields makes F5 meet an item that is no
             // longer open.
             exec("UPDATE kapro_pcp.item_tabela_pcp SET situacao = 'C' WHERE id_item_tabela_pcp = 10011");
             e->codigo_produto_new.clear();
             e->id_item_tabela_pcp_new.clear();
         },
         MensagensPesagem::ItemConcluido(), "padrao", false},
        {"no valid order", [](TF_ImpressaoEtiquetas* e) { e->vIdTabelaPcP = 0; }, MensagensPesagem::OrdemInvalida(),
         "padrao", false},
        {"days limit not set",
         [this](auto*) {
             // With no days limit for company 1, F5 asks through an OK and Cancel box.
             exec("UPDATE kapro_pcp.parametros SET dias_limite_producao = NULL WHERE codigo_empresa = 1");
         },
         TextoDiasLimiteSemParametro, "caixa", false},
        {"print date outside the days limit",
         [hoje](TF_ImpressaoEtiquetas* e) { e->DravikDateTimeEdit1->setDate(hoje.addDays(-4)); },
         *RecusaDataImpressao(hoje.addDays(-4), hoje, 3), "caixa", false},
        {"print date at the days limit", [hoje](TF_ImpressaoEtiquetas* e) {
             // Three days back is inside the limit of 3 passed to RecusaDataImpressao above, so
             // the boundary is accepted while four days back is refused.
             e->DravikDateTimeEdit1->setDate(hoje.addDays(-3));
         }, {}, {}, true},
        {"negative net weight", [](TF_ImpressaoEtiquetas* e) { e->lblPesoLiquido->setText("-0.500"); },
         MensagensPesagem::PesoLiquidoNegativo(), "padrao", false},
        {"pre-label not read", [](TF_ImpressaoEtiquetas* e) { e->vUtilizaPrePesagem = true; },
         MensagensPesagem::PreEtiqueta(), "padrao", false},
    };
    // The cases share one fixture, so TearDown and SetUp are called after each one to start the
    // next clean.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        abreEstacao("OPERADOR", [&](TF_ImpressaoEtiquetas* e) {
            pesoOferecido(e);
            c.preparo(e);
            // Cleared after the preparation so that only the calls made by this F5 are checked.
            e->chamadas.clear();
            // Dialogs shown before F5 are skipped by starting from this index.
            const size_t antes = dialogos.shown.size();
            tecla(e, Qt::Key_F5);
            EXPECT_EQ(e->chamadas.contains("ImprimeEtiqueta"), c.imprime);
            if (c.texto.isEmpty()) {
                EXPECT_TRUE(mostrados(antes).isEmpty()) << mostrados(antes).join(" / ").toStdString();
                // The box went to printing as one job; its outcome is the job's, not the window's.
                EXPECT_EQ(trabalhos.size(), 1u);
                // The window does not mark the weighing as validated; BitBtn3 goes off so a second
                // F5 cannot confirm the same weighing.
                EXPECT_FALSE(e->validou);
                EXPECT_FALSE(e->BitBtn3->isEnabled()) << "a weighing is confirmed once";
                return;
            }
            ASSERT_FALSE(mostrados(antes).isEmpty());
            const kapro::ui::Shown& m = dialogos.shown[antes];
            EXPECT_EQ(m.text, c.texto);
            EXPECT_EQ(m.kind, c.tipo);
            // Standard messages carry font size 18 and a sound; boxes are told apart by their two
            // buttons.
            if (c.tipo == "padrao") {
                EXPECT_EQ(m.fontSize, 18);
                EXPECT_TRUE(m.sound);
            } else {
                EXPECT_EQ(m.buttons.size(), 2);
            }
            EXPECT_FALSE(e->validou);
        });
        TearDown();
        SetUp();
    }
}

TEST_F(ConfirmacaoTest, TheWeighingHandedToThePrintFlowIsTheOneShown) {
    abreEstacao("OPERADOR", [&](TF_ImpressaoEtiquetas* e) {
        pesoOferecido(e);
        // The pieces change and are left: the tare follows them, and the net shown with it.
        e->DravikSpinEdit1->setFocus();
        // Focus moves onto the piece count and away again, so the change is handled as an edit
        // that is left, which recomputes the tare.
        e->DravikSpinEdit1->setValue(8);
        e->Edit2->setFocus();
        // The tare falls from the offered 1.050 to 1.020, which is 0.030 less, or two pieces of
        // 0.015.
        EXPECT_EQ(e->lblTara->text(), "1.020") << "8 pieces of 0.015, the box and its packaging";
        // The net is set by hand to match: 19.850 − 1.020 = 18.830.
        e->lblPesoLiquido->setText("18.830");
        e->BitBtn3->setEnabled(true);
        tecla(e, Qt::Key_F5);
        ASSERT_TRUE(e->chamadas.contains("ImprimeEtiqueta"));
        // The confirmed weighing is read back field by field to prove that the print flow received
        // what the window showed.
        const PesagemConfirmada& p = e->ultimaPesagemConfirmada;
        EXPECT_DOUBLE_EQ(p.tara, 1.02);
        EXPECT_DOUBLE_EQ(p.pesoLiquido, 18.83);
        EXPECT_DOUBLE_EQ(p.pesoBruto, 19.85);
        EXPECT_EQ(p.pecas, 8);
        EXPECT_DOUBLE_EQ(p.pesoEmbalagemExterna, 0.8);
        EXPECT_DOUBLE_EQ(p.taraEmbalagem, 0.22);
        EXPECT_EQ(p.idTabelaPcp.toInt(), 1001);
        // The same weighing is also published as a text property of the window.
        EXPECT_EQ(e->property("pesagemConfirmada").toString(),
                  "1 etiqueta(s), bruto 19.850 kg, tara 1.020 kg, líquido 18.830 kg, 8 peça(s)");
    });
}

TEST_F(ConfirmacaoTest, VariableStandardWeight) {
    struct Caso {
        const char* liquido;
        bool imprime;
    } casos[] = {{"18.800", false}, {"18.300", true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.liquido);
        abreEstacao("OPERADOR", [&](TF_ImpressaoEtiquetas* e) {
            exec("UPDATE kapro_rh.funcionario SET utiliza_peso_padrao = 1 WHERE username = 'OPERADOR'");
            // The employee and the product are both switched to a variable standard weight, with
            // 0.5 allowed below and above.
            exec("UPDATE kapro_ven.produto SET permite_peso_padrao = 1, tipo_peso_padrao = 'V', "
                 "variacao_peso_padrao_minimo = 0.5, variacao_peso_padrao_maximo = 0.5 WHERE codigo_produto = 1001");
            pesoOferecido(e, "19.850", c.liquido);
            ASSERT_TRUE(e->cbPesoPadraoVariavel->isChecked());
            EXPECT_FALSE(e->CheckBox5->isVisible());
            const size_t antes = dialogos.shown.size();
            tecla(e, Qt::Key_F5);
            EXPECT_EQ(e->chamadas.contains("ImprimeEtiqueta"), c.imprime);
            if (!c.imprime) {
                ASSERT_FALSE(mostrados(antes).isEmpty());
                EXPECT_EQ(mostrados(antes).first(), "Peso Líquido Inválido\rDeve estar entre 17.500 Kg e 18.500 Kg !");
                // This refusal uses font size 20, not the 18 of the standard messages.
                EXPECT_EQ(dialogos.shown[antes].fontSize, 20);
                return;
            }
            // The label carries the product's net weight; the scale's is kept beside it.
            EXPECT_DOUBLE_EQ(e->ultimaPesagemConfirmada.pesoLiquido, 18.0);
            EXPECT_DOUBLE_EQ(e->ultimaPesagemConfirmada.pesoPadraoReal, 18.3);
        });
        TearDown();
        SetUp();
    }
}

TEST_F(ConfirmacaoTest, SeveralLabelsForOneWeighingGoThroughTheQuantityDialog) {
    abreEstacao("OPERADOR", [&](TF_ImpressaoEtiquetas* e) {
        pesoOferecido(e);
        // Checking CheckBox1 sets replicar to 1, which sends F5 to the quantity dialog.
        e->CheckBox1->setChecked(true);
        ASSERT_EQ(e->replicar, 1);
        double brutoNoDialogo = 0;
        dialogos.answer([&](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), "Informe a Quantidade de Etiquetas.....");
            // Captured while the dialog is open, the gross weight shows that the dialog received
            // the offered weighing.
            brutoNoDialogo = e->peso_bruto_repl;
            return int(kapro::ui::mrOk);
        });
        tecla(e, Qt::Key_F5);
        EXPECT_DOUBLE_EQ(brutoNoDialogo, 19.85);
        EXPECT_DOUBLE_EQ(e->ultimaPesagemConfirmada.pesoLiquido, 18.8);
        EXPECT_FALSE(e->chamadas.contains("ImprimeEtiqueta")) << "the dialog prints";
        // After the dialog closes, replicar, the checkbox and the stored gross are all reset, so
        // the next weighing prints one label.
        EXPECT_EQ(e->replicar, 0);
        EXPECT_FALSE(e->CheckBox1->isChecked());
        EXPECT_DOUBLE_EQ(e->peso_bruto_repl, 0);
    });
}

TEST_F(ConfirmacaoTest, ThePrintDateChangesOnlyWhileItsSwitchIsChecked) {
    abreEstacao("SUPERVISOR", [&](TF_ImpressaoEtiquetas* e) {
        const QDate hoje = e->DravikDateTimeEdit1->date();
        // A locked station: typing does not reach the date.
        EXPECT_FALSE(e->Checkbox_Data->isChecked());
        EXPECT_FALSE(e->DravikDateTimeEdit1->isEnabled());
        e->DravikDateTimeEdit1->setFocus();
        // The date edit is disabled, so the typed digits never reach it.
        QTest::keyClicks(e->DravikDateTimeEdit1, "20");
        EXPECT_EQ(e->DravikDateTimeEdit1->date(), hoje);

        // The line fixes the date.
        tecla(e, Qt::Key_F1);
        digitaProduto(e, "1001");
        // Once production runs for the line, both the switch and the date are disabled.
        EXPECT_FALSE(e->Checkbox_Data->isEnabled());
        EXPECT_FALSE(e->DravikDateTimeEdit1->isEnabled());

        // Reprocessing follows the employee, who may change it.
        e->Operacao = "RP";
        e->DefineDataProducao();
        e->ConfiguraDataImpressao();
        ASSERT_TRUE(e->Checkbox_Data->isChecked());
        EXPECT_TRUE(e->DravikDateTimeEdit1->isEnabled());
        // Each click on the switch toggles whether the date can be edited.
        e->Checkbox_Data->click();
        EXPECT_FALSE(e->DravikDateTimeEdit1->isEnabled());
        e->Checkbox_Data->click();
        ASSERT_TRUE(e->DravikDateTimeEdit1->isEnabled());

        // A day ahead is refused; the field holds today's date again.
        e->DravikDateTimeEdit1->setFocus();
        e->DravikDateTimeEdit1->setDate(hoje.addDays(1));
        const size_t antes = dialogos.shown.size();
        // Leaving the field triggers the check: the future date is refused and replaced by
        // today's.
        e->Edit2->setFocus();
        EXPECT_EQ(mostrados(antes).value(0), " Data Não Pode Ser Maior Que A Atual !");
        EXPECT_EQ(e->DravikDateTimeEdit1->date(), hoje);
    });
}
