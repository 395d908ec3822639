#pragma once

// The station window opened through the login on the demo plant, for the tests of what the
// operator does in it: the dialogs seam answers, and keys and typing go where the operator's go.

#include "EstacaoFixture.h"

#include "forms/TF_PesquisaGlobal5.h"
#include "station/TF_ImpressaoEtiquetas.h"
#include "station/TF_ImpressaoEtiquetasMensagem.h"
#include "labels/TGeraEtiquetaTesteira.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class EstacaoAberta : public EstacaoFixture {
protected:
    void SetUp() override {
        EstacaoFixture::SetUp();
        pesquisa.reset(new TF_PesquisaGlobal5);
        F_PesquisaGlobal5 = pesquisa.get();
    }
    void TearDown() override {
        EstacaoFixture::TearDown();
        F_PesquisaGlobal5 = nullptr;
        pesquisa.reset();
    }

    // Opens the station as `usuario` (on `linha`, when given) and lets `usa` work on it; the
    // station is then left with Esc.
    template <typename F> void abreEstacao(const QString& usuario, F usa, const QString& linha = {}) {
        como(usuario);
        abreLogin();
        if (!linha.isEmpty()) login->DBLookupComboBox2->setCurrentText(linha);
        bool aberta = false;
        dialogos.answer(kapro::ui::ScriptedDialogs::showing([this, usa, &aberta](QDialog* d) {
            continuaTransacao();
            aberta = true;
            auto* e = static_cast<TF_ImpressaoEtiquetas*>(d);
            trabalhos.clear();
            // Jobs are kept, not started: their thread would wait on this test's transaction.
            if (guardaTrabalhos)
                e->iniciaTrabalhoEtiqueta = [this](const TEtiqueta& j) {
                    trabalhos.push_back(j);
                    return std::shared_ptr<TGeraEtiquetaTesteira>();
                };
            usa(e);
            if (d->isVisible()) tecla(static_cast<TF_ImpressaoEtiquetas*>(d), Qt::Key_Escape);
        }));
        confirma("kapro");
        ASSERT_TRUE(aberta) << "the station did not open";
    }

    // A key as the operator presses it: to the control that has the focus.
    static void tecla(TF_ImpressaoEtiquetas* e, Qt::Key k, Qt::KeyboardModifiers mod = Qt::NoModifier) {
        if (!e->isActiveWindow()) QApplication::setActiveWindow(e);
        QTest::keyClick(e->focusWidget() ? e->focusWidget() : static_cast<QWidget*>(e), k, mod);
    }
    // Types a product code into the product field and presses Enter, as the operator (or a
    // reader) does: Enter goes to the pieces field, and leaving the product field confirms it.
    static void digitaProduto(TF_ImpressaoEtiquetas* e, const QString& codigo) {
        // Back at the station after a dialog, as the operator is.
        QApplication::setActiveWindow(e);
        e->Edit2->setFocus();
        e->Edit2->clear();
        QTest::keyClicks(e->Edit2, codigo);
        QTest::keyClick(e->Edit2, Qt::Key_Return);
    }
    // The texts the station showed from `desde` on.
    QStringList mostrados(size_t desde = 0) const {
        QStringList t;
        for (size_t i = desde; i < dialogos.shown.size(); ++i)
            t << (dialogos.shown[i].text.isEmpty() ? dialogos.shown[i].secondLine : dialogos.shown[i].text);
        return t;
    }

    kapro::ui::ScriptedDialogs dialogos;
    std::unique_ptr<TF_PesquisaGlobal5> pesquisa;
    // The label jobs the station built, in order (while guardaTrabalhos).
    bool guardaTrabalhos = true;
    std::vector<TEtiqueta> trabalhos;
};
