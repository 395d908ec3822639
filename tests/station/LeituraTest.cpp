// The station reading what the demo plant prints before and inside a box (db/demo/49_leitura.sql):
// pre-labels (F9) checked before the station takes anything, order labels, GTIN-13 products,
// and the internal labels of a box from a scanner on a pseudo-terminal and from the keyboard.

#include "EstacaoAberta.h"
#include "SimuladorEstacao.h"

#include "station/TF_ImpressaoEtiquetaConferencia.h"
#include "station/TF_LeituraPreEtiqueta.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include <functional>

using kapro::ui::ScriptedDialogs;

namespace {

class LeituraTest : public EstacaoAberta {
protected:
    static bool espera(const std::function<bool()>& condicao, int ms = 10000) { return QTest::qWaitFor(condicao, ms); }
    // A code typed (or scanned by a keyboard reader) into a field, with Enter.
    static void le(QLineEdit* campo, const QString& codigo) {
        campo->setFocus();
        QTest::keyClicks(campo, codigo);
        QTest::keyClick(campo, Qt::Key_Return);
    }
    // The station ready for a box of `produto`, weighing on.
    void pronta(TF_ImpressaoEtiquetas* e, const QString& produto) {
        tecla(e, Qt::Key_F1);
        digitaProduto(e, produto);
        e->pesagemAtiva = true;
    }
    // The messages shown from `desde` on (windows shown have no text).
    QStringList mensagens(size_t desde) const {
        QStringList t = mostrados(desde);
        t.removeAll(QString());
        return t;
    }
    static QString preEtiqueta(int produto, int numero, const QString& pecas) {
        return QString::number(produto).rightJustified(9, '0') + QString::number(numero).rightJustified(10, '0') + "000" +
               pecas;
    }
};

} // namespace

// Each case opens a fresh station on product 1002 and reads one pre-label through F9. A refused
// code must leave product 1002 and its description in place. The accepted one switches the station
// to the pre-label's order 1001 and takes its piece count.
TEST_F(LeituraTest, APreLabelIsCheckedBeforeTheStationTakesAnything) {
    struct Caso {
        const char* nome;
        QString codigo;
        // Compared with the first message shown after F9, since later ones may follow.
        QString mensagem;  // empty: accepted
        // The piece count expected after acceptance: the last two characters of the code, so "10"
        // gives 10.
        int pecas;
    } casos[] = {
        {"already produced", preEtiqueta(1001, 104, "10"),
         "ERROR_0005: Código com etiqueta de caixa gerada (Caixa já utilizada)", 0},
        {"order of another line", preEtiqueta(1002, 103, "04"), "Operação não permitida! Pré Etiqueta pertente a OP 1004", 0},
        {"no box", preEtiqueta(1001, 999, "10"), "ERROR_0004: Código não gerado no encaixotamento (Caixa não existe)", 0},
        {"0 pieces", preEtiqueta(1001, 101, "00"), "A quantidade de peças não pode ser zero.", 0},
        {"ready", preEtiqueta(1001, 101, "10"), {}, 10},
    };
    for (const Caso& c : casos) {
        // Names the case in every failure reported inside the loop, including those raised from
        // the lambdas.
        SCOPED_TRACE(c.nome);
        abreEstacao("OPERADOR", [&](TF_ImpressaoEtiquetas* e) {
            pronta(e, "1002");
            ASSERT_EQ(e->Label5->text(), "CONTRAFILÉ BOVINO RESFRIADO");
            // Marks where this case's dialogs start in `dialogos.shown`, so earlier windows and
            // messages are not compared.
            const size_t antes = dialogos.shown.size();
            // Stays -1 until F9 returns. It is then 1 when a pre-label id was taken and 0
            // otherwise.
            int resultado = -1;
            // The scripted answer runs when the pre-label dialog shows, that is, inside the F9 key
            // call below.
            dialogos.answer(ScriptedDialogs::showing([&](QDialog* d) {
                auto* p = static_cast<TF_LeituraPreEtiqueta*>(d);
                // Before anything is read, the label field has the focus and confirming is
                // impossible.
                EXPECT_TRUE(p->edtEtiqueta->hasFocus());
                EXPECT_FALSE(p->btnConfirmar->isEnabled());
                le(p->edtEtiqueta, c.codigo);
                // An accepted code closes the dialog by itself. The rest of the lambda covers the
                // refused path only.
                if (!p->isVisible()) return;  // it confirmed itself
                // Refused: nothing was taken and nothing can be confirmed.
                EXPECT_EQ(e->Edit2->text(), "1002") << "the station's product stays";
                EXPECT_EQ(p->vID_PreEtiqueta, 0);
                EXPECT_FALSE(p->btnConfirmar->isEnabled());
                const size_t recusa = dialogos.shown.size();
                // Confirming after a refusal must show its own message and keep the dialog open
                // rather than close it.
                p->btnConfirmarClick();
                EXPECT_EQ(mensagens(recusa), QStringList{"A leitura da Pré-Etiqueta não foi realizada."});
                EXPECT_TRUE(p->isVisible());
                // Escape cancels the dialog, which lets the F9 call return.
                QTest::keyClick(p->edtEtiqueta, Qt::Key_Escape);
            }));
            // Set before F9 so the refused cases can check that cancelling switches it off, which
            // prevents the reading from reopening.
            e->vAumomatizarLeituraPreEtiquetaSaidaProducao = true;
            tecla(e, Qt::Key_F9);
            // Success is judged only by a positive pre-label id being left on the station.
            resultado = e->vPreEtiquetasID > 0 ? 1 : 0;
            // `chamadas` counts the station's recorded method calls by name, so exactly one
            // reading was opened.
            EXPECT_EQ(e->chamadas.count("btnLerPreEtiquetaClick"), 1) << "F9 opens one reading";
            if (c.mensagem.isEmpty()) {
                EXPECT_TRUE(mensagens(antes).isEmpty()) << mensagens(antes).join(" / ").toStdString();
                EXPECT_EQ(resultado, 1);
                EXPECT_EQ(e->vPreEtiquetasID, 101);
                EXPECT_EQ(e->Edit2->text(), "1001");
                EXPECT_EQ(e->idOrdemAtual(), 1001);
                EXPECT_EQ(e->DravikSpinEdit1->value(), c.pecas);
                EXPECT_EQ(e->vPreEtiquetasQtdePecas, c.pecas);
                // An accepted pre-label locks both the product and the piece count against
                // editing.
                EXPECT_TRUE(e->Edit2->isReadOnly());
                EXPECT_TRUE(e->DravikSpinEdit1->isReadOnly());
                EXPECT_EQ(e->vPreEtiquetasEtiqueta, c.codigo);
            } else {
                // ASSERT first, so `first()` is never called on an empty list.
                ASSERT_FALSE(mensagens(antes).isEmpty());
                EXPECT_EQ(mensagens(antes).first(), c.mensagem);
                EXPECT_EQ(resultado, 0);
                EXPECT_EQ(e->Edit2->text(), "1002");
                EXPECT_EQ(e->Label5->text(), "CONTRAFILÉ BOVINO RESFRIADO");
                EXPECT_FALSE(e->vAumomatizarLeituraPreEtiquetaSaidaProducao) << "cancelled: no reopening";
            }
        });
    }
}

TEST_F(LeituraTest, AQuantityLabelOfZeroIsRefusedAndTheDialogWaits) {
    // The line reads a quantity label after each pre-label (a setting the login reads).
    como("OPERADOR");
    // Written in the test's transaction before the login opens, because the login reads this
    // setting.
    exec("UPDATE kapro_pcp.linha_producao SET utiliza_pre_etq_quantidade = 1 WHERE id_linha_producao = 1");
    abreLogin();
    bool aberta = false;
    // The whole test body runs in this answer, while the login's confirm is showing the station
    // window.
    dialogos.answer(ScriptedDialogs::showing([&](QDialog* janela) {
        continuaTransacao();
        aberta = true;
        auto* e = static_cast<TF_ImpressaoEtiquetas*>(janela);
        pronta(e, "1001");
        dialogos.answer(ScriptedDialogs::showing([&](QDialog* d) {
            auto* p = static_cast<TF_LeituraPreEtiqueta*>(d);
            // With the line's quantity-label setting on, the quantity field is enabled from the
            // start.
            EXPECT_TRUE(p->edtQtdePecas->isEnabled());
            // Pieces "00" would be refused without the setting, as in the previous test. Here the
            // dialog instead waits for the quantity label.
            le(p->edtEtiqueta, preEtiqueta(1001, 102, "00"));
            ASSERT_TRUE(p->isVisible()) << "waits for the quantity label";
            EXPECT_TRUE(p->edtQtdePecas->hasFocus());
            const size_t antes = dialogos.shown.size();
            // A quantity label of zero gets the same refusal as a zero-piece pre-label, and
            // confirming stays disabled.
            le(p->edtQtdePecas, "0");
            EXPECT_EQ(mensagens(antes), QStringList{"A quantidade de peças não pode ser zero."});
            EXPECT_FALSE(p->btnConfirmar->isEnabled());
            // `le` appends keystrokes, so the refused "0" is removed first; otherwise the field
            // could read "07".
            p->edtQtdePecas->clear();
            le(p->edtQtdePecas, "7");
            EXPECT_TRUE(p->btnConfirmar->isEnabled());
            p->btnConfirmar->click();
        }));
        tecla(e, Qt::Key_F9);
        EXPECT_EQ(e->vPreEtiquetasID, 102);
        // The quantity label's 7 replaces the pre-label's "00" as the box's pieces.
        EXPECT_EQ(e->DravikSpinEdit1->value(), 7);
        // Closes the station if it is still open, so that the login's confirm can return.
        if (e->isVisible()) tecla(e, Qt::Key_Escape);
        // The station's show committed the setting: the suite's other tests read without it.
        exec("UPDATE kapro_pcp.linha_producao SET utiliza_pre_etq_quantidade = 0 WHERE id_linha_producao = 1");
        exec("COMMIT");
        // Reopens a transaction, so the rest of the test and the fixture keep working inside one.
        exec("BEGIN");
    }));
    // Submits the login. The station window shows inside this call, and the answer above runs
    // there.
    confirma("kapro");
    // Without this check, a station that never opened would pass with none of the expectations
    // run.
    ASSERT_TRUE(aberta);
}

TEST_F(LeituraTest, OrderLabelsAndGtinCodes) {
    abreEstacao("OPERADOR", [&](TF_ImpressaoEtiquetas* e) {
        tecla(e, Qt::Key_F1);
        size_t antes = dialogos.shown.size();
        // An order label's digits name the order: "1011" sets both the product field and the
        // current order to 1011.
        le(e->edtEtiqueta, "1011");
        EXPECT_EQ(e->Edit2->text(), "1011");
        EXPECT_EQ(e->idOrdemAtual(), 1011);
        // The field is emptied after each read, found or not, ready for the next label.
        EXPECT_TRUE(e->edtEtiqueta->text().isEmpty());
        EXPECT_TRUE(e->Edit2->hasFocus()) << "Enter moves to the product";
        le(e->edtEtiqueta, "9999");
        // `value(0)` yields an empty string when no message was shown, so a missing message fails
        // the comparison instead of indexing out of range.
        EXPECT_EQ(mensagens(antes).value(0), "Ordem de Produção não Localizada para a Etiqueta Lida!");
        EXPECT_TRUE(e->edtEtiqueta->text().isEmpty());

        // GTIN-13 codes: a reader's digits name the product of the line's company.
        e->codigoEAN13Lido = "7891234000026";
        // Cleared so that `contains` sees only the calls made by this lookup.
        e->chamadas.clear();
        e->LocalizaProdutoGTIN();
        EXPECT_EQ(e->Edit2->text(), "1002");
        EXPECT_TRUE(e->chamadas.contains("Edit2Exit")) << "the product is confirmed";
        // On a hit, the code moves to the "Old" field and the pending code is emptied.
        EXPECT_EQ(e->codigoEAN13LidoOld, "7891234000026");
        EXPECT_TRUE(e->codigoEAN13Lido.isEmpty());
        antes = dialogos.shown.size();
        e->codigoEAN13Lido = "7890000000000";
        e->LocalizaProdutoGTIN();
        EXPECT_EQ(mensagens(antes).value(0), "Produto não localizado. Verifique o código GTIN-13 informado.");
        // On a miss, the product field and the remembered code are both emptied.
        EXPECT_TRUE(e->Edit2->text().isEmpty());
        EXPECT_TRUE(e->codigoEAN13LidoOld.isEmpty());
    });
}

TEST_F(LeituraTest, InternalLabelsFromASerialScanner) {
    // Two labels of the box, each once more, a 23-character code (never cut to 22), a label of
    // another product, and a QR code around the second label.
    const QString link = pasta->caminho("leitor-COM2");
    // The script waits for the station to connect and then sends five lines, 300 ms apart. The
    // final 60 s wait keeps the port open while the dialog is checked. Expected messages come in
    // sending order: length, other product, already read.
    SimuladorEstacao leitor({"--link", link, "--wait-client",
                             "wait 200; garbage 0000010121000010120001\\r\\n; wait 300; "
                             "garbage 00000101210000101200031\\r\\n; wait 300; "
                             "garbage 0000010121000010010007\\r\\n; wait 300; "
                             "garbage 0000010121000010120001\\r\\n; wait 300; "
                             "garbage https://e.example/r=0000010121000010120002&s=1\\r\\n; wait 60000; garbage \\r\\n"});
    // An empty address means the simulator process never came up, so nothing below could read.
    ASSERT_FALSE(leitor.endereco().isEmpty()) << "kapro-scale-sim did not start";
    abreEstacao("OPERADOR", [&](TF_ImpressaoEtiquetas* e) {
        tecla(e, Qt::Key_F1);
        // The dialog opens its own scanner: the station's reader settings name it.
        exec("UPDATE kapro_pcp.parametro_balanca SET tipo_leitor = 'S', porta_leitor = 'COM2', string_inicio_leitor = NULL, "
             "string_fim_leitor = NULL, bits_segundos_leitor = 9600, bits_dados_leitor = 8, bits_parada_leitor = 1 "
             "WHERE estacao = 'BALANCA-DEMO'");
        // Maps the port name "COM2" from the settings to the pseudo-terminal's path.
        pasta->mapeia({{"COM2", link}});
        const size_t antes = dialogos.shown.size();
        dialogos.answer(ScriptedDialogs::showing([&](QDialog* d) {
            auto* c = static_cast<TF_ImpressaoEtiquetaConferencia*>(d);
            EXPECT_TRUE(c->edtCodBarManual->isReadOnly()) << "a serial scanner reads, nobody types";
            // Readings arrive asynchronously, so the test polls until the two valid labels are in.
            // On a timeout, the messages shown so far are printed.
            ASSERT_TRUE(espera([&] { return c->conferencia.lidas.size() == 2; })) << mensagens(antes).join(" / ").toStdString();
            // The read count is shown zero-padded to three digits.
            EXPECT_EQ(c->lblLidas->text(), "002");
            EXPECT_EQ(c->grdEtiquetas->rowCount(), 2);
            // F5 closes the dialog, keeping the labels read.
            QTest::keyClick(c->edtCodBarManual, Qt::Key_F5);
        }));
        // Product 1012 requires internal labels, so entering it opens the check dialog answered
        // above.
        digitaProduto(e, "1012");
        EXPECT_EQ(mensagens(antes), (QStringList{"Código de Barras Inválido, deverá possuir 22 posições!",
                                                 "Etiqueta pertence ao produto (1001), diferente do produto da produção!",
                                                 "Etiqueta já Lida!"}));
        EXPECT_TRUE(e->vProdutoExigeLeituraEtiqueta);
        // The pieces come from the number of labels kept: two here.
        EXPECT_EQ(e->DravikSpinEdit1->value(), 2) << "the labels are the box's pieces";
        EXPECT_TRUE(e->DravikSpinEdit1->isReadOnly());
        ASSERT_EQ(e->etiquetaInterna.size(), 2);
        // Labels are kept in reading order: the first line sent, then the one inside the QR code.
        EXPECT_EQ(e->etiquetaInterna[0].ID, 900101);
        EXPECT_EQ(e->etiquetaInterna[1].ID, 900102);
        EXPECT_EQ(e->etiquetaInterna[1].CODIGO_BARRA, "0000010121000010120002");
    });
}

TEST_F(LeituraTest, EscAsksTheCancelQuestionAndTheKeyboardReaderHasOneSecond) {
    abreEstacao("OPERADOR", [&](TF_ImpressaoEtiquetas* e) {
        tecla(e, Qt::Key_F1);
        size_t antes = dialogos.shown.size();
        dialogos.answer(ScriptedDialogs::showing([&](QDialog* d) {
            auto* c = static_cast<TF_ImpressaoEtiquetaConferencia*>(d);
            // A valid 22-character label is taken. The 23-character one after it is refused with
            // the length message.
            le(c->edtCodBarManual, "0000010121000010120003");
            le(c->edtCodBarManual, "00000101210000101200041");
            ASSERT_EQ(c->conferencia.lidas.size(), 1);
            // Typed slower than the reader's interval: the field is cleared before it is complete.
            QTest::keyClicks(c->edtCodBarManual, "00000101");
            QTest::qWait(1300);
            EXPECT_TRUE(c->edtCodBarManual->text().isEmpty());
            // Esc asks; No keeps the dialog and its labels.
            dialogos.answer(kapro::ui::mrNo);
            QTest::keyClick(c->edtCodBarManual, Qt::Key_Escape);
            EXPECT_TRUE(c->isVisible());
            EXPECT_EQ(c->conferencia.lidas.size(), 1);
            // Yes cancels every label read and closes the dialog. Since the question was asked
            // twice, its text appears twice in the expected list.
            dialogos.answer(kapro::ui::mrYes);
            QTest::keyClick(c->edtCodBarManual, Qt::Key_Escape);
        }));
        digitaProduto(e, "1012");
        EXPECT_EQ(mensagens(antes), (QStringList{"Código de Barras Inválido, deverá possuir 22 posições!",
                                                 "Essa operação cancela todas as etiqueta lidas, deseja continuar?",
                                                 "Essa operação cancela todas as etiqueta lidas, deseja continuar?"}));
        EXPECT_TRUE(e->etiquetaInterna.isEmpty());
        EXPECT_EQ(e->DravikSpinEdit1->value(), 0);

        // F3 reads them again; labels confirmed stay for the next opening.
        antes = dialogos.shown.size();
        // F3 reopens the reading. `SpeedButton2` closes the dialog with the labels kept, as the
        // size check after the call shows.
        dialogos.answer(ScriptedDialogs::showing([&](QDialog* d) {
            auto* c = static_cast<TF_ImpressaoEtiquetaConferencia*>(d);
            le(c->edtCodBarManual, "0000010121000010120005");
            c->SpeedButton2->click();
        }));
        tecla(e, Qt::Key_F3);
        ASSERT_EQ(e->etiquetaInterna.size(), 1);
        // The second opening starts with the label already kept, so reading it again is refused
        // and the count stays at 1.
        dialogos.answer(ScriptedDialogs::showing([&](QDialog* d) {
            auto* c = static_cast<TF_ImpressaoEtiquetaConferencia*>(d);
            EXPECT_EQ(c->lblLidas->text(), "001");
            le(c->edtCodBarManual, "0000010121000010120005");
            c->SpeedButton2->click();
        }));
        tecla(e, Qt::Key_F3);
        EXPECT_EQ(mensagens(antes), QStringList{"Etiqueta já Lida!"});
        EXPECT_EQ(e->DravikSpinEdit1->value(), 1);
    });
}

TEST_F(LeituraTest, APreLabelOfAProductWithInternalLabelsReadsThemFirst) {
    abreEstacao("OPERADOR", [&](TF_ImpressaoEtiquetas* e) {
        pronta(e, "1001");
        const size_t antes = dialogos.shown.size();
        dialogos.answer(ScriptedDialogs::showing([&](QDialog* d) {
            auto* p = static_cast<TF_LeituraPreEtiqueta*>(d);
            // Queued before the pre-label is read, because the internal-label dialog opens from
            // within that read for a product requiring labels.
            dialogos.answer(ScriptedDialogs::showing([&](QDialog* d2) {
                auto* c = static_cast<TF_ImpressaoEtiquetaConferencia*>(d2);
                for (const char* codigo : {"0000010121000010120001", "0000010121000010120002", "0000010121000010120003"})
                    le(c->edtCodBarManual, codigo);
                QTest::keyClick(c->edtCodBarManual, Qt::Key_F5);
            }));
            // The pieces "03" match the three labels read, and no message is expected.
            le(p->edtEtiqueta, preEtiqueta(1012, 108, "03"));
            EXPECT_FALSE(p->isVisible()) << "it confirmed itself";
        }));
        tecla(e, Qt::Key_F9);
        EXPECT_TRUE(mensagens(antes).isEmpty()) << mensagens(antes).join(" / ").toStdString();
        EXPECT_EQ(e->vPreEtiquetasID, 108);
        EXPECT_EQ(e->Edit2->text(), "1012");
        EXPECT_EQ(e->idOrdemAtual(), 1012);
        EXPECT_EQ(e->etiquetaInterna.size(), 3);
        EXPECT_EQ(e->DravikSpinEdit1->value(), 3);
    });
}

TEST_F(LeituraTest, AKeyboardScannerReadingAQrCodeKeepsTheLengthRule) {
    abreEstacao("OPERADOR", [&](TF_ImpressaoEtiquetas* e) {
        tecla(e, Qt::Key_F1);
        const size_t antes = dialogos.shown.size();
        dialogos.answer(ScriptedDialogs::showing([&](QDialog* d) {
            auto* c = static_cast<TF_ImpressaoEtiquetaConferencia*>(d);
            // The label between "=" and "&"; the rest of the address up to Enter is not part of it.
            le(c->edtCodBarManual, "https://e.example/r=0000010121000010120004&s=1");
            ASSERT_EQ(c->conferencia.lidas.size(), 1);
            EXPECT_EQ(c->conferencia.lidas[0].codigoBarra, "0000010121000010120004");
            // 23 digits in the QR code: refused, never cut to 22.
            le(c->edtCodBarManual, "https://e.example/r=00000101210000101200061&s=1");
            EXPECT_EQ(c->conferencia.lidas.size(), 1);
            QTest::keyClick(c->edtCodBarManual, Qt::Key_F5);
        }));
        digitaProduto(e, "1012");
        EXPECT_EQ(mensagens(antes), QStringList{"Código de Barras Inválido, deverá possuir 22 posições!"});
        EXPECT_EQ(e->DravikSpinEdit1->value(), 1);
    });
}

TEST_F(LeituraTest, AnInternalLabelReadIntoTheProductFieldIsTheBoxsFirstPiece) {
    abreEstacao("OPERADOR", [&](TF_ImpressaoEtiquetas* e) {
        tecla(e, Qt::Key_F1);
        const size_t antes = dialogos.shown.size();
        dialogos.answer(ScriptedDialogs::showing([&](QDialog* d) {
            auto* c = static_cast<TF_ImpressaoEtiquetaConferencia*>(d);
            // The code entered in the product field is already counted as a read label when the
            // dialog shows.
            ASSERT_EQ(c->conferencia.lidas.size(), 1) << "read before the dialog showed";
            EXPECT_EQ(c->lblLidas->text(), "001");
            le(c->edtCodBarManual, "0000010121000010120002");
            QTest::keyClick(c->edtCodBarManual, Qt::Key_F5);
        }));
        // A label code, not a product code, goes into the product field. The station resolves
        // product 1012 from it.
        digitaProduto(e, "0000010121000010120001");
        EXPECT_TRUE(mensagens(antes).isEmpty()) << mensagens(antes).join(" / ").toStdString();
        EXPECT_EQ(e->Edit2->text(), "1012");
        EXPECT_EQ(e->DravikSpinEdit1->value(), 2);
        ASSERT_EQ(e->etiquetaInterna.size(), 2);
        EXPECT_EQ(e->etiquetaInterna[0].CODIGO_BARRA, "0000010121000010120001");
        // The product code taken from the label is emptied once it has been used.
        EXPECT_TRUE(e->codigoProtudoEtiquetaInterna.isEmpty());
    });
}

TEST_F(LeituraTest, APreLabelThatNamesTheOrderLeavesThatOrderAlone) {
    como("OPERADOR");
    // Written before the login opens, as in the quantity-label test, so the login reads the
    // setting.
    exec("UPDATE kapro_pcp.linha_producao SET pre_etiqueta_id_tabela_pcp = 1 WHERE id_linha_producao = 1");
    abreLogin();
    bool aberta = false;
    dialogos.answer(ScriptedDialogs::showing([&](QDialog* janela) {
        continuaTransacao();
        aberta = true;
        auto* e = static_cast<TF_ImpressaoEtiquetas*>(janela);
        pronta(e, "1001");
        // Before the pre-label, the order list holds three entries from two orders.
        ASSERT_EQ(e->cmbPrioridadeOP->count(), 3) << "two items of 1001 and the order 1008";
        dialogos.answer(ScriptedDialogs::showing([&](QDialog* d) {
            le(static_cast<TF_LeituraPreEtiqueta*>(d)->edtEtiqueta, preEtiqueta(1001, 101, "10"));
        }));
        tecla(e, Qt::Key_F9);
        EXPECT_EQ(e->vPreEtiquetasID, 101);
        // After the pre-label, only its order's items remain, and the list is disabled so the
        // order cannot change.
        EXPECT_EQ(e->cmbPrioridadeOP->count(), 2) << "the items of the pre-label's order 1001 alone";
        EXPECT_EQ(e->idOrdemAtual(), 1001);
        EXPECT_FALSE(e->cmbPrioridadeOP->isEnabled());
        if (e->isVisible()) tecla(e, Qt::Key_Escape);
        // The station's show committed the setting: the suite's other tests read without it.
        exec("UPDATE kapro_pcp.linha_producao SET pre_etiqueta_id_tabela_pcp = 0 WHERE id_linha_producao = 1");
        exec("COMMIT");
        exec("BEGIN");
    }));
    confirma("kapro");
    ASSERT_TRUE(aberta);
}
