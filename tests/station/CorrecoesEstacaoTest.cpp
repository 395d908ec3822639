// The corrections from the station on the demo plant: a chosen label and the last label
// reversed (F11, Alt+F11), a second copy (F10) and the last-label reprint (F8) printed through
// the spooler to the printer stand-in, with their rows in the database; the last boxes list,
// which shows a box only once its label is known printed and marks a reversed one.

#include "EstacaoAberta.h"

#include "station/TF_ImpressaoEtiquetasDetalhe.h"
#include "station/TF_ImpressaoEtiquetasLogin.h"
#include "forms/TF_VerificaSenha.h"
#include "labels/EtiquetasEmCurso.h"
#include "labels/TGeraEtiquetaTesteira.h"
#include "labels/TarefaSincronizada.h"
#include "platform/ui/QueryTableModel.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>


namespace {

// A file the printer stand-in stored in `pasta` that holds `trecho`, waited for.
QByteArray naImpressora(const QString& pasta, const QByteArray& trecho, int esperaMs = 20000) {
    QElapsedTimer relogio;
    relogio.start();
    do {
        for (const QFileInfo& f : QDir(pasta).entryInfoList(QDir::Files)) {
            QFile a(f.absoluteFilePath());
            if (a.open(QIODevice::ReadOnly)) {
                const QByteArray b = a.readAll();
                if (b.contains(trecho)) return b;
            }
        }
        QTest::qWait(50);
    } while (relogio.elapsed() < esperaMs);
    return {};
}

class CorrecoesEstacaoTest : public EstacaoAberta {
protected:
    // The password dialog answered with the user's password.
    void senha() {
        dialogos.answer(kapro::ui::ScriptedDialogs::showing([](QDialog* d) {
            auto* s = static_cast<TF_VerificaSenha*>(d);
            s->Senha->setText("kapro");
            s->SpeedButton2Click();
        }));
    }
    // The identification dialog answered with a typed box number and a reason.
    void identifica(const QString& caixa, const QString& motivo, bool estorno) {
        dialogos.answer(kapro::ui::ScriptedDialogs::showing([=](QDialog* janela) {
            auto* d = static_cast<TF_ImpressaoEtiquetasDetalhe*>(janela);
            d->DravikRadioButton2->setChecked(true);
            d->Edit1->setText(caixa);
            d->Edit1Exit();
            (estorno ? d->edtMotivoEstorno : d->Edit3)->setText(motivo);
            d->SpeedButton2->click();
        }));
    }
    // The corrections' print jobs of the station have ended.
    static void esperaImpressao(TF_ImpressaoEtiquetas* e) {
        AnfitriaoTarefas* h = e->anfitriaoTarefas.get();
        ASSERT_TRUE(h);
        for (int k = 0; k < 1000 && h->tarefasAtivas() > 0; ++k) QTest::qWait(20);
        EXPECT_EQ(h->tarefasAtivas(), 0);
    }
};

} // namespace

TEST_F(CorrecoesEstacaoTest, ChosenAndLastLabelReversed) {
    como("SUPERVISOR");
    exec("UPDATE kapro_pcp.parametros SET limite_tempo_estorno_etiqueta = 86400 WHERE codigo_empresa = 1");
    abreEstacao("SUPERVISOR", [this](TF_ImpressaoEtiquetas* e) {
        ASSERT_TRUE(e->B_Estorno->isEnabled());
        size_t antes = dialogos.shown.size();
        identifica("900004001", "2", true);
        tecla(e, Qt::Key_F11);
        EXPECT_EQ(scalar("SELECT estorno || '/' || id_motivo_estorno FROM kapro_pcp.lote_entrada WHERE id_lote_entrada = 900004"),
                  "1/2");
        EXPECT_TRUE(mostrados(antes).contains("Estorno de Etiqueta realizado com sucesso!")) << mostrados(antes).join(" | ").toStdString();
        EXPECT_FALSE(e->Estorno);
        EXPECT_TRUE(e->producao);

        // The same label again: refused, and nothing changes.
        antes = dialogos.shown.size();
        identifica("900004001", "1", true);
        tecla(e, Qt::Key_F11);
        EXPECT_TRUE(mostrados(antes).contains("A Etiqueta 900004001 já passou pelo Estorno!")) << mostrados(antes).join(" | ").toStdString();
        EXPECT_EQ(scalar("SELECT id_motivo_estorno FROM kapro_pcp.lote_entrada WHERE id_lote_entrada = 900004"), "2");

        // The last label of the order at this terminal, with the parameters' reason.
        e->BuscaResumoProducao({}, 1001);
        ASSERT_FALSE(e->Q_Resumo.isEmpty());
        e->Q_Resumo.first();
        const QString ultima = e->Q_Resumo.fieldByName("ID_LOTE_ENTRADA").asString();
        antes = dialogos.shown.size();
        tecla(e, Qt::Key_F11, Qt::AltModifier);
        EXPECT_EQ(mostrados(antes).value(0), "Deseja estornar a última pesagem?");
        EXPECT_EQ(scalar("SELECT estorno || '/' || id_motivo_estorno FROM kapro_pcp.lote_entrada WHERE id_lote_entrada = " + ultima),
                  "1/1");
        EXPECT_TRUE(mostrados(antes).contains("Estorno de Etiqueta realizado com sucesso!")) << mostrados(antes).join(" | ").toStdString();
        EXPECT_FALSE(e->Estorno);
    });
}

TEST_F(CorrecoesEstacaoTest, SecondCopyAndLastLabelReprintAtThePrinter) {
    if (qEnvironmentVariableIsEmpty("KAPRO_SINK_DIR")) GTEST_SKIP() << "no printer stand-in (run through tools/test.sh)";
    const QString pasta = qEnvironmentVariable("KAPRO_SINK_DIR") + "/padrao";
    abreEstacao("SUPERVISOR", [&](TF_ImpressaoEtiquetas* e) {
        login->ComboBox1->setCurrentText("TSPRN");
        senha();
        identifica("900005001", "2", false);
        tecla(e, Qt::Key_F10);
        esperaImpressao(e);
        EXPECT_FALSE(naImpressora(pasta, "900005001").isEmpty()) << "the second copy at the printer";
        EXPECT_EQ(scalar("SELECT count(*) || '/' || max(id_motivo_segunda_via) FROM kapro_pcp.segunda_via "
                         "WHERE impressa = 1 AND id_lote_entrada = 900005"),
                  "1/2");

        // F8 with no order chosen: the newest deboning label of this terminal, recorded on it
        // without a reason.
        const QString ultima = scalar(
            "SELECT l.numero_caixa FROM kapro_pcp.lote_entrada l JOIN kapro_pcp.tabela_pcp t USING (id_tabela_pcp) "
            "WHERE t.origem = 'P' AND l.nome_terminal = 'BALANCA-DEMO' AND l.producao = 1 "
            "ORDER BY l.data_etiqueta DESC, l.id_lote_entrada DESC LIMIT 1");
        ASSERT_EQ(e->idOrdemAtual(), 0);
        senha();
        e->B_UltimaEtiqueta->setEnabled(true);
        tecla(e, Qt::Key_F8);
        esperaImpressao(e);
        EXPECT_EQ(e->numero_caixa, ultima);
        EXPECT_FALSE(naImpressora(pasta, ultima.toUtf8()).isEmpty()) << "the last label at the printer";
        EXPECT_EQ(scalar("SELECT count(*) || '/' || count(id_motivo_segunda_via) FROM kapro_pcp.segunda_via s "
                         "JOIN kapro_pcp.lote_entrada l USING (id_lote_entrada) WHERE s.impressa = 1 AND l.numero_caixa = '" +
                         ultima + "'"),
                  "1/0");

        // That label reversed since: no last label, so a message and nothing printed (not the
        // label before it, nor the one handled last).
        exec("UPDATE kapro_pcp.lote_entrada SET estorno = 1, producao = 0 WHERE numero_caixa = '" + ultima + "'");
        const QString copias = scalar("SELECT count(*) FROM kapro_pcp.segunda_via");
        const size_t antes = dialogos.shown.size();
        senha();
        e->B_UltimaEtiqueta->setEnabled(true);
        tecla(e, Qt::Key_F8);
        esperaImpressao(e);
        EXPECT_TRUE(mostrados(antes).contains("Etiqueta Inexistente!")) << mostrados(antes).join(" | ").toStdString();
        EXPECT_EQ(scalar("SELECT count(*) FROM kapro_pcp.segunda_via"), copias);
    });
}

TEST_F(CorrecoesEstacaoTest, PalletPanelFilledClosedAndReopened) {
    como("SUPERVISOR");
    // Three boxes a pallet, no automatic addressing.
    exec("UPDATE kapro_pcp.item_tabela_pcp SET quantidade_produzida_pallet = 3, enderecar_automaticamente = 0 "
         "WHERE id_item_tabela_pcp = 10011");
    abreEstacao("SUPERVISOR", [this](TF_ImpressaoEtiquetas* e) {
        tecla(e, Qt::Key_F1);
        digitaProduto(e, "1001");
        ASSERT_EQ(e->itemAtual().toInt(), 10011);
        e->habilitarPallet(true);
        ASSERT_TRUE(e->pnlPallet->isVisibleTo(e));
        const double p1 = e->nId_Pallet;
        ASSERT_GT(p1, 0);
        const auto valor = [e](const char* nome) { return e->pnlPallet->findChild<QLabel*>(nome)->text(); };
        EXPECT_EQ(valor("lb_Programado"), "3");
        EXPECT_EQ(valor("lb_Produzido"), "0");
        EXPECT_EQ(valor("lb_SaldoUnidade"), "Cx");
        EXPECT_EQ(valor("lb_Pallet"), QString::number(p1, 'f', 0));

        // F4 on a pallet without boxes is refused.
        size_t antes = dialogos.shown.size();
        tecla(e, Qt::Key_F4);
        EXPECT_EQ(mostrados(antes), QStringList{"Atenção! Não é possível encerrar um pallet que ainda não começou a ser produzido!"});

        // Boxes reach the pallet (as the print flow puts them); the panel follows.
        const QString s1 = QString::number(p1, 'f', 0);
        exec("UPDATE kapro_pcp.lote_entrada SET id_pallet = " + s1 + " WHERE id_lote_entrada IN (900001, 900002)");
        e->Q_BuscaPalletAfterOpen();
        EXPECT_EQ(valor("lb_Produzido"), "2");
        EXPECT_EQ(valor("lb_Saldo"), "1");

        // The third box fills it: closed, its label asked for, the next pallet opened.
        exec("UPDATE kapro_pcp.lote_entrada SET id_pallet = " + s1 + " WHERE id_lote_entrada = 900003");
        e->chamadas.clear();
        e->Q_BuscaPalletAfterOpen();
        EXPECT_EQ(scalar("SELECT situacao FROM kapro_pcp.pallet WHERE id_pallet = " + s1), "C");
        EXPECT_TRUE(e->chamadas.contains("ImprimeEtiquetaPallet"));
        EXPECT_GT(e->nId_Pallet, p1);
        EXPECT_EQ(valor("lb_Produzido"), "0");
        EXPECT_FALSE(e->b_reabrirpallet->isVisibleTo(e)) << "a full pallet is not offered for reopening";
        EXPECT_EQ(scalar("SELECT count(*) FROM kapro_pcp.pallet WHERE situacao = 'I' AND id_item_tabela_pcp = 10011"), "1");

        // A box leaves the full pallet: with room again, F6 offers it and reopens it, giving up
        // the empty one.
        const double p2 = e->nId_Pallet;
        exec("UPDATE kapro_pcp.lote_entrada SET id_pallet = NULL WHERE id_lote_entrada = 900003");
        e->Q_BuscaPalletAfterOpen();
        ASSERT_TRUE(e->b_reabrirpallet->isVisibleTo(e));
        EXPECT_EQ(e->b_reabrirpallet->text(), "<F6> Reabrir " + s1);
        antes = dialogos.shown.size();
        tecla(e, Qt::Key_F6);
        EXPECT_EQ(mostrados(antes).value(0), "Deseja reabrir o Pallet: " + s1 + " ?");
        EXPECT_EQ(e->nId_Pallet, p1);
        EXPECT_EQ(valor("lb_Produzido"), "2");
        EXPECT_EQ(scalar("SELECT situacao FROM kapro_pcp.pallet WHERE id_pallet = " + QString::number(p2, 'f', 0)), "E");
        EXPECT_FALSE(e->b_reabrirpallet->isVisibleTo(e));

        // A full pallet whose label layout went inactive is not closed: it stays the current one.
        const QString s2 = s1;
        exec("UPDATE kapro_pcp.lote_entrada SET id_pallet = " + s2 + " WHERE id_lote_entrada IN (900004, 900005)");
        exec("UPDATE kapro_ven.layout_exp SET ativo = 0 WHERE id_layout_exp = 2");
        antes = dialogos.shown.size();
        EXPECT_THROW(e->Q_BuscaPalletAfterOpen(), Abort);
        EXPECT_EQ(mostrados(antes), QStringList{"O Layout (2) encontra-se inativo! Por favor, verifique! "});
        EXPECT_EQ(scalar("SELECT situacao FROM kapro_pcp.pallet WHERE id_pallet = " + s2), "I");
        EXPECT_EQ(QString::number(e->nId_Pallet, 'f', 0), s2);
    });
}

TEST_F(CorrecoesEstacaoTest, ABoxStillAtThePrinterIsNotShownAndTheLastLabelWaitsForIt) {
    como("SUPERVISOR");
    exec("UPDATE kapro_pcp.parametros SET limite_tempo_estorno_etiqueta = 86400 WHERE codigo_empresa = 1");
    abreEstacao("SUPERVISOR", [this](TF_ImpressaoEtiquetas* e) {
        const auto ids = [e] {
            QStringList l;
            for (e->Q_Resumo.first(); !e->Q_Resumo.eof(); e->Q_Resumo.next())
                l << e->Q_Resumo.fieldByName("ID_LOTE_ENTRADA").asString();
            e->Q_Resumo.first();
            return l;
        };
        const auto situacao = [e](int linha) {
            return e->DS_Resumo->data(e->DS_Resumo->index(linha, e->DS_Resumo->columnOfField("SITUACAO"))).toString();
        };
        const QString recusa = "Aguarde o término da impressão em andamento para estornar a última etiqueta!";
        e->BuscaResumoProducao({}, 1001);
        ASSERT_FALSE(ids().isEmpty());
        const QString primeira = ids().value(0);

        // A box's job waits for the printer port (another job holds it): Alt+F11 is refused.
        {
            TravaPortaImpressora().Enter();
            TEtiqueta job;
            job.numeroCaixa = "000009399001";
            e->v_gera_etiqueta = TGeraEtiquetaTesteira::CriarEtq(job, nullptr, e->anfitriaoTarefas.get());
            const std::shared_ptr<void> solta(nullptr, [e](void*) {
                // Let go before it numbers or stores anything.
                e->v_gera_etiqueta->Terminate();
                TravaPortaImpressora().Leave();
                e->v_gera_etiqueta->wait();
            });
            const size_t antes = dialogos.shown.size();
            tecla(e, Qt::Key_F11, Qt::AltModifier);
            EXPECT_EQ(mostrados(antes), QStringList{recusa});
        }
        ASSERT_TRUE(e->v_gera_etiqueta->processoTerminado());

        // The job stored its box (the newest of the order at this terminal) and prints it.
        exec("INSERT INTO kapro_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, peso, tara_total, "
             "quantidade, producao, id_tabela_pcp, id_item_tabela_pcp, id_parametro_lote, id_linha_producao, "
             "nome_terminal, data_etiqueta) VALUES (9300, '000009300001', 1, 18.800, 1.050, 10, 1, 1001, 10011, 1, 1, '" +
             e->nomeTerminal + "', kapro.data_hora_servidor() + interval '1 second')");
        {
            MarcaEtiquetaEmCurso(9300.0);
            const std::shared_ptr<void> solta(nullptr, [](void*) { DesmarcaEtiquetaEmCurso(9300.0); });
            // However the list is refreshed during the wait, the box is not in it.
            e->BuscaResumoProducao({}, 1001);
            EXPECT_EQ(ids().value(0), primeira);
            EXPECT_FALSE(ids().contains("9300"));
            e->ReabreResumo();
            EXPECT_FALSE(ids().contains("9300"));
            // Alt+F11 would reverse another box than the one at the printer.
            const size_t antes = dialogos.shown.size();
            tecla(e, Qt::Key_F11, Qt::AltModifier);
            EXPECT_EQ(mostrados(antes), QStringList{recusa});
            EXPECT_EQ(scalar("SELECT estorno FROM kapro_pcp.lote_entrada WHERE id_lote_entrada = " + primeira), "0");
        }

        // Printed: the label job's refresh shows it first, its whole number in view (longer than
        // the numbers the list was sized for), Alt+F11 reverses it, and the list marks it reversed.
        e->ReabreResumo();
        EXPECT_EQ(ids().value(0), "9300");
        const int caixa = e->DS_Resumo->columnOfField("NUMERO_CAIXA");
        EXPECT_GT(e->DBCtrlGrid1->columnWidth(caixa), e->DBCtrlGrid1->fontMetrics().horizontalAdvance("000009300001"));
        e->BuscaResumoProducao({}, 1001);
        EXPECT_EQ(ids().value(0), "9300");
        EXPECT_EQ(situacao(0), "");
        const size_t antes = dialogos.shown.size();
        tecla(e, Qt::Key_F11, Qt::AltModifier);
        EXPECT_EQ(mostrados(antes).value(0), "Deseja estornar a última pesagem?");
        EXPECT_EQ(scalar("SELECT estorno FROM kapro_pcp.lote_entrada WHERE id_lote_entrada = 9300"), "1");
        e->BuscaResumoProducao({}, 1001);
        EXPECT_EQ(ids().value(0), "9300");
        EXPECT_EQ(situacao(0), "Estornada");
        EXPECT_EQ(situacao(1), "");
    });
}
