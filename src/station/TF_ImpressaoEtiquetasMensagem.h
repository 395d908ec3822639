#pragma once

#include "forms/JanelaBase.h"

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;

// The station's large message: a borderless dialog centred over the station with the main
// text (`Panel1`), a second line (`Label1`) and either "&OK" or "&Sim"/"&Não". It keeps what
// the last caller set (texts, font size and colour, visible buttons) and plays the error
// sound on every show. `resultado`: 1 OK, 6 Sim, 7 Não. It is never smaller than 896 × 130 and
// grows with its text up to the screen; a text taller than the screen scrolls. Enter answers
// a message with OK alone; a question needs its button (Esc is "&Não").
class TF_ImpressaoEtiquetasMensagem : public JanelaBase {
    Q_OBJECT
public:
    explicit TF_ImpressaoEtiquetasMensagem(QWidget* parent = nullptr);

    QFrame* pnlMoldura;           // the sunken panel filling the form
    QLabel* Panel1;               // the main text
    QScrollArea* rolagem;         // holds the main text, scrolled when it is taller than the screen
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

    // Sizes the window to its texts as they stand (done by every show).
    void ajustaAoTexto();
    static constexpr int LarguraMinima = 896;
    static constexpr int AlturaMinima = 130;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// The one instance while a station window exists.
extern TF_ImpressaoEtiquetasMensagem* F_ImpressaoEtiquetasMensagem;
