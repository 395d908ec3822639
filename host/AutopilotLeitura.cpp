// The autopilot's reading box: the demo plant's pre-label 108 (portioned filé mignon of order
// 1012, 3 pieces) read with F9, the internal labels of its three pieces scanned in the dialog
// the product opens, then the weight confirmed with F5.

#include "Autopilot.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QWidget>

#include <cstdio>

namespace {
const QString preEtiqueta = QStringLiteral("000001012000000010800003");
const QStringList internas{"0000010121000010120001", "0000010121000010120002", "0000010121000010120003"};
} // namespace

// Each character is posted as a press and a release, so the keys reach the field in order once the
// event loop runs, not during this call. A digit maps to its key code (for '7', `Qt::Key_0 + 7` is
// `Qt::Key_7`); anything else goes as `Key_unknown` carrying its text. A final Return ends the
// reading, as a scanner's suffix does.
void Autopilot::digita(QWidget* campo, const QString& texto) {
    // Straight to the field, as a scanner types into the field that has the focus.
    auto envia = [campo](int key, const QString& t) {
        QCoreApplication::postEvent(campo, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, t));
        QCoreApplication::postEvent(campo, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, t));
    };
    for (QChar c : texto) envia(c.isDigit() ? Qt::Key_0 + (c.unicode() - '0') : Qt::Key_unknown, QString(c));
    envia(Qt::Key_Return, "\r");
}

// Called over and over until it returns true, it walks a state machine held in `etapaLeitura_`:
// F9, pre-label typed, internal labels scanned, dialogs closed, weight offered, weighing
// confirmed. Each state acts once, then advances and zeroes `espera_` and `desde_`. Any state that
// cannot act yet returns false and is tried again on the next call.
bool Autopilot::passoLeitura(QWidget* estacao) {
    QWidget* pre = janela("F_LeituraPreEtiqueta");
    QWidget* conferencia = janela("F_ImpressaoEtiquetaConferencia");
    // A station message on screen is answered first, and the reading waits for the next call.
    if (respondeMensagem()) return false;
    // Something else in the way for long: say what is on screen.
    if (espera_ == 100)
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) std::printf("Piloto: na tela: %s \"%s\"\n", qPrintable(w->objectName()), qPrintable(w->windowTitle()));
    auto texto = [estacao](const char* nome) {
        auto* l = estacao->findChild<QLabel*>(nome);
        return l ? l->text() : QString();
    };
    switch (etapaLeitura_) {
    case 0:
        // F9 is pressed only while no reading window is open, so a window already up is not opened
        // twice.
        if (pre) return false;
        std::printf("Piloto: F9 para ler a pré-etiqueta\n");
        tecla(estacao, Qt::Key_F9);
        etapaLeitura_ = 1;
        espera_ = 0;
        desde_.restart();
        return false;
    case 1: {
        if (!pre) {
            // While the reading window has not appeared, F9 is pressed again on every twentieth
            // count of `espera_` (0, 20, 40…).
            if (espera_ % 20 == 0) tecla(estacao, Qt::Key_F9);
            return false;
        }
        auto* campo = pre->findChild<QLineEdit*>("edtEtiqueta");
        if (!campo) return false;
        // Focus goes to the field first, because the keys are posted as a scanner types into the
        // focused field.
        campo->setFocus();
        digita(campo, preEtiqueta);
        std::printf("Piloto: pré-etiqueta %s lida\n", qPrintable(preEtiqueta));
        etapaLeitura_ = 2;
        espera_ = 0;
        desde_.restart();
        return false;
    }
    case 2: {
        if (!conferencia) return false;
        auto* campo = conferencia->findChild<QLineEdit*>("edtCodBarManual");
        if (!campo) return false;
        campo->setFocus();
        // All three codes are posted before F5, so each piece's label reaches the field ahead of
        // the key that closes the dialog.
        for (const QString& codigo : internas) digita(campo, codigo);
        tecla(conferencia, Qt::Key_F5);
        std::printf("Piloto: %lld etiquetas internas lidas\n", static_cast<long long>(internas.size()));
        etapaLeitura_ = 3;
        espera_ = 0;
        desde_.restart();
        return false;
    }
    case 3: {
        // The box is read only after both the conference dialog and the reading window have
        // closed.
        if (conferencia) return false;
        if (pre) return false;
        auto* pecas = estacao->findChild<QSpinBox*>("DravikSpinEdit1");
        auto* produto = estacao->findChild<QLineEdit*>("Edit2");
        std::printf("Piloto: caixa da pré-etiqueta: produto %s (%s), %d peça(s)\n",
                    produto ? qPrintable(produto->text()) : "", qPrintable(texto("Label5")), pecas ? pecas->value() : 0);
        salva(estacao, "estacao_pre_etiqueta");
        etapaLeitura_ = 4;
        espera_ = 0;
        desde_.restart();
        return false;
    }
    case 4: {
        auto* confirma = estacao->findChild<QPushButton*>("BitBtn3");
        if (!confirma || !confirma->isEnabled() || texto("lblPesoBruto").toDouble() <= 0) return false;
        std::printf("Piloto: balança ofereceu %s kg bruto para a caixa da pré-etiqueta\n", qPrintable(texto("lblPesoBruto")));
        tecla(estacao, Qt::Key_F5);
        etapaLeitura_ = 5;
        espera_ = 0;
        desde_.restart();
        return false;
    }
    default: {
        const QString pesagem = estacao->property("pesagemConfirmada").toString();
        // An empty property, or the same value seen before F5, means this box's weighing is not
        // confirmed yet.
        if (pesagem.isEmpty() || pesagem == pesagemAnterior_) return false;
        std::printf("Piloto: pesagem da pré-etiqueta confirmada: %s\n", qPrintable(pesagem));
        salva(estacao, "estacao_leitura_confirmada");
        return true;
    }
    }
}
