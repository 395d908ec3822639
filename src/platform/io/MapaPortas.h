#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

namespace kapro::io {

// Where a port name leads on this machine.
struct DestinoPorta {
    enum class Tipo {
        Desconhecido, // no device, file or printer by that name: refused, nothing is created
        Dispositivo,  // a character device or FIFO (serial, parallel, USB printer, pseudo-terminal): opened, never created
        Arquivo,      // a regular file the port map names on purpose: created or overwritten
        Rede,         // a network label printer "host:port", raw TCP
    };
    Tipo tipo = Tipo::Desconhecido;
    QString caminho;      // Dispositivo, Arquivo
    QString host;         // Rede
    quint16 portaTcp = 0; // Rede
    QString motivo;       // Desconhecido: why, for the operator

    bool conhecido() const { return tipo != Tipo::Desconhecido; }
};

// "host:port" (a name or IPv4 address, or [IPv6]) as a network printer's address.
bool separaHostPorta(const QString& texto, QString& host, quint16& porta);

// The station-local port map: an ini file in the station's settings folder with a group
// [Portas] of NAME=VALUE lines. VALUE is an absolute device or file path, or "host:port".
// Names compare without letter case, as the plant's terminals treat device names.
//
//   [Portas]
//   COM1=/dev/ttyUSB0
//   LPT1=/dev/usb/lp0
//   EXPEDICAO=10.1.2.30:9100
//   ARQUIVO_TESTE=/var/tmp/etiqueta.prn
//
// Without an entry, COMn is /dev/ttyS(n-1) and LPTn is /dev/usb/lp(n-1) when that USB printer
// exists, else /dev/lp(n-1). A port name that is itself an absolute path works as it is only
// when it is a device: an existing character device or FIFO (through symbolic links), or a
// path under /dev that is not there now (a printer unplugged fails when the label is sent).
// A path with "." or ".." steps is refused, in the map too. A plain file must be named in the
// map, itself and not through a symbolic link, so a typed path never creates or overwrites a
// file; the output checks the kind again on the opened file before writing a byte.
class MapaPortas {
public:
    // The station's map; a missing file is an empty map (the defaults only).
    static MapaPortas daEstacao();
    static MapaPortas deArquivo(const QString& arquivo);

    DestinoPorta resolve(const QString& nome) const;
    // The device path of a port name, empty when the name leads to no device (scales and
    // readers open it with the serial port class).
    QString dispositivo(const QString& nome) const;
    // COM1..COM20 with their device paths, in order: where detection looks for a scale.
    QList<QPair<QString, QString>> portasSeriais() const;
    QString arquivo() const { return arquivo_; }

private:
    QHash<QString, QString> entradas_; // upper-case name -> value as written
    QString arquivo_;
};

} // namespace kapro::io
