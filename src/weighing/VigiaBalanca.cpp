/*
 * Tracks whether the scale is still heard, as a state machine fed by events and the caller's
 * clock. conectou, recebeu, pediu and the fault events all move the state through vai. passa turns
 * an overdue silence or request into a fault, and tentativaDevida paces the port retries.
 * ofertaViva and proximoPrazo only read the state, so a caller can set its next timer from
 * proximoPrazo.
 */
#include "VigiaBalanca.h"

VigiaBalanca::VigiaBalanca(ModoBalanca modo, LimitesVigia limites) : modo_(modo), limites_(limites) {}

// Reports a change when either the state or the reason differs, so going from Falha/Silencio to
// Falha/CanalPerdido counts. The retry time is set only on entering Falha, so repeated faults do
// not push the retry further away.
bool VigiaBalanca::vai(EstadoBalanca e, MotivoFalha m, qint64 agora) {
    // The first retry comes one interval after the fault.
    if (e == EstadoBalanca::Falha && estado_ != EstadoBalanca::Falha) proximaTentativa_ = agora + limites_.tentativaMs;
    const bool mudou = e != estado_ || m != motivo_;
    estado_ = e;
    motivo_ = m;
    return mudou;
}

bool VigiaBalanca::conectou(qint64 agora) {
    ultimaLeitura_ = agora;
    return vai(EstadoBalanca::Conectada, MotivoFalha::Nenhum, agora);
}

bool VigiaBalanca::reabriu(qint64 agora) {
    // A silent scale or a missing file stays in fault after a reopen. Only recebeu clears it,
    // because an open port says nothing about the scale itself.
    if (estado_ == EstadoBalanca::Falha && (motivo_ == MotivoFalha::Silencio || motivo_ == MotivoFalha::SemArquivo))
        return false;
    return conectou(agora);
}

bool VigiaBalanca::canalPerdido(qint64 agora) {
    return vai(EstadoBalanca::Falha, MotivoFalha::CanalPerdido, agora);
}

bool VigiaBalanca::recebeu(qint64 agora) {
    ultimaLeitura_ = agora;
    // A closed channel reads nothing: whatever arrives then is left from before.
    if (estado_ == EstadoBalanca::Parada) return false;
    // After a lost channel, incoming data is ignored until a reopen moves the state out of this
    // fault.
    if (estado_ == EstadoBalanca::Falha && motivo_ == MotivoFalha::CanalPerdido) return false;
    return vai(EstadoBalanca::Lendo, MotivoFalha::Nenhum, agora);
}

bool VigiaBalanca::pediu(qint64 agora) {
    // A request made while closed or in fault starts no answer deadline.
    if (estado_ == EstadoBalanca::Parada || estado_ == EstadoBalanca::Falha) return false;
    pedido_ = agora;
    return vai(EstadoBalanca::Aguardando, MotivoFalha::Nenhum, agora);
}

bool VigiaBalanca::arquivoIlegivel(qint64 agora) {
    return vai(EstadoBalanca::Falha, MotivoFalha::ArquivoIlegivel, agora);
}

bool VigiaBalanca::para() {
    return vai(EstadoBalanca::Parada, MotivoFalha::Nenhum, 0);
}

bool VigiaBalanca::passa(qint64 agora) {
    switch (estado_) {
    case EstadoBalanca::Lendo:
        // A request/response scale is silent between requests by its nature.
        if (modo_ != ModoBalanca::SobPedido && agora - ultimaLeitura_ > limites_.silencioMs)
            return vai(EstadoBalanca::Falha,
                       modo_ == ModoBalanca::Arquivo ? MotivoFalha::SemArquivo : MotivoFalha::Silencio, agora);
        return false;
    case EstadoBalanca::Aguardando:
        // For example, with a request at 1000 and respostaMs 2000, the scale is still awaited at
        // 3000 and becomes a SemResposta fault at 3001.
        if (agora - pedido_ > limites_.respostaMs) return vai(EstadoBalanca::Falha, MotivoFalha::SemResposta, agora);
        return false;
    case EstadoBalanca::Parada:
    case EstadoBalanca::Conectada:
    case EstadoBalanca::Falha:
        break;
    }
    return false;
}

bool VigiaBalanca::tentativaDevida(qint64 agora) {
    if (estado_ != EstadoBalanca::Falha || agora < proximaTentativa_) return false;
    // For example, a retry due at 5000 with tentativaMs 2000 makes the next one due at 7000.
    proximaTentativa_ = agora + limites_.tentativaMs;
    return true;
}

bool VigiaBalanca::ofertaViva(qint64 agora) const {
    switch (estado_) {
    case EstadoBalanca::Conectada:
        return true;
    case EstadoBalanca::Lendo:
        return modo_ == ModoBalanca::SobPedido || agora - ultimaLeitura_ <= limites_.silencioMs;
    case EstadoBalanca::Aguardando:
        return agora - pedido_ <= limites_.respostaMs;
    case EstadoBalanca::Parada:
    case EstadoBalanca::Falha:
        break;
    }
    return false;
}

qint64 VigiaBalanca::proximoPrazo() const {
    switch (estado_) {
    case EstadoBalanca::Lendo:
        // The +1 matches passa's strict comparison: at exactly ultimaLeitura_ + silencioMs the
        // silence is not yet over the limit.
        return modo_ == ModoBalanca::SobPedido ? -1 : ultimaLeitura_ + limites_.silencioMs + 1;
    case EstadoBalanca::Aguardando:
        return pedido_ + limites_.respostaMs + 1;
    case EstadoBalanca::Falha:
        return proximaTentativa_;
    case EstadoBalanca::Parada:
    case EstadoBalanca::Conectada:
        break;
    }
    return -1;
}

QString TextoEstadoBalanca(EstadoBalanca estado, MotivoFalha motivo, const QString& porta, qint64 tentativaMs) {
    if (estado != EstadoBalanca::Falha) return {};
    // The seconds use up to three significant digits, so 2000 ms prints "2" and 1500 ms prints
    // "1.5".
    const QString onde = porta.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(porta);
    const QString tentando =
        QStringLiteral("; nova tentativa a cada %1 s").arg(QString::number(double(tentativaMs) / 1000.0, 'g', 3));
    switch (motivo) {
    case MotivoFalha::CanalPerdido:
        return QStringLiteral("Balança sem comunicação%1%2").arg(onde, tentando);
    case MotivoFalha::Silencio:
        return QStringLiteral("Balança sem leitura%1%2").arg(onde, tentando);
    case MotivoFalha::SemResposta:
        return QStringLiteral("Balança não respondeu ao pedido de peso%1%2").arg(onde, tentando);
    case MotivoFalha::SemArquivo:
        // File faults carry no retry note in their text.
        return QStringLiteral("Arquivo da balança ausente%1").arg(onde);
    case MotivoFalha::ArquivoIlegivel:
        return QStringLiteral("Arquivo da balança ilegível%1").arg(onde);
    case MotivoFalha::Nenhum:
        break;
    }
    return {};
}
