#pragma once

// Finding a scale whose serial port moved: the configured port is read first, then the port
// names COM1..COM20 in turn, until one of them sends something.

#include "ConfiguracaoPorta.h"

#include <QString>

#include <functional>

// A port name as the settings write it ("COM7") to the device it stands for on this station
// (empty when the station maps it to nothing). Absolute device paths are their own device.
using ResolvePorta = std::function<QString(const QString& nome)>;

// LeituraTestePorta: opens the device with the settings and reads up to `tentativas` times,
// `pausaMs` apart, at most 1024 characters each; the first text read, or empty when nothing
// came or the device does not open.
QString LeituraTestePorta(const QString& dispositivo, const ConfiguracaoSerial& c, int tentativas = 31,
                          int pausaMs = 4);

struct ResultadoDeteccao {
    // The scale sent something on `porta` (a name of the settings, or the configured one).
    bool encontrada = false;
    QString porta;
    QString dispositivo;
    // The port differs from the configured one: store it for the scale
    // (AtualizaPortaSerialBalanca).
    bool mudou = false;
    // The warning dialog text when no port answered.
    QString aviso;
};

// DetectaPortaSerialBalanca. The configured port is c.porta; the ports tried are its own
// device and then the devices of COM1..COM20. Nothing is stored here.
ResultadoDeteccao DetectaPortaSerialBalanca(const ConfiguracaoSerial& c, const ResolvePorta& resolve,
                                            int tentativas = 31, int pausaMs = 4);
