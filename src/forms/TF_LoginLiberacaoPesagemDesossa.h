#pragma once

#include "TCF_Login.h"

// Release by a second person: another user types their own name and password; the caller
// reads `Conected`, `Username` and `UserCode`. No message is shown either way.
class TF_LoginLiberacaoPesagemDesossa : public TCF_Login {
    Q_OBJECT
public:
    explicit TF_LoginLiberacaoPesagemDesossa(QWidget* parent = nullptr);

    bool Conected = false;
    QString Username;
    int UserCode = 0;

    void FormActivate() override;
    void B_OkClick() override;
    void B_CancelClick() override;
    void SpeedButton2Click() override { B_OkClick(); }
    void SpeedButton1Click() override { B_CancelClick(); }

};
