/*
 * Tests the station's message window. Pergunta and Informa show it modally and return the modal
 * result, while resultado stores a separate code: 6 for Sim, 7 for Não and 1 for OK. Most tests
 * answer through ScriptedDialogs, which records each showing's text, font size, colour, buttons
 * and sound. One test presses real keys on the real window through DialogosReais. The layout test
 * checks that the window grows to fit its text up to the screen and scrolls beyond it.
 */
#include "DialogosReais.h"

#include "station/TF_ImpressaoEtiquetasMensagem.h"
#include "corrections/SegundaVia.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {
// Clicks the given button when there is one; otherwise sends the key to the dialog, as Esc does in
// the first case.
kapro::ui::ScriptedDialogs::Driver aperta(Qt::Key tecla, QPushButton* botao = nullptr) {
    return kapro::ui::ScriptedDialogs::showing([tecla, botao](QDialog* d) {
        if (botao)
            botao->click();
        else
            QTest::keyClick(d, tecla);
    });
}
} // namespace

TEST(MensagemEstacao, AnswersAndResult) {
    // The table holds the window's own buttons, so the window is created first and reused by every
    // case.
    std::unique_ptr<TF_ImpressaoEtiquetasMensagem> m(Cria<TF_ImpressaoEtiquetasMensagem>());
    struct Caso {
        const char* nome;
        bool pergunta;
        Qt::Key tecla;
        QPushButton* botao;
        int modal;
        int resultado;
    } casos[] = {
        {"Esc in a question is Não", true, Qt::Key_Escape, nullptr, kapro::ui::mrCancel, 7},
        {"Sim", true, Qt::Key_unknown, m->SpeedButton2, kapro::ui::mrOk, 6},
        {"Não", true, Qt::Key_unknown, m->SpeedButton3, kapro::ui::mrCancel, 7},
        {"OK", false, Qt::Key_unknown, m->SpeedButton1, kapro::ui::mrOk, 1},
    };
    for (const Caso& c : casos) {
        // A fresh ScriptedDialogs per case makes sounds hold only this showing's beep.
        kapro::ui::ScriptedDialogs dialogos;
        dialogos.answer(aperta(c.tecla, c.botao));
        const int r = c.pergunta ? m->Pergunta("Confirma?") : m->Informa("Pronto");
        EXPECT_EQ(r, c.modal) << c.nome;
        EXPECT_EQ(m->resultado, c.resultado) << c.nome;
        EXPECT_EQ(dialogos.sounds, std::vector<QString>{"beep"}) << c.nome << ": sound on every show";
    }
}

TEST(MensagemEstacao, KeepsWhatTheLastCallerSet) {
    kapro::ui::ScriptedDialogs dialogos;
    std::unique_ptr<TF_ImpressaoEtiquetasMensagem> m(Cria<TF_ImpressaoEtiquetasMensagem>());
    m->defineFonte(13, Qt::red);
    m->Informa("Produto bloqueado");
    // Mostra shows the panel text as it stands now, together with the font and colour defineFonte
    // set before the earlier Informa.
    m->Panel1->setText("Outro texto");
    m->Mostra();
    ASSERT_EQ(dialogos.shown.size(), 2u);
    EXPECT_EQ(dialogos.shown[1].text, "Outro texto");
    EXPECT_EQ(dialogos.shown[1].fontSize, 13);
    EXPECT_EQ(dialogos.shown[1].color, QColor(Qt::red).name());
    EXPECT_EQ(dialogos.shown[1].buttons, QStringList{"&OK"});
    EXPECT_TRUE(dialogos.shown[1].sound);

    // A scripted answer maps onto resultado as the buttons would.
    dialogos.answer(kapro::ui::mrYes);
    EXPECT_EQ(m->Pergunta("Imprimir?"), kapro::ui::mrOk);
    EXPECT_EQ(m->resultado, 6);
    EXPECT_EQ(dialogos.shown.back().buttons, (QStringList{"&Sim", "&Não"}));
}

TEST(MensagemEstacao, EnterAnswersAMessageThroughTheRealWindow) {
    std::unique_ptr<TF_ImpressaoEtiquetasMensagem> m(Cria<TF_ImpressaoEtiquetasMensagem>());
    struct Caso {
        const char* nome;
        bool pergunta;
        Qt::Key tecla;
        int modal;
        int resultado;
    } casos[] = {
        {"Enter on a message is OK", false, Qt::Key_Return, kapro::ui::mrOk, 1},
        {"Enter of the keypad too", false, Qt::Key_Enter, kapro::ui::mrOk, 1},
        {"Esc on a question is Não", true, Qt::Key_Escape, kapro::ui::mrCancel, 7},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case gets its own real driver, which presses reais.tecla on the shown window.
        DialogosReais reais;
        reais.tecla = c.tecla;
        const int r = c.pergunta ? m->Pergunta("Confirma?") : m->Informa("Produto bloqueado");
        EXPECT_EQ(r, c.modal);
        EXPECT_EQ(m->resultado, c.resultado);
        // Waits, up to QTest's default timeout, until the real window has counted exactly one
        // answer.
        ASSERT_TRUE(QTest::qWaitFor([&] { return reais.respondidas() == 1; }));
        EXPECT_EQ(reais.shown.size(), 1u);
    }
}

namespace {
// Whether a word-wrapped label shows all of its text at its size.
bool cabe(const QLabel* l) { return l->isHidden() || l->heightForWidth(l->width()) <= l->height(); }
} // namespace

TEST(MensagemEstacao, ShowsItsWholeTextGrowingUpToTheScreen) {
    std::unique_ptr<TF_ImpressaoEtiquetasMensagem> m(Cria<TF_ImpressaoEtiquetasMensagem>());
    const QRect tela = QGuiApplication::primaryScreen()->availableGeometry();
    struct Caso {
        QString texto;
        QString segundaLinha;
        int fonte;
    } casos[] = {
        {"Problemas ao abrir conexão com a porta TSPRN da impressora !\rA impressão na fila KAPRO_PADRAO não foi "
         "concluída no tempo limite (30.0 s) e foi cancelada!",
         {}, 15},
        {{}, MensagemSemPermissaoSegundaVia(), 13},
        {"Este terminal está configurado para não usar porta serial. É necessário informar um produto que permita "
         "peso padrão!!!",
         {}, 10},
        {"É necessário informar os Tipos de Movimento no Cadastro de Parâmetros de Produção! Complete os dados para "
         "dar início à Pesagem",
         {}, 9},
        {"Não existe Ordem de Produção ativa para o Produto F0000100101905001800001015032024!", {}, 13},
        {"Número de Etiqueta inexistente ou já expedida!\rCaso a etiqueta for expedida, utilize a reimpressão.", {}, 15},
        {"A quantidade permitida de 2° Via para etiqueta \"900004001\" foi atingida. Limite: 2", {}, 15},
        {"Produto bloqueado", {}, 13},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.isEmpty() ? c.segundaLinha.toStdString() : c.texto.toStdString());
        kapro::ui::ScriptedDialogs dialogos;
        dialogos.answer(kapro::ui::ScriptedDialogs::showing([&](QDialog* d) {
            // Whatever the text and font, the window never shrinks below its minimum size, both
            // labels show all their text and nothing scrolls.
            EXPECT_GE(d->width(), TF_ImpressaoEtiquetasMensagem::LarguraMinima);
            EXPECT_GE(d->height(), TF_ImpressaoEtiquetasMensagem::AlturaMinima);
            EXPECT_TRUE(cabe(m->Panel1)) << m->Panel1->heightForWidth(m->Panel1->width()) << " > " << m->Panel1->height();
            EXPECT_TRUE(cabe(m->Label1)) << m->Label1->heightForWidth(m->Label1->width()) << " > " << m->Label1->height();
            EXPECT_EQ(m->rolagem->verticalScrollBar()->maximum(), 0) << "scrolls although the screen has room";
            m->SpeedButton1->click();
        }));
        m->defineFonte(c.fonte, Qt::red);
        m->Informa(c.texto, c.segundaLinha);
        // The recorded text is the caller's text, not the wrapped or reformatted text on screen.
        EXPECT_EQ(dialogos.lastText(), c.texto) << "recorded as the caller wrote it";
    }
    // A short message keeps the form's size.
    {
        kapro::ui::ScriptedDialogs dialogos;
        dialogos.answer(kapro::ui::ScriptedDialogs::showing([&](QDialog* d) {
            // A short message leaves the window exactly at its minimum width and height.
            EXPECT_EQ(d->size(), QSize(TF_ImpressaoEtiquetasMensagem::LarguraMinima, TF_ImpressaoEtiquetasMensagem::AlturaMinima));
            m->SpeedButton1->click();
        }));
        m->defineFonte(13, Qt::red);
        m->Informa("Etiqueta Inexistente!");
    }
    // A text taller than the screen: the window stops at the screen and the text scrolls.
    {
        QString enorme;
        // 80 sentences of text at font size 15 are taller than any usual screen.
        for (int i = 0; i < 80; ++i) enorme += "Linha " + QString::number(i) + " de um texto que não cabe na tela. ";
        kapro::ui::ScriptedDialogs dialogos;
        dialogos.answer(kapro::ui::ScriptedDialogs::showing([&](QDialog* d) {
            // The window's height is capped at the screen's height, unless AlturaMinima is taller,
            // and the rest of the text is reached by scrolling.
            EXPECT_LE(d->height(), std::max(tela.height(), int(TF_ImpressaoEtiquetasMensagem::AlturaMinima)));
            EXPECT_GT(m->rolagem->verticalScrollBar()->maximum(), 0);
            EXPECT_TRUE(cabe(m->Panel1)) << "the label itself holds the whole text";
            EXPECT_TRUE(m->SpeedButton1->isVisible());
            m->SpeedButton1->click();
        }));
        m->defineFonte(15, Qt::red);
        m->Informa(enorme);
    }
}
