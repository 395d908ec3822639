#pragma once

#include "JanelaBase.h"

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;

// The station's standard message window: one large centred text, Ok (or Sim/Não), and the
// error sound when the message needs the operator's attention.
class TF_MensagemPadrao : public JanelaBase {
    Q_OBJECT
public:
    explicit TF_MensagemPadrao(QWidget* parent = nullptr);

    QFrame* painel;
    QLabel* lblMsg;
    QScrollArea* rolagem;  // holds the text, scrolled when it is taller than the screen
    QPushButton* btnOk;
    QPushButton* btnSim;
    QPushButton* btnNao;
    bool DisparaSomErro = false;

    // The message as the station wrote it ("\r" for line breaks, as the message boxes take
    // it); the label shows its line breaks.
    void defineTexto(const QString& texto);
    QString texto() const { return texto_; }

    // Plays the error sound when asked, then lets pending window messages through.
    void FormShow() override;
    // Shows the window modally; returns the modal result.
    int Mostra();
    // Sizes the window to its text: at least its usual size, wider and then taller as the text
    // needs, up to the screen; a text taller than the screen scrolls (done by every show).
    void ajustaAoTexto();
    static constexpr int LarguraMinima = 520;
    static constexpr int AlturaMinima = 220;

private:
    QString texto_;
};

// Shows `Texto` (trimmed) in a new standard message with font size `TamanhoFonte` and only
// the Ok button; with `DisparaSomErro` the error sound plays.
void MostraMensagemPadrao(const QString& Texto, int TamanhoFonte, bool DisparaSomErro);
