#pragma once

#include "corrections/PreEtiqueta.h"
#include "forms/TF_Global_Form5.h"

#include <functional>

class QLineEdit;
class QPushButton;

// "Leitura de Pré-Etiqueta": reads one pre-label (and, on lines that use it, the quantity
// label) for the station's next box. The pre-label is checked in full before the station takes
// anything from it; a refusal leaves nothing behind that could be confirmed, and a box is never
// confirmed with 0 pieces. Created per reading by the station, which sets `leitura.opcoes`,
// `utilizaQuantidade` and `aoAceitar`, shows it with Mostra() and reads back the public fields.
class TF_LeituraPreEtiqueta : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_LeituraPreEtiqueta(QWidget* parent = nullptr);

    QLineEdit* edtEtiqueta;   // "Pré-Etiqueta"
    QLineEdit* edtQtdePecas;  // "Quantidade Peças"
    QPushButton* btnConfirmar;
    QPushButton* btnCancelar;

    // The pre-label read (empty, 0 until one is accepted).
    QString FNumeroCaixa;
    QString FProduto;
    QString FQtdePecas;
    double vID_PreEtiqueta = 0;
    // The accepted pre-label's order (0: none).
    double idTabelaPcp = 0;

    // The checks and the line's settings.
    LeituraPreEtiqueta leitura;
    // UTILIZA_PRE_ETQ_QUANTIDADE ≠ 0: the quantity field takes a quantity label.
    bool utilizaQuantidade = false;
    // The station's pre-weighing: the quantity field is read-only.
    bool utilizaPrePesagem = false;
    // The station takes an accepted pre-label's product (its product selection).
    std::function<void(const ResultadoPreEtiqueta&)> aoAceitar;

    void FormShow() override;
    void FormKeyPress(QChar& Key) override;
    int Mostra();

    void edtEtiquetaExit();
    void edtQtdePecasExit();
    void HabilitaConfirmar();
    void btnConfirmarClick();
    void btnCancelarClick();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void limpaLeitura();
    // The code last checked: leaving the field again does not check it twice.
    QString codigoVerificado_;
    void quantidadeSomenteLeitura(bool somenteLeitura);
};
