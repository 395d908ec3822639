/*
 * Adds to the base window a Sair tool-bar button that closes it, and an Esc short cut through the
 * PopupMenu3 item that presses that button. It also handles Enter so that it moves on through the
 * window's fields.
 */
#include "TF_Single_Form5.h"

#include "NavegacaoEnter.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPushButton>

TF_Single_Form5::TF_Single_Form5(QWidget* parent) : TF_Global_Form5(parent) {
    setKeyPreview(true);
    setSizeGripEnabled(true);
    B_Sair = adicionaBotao("B_Sair", "&Sair", "Fechar a tela");
    connect(B_Sair, &QPushButton::clicked, this, &TF_Single_Form5::B_SairClick);

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName("PopupMenu3");
    Sair1 = PopupMenu3->addAction("&Sair");
    Sair1->setObjectName("Sair1");
    Sair1->setShortcut(Qt::Key_Escape);
    // The action is added to the window so Esc works without opening the menu.
    addAction(Sair1);
    connect(Sair1, &QAction::triggered, this, &TF_Single_Form5::Sair1Click);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu3->popup(mapToGlobal(p)); });
}

void TF_Single_Form5::FormCreate() { QCoreApplication::processEvents(); }

void TF_Single_Form5::FormKeyPress(QChar& Key) {
    // Any key other than Enter (13) passes through untouched.
    if (Key != QChar(13)) return;
    // The key is cleared, and so swallowed, only when `enterNaJanela` reports that it handled the
    // Enter.
    if (enterNaJanela(this)) Key = QChar(0);
}

void TF_Single_Form5::B_SairClick() { close(); }

void TF_Single_Form5::Sair1Click() {
    // The window's short cuts also fire from its open drop-down lists: Esc there closes the
    // list, never the window.
    if (teclaDeListaAberta()) return;
    // Esc goes through the button's click, so both paths close the window through `B_SairClick`.
    B_Sair->click();
}
