#pragma once

#include "TFilter5.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"

class QLabel;
class QLineEdit;

// Password check of a user (normally the one logged in) before a guarded operation.
// `Conectou` tells the caller whether the database accepted the password.
class TF_VerificaSenha : public TFilter5 {
    Q_OBJECT
public:
    explicit TF_VerificaSenha(QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* Usuario;
    QLineEdit* Senha;
    kapro::db::Database Database_Login{"Database_Senha"};
    kapro::db::Query Query1;
    bool Conectou = false;
    bool encerra_item = false;

    void FormCreate() override;
    void FormShow() override;
    void UsuarioExit();
    // OK tries the password; a wrong one keeps the window open.
    void SpeedButton2Click() override;
    void SpeedButton1Click() override;

protected:
    bool teclaPrevia(QKeyEvent* e) override;
};
