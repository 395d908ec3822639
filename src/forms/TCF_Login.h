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
};
