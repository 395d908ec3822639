#pragma once

#include "TFilter5.h"

#include "platform/db/Database.h"

class QLabel;
class QLineEdit;

// Login dialog: user name and password, checked by opening a short second connection to the
// same database ("Database_Login" on the alias "Data_Base") with them. The password is sent
// as typed (the server's passwords are case-sensitive) and never kept after the check.
class TCF_Login : public TFilter5 {
    Q_OBJECT
public:
    explicit TCF_Login(QWidget* parent = nullptr, const QString& nomeBanco = "Database_Login");

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLineEdit* Edit1; // user name
    QLineEdit* Edit2; // password
    kapro::db::Database Database_Login;

    // What OK and Cancel do in the login windows built on this one.
    virtual void B_OkClick() { TFilter5::SpeedButton2Click(); }
    virtual void B_CancelClick() { TFilter5::SpeedButton1Click(); }

protected:
    // Enter confirms and Esc cancels wherever the focus is, as the login windows want.
    bool teclasConfirmam_ = false;
    bool teclaPrevia(QKeyEvent* e) override;
    // The user field shows the connected user; the password field takes the focus.
    void mostraUsuarioAtual();
};
