#pragma once

#include "forms/TF_Global_Form5.h"

class QComboBox;
class QGroupBox;

// The printer port dialog ("Porta Impressão"): the port the GRF files are sent to, kept in the
// station's label-port file.
class TF_PortaImpressao : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_PortaImpressao(QWidget* parent = nullptr);

    QGroupBox* GroupBox1;
    QComboBox* ComboBox1;
    QPushButton* b_OK;

    void FormShow() override;
    void b_OKClick();
};
