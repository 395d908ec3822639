/*
 * Tests the label station window opened through the login on the demo plant. They check that it
 * opens locked and that F1 starts production, that the reversal buttons follow the user's
 * permission, and which actions the function keys reach. They also check that the window refuses
 * to open when plant settings are missing, how lines with stages lay out the process panels, and
 * that Esc on an open drop-down list closes only the list. Each test works as a plant user inside
 * the fixture's rolled-back transaction and reads the station's actions from its chamadas list.
 */
#include "EstacaoFixture.h"

#include "station/TF_ImpressaoEtiquetasMensagem.h"
#include "platform/env/FormatSettings.h"
#include "station/TF_ImpressaoEtiquetas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

// A key as the operator presses it: to the control that has the focus.
void tecla(TF_ImpressaoEtiquetas* e, Qt::Key k, Qt::KeyboardModifiers mod = Qt::NoModifier) {
    // With no control focused the key goes to the window itself, so window-level shortcuts still
    // receive it.
    QTest::keyClick(e->focusWidget() ? e->focusWidget() : static_cast<QWidget*>(e), k, mod);
}

// Opens the station window through the login and lets `usa` work on it while it is shown;
// the station is then left with Esc, as the operator does.
class EstacaoTest : public EstacaoFixture {
protected:
    // `usa` is any callable taking the station window; nothing here checks that it ran, so tests
    // that need that set their own flag inside it.
    template <typename F>
    void abreEstacao(const QString& usuario, F usa, const QString& linha = {}, const QString& processo = {}) {
        como(usuario);
        abreLogin();
        // The line and process are set in the login's combos before OK, because the station lays
        // itself out from what the login holds.
        if (!linha.isEmpty()) login->DBLookupComboBox2->setCurrentText(linha);
        if (!processo.isEmpty()) login->cmbProcessos->setCurrentText(processo);
        // The answer must be registered before confirma: the login's OK handler shows the station
        // through the dialogs seam, and this callback is what receives it.
        dialogos.answer(kapro::ui::ScriptedDialogs::showing([this, usa](QDialog* d) {
            // The station's show commits the open transaction, so a new one is begun here; what
            // `usa` changes is then still rolled back by TearDown.
            continuaTransacao();
            auto* estacao = static_cast<TF_ImpressaoEtiquetas*>(d);
            usa(estacao);
            // Esc only when `usa` left the station open; the tests below rely on Esc to close it
            // and the login with it.
            if (d->isVisible()) tecla(estacao, Qt::Key_Escape);
        }));
        confirma("kapro");
    }
    // Records every window and message shown through the seam in `shown`, in order, which the
    // tests index from a count taken beforehand.
    kapro::ui::ScriptedDialogs dialogos;
};

} // namespace

TEST_F(EstacaoTest, OpensLockedAndF1StartsProduction) {
    bool usada = false;
    abreEstacao("OPERADOR", [&](TF_ImpressaoEtiquetas* e) {
        usada = true;
        EXPECT_EQ(e->windowTitle(), "Saída da Produção");
        // While the station is open the decimal separator is '.'; the checks after the station
        // closes expect ',' back.
        EXPECT_EQ(kapro::env::formatSettings().decimalSeparator, '.');
        EXPECT_EQ(e->lblProcesso->text(), "Desossa");
        EXPECT_EQ(e->Origem, "P");
        EXPECT_EQ(e->Operacao, "PR");
        EXPECT_FALSE(e->producao);
        EXPECT_FALSE(e->pesagemAtiva);
        EXPECT_FALSE(e->Edit2->isEnabled());
        EXPECT_FALSE(e->SpeedButton1->isEnabled());
        EXPECT_FALSE(e->DravikSpinEdit1->isEnabled());
        EXPECT_TRUE(e->B_Producao->isEnabled());
        EXPECT_FALSE(e->B_Lote->isEnabled()) << "a locked station offers no lot change";
        EXPECT_FALSE(e->B_Tara->isEnabled()) << "nor a tare";
        EXPECT_TRUE(e->pnlProcesso->isHidden()) << "a line without production stages";
        EXPECT_FALSE(e->B_SaldoProducao->isHidden());
        // A line without stages hides the process products panel, and the window narrows by that
        // panel's width from 1035.
        EXPECT_EQ(e->width(), 1035 - e->pnlProdutosProcessos->width());
        EXPECT_EQ(e->DravikDateTimeEdit1->date(), QDate::currentDate());

        // F1 is routed to the focused control like any key; the station's shortcut turns it into
        // B_ProducaoClick.
        tecla(e, Qt::Key_F1);
        EXPECT_TRUE(e->producao);
        EXPECT_TRUE(e->pesagemAtiva);
        EXPECT_TRUE(e->Nova_Pesagem);
        EXPECT_TRUE(e->Edit2->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), e->Edit2);
        EXPECT_TRUE(e->SpeedButton1->isEnabled());
        EXPECT_TRUE(e->B_Lote->isEnabled());
        EXPECT_FALSE(e->B_Producao->isEnabled());
        EXPECT_FALSE(e->BitBtn3->isEnabled()) << "confirmed only once a weight is ready";
        EXPECT_TRUE(e->edtEtiqueta->isEnabled());
        EXPECT_TRUE(e->b_Liga->isChecked());
        EXPECT_TRUE(e->chamadas.contains("Liga"));

        // F1 again with the button disabled reaches the action, which then does nothing.
        e->chamadas.clear();
        // The production button is now disabled, yet the key still calls its click handler, which
        // only records itself.
        tecla(e, Qt::Key_F1);
        EXPECT_EQ(e->chamadas, QStringList{"B_ProducaoClick"});

        // Turning the buttons off undoes the F1 state and also sets AbortaProcesso.
        e->Habilita_Desabilita_Botoes(false);
        EXPECT_FALSE(e->Edit2->isEnabled());
        EXPECT_TRUE(e->B_Producao->isEnabled());
        EXPECT_TRUE(e->AbortaProcesso);
    });
    EXPECT_TRUE(usada);
    // After Esc both station globals are cleared, so nothing refers to the closed windows.
    EXPECT_EQ(F_ImpressaoEtiquetas, nullptr);
    EXPECT_EQ(F_ImpressaoEtiquetasMensagem, nullptr);
    EXPECT_FALSE(login->isVisible()) << "the login closes with the station";
    EXPECT_EQ(kapro::env::formatSettings().decimalSeparator, ',');
    EXPECT_EQ(kapro::env::formatSettings().thousandSeparator, '.');
}

// Each case rewrites SUPERVISOR's reversal permission: 'T' enables both reversal buttons, 'U' only
// the last-label one, and no row at all enables neither.
TEST_F(EstacaoTest, ReversalButtonsFollowThePermission) {
    abreEstacao("SUPERVISOR", [this](TF_ImpressaoEtiquetas* e) {
        struct Caso {
            const char* permissao;
            bool estorno;
            bool ultima;
        } casos[] = {{"T", true, true}, {"U", false, true}, {nullptr, false, false}};
        for (const Caso& c : casos) {
            if (c.permissao)
                exec(QString("UPDATE kapro_pcp.parametro_usuario_estorno SET tipo_permissao_estorno = '%1' "
                             "WHERE usuario = 'SUPERVISOR'")
                         .arg(c.permissao));
            else
                exec("DELETE FROM kapro_pcp.parametro_usuario_estorno WHERE usuario = 'SUPERVISOR'");
            // The login's permission query is reloaded in this order (close, its before-open
            // handler, open) so the new row is read; the station then reapplies what the query
            // holds.
            login->Q_DireitosUsuarioEstorno.close();
            login->Q_DireitosUsuarioEstornoBeforeOpen();
            login->Q_DireitosUsuarioEstorno.open();
            e->AplicaPermissaoEstorno();
            EXPECT_EQ(e->B_Estorno->isEnabled(), c.estorno) << (c.permissao ? c.permissao : "none");
            EXPECT_EQ(e->b_EstornaUltimaEtiqueta->isEnabled(), c.ultima) << (c.permissao ? c.permissao : "none");
        }
    });
}

// Each case clears chamadas, sends one key with its modifiers, and compares the handlers that ran,
// in the order they ran.
TEST_F(EstacaoTest, ShortCutsReachTheirActions) {
    abreEstacao("OPERADOR", [this](TF_ImpressaoEtiquetas* e) {
        // OPERADOR may reverse only the last label: F11 reaches the reversal anyway, which
        // finds its button disabled and only re-applies the print date.
        ASSERT_FALSE(e->B_Estorno->isEnabled());
        // Alt+F6 is only passed on while the tare button is enabled, so it is enabled here for the
        // table below.
        e->B_Tara->setEnabled(true); // as a product with industrial recipients leaves it
        struct Caso {
            Qt::Key tecla;
            Qt::KeyboardModifiers mod;
            QStringList esperado;
        } casos[] = {
            {Qt::Key_F11, Qt::NoModifier, {"B_EstornoClick", "ConfiguraDataImpressao"}},
            {Qt::Key_F11, Qt::ControlModifier | Qt::AltModifier, {"B_EstornoClick", "ConfiguraDataImpressao"}},
            // Confirmed, and the station has no last label yet: only the end steps run.
            {Qt::Key_F11, Qt::AltModifier,
             {"b_EstornaUltimaEtiquetaClick", "FechaPortaComunicacao", "ProdutoIdentificadoPorCodigoBarras",
              "ConfiguraDataImpressao"}},
            {Qt::Key_F2, Qt::NoModifier, {"btnProdutoClick"}},
            {Qt::Key_F5, Qt::NoModifier, {"BitBtn3Click"}},
            {Qt::Key_F8, Qt::NoModifier, {"B_UltimaEtiquetaClick"}},
            {Qt::Key_F9, Qt::NoModifier, {"btnLerPreEtiquetaClick"}},
            {Qt::Key_F9, Qt::AltModifier, {"B_LoteClick"}},
            // The password is not given: the scanner port was closed, nothing else.
            {Qt::Key_F10, Qt::NoModifier, {"B_SegundaViaClick", "FechaPortaComunicacao"}},
            {Qt::Key_F6, Qt::AltModifier, {"B_TaraClick"}},
            {Qt::Key_F12, Qt::NoModifier, {}}, // the stop panel is hidden
            {Qt::Key_F4, Qt::NoModifier, {}},  // so is the pallet panel
        };
        for (const Caso& c : casos) {
            e->chamadas.clear();
            tecla(e, c.tecla, c.mod);
            // The failure message names the key, for example "Alt+F11", built from the key and its
            // modifiers.
            EXPECT_EQ(e->chamadas, c.esperado) << QKeySequence(int(c.tecla) | int(c.mod)).toString().toStdString();
        }

        // Alt+F11 and Alt+F6 check their buttons first: disabled, the key is dropped.
        e->b_EstornaUltimaEtiqueta->setEnabled(false);
        // With both buttons disabled, Alt+F11 and Alt+F6 must record nothing at all, not even the
        // click handler.
        e->B_Tara->setEnabled(false);
        e->chamadas.clear();
        tecla(e, Qt::Key_F11, Qt::AltModifier);
        tecla(e, Qt::Key_F6, Qt::AltModifier);
        EXPECT_TRUE(e->chamadas.isEmpty()) << e->chamadas.join(", ").toStdString();

        // F3 focuses the pieces field once it can take the focus; without a product the field
        // sends the operator back to the product.
        tecla(e, Qt::Key_F1);
        // F3 only moves focus to a field that can take it; after F1 the pieces field is enabled
        // here for that.
        e->DravikSpinEdit1->setEnabled(true);
        // Messages are counted from here so exactly one new message can be required.
        const size_t antes = dialogos.shown.size();
        tecla(e, Qt::Key_F3);
        EXPECT_TRUE(e->Edit2->hasFocus());
        ASSERT_EQ(dialogos.shown.size(), antes + 1);
        EXPECT_EQ(dialogos.shown.back().text, "Operação não permitida!\rInforme o produto que será produzido.");
        // With a product code in the field, the same F3 now leaves the focus on the pieces field.
        e->Edit2->setText("1001");
        tecla(e, Qt::Key_F3);
        EXPECT_TRUE(e->DravikSpinEdit1->hasFocus());
    });
}

// Each case breaks one plant setting, then confirms the login and expects the station never to be
// shown and the refusal to be the second message recorded.
TEST_F(EstacaoTest, ShowRefusesWithoutMovementTypeOrFactoryCode) {
    struct Caso {
        const char* preparo;
        const char* mensagem;
    } casos[] = {
        {"UPDATE kapro_pcp.parametros SET producao = NULL WHERE codigo_empresa = 1",
         "É necessário configurar a especie de movimentação da produção nos Parâmetros de Produção!"},
        {"UPDATE kapro_pcp.linha_producao SET codigo_fabrica = NULL WHERE id_linha_producao = 1",
         "É necessário preencher o Código de Fábrica no Cadastro de Linhas de Produção!"},
    };
    for (const Caso& c : casos) {
        // como runs again each time because TearDown at the end of the loop rolls back the
        // previous case and drops the connection.
        como("OPERADOR");
        exec(c.preparo);
        abreLogin();
        bool usada = false;
        dialogos.shown.clear();
        // If the station window were shown, this answer would record it; the check below expects
        // it untouched.
        dialogos.answer([&usada](QDialog* d) {
            d->show();
            usada = true;
            return d->result();
        });
        confirma("kapro");
        EXPECT_FALSE(usada) << c.mensagem << ": the window never opened";
        // Exactly two messages; the refusal is the second, and the window closes along with the
        // login.
        ASSERT_EQ(dialogos.shown.size(), 2u);
        EXPECT_EQ(dialogos.shown[1].text, c.mensagem);
        EXPECT_FALSE(login->isVisible());
        EXPECT_EQ(F_ImpressaoEtiquetas, nullptr);
        EXPECT_EQ(kapro::env::formatSettings().decimalSeparator, ',');
        // Rolls back this case's broken setting; como recreates the station folder that TearDown
        // removed, and the fixture's own TearDown later finds no database and only releases the
        // folder.
        TearDown();
    }
}

// Opens on the "Embutidos" line with the "Embalagem" process chosen at login, then switches the
// login's line while the station is open.
TEST_F(EstacaoTest, LinesWithStagesShowTheProcessPanelsAndResize) {
    abreEstacao(
        "SUPERVISOR",
        [this](TF_ImpressaoEtiquetas* e) {
            EXPECT_FALSE(e->pnlProcesso->isHidden());
            EXPECT_FALSE(e->pnlProdutosProcessos->isHidden());
            EXPECT_TRUE(e->B_SaldoProducao->isHidden());
            // With the process products panel shown, the window is 1023 wide.
            EXPECT_EQ(e->width(), 1023);
            EXPECT_EQ(e->lblProcesso->text(), "Embutidos");
            EXPECT_EQ(e->cmbItens->currentIndex(), 1) << "BALANCA-DEMO is an output terminal of the line's process";
            EXPECT_EQ(e->cmbProcessoDetalhe->currentText(), "Embalagem") << "the process chosen at login stays";
            EXPECT_EQ(login->processo("DESCRICAO_PROCESSO").toString(), "Embalagem");

            // A switch of line in the login lays the station out again.
            login->DBLookupComboBox2->setCurrentText("Desossa Bovina");
            // Changing the login's combo lays the station out at once: the process panel hides and
            // the width is computed as for a line without stages.
            EXPECT_TRUE(e->pnlProcesso->isHidden());
            EXPECT_FALSE(e->B_SaldoProducao->isHidden());
            EXPECT_EQ(e->width(), 1035 - e->pnlProdutosProcessos->width());
        },
        "Embutidos", "Embalagem");
}

TEST_F(EstacaoTest, EscOnAnOpenListClosesTheListOnly) {
    bool fechouSoALista = false;
    abreEstacao(
        "SUPERVISOR",
        [&](TF_ImpressaoEtiquetas* e) {
            // The same check runs for the scale list and the items list.
            for (QComboBox* lista : {e->cmbBalanca, e->cmbItens}) {
                lista->setFocus();
                lista->showPopup();
                QWidget* popup = QApplication::activePopupWidget();
                ASSERT_NE(popup, nullptr) << lista->objectName().toStdString();
                // Esc goes to the popup's focused control, or the popup itself, as a keyboard
                // would send it.
                QTest::keyClick(popup->focusWidget() ? popup->focusWidget() : popup, Qt::Key_Escape);
                EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
                EXPECT_TRUE(e->isVisible()) << lista->objectName().toStdString();
            }
            // Set only after both lists pass; an ASSERT above returns only from the lambda, the
            // station is then closed by Esc, and the flag stays false so the outer check fails.
            fechouSoALista = e->isVisible();
        },
        "Embutidos");
    EXPECT_TRUE(fechouSoALista);
}
