#pragma once

// Second copy of a stored label (with a reason and a per-label limit of copies) and the
// reprint of the station's last label. Both print the one label they identified, by its id,
// through the label thread with no new record, no validation and no shelf, asking the thread
// to record the copy. A copy whose print fails is recorded as not printed and does not count:
// the limit counts printed copies only, and the label keeps its mark while it has any.

#include "EtiquetaCorrecao.h"

#include "labels/TEtiqueta.h"

#include <QString>
#include <QVariant>

#include <optional>

// KAPRO_RH.FUNCIONARIO by USERNAME (compared with "=", bound): PERMITE_IMPRESSAO_2_VIA = 1 and
// PERMITE_REIMPRESSAO_ETIQUETAS = 1.
bool PermiteSegundaVia(const QString& usuario);
bool PermiteReimpressao(const QString& usuario);

QString MensagemSemPermissaoSegundaVia();
QString MensagemSemPermissaoReimpressao();

// Second copies of the label that came out of the printer.
int CopiasImpressas(double idLoteEntrada);

struct VerificacaoSegundaVia {
    std::optional<AvisoCorrecao> recusa;   // nothing is printed
    bool abortaComando = false;
    std::optional<AvisoCorrecao> avisoLimite;  // shown before printing (or before the refusal)
    std::optional<EtiquetaCorrecao> etiqueta;
};

// The checks of a second copy of label `idLoteEntrada` (0: not found), with the limit
// QUANTIDADE_SEGUNDA_VIA (Null counts as 0).
VerificacaoSegundaVia VerificaSegundaVia(double idLoteEntrada, const QString& numeroInformado, const QVariant& limite);

// What the station puts into a reprint job.
struct ContextoReimpressao {
    QString portaImpressora;
    bool layoutPadrao = true;            // use the label's own primary layout when it has one
    double layoutImpressao = 0;          // the station's primary layout otherwise
    double idioma = 0;                   // the station's language (0 = none)
    QString nomeTerminal;
    bool processoImprime = true;         // the current process prints labels (or there is no process panel)
    QVariant codigoEmpresa;
};

// The print job of a second copy (reason given) or of the last-label reprint (no reason). The
// secondary layout is always the label's item's (when active).
TEtiqueta TrabalhoReimpressao(const EtiquetaCorrecao& e, const ContextoReimpressao& c, const QVariant& idMotivoSegundaVia);

// The last label of this station for the order (0 = any), line type and company: the newest
// label; nothing when there is none or when the newest was reversed.
struct UltimaEtiqueta {
    double idLoteEntrada = 0;
    QString numeroCaixa;
};
std::optional<UltimaEtiqueta> BuscaUltimaEtiqueta(const QVariant& empresa, double idTabelaPcp,
                                                  const QString& nomeTerminal, const QString& origemOrdem);

// The last-label reprint's refusals of the label found.
std::optional<AvisoCorrecao> RecusaReimpressao(const std::optional<EtiquetaCorrecao>& e, const QString& numeroCaixa,
                                               bool& abortaComando);
