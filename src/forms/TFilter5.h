#pragma once

#include "TF_Global_Form5.h"

// A dialog with OK and Cancel. Both take the focus off the active field first, so that the
// field's exit handler runs; a refusing exit keeps the dialog open without a result.
class TFilter5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TFilter5(QWidget* parent = nullptr);

    QPushButton* SpeedButton2; // OK
    QPushButton* SpeedButton1; // Cancela

    virtual void SpeedButton2Click();
    virtual void SpeedButton1Click();
    // Enter moves to the next control (a refusal on the way is not shown); in a data grid it
    // moves to the next column.
    void FormKeyPress(QChar& Key) override;
};
