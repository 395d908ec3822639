#pragma once

#include "corrections/EtiquetasInternas.h"
#include "forms/TFilter5.h"
#include "weighing/DeteccaoPorta.h"
#include "weighing/Rotinas.h"

class CanalBalanca;
class LeitorPacotes;
class QLabel;
class QLineEdit;
class QTableWidget;
class QTimer;

// "Etiquetas Lidas": the internal labels of the pieces that go into the box, scanned (by its
// own serial scanner, a keyboard scanner or typed) and checked one by one. The station sets
// `conferencia` (order item, product and the labels already read for the box), the reader
// settings and shows it with Mostra(); F5 confirms (vConfirmado), Esc and the cancel button ask
// the same question before dropping the labels read (cancelouLeituras).
class TF_ImpressaoEtiquetaConferencia : public TFilter5 {
    Q_OBJECT
public:
    explicit TF_ImpressaoEtiquetaConferencia(QWidget* parent = nullptr);
    ~TF_ImpressaoEtiquetaConferencia() override;

    QLineEdit* edtCodBarManual;
    QTableWidget* grdEtiquetas;  // "Código de Barras" of the labels read (qEtq)
    QLabel* lblLidas;            // "000"
    QTimer* TimerLeitorUSB;      // keyboard scanner: a code is complete within one interval
    CanalBalanca* ComPortLeitor;
    LeitorPacotes* DataPacketLeitor;

    double vIdItemTabelaPCP = 0;
    bool vConfirmado = false;
    // The operator dropped every label read (answered Yes to the cancel question).
    bool cancelouLeituras = false;
    // The labels read for the box and their checks (qEtq).
    ConferenciaEtiquetasInternas conferencia;

    // The station's reader settings, where its port settings are kept and how port names
    // become devices; the line's company (set before showing).
    TParametrizacaoPeriferico parametroPeriferico;
    bool parametrosDefinidos = false;
    int empresa = 0;
    QString arquivoPortas;
    ResolvePorta resolvePorta;

    void FormShow() override;
    void FormClose(bool& podeFechar) override;
    void SpeedButton2Click() override;  // F5 - OK
    void SpeedButton1Click() override;  // ESC - Cancela
    void reject() override;             // Esc asks as the cancel button does
    int Mostra();

    // A code read by any road: checked, kept or refused; the field is cleared either way.
    void edtCodBarManualExit();
    void DataPacketLeitorPacket(const QString& Data);
    void TimerLeitorUSBTimer();
    void mostraLidas();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    bool teclaPrevia(QKeyEvent* e) override;

private:
    void processa(const QString& codigo);
    void abreLeitor();
    void fechaLeitor();
    bool confirmaCancelamento();
    QString v_QRCODE;
    bool v_lerQRCODE = false;
    bool processando_ = false;
};
