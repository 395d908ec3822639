#pragma once

#include "JanelaBase.h"

class QFrame;
class QHBoxLayout;
class QPushButton;

// Root of the station's windows: a white tool-bar strip on top (buttons 70 x 26) over the
// window's own area `Corpo`, single border, centred on the screen.
class TF_Global_Form5 : public JanelaBase {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget* parent = nullptr);

    QFrame* Panel_ToolBar;
    QFrame* Bevel_Panel;
    QFrame* Panel_TopToolBar;
    QWidget* ToolBar1;
    QWidget* Corpo;

    // A tool-bar button of the window's standard size.
    QPushButton* adicionaBotao(const QString& nome, const QString& texto, const QString& dica = {});

protected:
    QSize tamanhoBotao_{70, 26};

private:
    QHBoxLayout* barra_;
};
