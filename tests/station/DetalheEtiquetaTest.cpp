// The label identification dialog as the correction commands use it: shown by each entry
// (typed box number, product, pre-label, a scanner on a pseudo-terminal), the reasons asked
// before OK, and the last-label reversal's lookup run without showing it.

#include "DialogosReais.h"
#include "EstacaoFixture.h"

#include "station/TF_ImpressaoEtiquetasDetalhe.h"
#include "station/TF_ImpressaoEtiquetasMensagem.h"
#include "weighing/CanalBalanca.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

using kapro::ui::ScriptedDialogs;

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// A key as the operator presses it: to the control that has the focus.
void tecla(QDialog* d, Qt::Key k) {
    // Activates the dialog first, because the key goes to the dialog's focus widget, and that only
    // reaches the operator's control while its window is active; with no focus widget the dialog
    // itself gets the key.
    if (!d->isActiveWindow()) QApplication::setActiveWindow(d);
    QTest::keyClick(d->focusWidget() ? d->focusWidget() : static_cast<QWidget*>(d), k);
}

// Types into a field and presses Enter, which moves on (and leaving the field looks it up).
void digita(QDialog* d, QLineEdit* campo, const QString& texto) {
    // Activating the window lets setFocus take effect. Clearing first makes the typed text replace
    // what the field held. The closing Return is what moves on and triggers the lookup.
    QApplication::setActiveWindow(d);
    campo->setFocus();
    campo->clear();
    QTest::keyClicks(campo, texto);
    QTest::keyClick(campo, Qt::Key_Return);
}

// The desossa box label's GS1-128 as a scanner hands it over, the box number from position 45.
QString Gs1(const QString& numeroCaixa) {
    // The fixed prefix is 26 + 8 + 8 + 2 = 44 characters, so numeroCaixa starts at index 44, the
    // 45th character.
    return "01078912340000193103019050" "11260301" "17260415" "21" + numeroCaixa;
}

// kapro-scale-sim beside the test program, playing a bar-code reader on a pseudo-terminal.
class Leitor {
public:
    // Starts the simulator with the scripted `passos`, then reads its first output line as the
    // pseudo-terminal path. If the process does not start within 5 s, caminho_ stays empty, which
    // the tests check.
    explicit Leitor(const QString& passos) {
        processo_.setProgram(QCoreApplication::applicationDirPath() + "/kapro-scale-sim");
        processo_.setArguments({"--wait-client", "--exit", "--interval", "50", passos});
        processo_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        processo_.start();
        if (!processo_.waitForStarted(5000)) return;
        // Waits up to 100 × 100 ms = 10 s for that first line.
        for (int k = 0; k < 100 && !processo_.canReadLine(); ++k) processo_.waitForReadyRead(100);
        // trimmed drops the line's newline, so the path can go straight into the database.
        caminho_ = QString::fromLocal8Bit(processo_.readLine()).trimmed();
    }
    ~Leitor() {
        // Asks the simulator to stop, kills it if it has not ended within 3 s, then waits again so
        // the process is gone before QProcess is destroyed.
        processo_.terminate();
        if (!processo_.waitForFinished(3000)) processo_.kill();
        processo_.waitForFinished(3000);
    }
    const QString& caminho() const { return caminho_; }

private:
    QProcess processo_;
    QString caminho_;
};

template <typename F> bool espera(F condicao, int ms = 10000) {
    // Polls every 20 ms for ms / 20 rounds (10000 ms gives 500), processing events in between.
    for (int k = 0; k < ms / 20 && !condicao(); ++k) QTest::qWait(20);
    // Evaluates the condition once more, so one that became true during the last wait still
    // counts.
    return condicao();
}

} // namespace

class DetalheEtiquetaTest : public EstacaoFixture {
protected:
    // The dialog is destroyed before the fixture's own teardown runs.
    void TearDown() override {
        dlg.reset();
        EstacaoFixture::TearDown();
    }
    TF_ImpressaoEtiquetasDetalhe* cria(const QString& titulo, const QString& origem) {
        // reset deletes any dialog an earlier cria made, so each case of a looping test works on a
        // fresh one. origemChamada and empresaLinha are set before Mostra shows it.
        dlg.reset(Cria<TF_ImpressaoEtiquetasDetalhe>());
        dlg->setWindowTitle(titulo);
        dlg->origemChamada = origem;
        dlg->empresaLinha = 1;
        return dlg.get();
    }
    // The texts shown from `desde` on.
    QStringList mostrados(size_t desde) const {
        QStringList t;
        for (size_t i = desde; i < dialogos.shown.size(); ++i) t << dialogos.shown[i].text;
        return t;
    }

    // Records each message shown (kind, title, text) and each sound played, and runs the queued
    // answer when a dialog is shown.
    ScriptedDialogs dialogos;
    // Owned by the fixture: freed by the next cria or by TearDown.
    std::unique_ptr<TF_ImpressaoEtiquetasDetalhe> dlg;
};

TEST_F(DetalheEtiquetaTest, SecondCopyOfATypedBoxNumberAsksForAReasonOfItsTable) {
    como("OPERADOR");
    // Marks box 900005 as shipped, so typing its number below is refused.
    exec("UPDATE kapro_pcp.lote_entrada SET expedido = 1 WHERE id_lote_entrada = 900005");
    auto* d = cria("Segunda Via", "NORMAL");
    dialogos.answer(ScriptedDialogs::showing([&](QDialog*) {
        // The demo station has no serial reader: manual entry, though the caller offered the reader.
        EXPECT_TRUE(d->DravikRadioButton2->isChecked());
        EXPECT_FALSE(d->DravikRadioButton1->isEnabled());
        EXPECT_FALSE(d->Edit1->isReadOnly());
        EXPECT_TRUE(d->pnlMotivoSegundaVia->isVisible());
        EXPECT_FALSE(d->pnlMotivoEstorno->isVisible());
        EXPECT_FALSE(d->pnlPreEtiqueta->isVisible());
        EXPECT_FALSE(d->SpeedButton2->isEnabled());
        size_t antes = dialogos.shown.size();
        // No label is found yet, so F5 must show nothing and leave the dialog open.
        tecla(d, Qt::Key_F5);
        EXPECT_EQ(dialogos.shown.size(), antes) << "F5 confirms nothing before a label is found";
        ASSERT_TRUE(d->isVisible());

        digita(d, d->Edit1, "900005001");
        EXPECT_EQ(mostrados(antes), QStringList{"Número de Etiqueta inexistente ou já expedida!\rCaso a etiqueta for "
                                                "expedida, utilize a reimpressão."});
        EXPECT_FALSE(d->SpeedButton2->isEnabled());

        // A box that is neither shipped nor missing: OK becomes enabled and the product and serial
        // labels are filled.
        digita(d, d->Edit1, "900004001");
        EXPECT_TRUE(d->SpeedButton2->isEnabled());
        EXPECT_EQ(d->lblProduto->text(), "00001002 - CONTRAFILÉ BOVINO RESFRIADO");
        EXPECT_EQ(d->lblNumeroSerie->text(), "900004001");
        antes = dialogos.shown.size();
        // F5 with an empty reason shows the first message and moves the focus to the reason field.
        tecla(d, Qt::Key_F5);
        EXPECT_TRUE(d->Edit3->hasFocus());
        // Reason 99 does not exist, which gives the second message. The focus is put back on Edit3
        // because Return moved it on.
        digita(d, d->Edit3, "99");
        d->Edit3->setFocus();
        tecla(d, Qt::Key_F5);
        EXPECT_EQ(mostrados(antes), (QStringList{"É necessário informar o motivo!",
                                                 "O Motivo de Estorno informado(99) não foi encontrado!"}));
        ASSERT_TRUE(d->isVisible());
        // Reason 2 exists: OK closes the dialog, and Mostra returns mrOk.
        d->Edit3->setText("2");
        d->SpeedButton2->click();
    }));
    EXPECT_EQ(d->Mostra(), kapro::ui::mrOk);
    EXPECT_EQ(d->Edit1->text(), "900004001");
    EXPECT_EQ(d->numeroCaixa(), "900004001");
    EXPECT_EQ(d->Q_Etiqueta.fieldByName("ID_LOTE_ENTRADA").asInteger(), 900004);
    EXPECT_EQ(d->Edit3->text(), "2");
    // Label21 shows the description found for reason 2.
    EXPECT_EQ(d->Label21->text(), "Etiqueta ilegível");
}

TEST_F(DetalheEtiquetaTest, EnterOnTheNotFoundMessageKeepsTheNumberField) {
    como("OPERADOR");
    exec("UPDATE kapro_pcp.lote_entrada SET expedido = 1 WHERE id_lote_entrada = 900005");
    auto* d = cria("Segunda Via", "NORMAL");
    dialogos.answer(ScriptedDialogs::showing([&](QDialog*) {
        // The message in a real modal window, answered with Enter (held a moment): it comes once,
        // and the number stays in its field ready to be typed over.
        DialogosReais reais(&dialogos);
        // Types without Enter and then only presses Return without releasing it, so a held key
        // must still bring the message up a single time.
        d->Edit1->setFocus();
        d->Edit1->clear();
        QTest::keyClicks(d->Edit1, "900005001");
        QTest::keyPress(d->Edit1, Qt::Key_Return);
        // Waits until every message shown in a real window has been answered.
        ASSERT_TRUE(QTest::qWaitFor([&] { return reais.respondidas() == reais.shown.size(); }));
        ASSERT_EQ(reais.shown.size(), 1u);
        EXPECT_TRUE(reais.shown[0].text.startsWith("Número de Etiqueta inexistente ou já expedida!"));
        EXPECT_EQ(QApplication::focusWidget(), d->Edit1);
        // The rejected number is left selected, so the next keyClicks replace it instead of
        // appending.
        EXPECT_EQ(d->Edit1->selectedText(), "900005001");
        EXPECT_FALSE(d->SpeedButton2->isEnabled());

        // Typed over and Enter again: the label found, no message.
        QTest::keyClicks(d->Edit1, "900004001");
        QTest::keyClick(d->Edit1, Qt::Key_Return);
        EXPECT_EQ(reais.shown.size(), 1u);
        EXPECT_TRUE(d->SpeedButton2->isEnabled());
        // SpeedButton1Click leaves through cancel, so Mostra returns mrCancel.
        d->SpeedButton1Click();
    }));
    EXPECT_EQ(d->Mostra(), kapro::ui::mrCancel);
}

TEST_F(DetalheEtiquetaTest, ReversalByProductPutsTheBoxNumberBeforeOk) {
    como("OPERADOR");
    // Closes order 1003, so box 900009001 is shown but cannot be chosen.
    exec("UPDATE kapro_pcp.tabela_pcp SET situacao = 'I' WHERE id_tabela_pcp = 1003");
    auto* d = cria("Estorno de Etiqueta", "ESTORNO_PRODUCAO");
    dialogos.answer(ScriptedDialogs::showing([&](QDialog*) {
        EXPECT_TRUE(d->pnlMotivoEstorno->isVisible());
        EXPECT_FALSE(d->pnlMotivoSegundaVia->isVisible());
        // A label of a closed order is shown, and refused.
        size_t antes = dialogos.shown.size();
        digita(d, d->Edit1, "900009001");
        EXPECT_EQ(mostrados(antes), QStringList{"A Ordem de Produção 1003 já foi encerrada."});
        EXPECT_EQ(d->lblNumeroSerie->text(), "900009001");
        EXPECT_FALSE(d->SpeedButton2->isEnabled());

        // CheckBox2 switches entry to product: the box field is cleared and locked, and the
        // product field opens.
        d->CheckBox2->click();
        EXPECT_TRUE(d->Edit1->text().isEmpty());
        EXPECT_TRUE(d->Edit1->isReadOnly());
        EXPECT_FALSE(d->Edit2->isReadOnly());
        EXPECT_TRUE(d->SpeedButton4->isEnabled());
        // Product 1002 puts its highest box number, 900005001, into Edit1, which OK then hands
        // over.
        digita(d, d->Edit2, "1002");
        EXPECT_EQ(d->Edit1->text(), "900005001") << "the product's highest box is in the field OK hands over";
        EXPECT_TRUE(d->SpeedButton2->isEnabled());
        antes = dialogos.shown.size();
        tecla(d, Qt::Key_F5);
        EXPECT_EQ(mostrados(antes), QStringList{"É necessário informar o motivo do Estorno!"});
        EXPECT_TRUE(d->edtMotivoEstorno->hasFocus());
        d->edtMotivoEstorno->setText("1");
        // With reason 1 filled in, F5 confirms the dialog with Ok.
        tecla(d, Qt::Key_F5);
    }));
    EXPECT_EQ(d->Mostra(), kapro::ui::mrOk);
    EXPECT_EQ(d->numeroCaixa(), "900005001");
    EXPECT_EQ(d->Q_Etiqueta.fieldByName("numero_caixa").asString(), "900005001");
    EXPECT_EQ(d->Q_Etiqueta.fieldByName("ID_LOTE_ENTRADA").asInteger(), 900005);
    EXPECT_EQ(d->edtMotivoEstorno->text(), "1");
    EXPECT_EQ(d->lblMotivoEstorno->text(), "Peso incorreto");
}

TEST_F(DetalheEtiquetaTest, PreLabelEntryAndCancel) {
    como("OPERADOR");
    // Links pre-label 7700123 to box 900002 so the pre-label entry can find it.
    exec("INSERT INTO kapro_pcp.producao_automatica (id_producao_automatica, id_pre_etiqueta, id_lote_entrada) "
         "VALUES (9001, 7700123, 900002)");
    auto* d = cria("Estorno de Etiqueta", "ESTORNO_PRODUCAO");
    // Set before Mostra, so the dialog shows the pre-label panel when it opens.
    d->utilizaPreEtiqueta = true;
    dialogos.answer(ScriptedDialogs::showing([&](QDialog*) {
        ASSERT_TRUE(d->pnlPreEtiqueta->isVisible());
        digita(d, d->Edit1, "900001001");
        // CheckBox3 switches to pre-label entry: the box field is cleared and the label found for
        // it is dropped.
        d->CheckBox3->click();
        EXPECT_TRUE(d->Edit1->text().isEmpty());
        EXPECT_FALSE(d->SpeedButton2->isEnabled()) << "the label of the cleared field is forgotten";
        EXPECT_FALSE(d->Edit4->isReadOnly());
        // The pre-label resolves through producao_automatica to box 900002001.
        digita(d, d->Edit4, "7700123");
        EXPECT_TRUE(d->SpeedButton2->isEnabled());
        EXPECT_TRUE(d->pnlIDPreEtiqueta->isVisible());
        EXPECT_EQ(d->lblIDPreEtiqueta->text(), "7700123");
        EXPECT_EQ(d->numeroCaixa(), "900002001");
        // Cancel looks nothing up on its way out.
        d->Edit4->setFocus();
        // setText without Return does no lookup. F4 must then cancel without looking the unknown
        // number up as the field loses focus.
        d->Edit4->setText("7799999");
        const size_t antes = dialogos.shown.size();
        tecla(d, Qt::Key_F4);
        EXPECT_EQ(dialogos.shown.size(), antes);
    }));
    EXPECT_EQ(d->Mostra(), kapro::ui::mrCancel);
    EXPECT_TRUE(d->cancelou);
    // Cancelling leaves the pre-label choice as it was.
    EXPECT_TRUE(d->CheckBox3->isChecked());
}

TEST_F(DetalheEtiquetaTest, EntryOfferedByTheStationsReader) {
    como("OPERADOR");
    const QString aviso = "Leitor Serial parametrizado \"/dev/kapro-sem-leitor\" não existe ou está indisponível.";
    // Each case sets the station's reader type and its "no serial ports" flag, and whether the
    // caller offers the reader. It also gives the expected radio state and the warnings about the
    // missing port /dev/kapro-sem-leitor. Type S warns unless the station has no serial ports, and
    // when the reader is not offered entry falls back to manual even with type S.
    struct Caso {
        const char* nome;
        const char* tipoLeitor;
        int semPortaSerial;
        bool leitorOferecido;
        bool leitorMarcado;
        QStringList avisos;
    } casos[] = {
        {"no reader type: manual", "T", 0, true, false, {}},
        {"serial reader offered", "S", 0, true, true, {aviso}},
        {"serial reader, manual entry only", "S", 0, false, false, {aviso}},
        {"station without serial ports", "S", 1, true, true, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        exec(QString("UPDATE kapro_pcp.parametro_balanca SET tipo_leitor = '%1', porta_leitor = '/dev/kapro-sem-leitor', "
                     "terminal_sem_porta_serial = %2 WHERE estacao = 'BALANCA-DEMO'")
                 .arg(c.tipoLeitor)
                 .arg(c.semPortaSerial));
        auto* d = cria("Segunda Via", "NORMAL");
        // Enabling or disabling the reader radio before Mostra is how a caller offers the reader.
        d->DravikRadioButton1->setEnabled(c.leitorOferecido);
        const size_t antes = dialogos.shown.size();
        dialogos.answer(ScriptedDialogs::showing([&](QDialog*) {
            EXPECT_EQ(d->DravikRadioButton1->isChecked(), c.leitorMarcado);
            EXPECT_EQ(d->DravikRadioButton2->isChecked(), !c.leitorMarcado);
            EXPECT_EQ(d->Edit1->isReadOnly(), c.leitorMarcado);
            // The scanner configuration button appears only when the station has serial ports.
            EXPECT_EQ(d->B_ConfigScanner->isVisible(), c.semPortaSerial == 0);
            EXPECT_FALSE(d->SpeedButton2->isEnabled());
            d->SpeedButton1->click();
        }));
        d->Mostra();
        // Starts one past antes: the first entry recorded for this case is left out, and only the
        // later texts must equal avisos.
        QStringList vistos = mostrados(antes + 1);
        EXPECT_EQ(vistos, c.avisos);
    }
}

TEST_F(DetalheEtiquetaTest, LastLabelLookupWithoutShowingTheDialog) {
    como("OPERADOR");
    // With the limit empty, the lookup uses 5 seconds, as the expected message states.
    exec("UPDATE kapro_pcp.parametros SET limite_tempo_estorno_etiqueta = NULL WHERE codigo_empresa = 1");
    // Box 9001 is 5 s old and box 9002 is 6 s old, one on each side of that limit.
    exec("INSERT INTO kapro_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, peso, quantidade, "
         "producao, id_tabela_pcp, id_item_tabela_pcp, data_etiqueta) VALUES "
         "(9001, '000009001001', 1, 19.0, 10, 1, 1001, 10011, kapro.data_hora_servidor() - interval '5 seconds'), "
         "(9002, '000009002001', 1, 19.0, 10, 1, 1001, 10011, kapro.data_hora_servidor() - interval '6 seconds')");
    struct Caso {
        const char* nome;
        const char* caixa;
        bool aborta;
    } casos[] = {{"exactly at the 5 seconds of an empty parameter", "000009001001", false},
                 {"one second past them", "000009002001", true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto* d = cria("Estorno de Etiqueta", "ESTORNO_PRODUCAO");
        d->DravikRadioButton2->setChecked(true);
        // CheckBox1 together with v_OrigemEstorno "ULTIMA_ETIQUETA" selects the last-label
        // reversal. Edit1Exit runs the lookup directly, and the dialog is never shown.
        d->CheckBox1->setChecked(true);
        d->v_OrigemEstorno = "ULTIMA_ETIQUETA";
        d->Edit1->setText(c.caixa);
        const size_t antes = dialogos.shown.size();
        bool abortou = false;
        // Past the limit, the lookup shows one "caixa" message and then throws Abort, leaving no
        // label found.
        try {
            d->Edit1Exit();
        } catch (const Abort&) {
            abortou = true;
        }
        EXPECT_EQ(abortou, c.aborta);
        EXPECT_EQ(d->etiquetaEncontrada(), !c.aborta);
        if (c.aborta) {
            ASSERT_EQ(dialogos.shown.size(), antes + 1);
            EXPECT_EQ(dialogos.shown.back().kind, "caixa");
            EXPECT_EQ(dialogos.shown.back().title, "Atenção");
            EXPECT_TRUE(dialogos.shown.back().text.startsWith(
                "ATENÇÃO: Não foi possível estornar a útlima etiqueta produzida.\rA mesma ultrapassou o limite de 5 "
                "segundos parametrizados. Data Produção Etiqueta: "));
        } else {
            EXPECT_EQ(dialogos.shown.size(), antes);
            EXPECT_EQ(d->Q_Etiqueta.fieldByName("ID_LOTE_ENTRADA").asInteger(), 9001);
        }
    }
}

TEST_F(DetalheEtiquetaTest, ScannerOnASerialPort) {
    QTemporaryDir pasta;
    // KAPRO_CONFIG points the settings at the temporary folder, where closing the dialog also
    // writes PORT.INI.
    qputenv("KAPRO_CONFIG", pasta.filePath("kapro-etiquetas.ini").toLocal8Bit());
    const QString somOk = pasta.filePath("Ok.wav");
    {
        QFile f(somOk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Writes a few bytes so the "Ok" sound path names an existing file.
        f.write("RIFF");
        // QSettings writes the INI when it goes out of scope, so the file is complete before the
        // dialog reads it.
        QSettings s(pasta.filePath("kapro-etiquetas.ini"), QSettings::IniFormat);
        s.setValue("Sons/Ok", somOk);
    }
    // A box label read, then a code no layout knows, then the same box label again; the reader
    // then stays connected (its last step is far away).
    Leitor leitor("garbage " + Gs1("900003001") + "\\r\\n; wait 1500; garbage 12345678901234567890\\r\\n; "
                  "wait 1500; garbage " + Gs1("900003001") + "\\r\\n; wait 60000; garbage \\r\\n");
    ASSERT_FALSE(leitor.caminho().isEmpty()) << "kapro-scale-sim did not start";
    como("OPERADOR");
    // Points the station's serial reader at the simulator's pseudo-terminal.
    exec("UPDATE kapro_pcp.parametro_balanca SET tipo_leitor = 'S', porta_leitor = '" + leitor.caminho() +
         "', bits_segundos_leitor = 9600, bits_dados_leitor = 8, bits_parada_leitor = 1 WHERE estacao = 'BALANCA-DEMO'");
    auto* d = cria("Estorno de Etiqueta", "ESTORNO_PRODUCAO");
    dialogos.answer(ScriptedDialogs::showing([&](QDialog*) {
        EXPECT_TRUE(d->DravikRadioButton1->isChecked());
        EXPECT_TRUE(d->ComPortLeitor->conectado());
        const size_t antes = dialogos.shown.size();
        // Waits up to 10 s for the first label to be read from the port.
        ASSERT_TRUE(espera([&] { return !d->Edit1->text().isEmpty(); })) << "no code read";
        // Only the box number, taken from the end of the GS1 code, goes into the field.
        EXPECT_EQ(d->Edit1->text(), "900003001");
        EXPECT_TRUE(d->SpeedButton2->isEnabled());
        EXPECT_EQ(d->lblNumeroSerie->text(), "900003001");
        // A good read plays the configured "Ok" sound exactly once.
        EXPECT_EQ(dialogos.sounds, std::vector<QString>{somOk});
        // A code of a length no layout knows: the fields clear and OK is off, with no message.
        ASSERT_TRUE(espera([&] { return d->Edit1->text().isEmpty(); }));
        EXPECT_FALSE(d->SpeedButton2->isEnabled());
        EXPECT_FALSE(d->Q_Etiqueta.active());
        EXPECT_EQ(dialogos.shown.size(), antes);
        // The third read brings the same box back, so OK can be pressed with reason 3.
        ASSERT_TRUE(espera([&] { return !d->Edit1->text().isEmpty(); }));
        d->edtMotivoEstorno->setText("3");
        d->SpeedButton2->click();
    }));
    EXPECT_EQ(d->Mostra(), kapro::ui::mrOk);
    EXPECT_EQ(d->numeroCaixa(), "900003001");
    // Closing the dialog closes the port and writes the reader's settings to PORT.INI.
    EXPECT_FALSE(d->ComPortLeitor->conectado()) << "the port is open only while the dialog is";
    EXPECT_TRUE(QFileInfo::exists(pasta.filePath("PORT.INI"))) << "closing keeps the reader's settings";
    // Restores the default configuration location for the tests that follow.
    qunsetenv("KAPRO_CONFIG");
}
