#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace kapro::io {

// A label printer's answer to the host-status query "~HS": three lines framed by STX and ETX.
struct StatusImpressora {
    bool semPapel = false;
    bool pausada = false;
    bool bufferCheio = false;
    bool formatoParcial = false; // a label started and not finished is waiting for its end
    bool ramCorrompida = false;
    bool temperaturaBaixa = false;
    bool temperaturaAlta = false;
    bool cabecaAberta = false;
    bool semFita = false;
    int formatosNoBuffer = 0;
    long etiquetasRestantes = 0;

    // Why the printer cannot print, in the operator's words; empty when it can. A partial
    // label is not a fault of the printer: the sender checks it after its own label.
    QString falha(const QString& impressora) const;
};

// The status in an answer, or nothing when the answer has fewer than three framed lines or a
// field is not a number.
std::optional<StatusImpressora> interpretaStatus(const QByteArray& resposta);

struct LimitesRede {
    int conexaoMs = 5000;    // to connect
    int statusMs = 5000;     // for each status answer
    int envioMs = 10000;     // to hand over the label's bytes
    int impressaoMs = 30000; // for the printer to empty its buffer after the label
    // What the station keeps of a printer's answers while it waits for a whole status: an
    // answer is about 100 bytes; a peer that sends more is no label printer and is dropped.
    int respostaMaxBytes = 64 * 1024;
};

// One label to a network label printer by raw TCP: the status is asked before (a printer that
// cannot print gets nothing) and after the label (the label must have arrived whole, the printer
// must still be able to print it, and its buffer must empty within the limit). A label the
// printer holds after a failure is cancelled there ("~JA"), so it never comes out later. Raises
// ErroSaida with the stage and the reason.
void enviaRede(const QString& host, quint16 porta, const QByteArray& dados, const LimitesRede& limites = {});

} // namespace kapro::io
