#pragma once

#include "JanelaBase.h"

class QLabel;
class QPushButton;

// The station's standard message window: one large centred text, Ok (or Sim/Não), and the
// error sound when the message needs the operator's attention.
class TF_MensagemPadrao : public JanelaBase {
    Q_OBJECT
public:
    explicit TF_MensagemPadrao(QWidget* parent = nullptr);

    QLabel* lblMsg;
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

private:
    QString texto_;
};

// Shows `Texto` (trimmed) in a new standard message with font size `TamanhoFonte` and only
// the Ok button; with `DisparaSomErro` the error sound plays.
void MostraMensagemPadrao(const QString& Texto, int TamanhoFonte, bool DisparaSomErro);
