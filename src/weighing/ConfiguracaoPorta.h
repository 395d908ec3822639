#pragma once

// Serial settings of a scale or reader port, as the station's settings give them, applied to a
// port, and kept between sessions in the station's PORT.INI (the last settings each port used,
// read when the station has no settings row of its own).

#include "Rotinas.h"

#include <QString>

#include <optional>

class QSerialPort;

struct ConfiguracaoSerial {
    // Port name as the settings write it ("COM1"), or a device path.
    QString porta;
    int velocidade = 9600;
    int bitsDados = 8;
    double bitsParada = 1;
    TParidadePeriferico paridade = ppNenhum;
    TControleFluxo fluxo = cfNenhum;

    bool operator==(const ConfiguracaoSerial&) const = default;

    // What a port holds before anything sets it: the scale on COM1, the reader on COM2, both
    // 9600 baud, 8 data bits, 1 stop bit, no parity; the reader with hardware flow control.
    static ConfiguracaoSerial PadraoBalanca();
    static ConfiguracaoSerial PadraoLeitor();
};

// The scale's and the first reader's settings of the record.
ConfiguracaoSerial ConfiguracaoSerialBalanca(const TParametrizacaoPeriferico& p);
ConfiguracaoSerial ConfiguracaoSerialLeitor(const TParametrizacaoPeriferico& p);

// Applies the settings (not the device) to a port. A rate outside the rates the port type
// knows, or data bits outside 5..8, leave what the port had; stop bits are one for 1, one and
// a half for 1.5 and two otherwise. A reader port knows 2400 to 38400 baud only.
void AplicaConfiguracao(QSerialPort& porta, const ConfiguracaoSerial& c, bool leitor = false);
// The settings a port has now, under the given name.
ConfiguracaoSerial ConfiguracaoAtual(const QSerialPort& porta, const QString& nome);

// The station's PORT.INI: one section per port role.
class ArquivoPortas {
public:
    explicit ArquivoPortas(const QString& caminho = CaminhoPadrao());
    // PORT.INI beside the station's settings file.
    static QString CaminhoPadrao();
    static QString SecaoBalanca() { return QStringLiteral("Balanca"); }
    static QString SecaoLeitor() { return QStringLiteral("Leitor"); }

    std::optional<ConfiguracaoSerial> Le(const QString& secao) const;
    // False when the file cannot be written (the station goes on with its port).
    bool Grava(const QString& secao, const ConfiguracaoSerial& c) const;
    const QString& Caminho() const { return caminho_; }

private:
    QString caminho_;
};
