#pragma once

#include "forms/TFilter5.h"

#include <QVariant>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TF_ImpressaoEtiquetas;

// The lot-change dialog ("Informe o Lote"): the operator types (or searches) a production lot of
// the station's origin and operation that is linked to them, and may make it the order item's
// lot for good. The dialog only checks the lot; the station takes it when the dialog closes
// with OK. Cancel, Esc and the window's close box leave the station as it was.
class TF_ImpressaoEtiquetasAlteraLote : public TFilter5 {
    Q_OBJECT
public:
    explicit TF_ImpressaoEtiquetasAlteraLote(TF_ImpressaoEtiquetas* estacao);

    QLineEdit* Edit1;         // lot number
    QPushButton* SpeedButton3;// lot search
    QLabel* Label16;          // the lot's description
    QCheckBox* CheckBox1;     // "Alterar Definitivo"
    int botaoSaida = 0;       // 1 OK, 2 Cancel

    // The lot the last check found.
    struct LoteInformado {
        bool valido = false;
        QVariant idParametroLote;
        bool validaQtdePeca = false;
        bool validaPeso = false;
        QString descricao;
    } loteInformado;

    void FormShow() override;
    void FormClose(bool& podeFechar) override;
    void SpeedButton2Click() override;
    void SpeedButton1Click() override;
    void SpeedButton3Click();
    void Edit1Exit();
    bool ValidaLoteInformado();

    // Shows the dialog modally; returns the modal result.
    int Mostra();

protected:
    bool teclaPrevia(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

public:
    // Esc answers Cancel.
    void reject() override;

private:
    TF_ImpressaoEtiquetas* estacao_;
};
