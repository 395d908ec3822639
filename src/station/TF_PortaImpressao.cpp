/*
 * Dialog for choosing or typing the printer port, shown with the stored port and saved on OK. The
 * combo lists the station's known ports and stays editable, so a port outside the list can be
 * entered.
 */
#include "TF_PortaImpressao.h"

#include "platform/io/PortaImpressao.h"
#include "platform/ui/Dialogs.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

TF_PortaImpressao::TF_PortaImpressao(QWidget* parent) : TF_Global_Form5(parent) {
    setObjectName("F_PortaImpressao");
    setWindowTitle("Porta Impressão");
    b_OK = adicionaBotao("b_OK", "&OK", "Confirma a Porta de Impressão");
    auto* raiz = new QVBoxLayout(Corpo);
    GroupBox1 = new QGroupBox("Porta", Corpo);
    GroupBox1->setObjectName("GroupBox1");
    ComboBox1 = new QComboBox(GroupBox1);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->setEditable(true);
    ComboBox1->addItems(kapro::io::portasImpressaoEstacao());
    auto* grupo = new QVBoxLayout(GroupBox1);
    grupo->addWidget(ComboBox1);
    raiz->addWidget(GroupBox1);
    resize(300, 130);
    connect(b_OK, &QPushButton::clicked, this, &TF_PortaImpressao::b_OKClick);
}

void TF_PortaImpressao::FormShow() {
    TF_Global_Form5::FormShow();
    // A stored port is shown even when it is not in the list.
    if (const auto porta = kapro::io::LePortaImpressao()) ComboBox1->setCurrentText(*porta);
}

void TF_PortaImpressao::b_OKClick() {
    // A blank entry, after trimming, is refused and the dialog stays open.
    if (ComboBox1->currentText().trimmed().isEmpty()) {
        kapro::ui::messageBox("A porta de impressão não foi selecionada!", windowTitle(), {"OK"}, "erro", this);
        return;
    }
    try {
        kapro::io::GravaPortaImpressao(ComboBox1->currentText().trimmed());
    } catch (const std::exception& e) {
        kapro::ui::messageBox(QString::fromUtf8(e.what()), windowTitle(), {"OK"}, "erro", this);
        return;
    }
    done(kapro::ui::mrOk);
}
