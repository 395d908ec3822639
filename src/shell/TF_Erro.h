#pragma once

#include "forms/JanelaBase.h"

#include <exception>

class QAction;
class QMenu;
class QPlainTextEdit;
class QPushButton;

// The one window for errors that escape the station's handlers: the database turns the raw
// text into the operator's wording, the raw text stays for the support staff. Errors of the
// online accounting ("CTB_ONLINE") show the list of accounting inconsistencies instead.
class TF_Erro : public JanelaBase {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* parent = nullptr);

    QPlainTextEdit* Memo1;
    QPushButton* SpeedButton1;
    QMenu* PopupMenu1;
    QAction* Copiarinformaestcnicas1;
    QAction* Fechar1;
    QString sMensagemTecnica;

    void Translate(const std::exception& E);
    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();

    // The operator's wording of a raw error text; the raw text itself when the database
    // cannot translate it.
    static QString MensagemOperador(const QString& textoTecnico);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void processaContabilizacao();
};

extern TF_Erro* F_Erro;
