#pragma once

// Whether the scale is still heard, and when to try its port again. A box is only ever
// labelled with a weight a scale reports now: a lost channel, a streaming scale silent for
// longer than its limit or a request left unanswered is a fault, which withdraws the offer
// and blanks the weights until the scale speaks again; meanwhile the same port is retried at
// a fixed interval. The time is given by the caller (milliseconds of a steady clock), so the
// rules run and are tested without timers.

#include <QString>
#include <QtGlobal>

enum class EstadoBalanca {
    Parada,     // nothing to watch: no scale in use (standard weight, no port, closed)
    Conectada,  // the port is open; no reading has come since it opened
    Lendo,      // readings come within the limit
    Aguardando, // a request/response scale was asked for a weight and its answer is due
    Falha,      // the scale is not heard: the offer is withdrawn and the port retried
};

enum class MotivoFalha {
    Nenhum,
    CanalPerdido,   // the serial device went away, the TCP connection closed or would not open
    Silencio,       // a streaming scale sent nothing for longer than the limit
    SemArquivo,     // the scale file stayed missing for longer than the limit
    SemResposta,    // a request/response scale did not answer in time
    ArquivoIlegivel // the scale file exists and cannot be read
};

enum class ModoBalanca {
    Continua,  // the scale sends its readings by itself, several a second
    SobPedido, // the scale answers a request character
    Arquivo,   // another program writes the readings into the scale file
};

struct LimitesVigia {
    qint64 silencioMs = 2000;  // longest pause between readings of a streaming scale
    qint64 respostaMs = 2000;  // longest wait for the answer to a request
    qint64 tentativaMs = 2000; // pause between tries of the port while in fault
};

class VigiaBalanca {
public:
    explicit VigiaBalanca(ModoBalanca modo = ModoBalanca::Continua, LimitesVigia limites = {});

    void setModo(ModoBalanca modo) { modo_ = modo; }
    ModoBalanca modo() const { return modo_; }
    void setLimites(const LimitesVigia& l) { limites_ = l; }
    const LimitesVigia& limites() const { return limites_; }

    // Events. Each returns true when the state (or the reason of a fault) changed.
    // The port opened (first time or a retry).
    bool conectou(qint64 agora);
    // A retry opened the port again: after a lost channel or an unanswered request the scale
    // is awaited as on a first opening; a silent scale stays in fault until it speaks.
    bool reabriu(qint64 agora);
    // The channel failed: a device gone, a connection closed, an open or a retry that failed.
    bool canalPerdido(qint64 agora);
    // The scale sent something (or the scale file was read).
    bool recebeu(qint64 agora);
    // A request/response scale was asked for a weight.
    bool pediu(qint64 agora);
    // The scale file exists and cannot be read.
    bool arquivoIlegivel(qint64 agora);
    // No scale is watched any more (closed, standard weight).
    bool para();
    // Time passed: a silence or an unanswered request past its limit becomes a fault.
    bool passa(qint64 agora);

    // In fault, a retry of the port is due: true once per interval (the next is then due one
    // interval later).
    bool tentativaDevida(qint64 agora);
    // The scale's offer may stand now: it is not in fault, and its last reading (or request)
    // is within its limit even if passa was not called since.
    bool ofertaViva(qint64 agora) const;
    // When passa or tentativaDevida next has something to do; -1 when nothing is pending.
    qint64 proximoPrazo() const;

    EstadoBalanca estado() const { return estado_; }
    MotivoFalha motivo() const { return motivo_; }
    bool emFalha() const { return estado_ == EstadoBalanca::Falha; }

private:
    bool vai(EstadoBalanca e, MotivoFalha m, qint64 agora);

    ModoBalanca modo_;
    LimitesVigia limites_;
    EstadoBalanca estado_ = EstadoBalanca::Parada;
    MotivoFalha motivo_ = MotivoFalha::Nenhum;
    qint64 ultimaLeitura_ = 0;
    qint64 pedido_ = 0;
    qint64 proximaTentativa_ = 0;
};

// What the station's status area says of the scale's state (empty when all is well).
QString TextoEstadoBalanca(EstadoBalanca estado, MotivoFalha motivo, const QString& porta, qint64 tentativaMs);
