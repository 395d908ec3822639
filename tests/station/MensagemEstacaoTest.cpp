#include "station/TF_ImpressaoEtiquetasMensagem.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {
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
