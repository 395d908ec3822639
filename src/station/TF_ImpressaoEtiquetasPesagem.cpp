// The station window's weighing switch, its scale lamp and the readers' plumbing. The scale
// connection itself (ports, TCP, detection) and the confirmation of a weight arrive with the
// scale features: those operations are named here and do nothing yet but say they ran.

#include "TF_ImpressaoEtiquetas.h"

#include "TF_ImpressaoEtiquetasLogin.h"
#include "forms/Lampada.h"
#include "common/Numeros.h"
#include "platform/env/FormatSettings.h"
#include "weighing/TextoBalanca.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPort>
#include <QTcpSocket>
#include <QTimer>

void TF_ImpressaoEtiquetas::Liga() {
    registra("Liga");
    Timer2->start();
    // Three different values, so no two readings count as stable before real ones arrive.
    ligou = 1;
    contador = 0;
    nPeso1 = 1;
    nPeso2 = 2;
    nPeso3 = 3;
    Gravou = false;
    LedConfirma->setAcesa(false);
    habilita_botao = 0;
    BitBtn3->setEnabled(false);
    const QString arquivo = login()->arquivo_balanca;
    if (!arquivo.isEmpty() && QFile::exists(arquivo)) QFile::remove(arquivo);
}

void TF_ImpressaoEtiquetas::Desliga() {
    registra("Desliga");
    Timer2->stop();
}

void TF_ImpressaoEtiquetas::Timer1Timer() {
    StatusBalanca->setAcesa(ComPortBalanca->isOpen() || ssClientBalanca->state() == QAbstractSocket::ConnectedState);
}

bool TF_ImpressaoEtiquetas::TestaReal(const QString& Linha) const {
    return ::TestaReal(Linha, kapro::env::formatSettings().decimalSeparator);
}

void TF_ImpressaoEtiquetas::ProcessaDadosLeitor() {
    registra("ProcessaDadosLeitor");
    if (!Edit2->isEnabled()) return;
    if (ProdutoIdentificadoPorCodigoBarras()) {
        codigo_produto_old.clear();
        registra("LocalizaProdutoGTIN");
        TimerLeitorUSB->stop();
        return;
    }
    Edit2->setText(DadosEntrada.trimmed());
    Edit2Exit();
}

void TF_ImpressaoEtiquetas::DescartaNulosBalanca() {
    registra("DescartaNulosBalanca");
}

void TF_ImpressaoEtiquetas::LimpaBufferLeitor() {
    registra("LimpaBufferLeitor");
    if (ComPortLeitor->isOpen()) ComPortLeitor->clear();
}

QString TF_ImpressaoEtiquetas::RetornaValor(const QString& cIni, const QString& cFim, const QString& sS) const {
    return ::RetornaValor(cIni, cFim, sS);
}

void TF_ImpressaoEtiquetas::CriaListaBalancas() { registra("CriaListaBalancas"); }
void TF_ImpressaoEtiquetas::ExibeSeletorBalanca() { registra("ExibeSeletorBalanca"); }
void TF_ImpressaoEtiquetas::ConfiguraRotinaBalanca() { registra("ConfiguraRotinaBalanca"); }
void TF_ImpressaoEtiquetas::ConectaBalanca() { registra("ConectaBalanca"); }
void TF_ImpressaoEtiquetas::ConectaLeitorSerial() { registra("ConectaLeitorSerial"); }
void TF_ImpressaoEtiquetas::FechaPortaComunicacao() { registra("FechaPortaComunicacao"); }
void TF_ImpressaoEtiquetas::BitBtn3Click() { registra("BitBtn3Click"); }
void TF_ImpressaoEtiquetas::B_TaraClick() { registra("B_TaraClick"); }
void TF_ImpressaoEtiquetas::ConfiguraTarasProduto() { registra("ConfiguraTarasProduto"); }
