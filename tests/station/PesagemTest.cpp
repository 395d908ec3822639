// The station weighing boxes from kapro-scale-sim: a weight offered and withdrawn on a
// pseudo-terminal and on TCP, a box left on the scale when weighing is switched on, a scale
// whose port moved, automatic weighing, and the tare and pieces refusals.

#include "EstacaoAberta.h"
#include "SimuladorEstacao.h"

#include "forms/Lampada.h"
#include "forms/NumEdit.h"
#include "common/DiaProducao.h"
#include "common/U_KAPRO.h"
#include "weighing/MensagensBalanca.h"
#include "weighing/PesagemBalanca.h"
#include "weighing/RegrasPesagem.h"

#include <QCheckBox>
#include <QFile>
#include <QTimer>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <functional>
#include <memory>

namespace {

// Fixture that adds a simulated scale and three probes to the open-station tests: a bounded wait,
// whether a weight is on offer, and how many labels were printed. Each probe reads only the
// station's widgets and its recorded calls.
class PesagemTest : public EstacaoAberta {
protected:
    // A simulated scale of `modelo` on a pseudo-terminal, where the station's port map sends
    // `porta`. With `aguarda` the script starts when the station opens the port.
    std::unique_ptr<SimuladorEstacao> balancaSerial(const QString& modelo, const QString& roteiro,
                                                    const QString& porta = "COM1", bool aguarda = true) {
        // The link is a path inside the test's folder named after the port, so scales on different
        // ports never share a path. The station reaches the simulator only through the port map.
        const QString link = pasta->caminho("balanca-" + porta);
        QStringList args{"--model", modelo, "--link", link, "--interval", "20"};
        if (aguarda) args << "--wait-client";
        // The script is appended as the last argument, after the options. The simulator is created
        // before the map is rewritten, and the map then names the link the simulator was given.
        auto sim = std::make_unique<SimuladorEstacao>(args << roteiro);
        // mapeia rewrites the whole file. Every port not named here goes back to nothing, and COM1
        // goes back to the silent pseudo-terminal unless `porta` is COM1, so one call never keeps
        // an earlier test's mapping.
        pasta->mapeia({{porta, link}});
        return sim;
    }
    // QTest::qWaitFor keeps processing events, so the station's timers and the scale's port keep
    // running while the condition is polled. It returns false once `ms` has passed, 10 s by
    // default.
    static bool espera(const std::function<bool()>& condicao, int ms = 10000) { return QTest::qWaitFor(condicao, ms); }
    // A weight counts as offered only when the confirm button is enabled and the confirm lamp is
    // lit together. Either one alone means no offer.
    static bool oferecido(TF_ImpressaoEtiquetas* e) { return e->BitBtn3->isEnabled() && e->LedConfirma->acesa(); }
    // Counts the recorded ImprimeEtiqueta calls, that is the labels printed since the station
    // opened or since chamadas was last cleared.
    static int impressas(TF_ImpressaoEtiquetas* e) { return int(e->chamadas.count("ImprimeEtiqueta")); }
};

} // namespace

TEST_F(PesagemTest, AStableWeightIsOfferedAndAMovingOneWithdrawnOnSerialAndTcp) {
    // The same scenario runs twice, first on the serial scale of item 21 and then on the network
    // scale of item 22. The TearDown and SetUp at the end of the loop give the second pass a fresh
    // station and database.
    for (const bool tcp : {false, true}) {
        SCOPED_TRACE(tcp ? "network scale (item 22)" : "serial scale (item 21)");
        abreEstacao("OPERADOR", [&](TF_ImpressaoEtiquetas* e) {
            // Only the stable 19.85 may ever be offered. The 9.5 before it and the 7.25 after it
            // are moving readings.
            const QString roteiro = "moving 9.5 3; stable 19.85 12; moving 7.25 60";
            std::unique_ptr<SimuladorEstacao> sim;
            if (tcp) {
                sim = std::make_unique<SimuladorEstacao>(
                    QStringList{"--model", "digitron", "--tcp", "0", "--interval", "20", "--wait-client", roteiro});
                ASSERT_NE(sim->porta(), 0);
                // The chosen port is written into item 22 before the item is selected, so the
                // connection made on activation reads it.
                exec(QString("UPDATE kapro_pcp.parametro_balanca_item SET ip_porta = %1 "
                             "WHERE id_parametro_balanca_item = 22")
                         .arg(sim->porta()));
                e->cmbBalanca->setCurrentIndex(1);
                // setCurrentIndex does not emit activated, so the signal is emitted by hand to run
                // the station's handler as a user's choice would.
                emit e->cmbBalanca->activated(1);
            } else {
                sim = balancaSerial("generic", roteiro);
            }
            ASSERT_FALSE(sim->endereco().isEmpty());
            // The dialog count taken here lets mostrados(antes) return only what is shown from
            // here on.
            const size_t antes = dialogos.shown.size();
            tecla(e, Qt::Key_F1);
            EXPECT_TRUE(e->pesagem->conectada());
            digitaProduto(e, "1001");
            ASSERT_TRUE(espera([&] { return oferecido(e); })) << e->lblPesoBruto->text().toStdString();
            EXPECT_EQ(e->lblPesoBruto->text(), "19.850");
            // Not shown in source: 19.850 gross minus this 1.050 tare gives the 18.800 net checked
            // next, and Peso_Gravar holds that net as a number.
            EXPECT_EQ(e->lblTara->text(), "1.050") << "packaging 0.800, 10 pieces of 0.015 and 0.100 per box";
            EXPECT_EQ(e->lblPesoLiquido->text(), "18.800");
            EXPECT_DOUBLE_EQ(e->Peso_Gravar, 18.8);
            // The timer handler is called directly, so the status lamp is refreshed now instead of
            // on the timer's next tick.
            e->Timer1Timer();
            EXPECT_TRUE(e->StatusBalanca->acesa());
            // The box is lifted: the weight moves and the offer goes.
            ASSERT_TRUE(espera([&] { return !oferecido(e); }));
            EXPECT_EQ(e->lblPesoBruto->text(), "7.250");
            EXPECT_TRUE(mostrados(antes).isEmpty()) << mostrados(antes).join(" / ").toStdString();
        });
        // Closes this station so that SetUp can open the next pass on a clean fixture.
        TearDown();
        SetUp();
    }
}

TEST_F(PesagemTest, AScaleThatGoesAwayOffersNothingAndIsReadAgainWhenBackOnTheSamePath) {
    abreEstacao("OPERADOR", [&](TF_ImpressaoEtiquetas* e) {
        // Without --wait-client the script runs before the station connects, so there is already a
        // weight on the link when F1 opens the port.
        auto sim = balancaSerial("generic", "stable 19.85", "COM1", false);
        tecla(e, Qt::Key_F1);
        digitaProduto(e, "1001");
        ASSERT_TRUE(espera([&] { return oferecido(e); }));
        EXPECT_EQ(e->lblPesoBruto->text(), "19.850");
        EXPECT_TRUE(e->lblEstadoBalanca->isHidden());
        const size_t antes = dialogos.shown.size();

        // Unplugged: the offer, the weights and the lamps go at once; the status area tells why.
        sim->mata();
        // Killing the simulator leaves the link dangling. The offer must disappear from the screen
        // without any key being pressed.
        ASSERT_TRUE(espera([&] { return !oferecido(e); }));
        EXPECT_EQ(e->lblPesoBruto->text(), "");
        EXPECT_EQ(e->lblPesoLiquido->text(), "");
        EXPECT_FALSE(e->LedConfirma->acesa());
        e->Timer1Timer();
        EXPECT_FALSE(e->StatusBalanca->acesa());
        EXPECT_FALSE(e->lblEstadoBalanca->isHidden());
        // The message names the mapped port, COM1, and the test checks only its start because the
        // reason text follows it.
        EXPECT_TRUE(e->lblEstadoBalanca->text().startsWith("Balança sem comunicação (COM1)"))
            << e->lblEstadoBalanca->text().toStdString();
        // F5 while the scale is away must print nothing.
        tecla(e, Qt::Key_F5);
        EXPECT_EQ(impressas(e), 0);
        // Even an offer still on the screen is refused by the confirmation itself.
        e->lblPesoBruto->setText("19.850");
        e->lblPesoLiquido->setText("18.800");
        e->BitBtn3->setEnabled(true);
        e->LedConfirma->setAcesa(true);
        tecla(e, Qt::Key_F5);
        EXPECT_EQ(impressas(e), 0);
        EXPECT_FALSE(oferecido(e));
        EXPECT_TRUE(e->chamadas.contains("ConfirmacaoSemBalanca"));

        // Plugged in again on the same path: read again with nothing done at the station.
        sim = balancaSerial("generic", "stable 20.35", "COM1", false);
        // A new simulator is created on the same link path. The wait is 15 s because the station
        // has to notice the link and reopen the port on its own.
        ASSERT_TRUE(espera([&] { return oferecido(e) && e->lblPesoBruto->text() == "20.350"; }, 15000))
            << e->lblEstadoBalanca->text().toStdString();
        EXPECT_TRUE(e->lblEstadoBalanca->isHidden());
        e->Timer1Timer();
        EXPECT_TRUE(e->StatusBalanca->acesa());
        // Nothing may be shown from the unplugging to the reconnection, so the outage is reported
        // only in the status area.
        EXPECT_TRUE(mostrados(antes).isEmpty()) << "no box while the scale was away: "
                                                << mostrados(antes).join(" / ").toStdString();
        tecla(e, Qt::Key_F5);
        // The label prints the new script's 20.35, never the 19.85 read before the scale went
        // away.
        ASSERT_EQ(impressas(e), 1);
        EXPECT_DOUBLE_EQ(e->ultimaPesagemConfirmada.pesoBruto, 20.35);
    });
}

TEST_F(PesagemTest, ABoxLeftOnTheScaleWhenWeighingIsSwitchedOnIsNotTaken) {
    abreEstacao("OPERADOR", [&](TF_ImpressaoEtiquetas* e) {
        // The serial scale speaks the Lider frames with its own routine.
        exec("UPDATE kapro_pcp.balanca SET rotina = 'M' WHERE id_balanca = 2");
        exec("UPDATE kapro_pcp.parametro_balanca_item SET id_balanca = 2 WHERE id_parametro_balanca_item = 21");
        // The box of 19.85 is already stable when weighing starts. It is lifted (moving 6, then
        // zero), and the next box of 20.1 is the first one that may be offered.
        auto sim = balancaSerial("lider", "stable 19.85 15; moving 6 3; zero 5; stable 20.1 10");
        QStringList ofertas;
        // Records the raw text of every reading the weighing classifies as an offer. The first
        // entry is therefore the first offer ever made, even if the screen has changed since.
        QObject::connect(e->pesagem, &PesagemBalanca::leitura, e, [&](const ResultadoLeitura& r) {
            if (r.oferta == Oferta::Oferece) ofertas << r.textoBruto;
        });
        tecla(e, Qt::Key_F1);
        EXPECT_TRUE(e->b_Liga->isChecked()) << "F1 switches weighing on";
        digitaProduto(e, "1001");
        ASSERT_TRUE(espera([&] { return oferecido(e); }));
        // The raw Lider text keeps three digits before the point. This is the value shown and the
        // one recorded as offered.
        EXPECT_EQ(e->lblPesoBruto->text(), "020.100");
        EXPECT_EQ(ofertas.first(), "020.100") << "the box that was on the scale is never offered";
    });
}

TEST_F(PesagemTest, AScaleWhosePortMovedIsFoundAndItsPortStored) {
    abreEstacao("OPERADOR", [&](TF_ImpressaoEtiquetas* e) {
        // detectar_porta_serial lets the station search other ports when the stored one fails.
        exec("UPDATE kapro_pcp.parametro_balanca_item SET detectar_porta_serial = 1 WHERE id_parametro_balanca_item = 21");
        // The scale is on COM7 now; COM1 leads nowhere.
        auto sim = balancaSerial("generic", "stable 12.5", "COM7", false);
        // COM1 now leads to a path with no file, so opening it fails, while COM7 leads to the
        // simulator. balancaSerial had mapped only COM7 and left COM1 on the silent
        // pseudo-terminal.
        pasta->mapeia({{"COM1", pasta->caminho("sem-balanca")}, {"COM7", pasta->caminho("balanca-COM7")}});
        e->pesagem->setLeituraTeste(100, 10); // a loaded test machine may be slower than a station
        const size_t antes = dialogos.shown.size();
        tecla(e, Qt::Key_F1);
        // Exactly one warning, for the stored port. Finding the scale on COM7 adds no message of
        // its own.
        ASSERT_EQ(mostrados(antes), QStringList{MensagensBalanca::PortaIndisponivel("COM1")});
        EXPECT_EQ(dialogos.shown[antes].title, ".:: Advertência ::.");
        // The port that was found is written both to the database and to the station's loaded
        // parameters.
        EXPECT_EQ(scalar("SELECT porta FROM kapro_pcp.parametro_balanca_item WHERE id_parametro_balanca_item = 21"),
                  "COM7");
        EXPECT_EQ(e->parametroPeriferico.PortaComunicacao, "COM7");
        ASSERT_TRUE(e->pesagem->conectada());
        digitaProduto(e, "1001");
        ASSERT_TRUE(espera([&] { return oferecido(e); }));
        EXPECT_EQ(e->lblPesoBruto->text(), "12.500");

        // No port answers at all.
        e->pesagem->fecha();
        // COM7 goes back to nothing through mapeia's defaults, and COM1 stays missing, so no port
        // answers.
        pasta->mapeia({{"COM1", pasta->caminho("sem-balanca")}});
        const size_t depois = dialogos.shown.size();
        // ConectaBalanca now starts from the stored COM7. The expected messages come in order:
        // COM7 unavailable, then the scale not located.
        e->ConectaBalanca();
        EXPECT_EQ(mostrados(depois),
                  (QStringList{MensagensBalanca::PortaIndisponivel("COM7"), MensagensBalanca::BalancaNaoLocalizada()}));
        EXPECT_FALSE(e->pesagem->conectada());
    });
}

TEST_F(PesagemTest, AutomaticWeighingConfirmsEachBoxOnce) {
    abreEstacao("OPERADOR", [&](TF_ImpressaoEtiquetas* e) {
        // The first box is lifted (moving 5, then zero), and a second box settles at 20.35 after
        // moving 12, so exactly two confirmations are due.
        auto sim = balancaSerial("generic", "stable 19.85 10; moving 5 3; zero 4; moving 12 2; stable 20.35 10");
        tecla(e, Qt::Key_F1);
        digitaProduto(e, "1001");
        // CheckBox2 is turned on only after the product is in force, and the 10 s wait below
        // bounds the first automatic confirmation.
        e->CheckBox2->setChecked(true);
        const size_t antes = dialogos.shown.size();
        ASSERT_TRUE(espera([&] { return impressas(e) == 1; }));
        // The first confirmation is copied because ultimaPesagemConfirmada is overwritten by the
        // second one.
        const PesagemConfirmada primeira = e->ultimaPesagemConfirmada;
        EXPECT_DOUBLE_EQ(primeira.pesoBruto, 19.85);
        EXPECT_DOUBLE_EQ(primeira.tara, 1.05);
        EXPECT_DOUBLE_EQ(primeira.pesoLiquido, 18.8);
        EXPECT_EQ(primeira.pecas, 10);
        EXPECT_EQ(primeira.codigoProduto, "1001");
        EXPECT_EQ(primeira.idItemTabelaPcp.toInt(), 10011);
        EXPECT_EQ(primeira.numeroLote, "1");
        // Before the company's day start the production day is still yesterday.
        const QTime inicioDia = QTime::fromString(
            scalar("SELECT to_char(hora_inicio_dia, 'HH24:MI') FROM kapro_pcp.parametros WHERE codigo_empresa = 1"),
            "HH:mm");
        EXPECT_EQ(primeira.dataImpressa, DiaProducao(DataHoraServidor(), inicioDia));
        EXPECT_TRUE(e->b_Liga->isChecked()) << "weighing is switched on again";
        // The same box stays on the scale: it is not confirmed again; the next box is.
        ASSERT_TRUE(espera([&] { return impressas(e) == 2; }));
        EXPECT_DOUBLE_EQ(e->ultimaPesagemConfirmada.pesoBruto, 20.35);
        // 20.35 gross minus the same 1.05 tare gives 19.3.
        EXPECT_DOUBLE_EQ(e->ultimaPesagemConfirmada.pesoLiquido, 19.3);
        EXPECT_TRUE(mostrados(antes).isEmpty()) << mostrados(antes).join(" / ").toStdString();
    });
}

TEST_F(PesagemTest, TareAndPiecesRefusals) {
    abreEstacao("OPERADOR", [&](TF_ImpressaoEtiquetas* e) {
        // Pieces of the item between 6 and 8, and a lot that validates them.
        exec("UPDATE kapro_pcp.item_tabela_pcp SET qtd_minima_pecas = 6, qtd_maxima_pecas = 8 "
             "WHERE id_item_tabela_pcp = 10011");
        exec("UPDATE kapro_pcp.parametro_lote SET valida_qtde_peca = 1 WHERE id_parametro_lote = 1");
        tecla(e, Qt::Key_F1);
        digitaProduto(e, "1001");
        // The station has loaded the lot's validation flag.
        ASSERT_TRUE(e->valida_qtde_peca);
        e->DravikSpinEdit1->setFocus();
        // 10 is outside 6..8. The check runs when focus leaves the pieces for Edit2, not when the
        // value is set.
        e->DravikSpinEdit1->setValue(10);
        size_t antes = dialogos.shown.size();
        e->Edit2->setFocus(); // leaving the pieces
        ASSERT_EQ(mostrados(antes).size(), 1);
        const kapro::ui::Shown& recusa = dialogos.shown[antes];
        EXPECT_EQ(recusa.text,
                  "A quantidade de peças informada está fora do intervalo configurado em Programação de Produção - "
                  "Detalhes Programação de Produção - Aba - Produtos a Produzir (6 a 8) !");
        EXPECT_EQ(recusa.fontSize, 13);
        EXPECT_EQ(recusa.buttons, QStringList{"&OK"});
        // Focus is sent back to the pieces so the operator gives the count again.
        EXPECT_TRUE(e->DravikSpinEdit1->hasFocus()) << "the count is given again";
        // 7 is inside 6..8, so leaving the field shows nothing and keeps weighing on with 7
        // pieces.
        e->DravikSpinEdit1->setValue(7);
        antes = dialogos.shown.size();
        e->Edit2->setFocus();
        EXPECT_TRUE(mostrados(antes).isEmpty()) << mostrados(antes).join(" / ").toStdString();
        EXPECT_TRUE(e->pesagemAtiva);
        EXPECT_EQ(e->p_quantidade, 7);

        // A packaging whose tares make the box's tare negative refuses the product.
        exec("UPDATE kapro_ven.embalagem SET utiliza_embalagem_plastica = 1 WHERE id_embalagem = 1");
        // These changes take effect only when the next recompute is triggered, here by leaving the
        // pieces.
        exec("UPDATE kapro_pcp.item_tabela_pcp SET tara_embalagem = -2, tara_ordem_producao = 3 "
             "WHERE id_item_tabela_pcp = 10011");
        // (Leaving the product already recomputes the tare and refuses; the pieces then too.)
        antes = dialogos.shown.size();
        e->DravikSpinEdit1->setFocus();
        e->DravikSpinEdit1->setValue(8);
        e->Edit2->setFocus();
        ASSERT_FALSE(mostrados(antes).isEmpty());
        // QStringList::filter keeps the entries that contain the text. Equality with the whole
        // list means every message shown is the tare warning.
        EXPECT_EQ(mostrados(antes).filter(TextoTaraNegativa), mostrados(antes)) << "the tare's warning, nothing else";
        EXPECT_EQ(e->lblTara->text(), "-2.000");
        EXPECT_FALSE(e->BitBtn3->isEnabled());
        // A weight shown with it is never confirmed.
        e->lblPesoBruto->setText("19.850");
        // 19.850 gross minus a -2.000 tare gives this 21.850 net, a heavier net than gross, forced
        // onto the screen by hand.
        e->lblPesoLiquido->setText("21.850");
        e->BitBtn3->setEnabled(true);
        antes = dialogos.shown.size();
        tecla(e, Qt::Key_F5);
        // F5 answers with the tare warning first, and no label is printed.
        EXPECT_EQ(mostrados(antes).value(0), TextoTaraNegativa);
        EXPECT_FALSE(e->chamadas.contains("ImprimeEtiqueta"));
    });
}

TEST_F(PesagemTest, AnIndustrialRecipientAndItsRodsAreInTheTare) {
    abreEstacao("OPERADOR", [&](TF_ImpressaoEtiquetas* e) {
        tecla(e, Qt::Key_F1);
        const size_t antes = dialogos.shown.size();
        // Product 1011 has industrial recipients, so its setup shows the recipient panel and
        // enables B_Tara.
        digitaProduto(e, "1011");
        ASSERT_TRUE(mostrados(antes).isEmpty()) << mostrados(antes).join(" / ").toStdString();
        ASSERT_FALSE(e->pnlTaraRecipienteIndustrial->isHidden());
        EXPECT_TRUE(e->B_Tara->isEnabled());
        // Today's last box of the product on this line: the plastic box with 3 rods of 0.350.
        EXPECT_EQ(e->cmbRecipienteIndustrial->currentText(), "Caixa plástica 60 L");
        EXPECT_EQ(e->edtVaras->text(), "3");
        EXPECT_EQ(e->lblTaraRecipiente->text(), "4.200");
        EXPECT_EQ(e->lblTaraVara->text(), "1.050");
        // The rods are 3 × 0.350 = 1.050, and 0.800 + 4.200 + 1.050 = 6.050.
        EXPECT_EQ(e->lblTara->text(), "6.050") << "the packaging 0.800, the recipient and the rods";

        // Alt+F6 goes to the recipients; another one and no rods.
        tecla(e, Qt::Key_F6, Qt::AltModifier);
        EXPECT_TRUE(e->cmbRecipienteIndustrial->hasFocus());
        e->cmbRecipienteIndustrial->setCurrentIndex(0);
        // setCurrentIndex does not emit activated, so the signal is emitted to recompute the tare.
        emit e->cmbRecipienteIndustrial->activated(0);
        // With the rods still at 1.050 and the packaging at 0.800, the recipient at index 0 weighs
        // 40.350 − 1.850 = 38.500.
        EXPECT_EQ(e->lblTara->text(), "40.350");
        e->edtVaras->setFocus();
        e->edtVaras->setText("0");
        e->Edit2->setFocus();
        // Zero rods take their 1.050 out: 40.350 − 1.050 = 39.300, and the rods' total tare
        // becomes 0.
        EXPECT_EQ(e->lblTara->text(), "39.300");
        EXPECT_DOUBLE_EQ(e->vTaraTotalVara, 0);

        // A product without recipients hides the panel and leaves their tare out.
        digitaProduto(e, "1001");
        EXPECT_TRUE(e->pnlTaraRecipienteIndustrial->isHidden());
        EXPECT_FALSE(e->B_Tara->isEnabled());
        // Product 1001's tare is back to 1.050, with no recipient or rods in it.
        EXPECT_EQ(e->lblTara->text(), "1.050");
    });
}

TEST_F(PesagemTest, ARequestResponseScaleIsAskedByTheConfirmButtonAndItsAnswerConfirms) {
    abreEstacao("OPERADOR", [&](TF_ImpressaoEtiquetas* e) {
        // The station's read command is 5, and the simulator is started with --request 5, so the
        // simulator answers the station's request.
        exec("UPDATE kapro_pcp.parametro_balanca_item SET protocolo_captura_peso = 1, comando_leitura_balanca = 5 "
             "WHERE id_parametro_balanca_item = 21");
        const QString link = pasta->caminho("balanca-COM1");
        // Each request is answered with the next step of the script, so the script's two weights
        // go to two F5 presses.
        SimuladorEstacao sim({"--model", "generic", "--link", link, "--request", "5", "stable 7.5; stable 8.25"});
        pasta->mapeia({{"COM1", link}});
        e->TimerEtiquetaLida->setInterval(50);
        tecla(e, Qt::Key_F1);
        digitaProduto(e, "1001");
        // A request-response scale shows the waiting text instead of a weight until it is asked.
        EXPECT_EQ(e->lblPesoBruto->text(), "Aguardando pesagem...");
        EXPECT_TRUE(oferecido(e)) << "the button asks the scale";
        // CheckBox2 is disabled, so automatic weighing cannot be switched on for this scale.
        EXPECT_FALSE(e->CheckBox2->isEnabled());
        // Nothing comes by itself; the button sends the request, the answer is confirmed.
        QTest::qWait(200);
        EXPECT_EQ(impressas(e), 0);
        tecla(e, Qt::Key_F5);
        ASSERT_TRUE(espera([&] { return impressas(e) == 1; }));
        EXPECT_DOUBLE_EQ(e->ultimaPesagemConfirmada.pesoBruto, 7.5);
        // Ready for the next request.
        ASSERT_TRUE(espera([&] { return e->lblPesoBruto->text() == "Aguardando pesagem..." && oferecido(e); }));
        tecla(e, Qt::Key_F5);
        ASSERT_TRUE(espera([&] { return impressas(e) == 2; }));
        EXPECT_DOUBLE_EQ(e->ultimaPesagemConfirmada.pesoBruto, 8.25);
    });
}

TEST_F(PesagemTest, ARequestResponseScaleWaitsForItsAnswerUntilItsTimeIsUpThenIsAskedAgain) {
    abreEstacao("OPERADOR", [&](TF_ImpressaoEtiquetas* e) {
        exec("UPDATE kapro_pcp.parametro_balanca_item SET protocolo_captura_peso = 1, comando_leitura_balanca = 5 "
             "WHERE id_parametro_balanca_item = 21");
        const QString link = pasta->caminho("balanca-COM1");
        // The second answer comes far too late; the third request is answered at once.
        SimuladorEstacao sim({"--model", "generic", "--link", link, "--request", "5", "stable 7.5; wait 600000; stable 8.25"});
        pasta->mapeia({{"COM1", link}});
        e->TimerEtiquetaLida->setInterval(50);
        tecla(e, Qt::Key_F1);
        digitaProduto(e, "1001");
        tecla(e, Qt::Key_F5);
        ASSERT_TRUE(espera([&] { return impressas(e) == 1; }));
        ASSERT_TRUE(espera([&] { return e->lblPesoBruto->text() == "Aguardando pesagem..." && oferecido(e); }));
        const size_t antes = dialogos.shown.size();

        // This F5 sends the second request, which the simulator leaves unanswered.
        tecla(e, Qt::Key_F5);
        EXPECT_EQ(e->lblPesoBruto->text(), "Aguardando pesagem...") << "kept while the answer is due";
        // The offer is withdrawn by the station itself once the answer is overdue, with no key
        // pressed.
        ASSERT_TRUE(espera([&] { return !oferecido(e); }));
        EXPECT_EQ(e->lblPesoBruto->text(), "");
        EXPECT_EQ(e->lblPesoLiquido->text(), "");
        EXPECT_TRUE(e->lblEstadoBalanca->text().startsWith("Balança não respondeu ao pedido de peso"))
            << e->lblEstadoBalanca->text().toStdString();
        // F5 during the fault neither asks the scale nor prints.
        tecla(e, Qt::Key_F5);
        EXPECT_EQ(impressas(e), 1) << "nothing asked nor labelled while in fault";

        // The port is opened again by itself: the scale may be asked again.
        ASSERT_TRUE(espera([&] { return e->lblPesoBruto->text() == "Aguardando pesagem..." && oferecido(e); }));
        EXPECT_TRUE(e->lblEstadoBalanca->isHidden());
        tecla(e, Qt::Key_F5);
        ASSERT_TRUE(espera([&] { return impressas(e) == 2; }));
        EXPECT_DOUBLE_EQ(e->ultimaPesagemConfirmada.pesoBruto, 8.25);
        // Timeout and recovery show no dialog. They are reported only in the status area.
        EXPECT_TRUE(mostrados(antes).isEmpty()) << mostrados(antes).join(" / ").toStdString();
    });
}

TEST_F(PesagemTest, TheScaleFileIsReadOnTheWeighingTimer) {
    abreEstacao("OPERADOR", [&](TF_ImpressaoEtiquetas* e) {
        // Another program writes the scale's reading into this file (the demo scale's model is
        // TOLEDO: hundredths of a kilogram from position 4).
        const QString arquivo = pasta->caminho("balanca.txt");
        // The station is pointed at a file in the test's folder instead of its configured scale
        // file.
        login->arquivo_balanca = arquivo;
        // WriteOnly truncates the file, and the QFile closes when the lambda returns, so each call
        // leaves exactly one line for the station to read.
        auto escreve = [&](const char* linha) {
            QFile f(arquivo);
            f.open(QIODevice::WriteOnly);
            f.write(linha);
        };
        // Timer2 is set to 20 ms so each written line is taken quickly.
        e->Timer2->setInterval(20);
        tecla(e, Qt::Key_F1);
        // F1 has started Timer2, which reads the file.
        ASSERT_TRUE(e->Timer2->isActive()) << "F1 switched weighing on";
        digitaProduto(e, "1001");
        // A box left from before is read as nothing until the scale shows the empty platform.
        for (const char* linha : {"XXX001985\r\n", "XXX000000\r\n", "XXX001985\r\n", "XXX001985\r\n", "XXX001985\r\n"}) {
            escreve(linha);
            ASSERT_TRUE(espera([&] { return !QFile::exists(arquivo); })) << "the tick takes the file";
        }
        // After the empty platform and the later readings, 19.85 is offered: gross 19.850, net
        // 18.800 after the 1.050 tare.
        EXPECT_TRUE(oferecido(e));
        EXPECT_EQ(e->lblPesoBruto->text(), "19.850");
        EXPECT_EQ(e->lblPesoLiquido->text(), "18.800");
    });
}

TEST_F(PesagemTest, TheSerialReaderTypesTheProduct) {
    abreEstacao("OPERADOR", [&](TF_ImpressaoEtiquetas* e) {
        // The settings put the reader on COM2 with a carriage return as its end string and no
        // start string.
        exec("UPDATE kapro_pcp.parametro_balanca SET tipo_leitor = 'S', porta_leitor = 'COM2', "
             "string_inicio_leitor = NULL, string_fim_leitor = E'\\r', bits_segundos_leitor = 9600, bits_dados_leitor = 8 "
             "WHERE id_parametro_balanca = 2");
        // The reader's port missing.
        size_t antes = dialogos.shown.size();
        // The peripheral settings are loaded again so the reader settings just written are in
        // force before connecting.
        e->parametroPeriferico = CarregaParametrizacaoPeriferico(1, "BALANCA-DEMO", 21);
        // COM2 still leads to nothing under mapeia's defaults, so the connection is refused with
        // one message naming the port.
        e->ConectaLeitorSerial();
        EXPECT_EQ(mostrados(antes), QStringList{"Leitor Serial parametrizado \"COM2\" não existe ou está indisponível."});

        // A reader on COM2 reads the product's code.
        const QString link = pasta->caminho("leitor-COM2");
        // The reader simulator waits for the station to open COM2 before its script runs. The
        // product code must reach Edit2 through the reader alone.
        SimuladorEstacao leitor({"--link", link, "--wait-client", "--exit", "wait 100; garbage 1001\\r"});
        // Only COM2 is named, so COM1 is back on the silent pseudo-terminal and the reader is the
        // only device that sends anything.
        pasta->mapeia({{"COM2", link}});
        antes = dialogos.shown.size();
        tecla(e, Qt::Key_F1);
        // The description of 1001 shows that the code read was confirmed as a product, not just
        // written into the field.
        ASSERT_TRUE(espera([&] { return e->Label5->text() == "PICANHA BOVINA RESFRIADA A VÁCUO"; }))
            << mostrados(antes).join(" / ").toStdString();
        EXPECT_EQ(e->Edit2->text(), "1001");
        EXPECT_TRUE(e->chamadas.contains("DescartaNulosBalanca"));
        EXPECT_TRUE(mostrados(antes).isEmpty()) << mostrados(antes).join(" / ").toStdString();
    });
}

TEST_F(PesagemTest, AFixedStandardWeightIsOfferedWithoutTheScale) {
    abreEstacao(
        "OPERADOR",
        [&](TF_ImpressaoEtiquetas* e) {
            // Standard weight is enabled for the operator before the product is typed, so the
            // product setup turns it on.
            exec("UPDATE kapro_rh.funcionario SET utiliza_peso_padrao = 1 WHERE username = 'OPERADOR'");
            tecla(e, Qt::Key_F1);
            digitaProduto(e, "2001"); // 5 kg of sausage, standard weight "A"
            ASSERT_TRUE(e->CheckBox5->isChecked());
            EXPECT_TRUE(e->ndtPesoPadrao->isVisible());
            EXPECT_FALSE(e->CheckBox2->isEnabled());
            EXPECT_FALSE(e->b_Liga->isChecked()) << "no weighing from the scale";
            // The standard-weight field holds the gross: the product's 5.0 kg plus its tare. The
            // net shown is 5.000.
            EXPECT_DOUBLE_EQ(e->ndtPesoPadrao->Value(), 5.0 + e->p_tara);
            EXPECT_EQ(e->lblPesoLiquido->text(), "5.000");
            // The field's exit handler is called directly to offer the weight, as leaving the
            // field would.
            e->ndtPesoPadraoExit();
            ASSERT_TRUE(oferecido(e));
            tecla(e, Qt::Key_F5);
            ASSERT_EQ(impressas(e), 1);
            EXPECT_DOUBLE_EQ(e->ultimaPesagemConfirmada.pesoLiquido, 5.0);
            // The same standard weight is offered again after the confirmation.
            EXPECT_TRUE(oferecido(e)) << "the same standard weight is offered again";
            // Switched off: the scale weighs again.
            e->CheckBox5->click();
            EXPECT_TRUE(e->b_Liga->isChecked());
            EXPECT_TRUE(e->pesagemAtiva);
            EXPECT_FALSE(e->ndtPesoPadrao->isVisible());
            // The scale takes over: weighing is active, the standard-weight field is hidden and
            // the gross shows 0.000.
            EXPECT_EQ(e->lblPesoBruto->text(), "0.000");
        },
        "Embutidos");
}
