/*
 * Tests lot handling on an opened label-printing station. F1 starts an operation, a typed product
 * brings its item's lot, and Alt+F9 opens either the release login or the lot-change dialog. The
 * slaughter-lot panel collects lots and pieces before weighing can start. Each test runs inside
 * abreEstacao's callback as a user whose rights decide which path is taken. Scripted answers are
 * queued on dialogos before the key that shows the dialogs, in the order the dialogs appear.
 * mostrados(antes) returns only what was shown after a count of shown entries taken just before
 * the action under test.
 */
#include "EstacaoAberta.h"

#include "station/TF_ImpressaoEtiquetasAlteraLote.h"
#include "station/TF_ImpressaoEtiquetasLogin.h"
#include "forms/TF_LoginLiberacaoPesagemDesossa.h"
#include "platform/ui/QueryTableModel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

using kapro::ui::ScriptedDialogs;

namespace {

class LoteTest : public EstacaoAberta {
protected:
    // The lot-change dialog as the operator fills it: the lot typed, "Alterar Definitivo", and
    // how it is left (OK, Cancel or the window's close box).
    enum class Saida { OK, Cancela, Fecha };
    // Returns a driver that types the lot, sets the checkbox and leaves the dialog as saida says.
    // It then records whether the dialog is still visible, which happens when an invalid lot is
    // refused on OK. A dialog still open is cancelled so its modal loop ends and the test goes on.
    ScriptedDialogs::Driver alteraLote(const QString& lote, bool definitivo, Saida saida, bool* ficouAberta = nullptr) {
        return ScriptedDialogs::showing([=](QDialog* d) {
            // The cast holds only while this driver is queued for the lot-change dialog and not
            // for another window shown first.
            auto* dialogo = static_cast<TF_ImpressaoEtiquetasAlteraLote*>(d);
            EXPECT_EQ(dialogo->windowTitle(), "Informe o Lote");
            dialogo->Edit1->setText(lote);
            dialogo->CheckBox1->setChecked(definitivo);
            switch (saida) {
            case Saida::OK: dialogo->SpeedButton2->click(); break;
            case Saida::Cancela: dialogo->SpeedButton1->click(); break;
            case Saida::Fecha: dialogo->close(); break;
            }
            if (ficouAberta) *ficouAberta = dialogo->isVisible();
            // Cancel here leaves the station's lot as it was, which is what the refusal cases
            // assert afterwards.
            if (dialogo->isVisible()) dialogo->SpeedButton1->click();
        });
    }
    // The release login answered by `usuario` (empty: cancelled).
    static ScriptedDialogs::Driver libera(const QString& usuario) {
        return ScriptedDialogs::showing([usuario](QDialog* d) {
            auto* l = static_cast<TF_LoginLiberacaoPesagemDesossa*>(d);
            // B_CancelClick returns void, so this return only ends the lambda early, and no user
            // or password is typed.
            if (usuario.isEmpty()) return l->B_CancelClick();
            l->Edit1->setText(usuario);
            // Every user releases with the same fixture password, so only the user's right decides
            // the outcome.
            l->Edit2->setText("kapro");
            l->B_OkClick();
        });
    }
    // Reads the colour the label paints with; the tests compare WindowText against blue for the
    // item's lot and red for a lot the user set.
    static QColor cor(QWidget* w, QPalette::ColorRole papel) { return w->palette().color(papel); }
};

} // namespace

TEST_F(LoteTest, TheLotOfTheItemOrOfTheOperation) {
    abreEstacao("OPERADOR", [this](TF_ImpressaoEtiquetas* e) {
        tecla(e, Qt::Key_F1);   // no product yet: the operator's lot of the operation
        EXPECT_EQ(e->Label22->text(), "1");
        EXPECT_EQ(e->Label16->text(), "DESOSSA");
        EXPECT_EQ(cor(e->Label22, QPalette::WindowText), QColor(Qt::blue));
        // Product 1003 replaces the operation's lot 1 with its item's lot 3 and also sets the
        // operation code and piece validation.
        digitaProduto(e, "1003");   // the acém's item names lot 3
        EXPECT_EQ(e->Label22->text(), "3");
        EXPECT_EQ(e->parametro_lote.toInt(), 3);
        EXPECT_TRUE(e->valida_qtde_peca);
        EXPECT_EQ(e->operacao_lote, "PR");

        // No lot found is no lot in force: the previous lot's id does not stay behind.
        exec("DELETE FROM kapro_pcp.parametro_lote_usuario WHERE usuario = 'OPERADOR'");
        // Counting first keeps earlier messages of the operation out of the comparison below.
        const size_t antes = dialogos.shown.size();
        e->BuscaLote();
        EXPECT_EQ(mostrados(antes), QStringList{"Lote não cadastrado nos lotes de produção para este tipo de operação "
                                                "ou usuário sem permissão para o mesmo!"});
        // Besides the message, the id, the label and the piece check are all reset, so nothing
        // from lot 3 survives.
        EXPECT_TRUE(e->parametro_lote.isNull());
        EXPECT_TRUE(e->Label22->text().isEmpty());
        EXPECT_FALSE(e->valida_qtde_peca);
    });
}

TEST_F(LoteTest, TheReleaseLoginChecksThePersonWhoReleases) {
    // OPERADOR may change the lot, with someone's password.
    abreEstacao("OPERADOR", [this](TF_ImpressaoEtiquetas* e) {
        tecla(e, Qt::Key_F1);
        struct Caso {
            const char* nome;
            const char* quemLibera;
            QStringList mensagens;
            bool abreDialogo;
        } casos[] = {
            {"release cancelled: nothing, no message", "", {}, false},
            {"released by someone without the right", "SEMESTORNO",
             {"O usuário \"SEMESTORNO\" não possui permissão para alterar o lote!"}, false},
            {"released by someone with the right", "SUPERVISOR", {}, true},
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nome);
            // The login answer is queued each round, and the lot-change answer only when the
            // release succeeds, because that dialog follows the login only then.
            dialogos.answer(libera(c.quemLibera));
            bool abriu = false;
            if (c.abreDialogo)
                dialogos.answer([&abriu](QDialog*) {
                    abriu = true;
                    // Cancelling the lot-change dialog keeps the lot unchanged, so every case ends
                    // with the label still showing 1.
                    return int(kapro::ui::mrCancel);
                });
            const size_t antes = dialogos.shown.size();
            tecla(e, Qt::Key_F9, Qt::AltModifier);
            QStringList mensagens = mostrados(antes);
            // The titles of both dialogs and any empty entries are dropped, so only error messages
            // are compared with the case.
            mensagens.removeAll("Login para Liberação");
            mensagens.removeAll("Informe o Lote");
            mensagens.removeAll(QString());
            EXPECT_EQ(mensagens, c.mensagens);
            EXPECT_EQ(abriu, c.abreDialogo);
            EXPECT_EQ(e->Label22->text(), "1") << "the lot is as it was";
        }
    });
}

// Product 1001 sets lot 1 first, so every refusal can be checked against a station that still
// shows lot 1.
TEST_F(LoteTest, TheLotChangeDialogChangesTheStationOnlyOnOK) {
    // SUPERVISOR may change the lot without a release; lots 1, 2, 3 and 5 are theirs.
    abreEstacao("SUPERVISOR", [this](TF_ImpressaoEtiquetas* e) {
        tecla(e, Qt::Key_F1);
        digitaProduto(e, "1001");
        ASSERT_EQ(e->Label22->text(), "1");
        struct Caso {
            const char* nome;
            const char* lote;
            Saida saida;
            const char* mensagem;   // of the dialog, empty when none
        } recusas[] = {
            {"nothing typed and OK: lot 0", "", Saida::OK, "Lote inválido ou não permitido para o usuário!"},
            {"a lot of another origin", "10", Saida::OK, "Lote inválido ou não permitido para o usuário!"},
            {"a lot that does not exist", "77", Saida::OK, "Lote inválido ou não permitido para o usuário!"},
            {"a valid lot, then Cancel", "2", Saida::Cancela, ""},
            {"a valid lot, then the close box", "2", Saida::Fecha, ""},
        };
        for (const Caso& c : recusas) {
            SCOPED_TRACE(c.nome);
            bool ficouAberta = false;
            dialogos.answer(alteraLote(c.lote, false, c.saida, &ficouAberta));
            const size_t antes = dialogos.shown.size();
            tecla(e, Qt::Key_F9, Qt::AltModifier);
            // A non-empty mensagem marks a refusal on OK; only those keep the dialog open, while
            // Cancel and the close box close it silently.
            EXPECT_EQ(ficouAberta, *c.mensagem != 0) << "an invalid lot keeps the dialog open";
            if (*c.mensagem) {
                EXPECT_TRUE(mostrados(antes).contains(c.mensagem)) << mostrados(antes).join(" / ").toStdString();
            }
            EXPECT_EQ(e->Label22->text(), "1");
            EXPECT_EQ(e->Label16->text(), "DESOSSA");
            // The lot id, the label, the description and the user-lot flag are all checked, so a
            // refused change cannot leave some of them altered.
            EXPECT_EQ(e->parametro_lote.toInt(), 1) << "the station's lot is whole";
            EXPECT_FALSE(e->gerandoCaixaEmLoteEspecificadoPeloUsuario);
        }

        // OK with a valid lot: the operator's lot, in red, until "Voltar Lote".
        dialogos.answer(alteraLote("2", false, Saida::OK));
        tecla(e, Qt::Key_F9, Qt::AltModifier);
        EXPECT_TRUE(e->gerandoCaixaEmLoteEspecificadoPeloUsuario);
        EXPECT_EQ(e->Label22->text(), "2");
        EXPECT_EQ(e->Label16->text(), "DESOSSA - SOBRA");
        EXPECT_EQ(e->parametro_lote.toInt(), 2);
        EXPECT_TRUE(e->loteSobra);
        EXPECT_EQ(e->B_Lote->text(), "<F9>&Voltar Lote");
        EXPECT_EQ(cor(e->Label22, QPalette::WindowText), QColor(Qt::red));
        // A new product keeps the operator's lot.
        digitaProduto(e, "1002");
        EXPECT_EQ(e->Label22->text(), "2");
        // With no answer queued, Alt+F9 acts as "Voltar Lote" here, leaves user mode and returns
        // to the item's lot 1.
        tecla(e, Qt::Key_F9, Qt::AltModifier);
        EXPECT_FALSE(e->gerandoCaixaEmLoteEspecificadoPeloUsuario);
        EXPECT_EQ(e->B_Lote->text(), "<F9>&Lote");
        EXPECT_EQ(e->Label22->text(), "1") << "back to the item's lot";

        // For good: the order item keeps the lot, and it is the automatic lot from then on.
        dialogos.answer(alteraLote("3", true, Saida::OK));
        tecla(e, Qt::Key_F9, Qt::AltModifier);
        EXPECT_EQ(scalar("SELECT id_parametro_lote FROM kapro_pcp.item_tabela_pcp WHERE id_item_tabela_pcp = 10012"), "3");
        EXPECT_FALSE(e->gerandoCaixaEmLoteEspecificadoPeloUsuario);
        EXPECT_EQ(e->Label22->text(), "3");
    });
}

TEST_F(LoteTest, ForGoodWithoutAnOrder) {
    abreEstacao("SUPERVISOR", [this](TF_ImpressaoEtiquetas* e) {
        // Without a product there is no production order, so the permanent write below is refused.
        tecla(e, Qt::Key_F1);   // no product, no order
        dialogos.answer(alteraLote("3", true, Saida::OK));
        const size_t antes = dialogos.shown.size();
        tecla(e, Qt::Key_F9, Qt::AltModifier);
        EXPECT_TRUE(
            mostrados(antes).contains("O Lote não pode ser definitivo porque ainda não foi localizada a Ordem de Produção!")) << mostrados(antes).join(" / ").toStdString();
        // Even after the refusal message, lot 3 takes effect as a temporary user lot in red.
        EXPECT_EQ(e->Label22->text(), "3");
        EXPECT_TRUE(e->gerandoCaixaEmLoteEspecificadoPeloUsuario) << "it applies to the next boxes as the operator's lot";
        EXPECT_EQ(cor(e->Label22, QPalette::WindowText), QColor(Qt::red));
    });
}

TEST_F(LoteTest, TheLotSearchBindsTheStationsValues) {
    abreEstacao("SUPERVISOR", [this](TF_ImpressaoEtiquetas* e) {
        tecla(e, Qt::Key_F1);
        QStringList lotes;
        // The lot-change driver queues the search window's answer itself while open, because that
        // window appears only once F3 is pressed in Edit1.
        dialogos.answer(ScriptedDialogs::showing([this, &lotes](QDialog* d) {
            auto* dialogo = static_cast<TF_ImpressaoEtiquetasAlteraLote*>(d);
            dialogos.answer([&lotes](QDialog* p) {
                auto* pesquisa = static_cast<TF_PesquisaGlobal5*>(p);
                // The search must be bound to the logged-in user, so the listed lots are only that
                // user's lots.
                EXPECT_EQ(pesquisa->Query.paramByName("USUARIO").value().toString(), "SUPERVISOR");
                for (pesquisa->Query.first(); !pesquisa->Query.eof(); pesquisa->Query.next())
                    lotes << pesquisa->Query.field(0).asString();
                // The query is moved to its second record and the grid's current index set to row
                // 1, so cursor and selection agree on lot 2.
                pesquisa->Query.first();
                pesquisa->Query.next();
                pesquisa->DBGrid1->setCurrentIndex(pesquisa->modelo()->index(1, 0));
                return int(kapro::ui::mrOk);
            });
            dialogo->Edit1->setFocus();
            QTest::keyClick(dialogo->Edit1, Qt::Key_F3);
            EXPECT_EQ(dialogo->Edit1->text(), "2");
            EXPECT_EQ(dialogo->Label16->text(), "DESOSSA - SOBRA");
            // Cancel after checking the picked lot leaves the station's lot untouched; only the
            // search itself is under test.
            dialogo->SpeedButton1->click();
        }));
        tecla(e, Qt::Key_F9, Qt::AltModifier);
        // Sorting makes the check independent of the order the query returns rows in.
        lotes.sort();
        EXPECT_EQ(lotes, (QStringList{"1", "2", "3"})) << "the deboning production lots of the user";
    });
}

TEST_F(LoteTest, SlaughterLotsOfTheBox) {
    abreEstacao("OPERADOR", [this](TF_ImpressaoEtiquetas* e) {
        tecla(e, Qt::Key_F1);
        // Product 1003's order asks for slaughter lots, so the lot panel and the lot summary
        // appear and weighing is held back.
        digitaProduto(e, "1003");   // acém: its order's sales order asks for slaughter lots
        ASSERT_FALSE(e->pnlLoteAbate->isHidden());
        EXPECT_FALSE(e->pnlResumoLote->isHidden());
        EXPECT_TRUE(e->DravikSpinEdit1->isReadOnly()) << "the pieces are the lots' sum";
        EXPECT_EQ(e->Q_ResumoLote.recordCount(), 2) << "the lots of the last label of this terminal";
        // Logs each change of the piece total into chamadas, so its order against the
        // Atualiza_Tara entry can be checked below.
        QObject::connect(e->DravikSpinEdit1, &QSpinBox::valueChanged, e,
                         [e](int v) { e->chamadas << QString("pecas=%1").arg(v); });

        // The product goes on to the lot number; entering the lot group proposes the lots of the
        // product's last label in the order.
        EXPECT_TRUE(e->dbeNumeroLote->hasFocus());
        // Two lots are proposed, with a total of 10 pieces.
        EXPECT_EQ(e->Q_LoteAbate.quantidade(), 2);
        EXPECT_EQ(e->DravikSpinEdit1->value(), 10);
        EXPECT_FALSE(e->PnlPesos->findChild<QCheckBox*>("CheckBox2")->isEnabled()) << "weighing waits for the lots";
        EXPECT_TRUE(e->b_confirmaLote->isEnabled());

        // Editing a row from 6 pieces to 3: the total is the rows' sum and the tare follows it.
        e->Q_LoteAbate.vaiPara(0);
        e->dbeQuantidadePecas->setFocus();
        e->dbeQuantidadePecas->selectAll();
        e->chamadas.clear();
        QTest::keyClicks(e->dbeQuantidadePecas, "3");
        tecla(e, Qt::Key_Down);
        EXPECT_EQ(e->Q_LoteAbate.atual(), 1);
        EXPECT_EQ(e->DravikSpinEdit1->value(), 7);
        const int tara = int(e->chamadas.lastIndexOf("Atualiza_Tara"));
        ASSERT_GE(tara, 0);
        // The last total logged before the last Atualiza_Tara must be 7, which means the tare is
        // computed after the new sum.
        EXPECT_EQ(e->chamadas.mid(0, tara).filter("pecas=").last(), "pecas=7") << e->chamadas.join(",").toStdString();

        // Refused rows stay being typed, and the total does not move.
        struct Caso {
            const char* nome;
            const char* lote;
            const char* pecas;
            const char* mensagem;
        } recusas[] = {
            {"a lot that did not feed the order", "104", "2", "Lote de Abate 104 não informado na Matéria-Prima da OP!"},
            {"no pieces", "103", "", "É necessário Informar a Quantidade de Peças!"},
            {"lot 0", "0", "5", "Lote de Abate  não informado na Matéria-Prima da OP!"},
        };
        // Down on the last row opens a new row in edit mode, which each refusal case types into.
        tecla(e, Qt::Key_Down);
        for (const Caso& c : recusas) {
            SCOPED_TRACE(c.nome);
            ASSERT_TRUE(e->Q_LoteAbate.editando()) << "Down on the last row started a new one";
            e->dbeNumeroLote->setText(c.lote);
            e->dbeQuantidadePecas->setText(c.pecas);
            const size_t antes = dialogos.shown.size();
            e->b_confirmaLoteClick();
            // Each refused row shows exactly one message, stays in edit mode and keeps the total
            // at 7.
            EXPECT_EQ(mostrados(antes), QStringList{c.mensagem});
            EXPECT_TRUE(e->Q_LoteAbate.editando());
            EXPECT_EQ(e->DravikSpinEdit1->value(), 7);
            EXPECT_TRUE(e->b_confirmaLote->isEnabled());
        }
        // A good row, then F5 confirms the lots: weighing can go on.
        e->dbeNumeroLote->setText("103");
        e->dbeQuantidadePecas->setText("5");
        e->dbeQuantidadePecas->setFocus();
        tecla(e, Qt::Key_F5);
        // The good row with lot 103 and 5 pieces makes 7 + 5 = 12; F5 confirms the lots and turns
        // off the confirm button.
        EXPECT_EQ(e->DravikSpinEdit1->value(), 12);
        EXPECT_EQ(e->Q_LoteAbate.gravadas().size(), 3) << "no blank closing row is kept";
        // The third row stores id_lote_abate 3 for lot number 103.
        EXPECT_EQ(e->Q_LoteAbate.linha(2).id_lote_abate, 3);
        EXPECT_FALSE(e->b_confirmaLote->isEnabled());
        EXPECT_TRUE(e->PnlPesos->findChild<QCheckBox*>("CheckBox2")->isEnabled());
        EXPECT_TRUE(e->pesagemAtiva);

        // An empty list confirms nothing.
        e->CarregaLotesAbateOrdem(e->idOrdemAtual());
        EXPECT_EQ(e->DravikSpinEdit1->value(), 0);
        const size_t antes = dialogos.shown.size();
        e->b_confirmaLoteClick();
        EXPECT_EQ(mostrados(antes), QStringList{"É necessário Informar Lote Abate e a Quantidade de Peças!"});
    });
}

TEST_F(LoteTest, TheSlaughterDestinationDecidesThePanel) {
    abreEstacao("OPERADOR", [this](TF_ImpressaoEtiquetas* e) {
        struct Caso {
            const char* nome;
            // Each preparo statement stays in the database for the following cases, so every row
            // describes the cumulative state.
            const char* preparo;
            bool painel;
        } casos[] = {
            {"sales order for the EU", "SELECT 1", true},
            {"sales order without destination: the domestic default",
             "UPDATE kapro_ven.ordem_venda SET id_destino_abate = NULL WHERE id_ordem_venda = 1", false},
            {"the domestic default asks for lots",
             "UPDATE kapro_pec.destino_abate SET lote_abate_testeira = 1 WHERE id_destino_abate = 1", true},
            {"the line does not look at destinations",
             "UPDATE kapro_pcp.linha_producao SET lote_abate_etiqueta_op_destino = 0 WHERE id_linha_producao = 1", true},
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nome);
            exec(c.preparo);
            // The line's query is reopened so the station sees the line settings the UPDATE just
            // changed.
            login->Q_Linha.close();
            login->Q_Linha.open();
            login->Q_Linha.first();
            tecla(e, Qt::Key_F1);
            // Typing 1002 before 1003 makes 1003 a new product each round, so the panel is decided
            // again from the current data.
            digitaProduto(e, "1002");
            digitaProduto(e, "1003");
            EXPECT_EQ(!e->pnlLoteAbate->isHidden(), c.painel);
        }
    });
}
