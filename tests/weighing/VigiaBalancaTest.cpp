// The rules of a scale that is no longer heard: each case a sequence of events at given
// times (ms), with the state, the reason and whether an offer may stand after each.

#include "weighing/VigiaBalanca.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each event maps to one VigiaBalanca call in Aplica. Para is the only one that takes no time.
enum class Evento { Conectou, Reabriu, CanalPerdido, Recebeu, Pediu, ArquivoIlegivel, Para, Passa };

// One step is an event at time t, followed by the state, reason and offer liveness expected right
// after it. motivo defaults to Nenhum and viva to false.
struct Passo {
    Evento evento;
    qint64 t;
    EstadoBalanca estado;
    MotivoFalha motivo = MotivoFalha::Nenhum;
    bool viva = false;
};

// Each case starts from a fresh watcher in the given mode and runs its steps in order.
struct Caso {
    const char* nome;
    ModoBalanca modo;
    std::vector<Passo> passos;
};

// Returns the call's own result. The test requires it to be true exactly when the state or the
// reason changed.
bool Aplica(VigiaBalanca& v, Evento e, qint64 t) {
    switch (e) {
    case Evento::Conectou:
        return v.conectou(t);
    case Evento::Reabriu:
        return v.reabriu(t);
    case Evento::CanalPerdido:
        return v.canalPerdido(t);
    case Evento::Recebeu:
        return v.recebeu(t);
    case Evento::Pediu:
        return v.pediu(t);
    case Evento::ArquivoIlegivel:
        return v.arquivoIlegivel(t);
    case Evento::Para:
        return v.para();
    case Evento::Passa:
        return v.passa(t);
    }
    // Reached only when e holds a value outside the listed enumerators.
    return false;
}

using E = EstadoBalanca;
using M = MotivoFalha;

} // namespace

TEST(VigiaBalanca, FalhasERetornos) {
    // With the default limits, 2000 ms of silence is allowed but not 2001. A streaming scale read
    // at 6900 is still Lendo at 8900 and in Falha at 8901. A request made at 90000 is still
    // awaited at 92000 and unanswered at 92001. A file last read at 1500 counts as missing at
    // 3501. Reabriu clears a silence fault only through a later reading, but it restores Conectada
    // after a lost channel or a missing answer.
    const std::vector<Caso> casos = {
        {"a streaming scale: readings keep it live, 2 s of silence is a fault, a reading brings it back",
         ModoBalanca::Continua,
         {{Evento::Conectou, 0, E::Conectada, M::Nenhum, true},
          {Evento::Passa, 5000, E::Conectada, M::Nenhum, true},
          {Evento::Recebeu, 5000, E::Lendo, M::Nenhum, true},
          {Evento::Recebeu, 6900, E::Lendo, M::Nenhum, true},
          {Evento::Passa, 8900, E::Lendo, M::Nenhum, true},
          {Evento::Passa, 8901, E::Falha, M::Silencio, false},
          {Evento::Reabriu, 8950, E::Falha, M::Silencio, false},
          {Evento::Recebeu, 9000, E::Lendo, M::Nenhum, true}}},
        {"a lost channel is a fault at once; data left over does not bring it back, the port opening does",
         ModoBalanca::Continua,
         {{Evento::Conectou, 0, E::Conectada, M::Nenhum, true},
          {Evento::Recebeu, 100, E::Lendo, M::Nenhum, true},
          {Evento::CanalPerdido, 150, E::Falha, M::CanalPerdido, false},
          {Evento::Recebeu, 160, E::Falha, M::CanalPerdido, false},
          {Evento::Passa, 60000, E::Falha, M::CanalPerdido, false},
          {Evento::Reabriu, 60100, E::Conectada, M::Nenhum, true},
          {Evento::Recebeu, 60150, E::Lendo, M::Nenhum, true}}},
        {"a port that would not open is a fault",
         ModoBalanca::Continua,
         {{Evento::CanalPerdido, 0, E::Falha, M::CanalPerdido, false}}},
        {"a request/response scale: silent between requests, its answer due within 2 s",
         ModoBalanca::SobPedido,
         {{Evento::Conectou, 0, E::Conectada, M::Nenhum, true},
          {Evento::Passa, 30000, E::Conectada, M::Nenhum, true},
          {Evento::Pediu, 30000, E::Aguardando, M::Nenhum, true},
          {Evento::Recebeu, 30500, E::Lendo, M::Nenhum, true},
          {Evento::Passa, 90000, E::Lendo, M::Nenhum, true},
          {Evento::Pediu, 90000, E::Aguardando, M::Nenhum, true},
          {Evento::Passa, 92000, E::Aguardando, M::Nenhum, true},
          {Evento::Passa, 92001, E::Falha, M::SemResposta, false},
          {Evento::Pediu, 92100, E::Falha, M::SemResposta, false},
          {Evento::Reabriu, 94001, E::Conectada, M::Nenhum, true}}},
        {"the scale file: missing for more than 2 s or unreadable is a fault, an unchanged file is none",
         ModoBalanca::Arquivo,
         {{Evento::Conectou, 0, E::Conectada, M::Nenhum, true},
          {Evento::Recebeu, 500, E::Lendo, M::Nenhum, true},
          {Evento::Recebeu, 1000, E::Lendo, M::Nenhum, true},
          {Evento::Recebeu, 1500, E::Lendo, M::Nenhum, true},
          {Evento::Passa, 3501, E::Falha, M::SemArquivo, false},
          {Evento::Recebeu, 4000, E::Lendo, M::Nenhum, true},
          {Evento::ArquivoIlegivel, 4500, E::Falha, M::ArquivoIlegivel, false},
          {Evento::Recebeu, 5000, E::Lendo, M::Nenhum, true}}},
        {"stopped, nothing is watched and no offer of the scale stands",
         ModoBalanca::Continua,
         {{Evento::Conectou, 0, E::Conectada, M::Nenhum, true},
          {Evento::Para, 10, E::Parada, M::Nenhum, false},
          {Evento::Recebeu, 20, E::Parada, M::Nenhum, false},
          {Evento::Pediu, 30, E::Parada, M::Nenhum, false},
          {Evento::Passa, 99999, E::Parada, M::Nenhum, false}}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        VigiaBalanca v(caso.modo);
        int n = 0;
        for (const Passo& p : caso.passos) {
            SCOPED_TRACE(testing::Message() << "passo " << ++n << " em " << p.t << " ms");
            // The state and reason before the step are kept so that the step's expected change
            // flag can be derived.
            const EstadoBalanca antes = v.estado();
            const MotivoFalha motivoAntes = v.motivo();
            const bool mudou = Aplica(v, p.evento, p.t);
            EXPECT_EQ(v.estado(), p.estado);
            EXPECT_EQ(v.motivo(), p.motivo);
            // The call's return value must be true exactly when the state or the reason differs
            // from what it was before the call.
            EXPECT_EQ(mudou, antes != p.estado || motivoAntes != p.motivo) << "told exactly when it changed";
            // Liveness is asked at the step's own time.
            EXPECT_EQ(v.ofertaViva(p.t), p.viva);
        }
    }
}

TEST(VigiaBalanca, AOfertaMorreNoLimiteMesmoSemOTempoPassar) {
    // Belt and braces: asked at the moment of a confirmation, the offer is judged by the clock
    // even when the rules were not run since the last reading.
    VigiaBalanca v(ModoBalanca::Continua, {500, 500, 1000});
    v.conectou(0);
    v.recebeu(100);
    EXPECT_TRUE(v.ofertaViva(600));
    EXPECT_FALSE(v.ofertaViva(601));
    EXPECT_EQ(v.estado(), EstadoBalanca::Lendo);
    EXPECT_EQ(v.proximoPrazo(), 601);
    v.pediu(700);
    EXPECT_TRUE(v.ofertaViva(1200));
    EXPECT_FALSE(v.ofertaViva(1201));
}

TEST(VigiaBalanca, TentativasACadaIntervaloEnquantoEmFalha) {
    // With every limit at 2000, a channel lost at 1000 makes the first retry due at 3000 and one
    // every 2000 ms after that. The loop, stepping by 100 up to 9000, therefore sees 3000, 5000,
    // 7000 and 9000.
    VigiaBalanca v(ModoBalanca::Continua, {2000, 2000, 2000});
    EXPECT_FALSE(v.tentativaDevida(0)) << "nothing to retry before a fault";
    v.conectou(0);
    v.canalPerdido(1000);
    EXPECT_EQ(v.proximoPrazo(), 3000);
    std::vector<qint64> tentativas;
    for (qint64 t = 1000; t <= 9000; t += 100)
        if (v.tentativaDevida(t)) tentativas.push_back(t);
    EXPECT_EQ(tentativas, (std::vector<qint64>{3000, 5000, 7000, 9000}));
    // A retry that fails again keeps the same rhythm; a fault of another kind does not restart it.
    EXPECT_FALSE(v.canalPerdido(9050));
    EXPECT_FALSE(v.tentativaDevida(10900));
    EXPECT_TRUE(v.tentativaDevida(11000));
    v.conectou(11050);
    EXPECT_FALSE(v.tentativaDevida(20000)) << "no retries once the port is open";
    // -1 means there is no deadline left to wait for.
    EXPECT_EQ(v.proximoPrazo(), -1);
}

// While reading, the text is empty. In a fault it names the reason, the port or address, and the
// retry interval in whole seconds, so 2000 ms shows as "2 s". A missing file has its own fixed
// text.
TEST(VigiaBalanca, TextosDaAreaDeEstado) {
    EXPECT_EQ(TextoEstadoBalanca(EstadoBalanca::Lendo, MotivoFalha::Nenhum, "COM1", 2000), "");
    EXPECT_EQ(TextoEstadoBalanca(EstadoBalanca::Falha, MotivoFalha::CanalPerdido, "COM1", 2000),
              "Balança sem comunicação (COM1); nova tentativa a cada 2 s");
    EXPECT_EQ(TextoEstadoBalanca(EstadoBalanca::Falha, MotivoFalha::Silencio, "127.0.0.1:9761", 2000),
              "Balança sem leitura (127.0.0.1:9761); nova tentativa a cada 2 s");
    EXPECT_EQ(TextoEstadoBalanca(EstadoBalanca::Falha, MotivoFalha::SemResposta, "COM1", 2000),
              "Balança não respondeu ao pedido de peso (COM1); nova tentativa a cada 2 s");
    EXPECT_EQ(TextoEstadoBalanca(EstadoBalanca::Falha, MotivoFalha::SemArquivo, "", 2000), "Arquivo da balança ausente");
}
