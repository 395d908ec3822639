/*
 * Collects internal labels read for checking, either from a serial reader or from a keyboard
 * scanner or typing, and lists them with a running count. FormShow loads the peripheral parameters
 * unless they were already set, then either opens the serial reader or leaves the code field
 * writable. Serial bytes flow through CanalBalanca and LeitorPacotes to DataPacketLeitorPacket.
 * Keys in the code field pass through eventFilter, which extracts QR-code digits and hands Enter
 * to edtCodBarManualExit. Both paths end in processa, which gives the code to conferencia.Le and
 * refreshes the list. F5 confirms; Esc or closing asks before read labels are discarded.
 */
#include "TF_ImpressaoEtiquetaConferencia.h"
#include "LeitorCodigos.h"

#include "common/U_KAPRO.h"
#include "forms/TF_MensagemPadrao.h"
#include "platform/io/MapaPortas.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Sounds.h"
#include "weighing/ConfiguracaoPorta.h"
#include "weighing/CanalBalanca.h"
#include "weighing/LeitorPacotes.h"
#include "weighing/LeitorSerial.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

TF_ImpressaoEtiquetaConferencia::TF_ImpressaoEtiquetaConferencia(QWidget* parent) : TFilter5(parent) {
    setObjectName("F_ImpressaoEtiquetaConferencia");
    setWindowTitle("Etiquetas Lidas");
    SpeedButton2->setText("&F5 - OK");
    SpeedButton1->setText("&ESC - Cancela");
    SpeedButton2->setFixedWidth(90);
    SpeedButton1->setFixedWidth(100);
    // The default port file, plus a resolver that maps a port name to the station's device. Both
    // are members so they can be replaced before the form is shown.
    arquivoPortas = ArquivoPortas::CaminhoPadrao();
    resolvePorta = [](const QString& nome) { return kapro::io::MapaPortas::daEstacao().dispositivo(nome); };

    auto* raiz = new QVBoxLayout(Corpo);
    raiz->setContentsMargins(8, 8, 8, 8);
    QFont grande = font();
    grande.setPointSize(14);
    edtCodBarManual = new QLineEdit(Corpo);
    edtCodBarManual->setObjectName("edtCodBarManual");
    edtCodBarManual->setFont(grande);
    // Keys reach eventFilter before the edit handles them.
    edtCodBarManual->installEventFilter(this);
    raiz->addWidget(edtCodBarManual);
    grdEtiquetas = new QTableWidget(0, 1, Corpo);
    grdEtiquetas->setObjectName("grdEtiquetas");
    grdEtiquetas->setHorizontalHeaderLabels({"Código de Barras"});
    grdEtiquetas->horizontalHeader()->setStretchLastSection(true);
    grdEtiquetas->verticalHeader()->hide();
    grdEtiquetas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The grid takes no focus, so scanner input always lands in the code field.
    grdEtiquetas->setFocusPolicy(Qt::NoFocus);
    grdEtiquetas->setFont(grande);
    raiz->addWidget(grdEtiquetas, 1);
    auto* rodape = new QHBoxLayout;
    rodape->addStretch(1);
    auto* titulo = new QLabel("Lidas", Corpo);
    titulo->setFont(grande);
    rodape->addWidget(titulo);
    lblLidas = new QLabel("000", Corpo);
    lblLidas->setObjectName("lblLidas");
    QFont contador = grande;
    contador.setPointSize(24);
    contador.setBold(true);
    lblLidas->setFont(contador);
    rodape->addWidget(lblLidas);
    raiz->addLayout(rodape);
    resize(460, 420);

    // Started by the first printable key of a read. After one second it stops itself and clears
    // the partial input.
    TimerLeitorUSB = new QTimer(this);
    TimerLeitorUSB->setObjectName("TimerLeitorUSB");
    TimerLeitorUSB->setInterval(1000);
    TimerLeitorUSB->setSingleShot(false);
    connect(TimerLeitorUSB, &QTimer::timeout, this, &TF_ImpressaoEtiquetaConferencia::TimerLeitorUSBTimer);

    ComPortLeitor = new CanalBalanca(this);
    DataPacketLeitor = new LeitorPacotes(this);
    // Raw bytes from the port go to the packet reader, which emits only complete packets.
    connect(ComPortLeitor, &CanalBalanca::dadosRecebidos, DataPacketLeitor, &LeitorPacotes::recebe);
    connect(DataPacketLeitor, &LeitorPacotes::pacote, this, &TF_ImpressaoEtiquetaConferencia::DataPacketLeitorPacket);
}

TF_ImpressaoEtiquetaConferencia::~TF_ImpressaoEtiquetaConferencia() { fechaLeitor(); }

int TF_ImpressaoEtiquetaConferencia::Mostra() {
    kapro::ui::Shown s;
    s.kind = "janela";
    s.title = windowTitle();
    return kapro::ui::execModal(this, s);
}

void TF_ImpressaoEtiquetaConferencia::FormShow() {
    vConfirmado = false;
    cancelouLeituras = false;
    // Loaded by company and station unless the caller has already set parametroPeriferico.
    if (!parametrosDefinidos) parametroPeriferico = CarregaParametrizacaoPadrao(empresa, NomeEstacao());
    QPalette p = edtCodBarManual->palette();
    // A terminal without a serial port types into a white, writable field. Otherwise the reader is
    // opened, the field is grey, and it is read-only when TipoLeitor is "S".
    if (parametroPeriferico.TerminalSemPortaSerial == 1) {
        edtCodBarManual->setReadOnly(false);
        p.setColor(QPalette::Base, Qt::white);
    } else {
        abreLeitor();
        edtCodBarManual->setReadOnly(parametroPeriferico.TipoLeitor == "S");
        p.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
    }
    edtCodBarManual->setPalette(p);
    mostraLidas();
    edtCodBarManual->setFocus();
}

void TF_ImpressaoEtiquetaConferencia::FormClose(bool& podeFechar) {
    (void)podeFechar;
    TimerLeitorUSB->stop();
    fechaLeitor();
}

void TF_ImpressaoEtiquetaConferencia::mostraLidas() {
    grdEtiquetas->setRowCount(int(conferencia.lidas.size()));
    for (int i = 0; i < conferencia.lidas.size(); ++i)
        grdEtiquetas->setItem(i, 0, new QTableWidgetItem(conferencia.lidas[i].codigoBarra));
    if (!conferencia.lidas.isEmpty()) grdEtiquetas->scrollToBottom();
    // Padded to three digits, so 7 shows "007"; 1234 stays "1234".
    lblLidas->setText(QString::number(conferencia.lidas.size()).rightJustified(3, '0'));
}

void TF_ImpressaoEtiquetaConferencia::processa(const QString& codigo) {
    // QR capture state is cleared for every code, even an empty one.
    v_QRCODE.clear();
    v_lerQRCODE = false;
    // A blank code is ignored. An accepted one beeps, a rejected one with a message shows it, and
    // a rejected one without a message stays silent.
    if (!codigo.trimmed().isEmpty()) {
        const ResultadoEtiquetaInterna r = conferencia.Le(codigo);
        if (r.aceita)
            kapro::ui::tocaSomOk();
        else if (!r.mensagem.isEmpty())
            MostraMensagemPadrao(r.mensagem, 20, false);
    }
    edtCodBarManual->clear();
    mostraLidas();
    if (isVisible()) edtCodBarManual->setFocus();
}

void TF_ImpressaoEtiquetaConferencia::edtCodBarManualExit() {
    // Stopped so the timer cannot clear the field after the code has been taken.
    TimerLeitorUSB->stop();
    processa(edtCodBarManual->text().trimmed().toUpper());
}

void TF_ImpressaoEtiquetaConferencia::DataPacketLeitorPacket(const QString& Data) {
    // Guards against re-entry: a packet that arrives while one is still being processed is
    // dropped.
    if (processando_) return;
    processando_ = true;
    QString pacote = Data;
    const QString inicio = QString::fromLatin1(DataPacketLeitor->Separador().Inicio());
    const QString fim = QString::fromLatin1(DataPacketLeitor->Separador().Fim());
    // Strips the reader's start and end separators only when they are present and not empty.
    if (!inicio.isEmpty() && pacote.startsWith(inicio)) pacote.remove(0, inicio.size());
    if (!fim.isEmpty() && pacote.endsWith(fim)) pacote.chop(fim.size());
    // Falls back to the whole trimmed packet when no internal label code can be taken from it.
    QString codigo = CodigoEtiquetaInternaDoPacote(pacote);
    if (codigo.isEmpty()) codigo = pacote.trimmed();
    // Nulls are discarded while the code is processed. Afterwards both buffers are emptied, so
    // bytes received meanwhile do not form part of the next packet.
    ComPortLeitor->setDescartaNulos(true);
    processa(codigo.toUpper());
    ComPortLeitor->setDescartaNulos(false);
    ComPortLeitor->limpa();
    DataPacketLeitor->limpa();
    processando_ = false;
}

void TF_ImpressaoEtiquetaConferencia::TimerLeitorUSBTimer() {
    // A keyboard scanner delivers the whole code and Enter within the interval.
    edtCodBarManual->clear();
    v_QRCODE.clear();
    v_lerQRCODE = false;
    TimerLeitorUSB->stop();
}

bool TF_ImpressaoEtiquetaConferencia::eventFilter(QObject* o, QEvent* e) {
    if (o == edtCodBarManual && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Consumed here, so Enter reads the code and goes no further.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            edtCodBarManualExit();
            return true;
        }
        const QString t = k->text();
        // Only printable characters take part; any other key goes to the base filter.
        if (!t.isEmpty() && t.at(0).isPrint()) {
            // Only for readers other than "S". It is not restarted by later keys, so a read must
            // end within one second of its first character.
            if (parametroPeriferico.TipoLeitor != "S" && !TimerLeitorUSB->isActive()) TimerLeitorUSB->start();
            const QChar c = t.at(0);
            // A QR code hands the label between "=" and "&"; what follows its "&" up to Enter is
            // not part of it. Its digits are kept whatever their number: the length rule decides.
            if (c == '=' && !v_lerQRCODE && v_QRCODE.isEmpty()) {
                v_lerQRCODE = true;
                edtCodBarManual->clear();
                return true;
            }
            if (v_lerQRCODE) {
                if (c == '&')
                    v_lerQRCODE = false;
                else if (c.isDigit())
                    v_QRCODE += c;
                // The field shows only the digits gathered so far.
                edtCodBarManual->setText(v_QRCODE);
                return true;
            }
            // Once the QR capture has closed, further characters are swallowed until Enter.
            if (!v_QRCODE.isEmpty()) return true;
            // A writable field gets the upper-cased text; in a read-only field, the key falls
            // through to the base filter.
            if (!edtCodBarManual->isReadOnly()) {
                // Upper case, as the field is.
                edtCodBarManual->insert(t.toUpper());
                return true;
            }
        }
    }
    return TFilter5::eventFilter(o, e);
}

bool TF_ImpressaoEtiquetaConferencia::teclaPrevia(QKeyEvent* e) {
    // F5 without modifiers confirms; Esc cancels after the question.
    if (e->key() == Qt::Key_F5 && e->modifiers() == Qt::NoModifier) {
        SpeedButton2Click();
        return true;
    }
    if (e->key() == Qt::Key_Escape) {
        SpeedButton1Click();
        return true;
    }
    // Enter belongs to the code field (it reads the code), not to the window's navigation.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && edtCodBarManual->hasFocus()) return false;
    return TFilter5::teclaPrevia(e);
}

void TF_ImpressaoEtiquetaConferencia::SpeedButton2Click() {
    // Lets the caller tell a confirmation apart from a cancel.
    vConfirmado = true;
    done(kapro::ui::mrOk);
}

bool TF_ImpressaoEtiquetaConferencia::confirmaCancelamento() {
    // Without any read labels, the form cancels without asking. Otherwise only "Sim" cancels, and
    // cancelouLeituras records that the readings were discarded.
    if (conferencia.lidas.isEmpty()) return true;
    const int r = kapro::ui::messageBox(ConferenciaEtiquetasInternas::PerguntaCancelamento(), windowTitle(),
                                        {"&Sim", "&Não"}, "pergunta", this);
    if (r != kapro::ui::mrYes) return false;
    cancelouLeituras = true;
    return true;
}

void TF_ImpressaoEtiquetaConferencia::SpeedButton1Click() {
    if (!confirmaCancelamento()) {
        edtCodBarManual->setFocus();
        return;
    }
    done(kapro::ui::mrCancel);
}

void TF_ImpressaoEtiquetaConferencia::reject() {
    // The frame's close button and Esc ask what the cancel button asks.
    if (!confirmaCancelamento()) return;
    // The base reject runs only after the confirmation.
    TFilter5::reject();
}

void TF_ImpressaoEtiquetaConferencia::abreLeitor() {
    // Opens the reader with the loaded parameters, the port resolver and the port file.
    AbreLeitorCodigos(*ComPortLeitor, *DataPacketLeitor, parametroPeriferico, resolvePorta, arquivoPortas, this);
}

void TF_ImpressaoEtiquetaConferencia::fechaLeitor() {
    // Only a connected port is closed, but the packet buffer is always cleared. This runs on close
    // and in the destructor.
    if (ComPortLeitor->conectado()) ComPortLeitor->fecha();
    DataPacketLeitor->limpa();
}
