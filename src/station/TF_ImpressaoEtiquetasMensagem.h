#pragma once

#include "forms/JanelaBase.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;

// The station's large message: a borderless dialog centred over the station with the main
// text (`Panel1`), a second line (`Label1`) and either "&OK" or "&Sim"/"&Não". It keeps what
// the last caller set (texts, font size and colour, visible buttons) and plays the error
// sound on every show. `resultado`: 1 OK, 6 Sim, 7 Não.
class TF_ImpressaoEtiquetasMensagem : public JanelaBase {
    Q_OBJECT
public:
    explicit TF_ImpressaoEtiquetasMensagem(QWidget* parent = nullptr);

    QLabel* Panel1;
    QLabel* Label1;
    QPushButton* SpeedButton2; // &Sim
    QPushButton* SpeedButton1; // &OK
    QPushButton* SpeedButton3; // &Não
    QMenu* PopupMenu1;
    QAction* Nao1;
    int resultado = 0;

    void FormShow() override;
    void SpeedButton2Click();
    void SpeedButton3Click();
    void BitBtn1Click();

    // Shows the dialog modally as it stands; returns the modal result (OK for "&OK" and
    // "&Sim", Cancel for "&Não" and Esc), with `resultado` set.
    int Mostra();

    // The caller's usual steps in one: main text, second line, and either OK alone or the
    // Sim/Não pair. Font and colour stay as the last caller left them.
    int Pergunta(const QString& texto, const QString& segundaLinha = {});
    int Informa(const QString& texto, const QString& segundaLinha = {});
    void defineFonte(int tamanho, const QColor& cor);
};

// The one instance while a station window exists.
extern TF_ImpressaoEtiquetasMensagem* F_ImpressaoEtiquetasMensagem;
