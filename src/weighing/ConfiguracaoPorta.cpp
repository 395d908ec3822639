/*
 * Converts serial settings between the station's parameter record, a QSerialPort and sections of
 * PORT.INI. AplicaConfiguracao checks each value against what the port role accepts before setting
 * it, and ConfiguracaoAtual reads the port's current state back into the same struct.
 * ArquivoPortas writes parity and flow control as the names produced by NomeParidade and
 * NomeFluxo, and reads them back through TraduzParidade and TraduzControleFluxo. The scale and
 * reader roles differ only in their default port and flow control, their accepted rates and their
 * INI section.
 */
#include "ConfiguracaoPorta.h"

#include "platform/env/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPort>
#include <QSettings>

#include <algorithm>
#include <array>

namespace {

// Baud rates a scale port accepts. Any other rate leaves the port's current rate unchanged.
constexpr std::array VelocidadesBalanca{110,   300,   600,   1200,  2400,   4800,   9600,  14400,
                                        19200, 38400, 56000, 57600, 115200, 128000, 256000};
// The reader accepts a narrower set. For example, 57600 is applied to a scale but ignored for a
// reader.
constexpr std::array VelocidadesLeitor{2400, 4800, 9600, 14400, 19200, 38400};

// These names are what Grava writes to the INI file. "Ímpar" is decoded from UTF-8 so the accented
// letter is stored correctly.
QString NomeParidade(TParidadePeriferico p) {
    switch (p) {
    case ppNenhum:
        return "Nenhum";
    case ppPar:
        return "Par";
    case ppImpar:
        return QString::fromUtf8("Ímpar");
    case ppMarca:
        return "Marca";
    case ppEspaco:
        return "Espaco";
    }
    // Reached only for a value outside the enum's cases, so the function always returns a name.
    return "Nenhum";
}

QString NomeFluxo(TControleFluxo f) {
    switch (f) {
    case cfNenhum:
        return "Nenhum";
    case cfHardware:
        return "Hardware";
    case cfSoftware:
        return "Software";
    }
    return "Nenhum";
}

} // namespace

// Only the port name is set here; the baud rate, data bits, stop bits and parity come from the
// struct's member defaults.
ConfiguracaoSerial ConfiguracaoSerial::PadraoBalanca() {
    ConfiguracaoSerial c;
    c.porta = "COM1";
    return c;
}

ConfiguracaoSerial ConfiguracaoSerial::PadraoLeitor() {
    ConfiguracaoSerial c;
    c.porta = "COM2";
    c.fluxo = cfHardware;
    return c;
}

ConfiguracaoSerial ConfiguracaoSerialBalanca(const TParametrizacaoPeriferico& p) {
    // The braced initializer fills members in declaration order (porta, velocidade, bitsDados,
    // bitsParada, paridade, fluxo), so reordering the struct's members would silently mismatch
    // these fields.
    return {p.PortaComunicacao, p.BitsSegundos, p.BitsDados, p.BitsParada, p.Paridade, p.ControleFluxo};
}

ConfiguracaoSerial ConfiguracaoSerialLeitor(const TParametrizacaoPeriferico& p) {
    return {p.PortaComunicacaoLeitor, p.BitsSegundosLeitor, p.BitsDadosLeitor,
            p.BitsParadaLeitor,       p.ParidadeLeitor,     p.ControleFluxoLeitor};
}

void AplicaConfiguracao(QSerialPort& porta, const ConfiguracaoSerial& c, bool leitor) {
    // A linear search of the role's table decides whether the rate is applied at all.
    const bool conhecida =
        leitor ? std::ranges::find(VelocidadesLeitor, c.velocidade) != VelocidadesLeitor.end()
               : std::ranges::find(VelocidadesBalanca, c.velocidade) != VelocidadesBalanca.end();
    if (conhecida) porta.setBaudRate(c.velocidade);
    if (c.bitsDados >= 5 && c.bitsDados <= 8) porta.setDataBits(QSerialPort::DataBits(c.bitsDados));
    // The exact comparisons work because 1 and 1.5 are stored exactly as doubles. Any other value,
    // such as 0 or 2, selects two stop bits.
    if (c.bitsParada == 1)
        porta.setStopBits(QSerialPort::OneStop);
    else if (c.bitsParada == 1.5)
        porta.setStopBits(QSerialPort::OneAndHalfStop);
    else
        porta.setStopBits(QSerialPort::TwoStop);
    switch (c.paridade) {
    case ppNenhum:
        porta.setParity(QSerialPort::NoParity);
        break;
    case ppPar:
        porta.setParity(QSerialPort::EvenParity);
        break;
    case ppImpar:
        porta.setParity(QSerialPort::OddParity);
        break;
    case ppMarca:
        porta.setParity(QSerialPort::MarkParity);
        break;
    case ppEspaco:
        porta.setParity(QSerialPort::SpaceParity);
        break;
    }
    switch (c.fluxo) {
    case cfNenhum:
        porta.setFlowControl(QSerialPort::NoFlowControl);
        break;
    case cfHardware:
        porta.setFlowControl(QSerialPort::HardwareControl);
        break;
    case cfSoftware:
        porta.setFlowControl(QSerialPort::SoftwareControl);
        break;
    }
}

ConfiguracaoSerial ConfiguracaoAtual(const QSerialPort& porta, const QString& nome) {
    ConfiguracaoSerial c;
    c.porta = nome;
    c.velocidade = porta.baudRate();
    // Qt's DataBits values equal the bit counts 5 to 8, so the enum converts directly to an
    // integer count.
    c.bitsDados = porta.dataBits();
    c.bitsParada = porta.stopBits() == QSerialPort::OneStop          ? 1
                   : porta.stopBits() == QSerialPort::OneAndHalfStop ? 1.5
                                                                     : 2;
    switch (porta.parity()) {
    case QSerialPort::EvenParity:
        c.paridade = ppPar;
        break;
    case QSerialPort::OddParity:
        c.paridade = ppImpar;
        break;
    case QSerialPort::MarkParity:
        c.paridade = ppMarca;
        break;
    case QSerialPort::SpaceParity:
        c.paridade = ppEspaco;
        break;
    // NoParity, and any parity the switch does not list, maps to ppNenhum.
    default:
        c.paridade = ppNenhum;
    }
    c.fluxo = porta.flowControl() == QSerialPort::HardwareControl   ? cfHardware
              : porta.flowControl() == QSerialPort::SoftwareControl ? cfSoftware
                                                                    : cfNenhum;
    return c;
}

ArquivoPortas::ArquivoPortas(const QString& caminho) : caminho_(caminho) {}

QString ArquivoPortas::CaminhoPadrao() {
    return QFileInfo(kapro::env::settingsPath()).absoluteDir().filePath(QStringLiteral("PORT.INI"));
}

std::optional<ConfiguracaoSerial> ArquivoPortas::Le(const QString& secao) const {
    // A missing file, or a section without Porta, returns nullopt so the caller can fall back to
    // its own settings.
    if (!QFileInfo::exists(caminho_)) return std::nullopt;
    QSettings s(caminho_, QSettings::IniFormat);
    s.beginGroup(secao);
    if (!s.contains("Porta")) return std::nullopt;
    ConfiguracaoSerial c;
    c.porta = s.value("Porta").toString();
    // A missing key keeps the struct's default value, and a value that is not a number reads as 0.
    c.velocidade = s.value("Velocidade", c.velocidade).toInt();
    c.bitsDados = s.value("BitsDados", c.bitsDados).toInt();
    c.bitsParada = s.value("BitsParada", c.bitsParada).toDouble();
    c.paridade = TraduzParidade(s.value("Paridade", "Nenhum").toString());
    c.fluxo = TraduzControleFluxo(s.value("ControleFluxo").toString(), cfNenhum);
    return c;
}

bool ArquivoPortas::Grava(const QString& secao, const ConfiguracaoSerial& c) const {
    // Creates the folder first so QSettings has somewhere to write; if creation fails, the failure
    // shows up through status().
    QDir().mkpath(QFileInfo(caminho_).absolutePath());
    QSettings s(caminho_, QSettings::IniFormat);
    s.beginGroup(secao);
    s.setValue("Porta", c.porta);
    s.setValue("Velocidade", c.velocidade);
    s.setValue("BitsDados", c.bitsDados);
    s.setValue("BitsParada", c.bitsParada);
    s.setValue("Paridade", NomeParidade(c.paridade));
    s.setValue("ControleFluxo", NomeFluxo(c.fluxo));
    s.endGroup();
    // sync() writes to disk now, so status() reports how this write went.
    s.sync();
    return s.status() == QSettings::NoError;
}
