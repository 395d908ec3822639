/*
 * Exercises the shared behaviour of the two base form classes, TF_Single_Form5 and TFilter5,
 * together with the standard message dialog and the message box helper. Montagem builds one window
 * of either class with edits, a memo and a grid under its Corpo, then shows and activates it, and
 * the tests drive it with QTest key clicks and button clicks. A ScriptedDialogs object, alive for
 * the scope of a test, records the dialogs shown with their texts, buttons and sounds. It can also
 * answer a dialog through a callback run once it is on screen. KAPRO_CONFIG, which points the
 * sound lookup at an ini file, is set by one test and unset at its end.
 */
#include "forms/Saida.h"
#include "forms/TF_MensagemPadrao.h"
#include "forms/TF_Single_Form5.h"
#include "forms/TFilter5.h"
#include "common/Excecoes.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/Dialogs.h"

#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A window with three edits, a memo and a grid of 2 x 3, in that tab order.
template <typename Janela> struct Montagem {
    // Declared first so the window exists when the following initializers create the controls as
    // children of its Corpo, which owns them under Qt's parent rules.
    std::unique_ptr<Janela> janela{Cria<Janela>()};
    QLineEdit* a = new QLineEdit(janela->Corpo);
    QLineEdit* b = new QLineEdit(janela->Corpo);
    QLineEdit* c = new QLineEdit(janela->Corpo);
    QPlainTextEdit* memo = new QPlainTextEdit(janela->Corpo);
    QTableView* grade = new QTableView(janela->Corpo);
    QStandardItemModel modelo{2, 3};

    // The layout adds the controls in creation order, which is also their default tab order.
    // Showing, activating and processing events lets the later setFocus calls take effect.
    Montagem() {
        auto* l = new QVBoxLayout(janela->Corpo);
        for (QWidget* w : {static_cast<QWidget*>(a), static_cast<QWidget*>(b), static_cast<QWidget*>(c),
                           static_cast<QWidget*>(memo), static_cast<QWidget*>(grade)})
            l->addWidget(w);
        grade->setModel(&modelo);
        janela->show();
        QApplication::setActiveWindow(janela.get());
        QApplication::processEvents();
    }
    // Reads the application's focus widget, which is where Enter is expected to have moved.
    QWidget* foco() const { return QApplication::focusWidget(); }
};

} // namespace

// The same steps run against both base classes through a generic lambda.
TEST(BaseForms, EnterMovesThroughTheFieldsAndGridColumns) {
    auto caso = [](auto&& m, const char* nome) {
        m.c->setFocus();
        // Enter in the last edit moves on to the memo, while Enter inside the memo stays there and
        // types a line break.
        QTest::keyClick(m.c, Qt::Key_Return);
        EXPECT_EQ(m.foco(), m.memo) << nome;
        QTest::keyClick(m.memo, Qt::Key_Return); // a memo keeps Enter
        EXPECT_EQ(m.foco(), m.memo) << nome;
        EXPECT_EQ(m.memo->toPlainText(), "\n") << nome;

        m.grade->setFocus();
        // In the 2 x 3 grid Enter walks along the row: from row 1, column 1 to column 2, then back
        // to column 0 of the same row. The focus stays in the grid throughout.
        m.grade->setCurrentIndex(m.modelo.index(1, 1));
        QTest::keyClick(m.grade, Qt::Key_Return);
        EXPECT_EQ(m.grade->currentIndex(), m.modelo.index(1, 2)) << nome;
        QTest::keyClick(m.grade, Qt::Key_Return);
        EXPECT_EQ(m.grade->currentIndex(), m.modelo.index(1, 0)) << nome << ": wraps to the first column";
        EXPECT_EQ(m.foco(), m.grade) << nome;

        // The last control of the tab order wraps to the first.
        m.grade->setTabKeyNavigation(false);
        QWidget::setTabOrder(m.grade, m.a);
        m.b->setFocus();
        QTest::keyClick(m.b, Qt::Key_Enter);
        EXPECT_EQ(m.foco(), m.c) << nome;
    };
    // Each Montagem is a temporary bound to the lambda's forwarding reference and lives until the
    // call ends.
    caso(Montagem<TF_Single_Form5>(), "TF_Single_Form5");
    caso(Montagem<TFilter5>(), "TFilter5");
}

// Esc closes the single form with mrCancel; in the filter form SpeedButton2 closes with mrOk and
// SpeedButton1 with mrCancel.
TEST(BaseForms, EscAndTheButtons) {
    {
        Montagem<TF_Single_Form5> m;
        m.a->setFocus();
        QTest::keyClick(m.a, Qt::Key_Escape);
        EXPECT_FALSE(m.janela->isVisible());
        EXPECT_EQ(m.janela->result(), kapro::ui::mrCancel);
    }
    {
        Montagem<TFilter5> m;
        m.a->setFocus();
        m.janela->SpeedButton2->click();
        EXPECT_FALSE(m.janela->isVisible());
        EXPECT_EQ(m.janela->result(), kapro::ui::mrOk);
    }
    {
        Montagem<TFilter5> m;
        m.janela->SpeedButton1->click();
        EXPECT_EQ(m.janela->result(), kapro::ui::mrCancel);
    }
}

// defineSaida attaches an exit check to the second edit, and throwing Excecao from it refuses the
// exit. `saidas` counts how often the check runs, and `recusa` switches the refusal off for the
// last step.
TEST(BaseForms, ARefusingExitKeepsTheDialogOpen) {
    kapro::ui::ScriptedDialogs dialogos;
    Montagem<TFilter5> m;
    int saidas = 0;
    bool recusa = true;
    defineSaida(m.b, [&] {
        ++saidas;
        if (recusa) throw Excecao("Valor inválido");
    });

    // Enter: the refusal keeps the focus and is not shown.
    m.b->setFocus();
    // On Enter the refusal is silent: no dialog is recorded and the focus stays on the edit.
    QTest::keyClick(m.b, Qt::Key_Return);
    EXPECT_EQ(saidas, 1);
    EXPECT_EQ(m.foco(), m.b);
    EXPECT_TRUE(dialogos.shown.empty());

    // OK: the refusal is shown, the dialog stays open with no result.
    m.janela->setResult(0);
    m.janela->SpeedButton2->click();
    EXPECT_EQ(saidas, 2);
    EXPECT_TRUE(m.janela->isVisible());
    EXPECT_EQ(m.janela->result(), 0);
    EXPECT_EQ(m.foco(), m.b);
    ASSERT_EQ(dialogos.shown.size(), 1u);
    EXPECT_EQ(dialogos.shown[0].text, "Valor inválido");

    // Once the check passes, the same OK click closes the dialog with mrOk.
    recusa = false;
    m.janela->SpeedButton2->click();
    EXPECT_FALSE(m.janela->isVisible());
    EXPECT_EQ(m.janela->result(), kapro::ui::mrOk);
}

// The recorded text is trimmed of the blanks and the trailing carriage return. It carries the font
// size, the single "Ok" button and the sound flag given.
TEST(BaseForms, StandardMessage) {
    kapro::ui::ScriptedDialogs dialogos;
    MostraMensagemPadrao("   Não é possível iniciar a pesagem!  \r", 27, true);
    ASSERT_EQ(dialogos.shown.size(), 1u);
    const kapro::ui::Shown& s = dialogos.shown[0];
    EXPECT_EQ(s.kind, "padrao");
    EXPECT_EQ(s.text, "Não é possível iniciar a pesagem!");
    EXPECT_EQ(s.fontSize, 27);
    EXPECT_EQ(s.buttons, QStringList{"Ok"});
    EXPECT_TRUE(s.sound);

    // Line breaks are shown as line breaks.
    QString mostrado;
    // The callback reads the label while the dialog is up: it shows "\r" as a line break, while
    // the recorded text keeps the "\r" as passed.
    dialogos.answer(kapro::ui::ScriptedDialogs::showing(
        [&](QDialog* d) { mostrado = static_cast<TF_MensagemPadrao*>(d)->lblMsg->text(); }));
    MostraMensagemPadrao("Não é possível iniciar a pesagem! \rNão existe Ordem de Produção ativa", 27, true);
    EXPECT_EQ(mostrado, "Não é possível iniciar a pesagem! \nNão existe Ordem de Produção ativa");
    EXPECT_EQ(dialogos.lastText(), "Não é possível iniciar a pesagem! \rNão existe Ordem de Produção ativa");
}

// KAPRO_CONFIG points at a temporary ini whose [Sons] Erro entry names a wav in the same folder.
// The first pass runs without the file and records "beep"; the second creates it empty and records
// its path.
TEST(BaseForms, ErrorSoundFileOrBeep) {
    QTemporaryDir pasta;
    const QString som = pasta.filePath("Erro.wav");
    const QString ini = pasta.filePath("kapro.ini");
    qputenv("KAPRO_CONFIG", ini.toUtf8());
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("[Sons]\nErro=" + som + "\n").toUtf8());
    }
    for (bool existe : {false, true}) {
        if (existe) {
            QFile f(som);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        kapro::ui::ScriptedDialogs dialogos;
        // The show plays the sound.
        dialogos.answer(kapro::ui::ScriptedDialogs::showing([](QDialog* d) { d->hide(); }));
        MostraMensagemPadrao("x", 15, true);
        EXPECT_EQ(dialogos.sounds, std::vector<QString>{existe ? som : QString("beep")});
    }
    // Unset so later tests do not read this temporary configuration.
    qunsetenv("KAPRO_CONFIG");
}

namespace {
// A window whose activation reads the database; the database is away while `falha` holds.
class JanelaAtivacao : public TF_Single_Form5 {
public:
    bool falha = true;
    int ativacoes = 0;
    // Counts each activation and, while `falha` holds, fails as an unreachable database would.
    void FormActivate() override {
        ++ativacoes;
        if (falha) throw Excecao("could not connect to server");
    }
};
// Activating another window first makes the next activation of `w` a real change that the form
// sees.
void ativa(QWidget* w, QWidget* outra) {
    QApplication::setActiveWindow(outra);
    QApplication::processEvents();
    QApplication::setActiveWindow(w);
    QApplication::processEvents();
}
} // namespace

// The first activation fails and shows its error once. The next activation is taken as the return
// from that error box and does not run FormActivate again, so no second error appears. The one
// after that runs normally once `falha` is cleared.
TEST(BaseForms, AnActivationErrorIsShownOnceNotAgainByItsOwnDismissal) {
    kapro::ui::ScriptedDialogs dialogos;
    std::unique_ptr<JanelaAtivacao> janela(Cria<JanelaAtivacao>());
    QWidget outra;
    outra.show();
    janela->show();
    ativa(janela.get(), &outra);
    ASSERT_EQ(dialogos.shown.size(), 1u);
    EXPECT_EQ(dialogos.lastText(), "could not connect to server");

    // Dismissing the error hands the activation back to the window: no second error.
    ativa(janela.get(), &outra);
    EXPECT_EQ(dialogos.shown.size(), 1u);
    EXPECT_EQ(janela->ativacoes, 1);

    // The database is back: the operator's next visit to the window works.
    janela->falha = false;
    ativa(janela.get(), &outra);
    EXPECT_EQ(janela->ativacoes, 2);
    EXPECT_EQ(dialogos.shown.size(), 1u);
}

namespace {
// Whether a word-wrapped label shows all of its text at its size.
bool mostraTudo(const QLabel* l) { return l->heightForWidth(l->width()) <= l->height(); }

// The long texts the station shows in its standard message and in message boxes.
const QString textosLongos[] = {
    "Usuário sem permissão para Reimprimir Etiquetas! Verificar permissões no cadastro de Funcionários, aba "
    "\"Produção\"!",
    "Não é possível iniciar a pesagem! \rNão existe Ordem de Produção ativa  para a linha 4 - Miúdos !",
    "Problemas ao abrir conexão com a porta TSPRN da impressora !\rA impressão na fila KAPRO_PADRAO não foi "
    "concluída no tempo limite (30.0 s) e foi cancelada!",
    "Nenhhum \"Local de Produção\" cadastrado para o usuário SUPERVISOR_DA_PLANTA.\r Informe o Local de Produção nos "
    "Parâmetros para continuar !",
    "Parametro Lote Inválido!\rVerifique se a Descrição esta informada no Lote: 123456",
};
} // namespace

// At each font size each long text must fit. The dialog keeps its minimum size, the label needs no
// more height than it has, and the scroll area has nothing to scroll.
TEST(BaseForms, StandardMessageShowsItsWholeText) {
    const QRect tela = QGuiApplication::primaryScreen()->availableGeometry();
    for (int fonte : {15, 18, 24, 27}) {
        for (const QString& texto : textosLongos) {
            SCOPED_TRACE(texto.toStdString() + " / " + std::to_string(fonte));
            kapro::ui::ScriptedDialogs dialogos;
            dialogos.answer(kapro::ui::ScriptedDialogs::showing([&](QDialog* d) {
                auto* m = static_cast<TF_MensagemPadrao*>(d);
                EXPECT_GE(d->width(), TF_MensagemPadrao::LarguraMinima);
                EXPECT_GE(d->height(), TF_MensagemPadrao::AlturaMinima);
                EXPECT_TRUE(mostraTudo(m->lblMsg))
                    << m->lblMsg->heightForWidth(m->lblMsg->width()) << " > " << m->lblMsg->height();
                EXPECT_EQ(m->rolagem->verticalScrollBar()->maximum(), 0);
                d->accept();
            }));
            MostraMensagemPadrao(texto, fonte, false);
        }
    }
    // Taller than the screen: it stops at the screen and scrolls.
    QString enorme;
    // Sixty lines of text, each ending in "\r", are more than a screen can hold.
    for (int i = 0; i < 60; ++i) enorme += "Linha " + QString::number(i) + " de um texto que não cabe na tela.\r";
    kapro::ui::ScriptedDialogs dialogos;
    dialogos.answer(kapro::ui::ScriptedDialogs::showing([&](QDialog* d) {
        auto* m = static_cast<TF_MensagemPadrao*>(d);
        // The height stops at the screen, or at the minimum height when the screen is shorter than
        // that minimum. The rest scrolls while the Ok button stays visible.
        EXPECT_LE(d->height(), std::max(tela.height(), int(TF_MensagemPadrao::AlturaMinima)));
        EXPECT_GT(m->rolagem->verticalScrollBar()->maximum(), 0);
        EXPECT_TRUE(mostraTudo(m->lblMsg));
        EXPECT_TRUE(m->btnOk->isVisible());
        d->accept();
    }));
    MostraMensagemPadrao(enorme, 24, false);
}

// messageBox blocks until answered, so a 10 ms timer looks for the active modal QMessageBox. It
// checks the box's text label, found by Qt's object name qt_msgbox_label, and then answers it;
// `visto` proves the check ran.
TEST(BaseForms, MessageBoxesShowTheirWholeText) {
    // The real box, looked at once it is on screen and then answered.
    for (const QString& texto : textosLongos) {
        SCOPED_TRACE(texto.toStdString());
        bool visto = false;
        QTimer espera;
        espera.setInterval(10);
        QObject::connect(&espera, &QTimer::timeout, [&] {
            auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caixa || !caixa->isVisible()) return;
            espera.stop();
            auto* rotulo = caixa->findChild<QLabel*>("qt_msgbox_label");
            ASSERT_NE(rotulo, nullptr);
            EXPECT_TRUE(mostraTudo(rotulo)) << rotulo->heightForWidth(rotulo->width()) << " > " << rotulo->height();
            // The box shows "\r" as "\n".
            EXPECT_EQ(rotulo->text(), QString(texto).replace('\r', '\n'));
            visto = true;
            // Clicks the standard Ok button when the box has one, otherwise its first button.
            caixa->button(QMessageBox::Ok) ? caixa->button(QMessageBox::Ok)->click() : caixa->buttons().first()->click();
        });
        espera.start();
        EXPECT_EQ(kapro::ui::messageBox(texto, "Atenção", {"OK"}, "aviso"), kapro::ui::mrOk);
        EXPECT_TRUE(visto);
    }
}
