#pragma once

#include "TF_Global_Form5.h"

class QAction;
class QMenu;

// A single-record window: sizeable, Enter moves to the next field, Esc leaves through the
// pop-up menu's "Sair".
class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget* parent = nullptr);

    QPushButton* B_Sair;
    QMenu* PopupMenu3;
    QAction* Sair1;

    // Lets pending window messages through once.
    void FormCreate() override;
    // Enter (13) moves to the next control in tab order and is swallowed; in a data grid it
    // moves to the next column. Descendants may replace it.
    void FormKeyPress(QChar& Key) override;
    void B_SairClick();
    void Sair1Click();
};
