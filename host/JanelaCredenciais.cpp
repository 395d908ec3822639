/*
 * Shows a login dialog inside a QApplication it creates and destroys itself, and returns the user
 * and password only when the person accepts. The application lives in an inner block, so it is
 * gone before the function returns.
 */
#include "JanelaCredenciais.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

bool pedeCredenciaisNaTela(int argc, char** argv, QString& usuario, QString& senha) {
    bool aceito = false;
    {
        QApplication app(argc, argv);
        QDialog janela;
        janela.setWindowTitle("Estação de etiquetas");
        auto* campoUsuario = new QLineEdit(usuario.toUpper(), &janela);
        auto* campoSenha = new QLineEdit(&janela);
        campoSenha->setEchoMode(QLineEdit::Password);
        auto* formulario = new QFormLayout;
        formulario->addRow("Usuário", campoUsuario);
        formulario->addRow("Senha", campoSenha);
        auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &janela);
        QObject::connect(botoes, &QDialogButtonBox::accepted, &janela, &QDialog::accept);
        QObject::connect(botoes, &QDialogButtonBox::rejected, &janela, &QDialog::reject);
        auto* layout = new QVBoxLayout(&janela);
        layout->addWidget(new QLabel("Entre com o seu usuário e a sua senha do banco de dados.", &janela));
        layout->addLayout(formulario);
        layout->addWidget(botoes);
        (usuario.isEmpty() ? campoUsuario : campoSenha)->setFocus();
        aceito = janela.exec() == QDialog::Accepted;
        if (aceito) {
            // The user is trimmed and upper-cased, as the prefill was; the password is taken as
            // typed.
            usuario = campoUsuario->text().trimmed().toUpper();
            senha = campoSenha->text();
        }
        // The field is cleared whether the dialog was accepted or cancelled.
        campoSenha->clear();
    }
    return aceito;
}
