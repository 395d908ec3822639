/*
 * Sets up the search-window base as an always-on-top tool window with a right-click pop-up menu
 * holding Sair (Esc) and Localizar (F9); neither action is connected to anything here.
 */
#include "TF_Pesquisa5.h"

#include <QAction>
#include <QMenu>

TF_Pesquisa5::TF_Pesquisa5(QWidget* parent) : JanelaBase(parent) {
    setWindowFlags(windowFlags() | Qt::Tool | Qt::WindowStaysOnTopHint);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    Sair1 = PopupMenu1->addAction("&Sair");
    Sair1->setObjectName("Sair1");
    Sair1->setShortcut(Qt::Key_Escape);
    Localizar1 = PopupMenu1->addAction("&Localizar");
    Localizar1->setObjectName("Localizar1");
    Localizar1->setShortcut(Qt::Key_F9);
    // The actions are added to the window itself so their short cuts work while the menu is
    // closed.
    addActions({Sair1, Localizar1});
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu opens at the clicked point, mapped to screen coordinates.
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(mapToGlobal(p)); });
}
