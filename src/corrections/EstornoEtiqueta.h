#pragma once

// Reversal of a stored production label ("estorno"): the chosen label (identified in the
// identification dialog, with a reason) and the last label of the station (with the
// parameters' reason and a time limit). Every check reads the one label the command
// identified, by its id; the effects of one reversal run in one transaction, so a refusal of
// the database anywhere leaves every row as it was and the operator sees the database's
// reason.

#include "EtiquetaCorrecao.h"

#include <QString>
#include <QVariant>

#include <optional>

enum class TipoEstorno {
    Escolhida,  // B_EstornoClick
    Ultima,     // b_EstornaUltimaEtiquetaClick
};

// The user's reversal rights for the line's company (KAPRO_PCP.PARAMETRO_USUARIO_ESTORNO; the
// user compared with "=", bound).
struct DireitosEstorno {
    QString tipoPermissao;  // "T", "U" or empty
    QString formaLeitura;   // "L", "M", other, or empty (not configured)
};
DireitosEstorno LeDireitosEstorno(const QVariant& empresa, const QString& usuario);

struct ContextoEstorno {
    TipoEstorno tipo = TipoEstorno::Escolhida;
    QString formaLeitura;
    QString origemEstacao;            // the station's Origem
    QVariant idMotivo;                // the dialog's reason, or ID_MOTIVO_ESTORNO of the parameters
    int limiteTempo = 5;              // seconds; the last label only
    bool utilizaEsteiraAutomatizada = false;  // the login line's UTILIZA_ESTEIRA_AUTOMATIZADA = 1
};

// The refusals before any label is looked at: reversal permission not configured; for the
// last label, the parameters' reason missing.
std::optional<AvisoCorrecao> RecusaInicioEstorno(const ContextoEstorno& c);
AvisoCorrecao AvisoSemUltimaEtiqueta();
// The last label is the newest box the station shows; while a label job of the station is
// still running, the box it is printing is not shown yet, so the last label is not known.
AvisoCorrecao AvisoUltimaEtiquetaEmImpressao();

// The label's pallet when the reversal must ask first: the label's own item is palletised and
// its pallet is no longer open and holds more boxes than this one.
struct PalletEstorno {
    double idPallet = 0;
    QString situacao;
    int caixas = 0;
};

struct VerificacaoEstorno {
    std::optional<AvisoCorrecao> recusa;   // refused (a Nenhuma form refuses without a word)
    bool abortaComando = false;            // the refusal aborts the command (inactive layout, time limit)
    std::optional<EtiquetaCorrecao> etiqueta;
    std::optional<PalletEstorno> pallet;   // ask "Atenção! Essa etiqueta pertence ao Pallet ..." first
};

// Every check of the label `idLoteEntrada` (0: not found; `numeroInformado` names it then).
VerificacaoEstorno VerificaEstorno(double idLoteEntrada, const QString& numeroInformado, const ContextoEstorno& c);

QString PerguntaPalletEstorno(double idPallet);

struct ResultadoEstorno {
    bool efetivado = false;     // the label is reversed now
    AvisoCorrecao aviso;        // what the operator is told
};

// The effects (shelf, manufacturing processes, automatic production, internal labels, the
// package's reversal) in one transaction. Raises with the database's reason, nothing kept.
// The result says what the database did: reversed, or (with the approval workflow on) left
// for approval.
ResultadoEstorno ExecutaEstorno(const EtiquetaCorrecao& e, const ContextoEstorno& c);
