#pragma once

#include "JanelaBase.h"

class QAction;
class QMenu;

// Base of the small search windows: a tool window always on top, with the pop-up menu items
// "Sair" (Esc) and "Localizar" (F9) for descendants to give actions to.
class TF_Pesquisa5 : public JanelaBase {
    Q_OBJECT
public:
    explicit TF_Pesquisa5(QWidget* parent = nullptr);

    QMenu* PopupMenu1;
    QAction* Sair1;
    QAction* Localizar1;
};
