/*
 * Builds a modal form of six combo boxes for a serial reader's port settings and converts between
 * those boxes and a ConfiguracaoSerial. A caller fills the boxes with defineConfiguracao, shows
 * the form with Mostra, and reads the result back with configuracao after mrOk. Parity and flow
 * control are stored as the combo index, so the order of their item lists has to follow the order
 * of the enum values.
 */
#include "TF_ConfiguraPortaLeitor.h"

#include "platform/ui/Dialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>

namespace {
// Position i in this list is parity value i, because both conversions go by index: reordering or
// inserting items changes which enum value is stored.
const QStringList Paridades{"Nenhum", "Par", "Ímpar", "Marca", "Espaço"};
// The same positional rule applies to the flow-control enum.
const QStringList Fluxos{"Nenhum", "Hardware", "Software"};
} // namespace

TF_ConfiguraPortaLeitor::TF_ConfiguraPortaLeitor(QWidget* parent) : TF_Global_Form5(parent) {
    setObjectName("F_ConfiguraPortaLeitor");
    setWindowTitle("Configurar Leitor");
    b_OK = adicionaBotao("b_OK", "&OK", "Grava a configuração da porta do leitor");
    b_Cancela = adicionaBotao("b_Cancela", "&Cancela");
    auto* grade = new QFormLayout(Corpo);
    grade->setContentsMargins(16, 12, 16, 12);
    // Adds one combo to Corpo as a labelled row of the form layout. Only the port box is editable,
    // so a device name outside the list can be typed in.
    auto combo = [this, grade](const char* nome, const QString& rotulo, const QStringList& itens, bool editavel) {
        auto* c = new QComboBox(Corpo);
        c->setObjectName(nome);
        c->addItems(itens);
        c->setEditable(editavel);
        grade->addRow(rotulo, c);
        return c;
    };
    QStringList portas;
    // Offers COM1 to COM20; the editable box still accepts any other name.
    for (int n = 1; n <= 20; ++n) portas << QStringLiteral("COM%1").arg(n);
    cmbPorta = combo("cmbPorta", "Porta", portas, true);
    cmbVelocidade = combo("cmbVelocidade", "Velocidade", {"2400", "4800", "9600", "14400", "19200", "38400"}, false);
    cmbBitsDados = combo("cmbBitsDados", "Bits de dados", {"5", "6", "7", "8"}, false);
    cmbBitsParada = combo("cmbBitsParada", "Bits de parada", {"1", "1.5", "2"}, false);
    cmbParidade = combo("cmbParidade", "Paridade", Paridades, false);
    cmbControleFluxo = combo("cmbControleFluxo", "Controle de fluxo", Fluxos, false);
    resize(320, 250);
    connect(b_OK, &QPushButton::clicked, this, [this] { done(kapro::ui::mrOk); });
    connect(b_Cancela, &QPushButton::clicked, this, [this] { done(kapro::ui::mrCancel); });
}

void TF_ConfiguraPortaLeitor::defineConfiguracao(const ConfiguracaoSerial& c) {
    cmbPorta->setCurrentText(c.porta);
    cmbVelocidade->setCurrentText(QString::number(c.velocidade));
    cmbBitsDados->setCurrentText(QString::number(c.bitsDados));
    // Stop bits are a double: 1.5 is matched as the text "1.5", and any other value is truncated
    // to an integer, so 2.0 becomes "2".
    cmbBitsParada->setCurrentText(c.bitsParada == 1.5 ? "1.5" : QString::number(int(c.bitsParada)));
    cmbParidade->setCurrentIndex(int(c.paridade));
    cmbControleFluxo->setCurrentIndex(int(c.fluxo));
}

ConfiguracaoSerial TF_ConfiguraPortaLeitor::configuracao() const {
    ConfiguracaoSerial c;
    // Trimmed so that spaces typed into the editable port field do not become part of the port
    // name.
    c.porta = cmbPorta->currentText().trimmed();
    c.velocidade = cmbVelocidade->currentText().toInt();
    c.bitsDados = cmbBitsDados->currentText().toInt();
    // "1.5" parses back to 1.5, which mirrors the conversion in defineConfiguracao.
    c.bitsParada = cmbBitsParada->currentText().toDouble();
    c.paridade = TParidadePeriferico(cmbParidade->currentIndex());
    c.fluxo = TControleFluxo(cmbControleFluxo->currentIndex());
    return c;
}

int TF_ConfiguraPortaLeitor::Mostra() {
    kapro::ui::Shown s;
    s.kind = "janela";
    s.title = windowTitle();
    return kapro::ui::execModal(this, s);
}
