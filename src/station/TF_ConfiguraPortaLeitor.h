#pragma once

#include "forms/TF_Global_Form5.h"
#include "weighing/ConfiguracaoPorta.h"

class QComboBox;

// The bar-code reader's port setup ("Configurar Leitor"): device, speed, data bits, stop bits,
// parity and flow control of the reader's serial port. OK answers mrOk with the settings chosen.
class TF_ConfiguraPortaLeitor : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_ConfiguraPortaLeitor(QWidget* parent = nullptr);

    QComboBox* cmbPorta;
    QComboBox* cmbVelocidade;
    QComboBox* cmbBitsDados;
    QComboBox* cmbBitsParada;
    QComboBox* cmbParidade;
    QComboBox* cmbControleFluxo;
    QPushButton* b_OK;
    QPushButton* b_Cancela;

    void defineConfiguracao(const ConfiguracaoSerial& c);
    ConfiguracaoSerial configuracao() const;
    // Shows the dialog modally; the modal result.
    int Mostra();
};
