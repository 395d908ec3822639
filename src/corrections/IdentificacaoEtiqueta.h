#pragma once

// Finding one stored production label (KAPRO_PCP.LOTE_ENTRADA) for the correction commands:
// by its box number, by its pre-label, by the newest box of a product, or by a scanned bar
// code cut by the bar-code layouts (KAPRO_PCP.PARAMETRO_CODIGO_BARRAS). Whatever the road,
// a label found goes through the same checks (time limit of the last-label reversal, closed
// order of a reversal) before it can be confirmed, and the box number the callers read is
// always the found label's. Statements of program 4903, on "Data_Base".

#include "platform/db/Query.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

// One piece of a bar-code layout: COLUNA_RELACIONADA from POSICAO (1-based), QTD_DIGITOS long.
struct PecaCodigoBarras {
    QString colunaRelacionada;
    int posicao = 0;
    int qtdDigitos = 0;
    bool operator==(const PecaCodigoBarras&) const = default;
};
using LayoutCodigoBarras = QList<PecaCodigoBarras>;

// LocalizaParametros: the pieces configured for codes of `campoChave` characters, only those
// named `colunaRelacionada` (every piece when it is empty). Empty when none is configured.
LayoutCodigoBarras LocalizaParametros(const QString& colunaRelacionada, int campoChave);
// KAPRO_PCP.PARAMETRO_NUMERO_ETIQUETA.IMPRIME_EMPRESA = 1 for the company.
bool ImprimeEmpresa(const QVariant& codigoEmpresa);
// The station's time limit of the last-label reversal, in seconds (5 when not set).
int LimiteTempoEstornoEtiqueta(const QVariant& codigoEmpresa);

// The box number inside a scanned code: the "NUMERO_CAIXA" piece, followed by the
// "CODIGO_FABRICA" piece when the company prints it (read as one string from the box number's
// start). Nothing when the layout has no box number or the code is too short for it.
std::optional<QString> NumeroCaixaDoCodigo(const QString& codigo, const LayoutCodigoBarras& layout,
                                           bool imprimeEmpresa);

// What the dialog shows of the label found, and what the callers and checks use.
struct DetalhesEtiqueta {
    QString numeroCaixa;
    QString codigoProduto;  // "00000000"
    QString descricao;
    QString produto() const { return codigoProduto + " - " + descricao; }
    QVariant numeroLote;
    QDateTime dataProducao;
    double quantidade = 0;
    double pesoBruto = 0;
    double tara = 0;
    double pesoLiquido = 0;
    QString usuarioCriacao;
    QVariant idPreEtiqueta;  // pre-label road only
    QVariant idIdioma;       // language of the order item
    double idLoteEntrada = 0;
    QVariant idTabelaPcp;
    bool cancelado = false;
    bool pesagemGeradaProcessoAutom = false;
    QDateTime dataEtiqueta;
    qint64 segundosEtiqueta = 0;  // whole seconds since the label was stored
};

// The caller of the lookup, as the dialog's fields say.
struct OpcoesIdentificacao {
    QString origemChamada = QStringLiteral("NORMAL");    // or "ESTORNO_PRODUCAO"
    QString origemEstorno = QStringLiteral("ESTORNO");   // or "ULTIMA_ETIQUETA"
    QVariant empresa;                                    // company of the line
    int limiteTempoEstorno = 5;                          // seconds, "ULTIMA_ETIQUETA" only
    QString tipoLeitor;                                  // "S", "L", ...
};

enum class SituacaoIdentificacao {
    Vazia,          // nothing to look up (empty entry)
    Ignorada,       // a scanned code with no layout for its length, or too short for it
    Encontrada,     // found and usable: OK may confirm it
    NaoEncontrada,  // not found (message)
    OrdemEncerrada, // found, but a reversal cannot use it: its order is closed (message)
    LimiteTempo,    // found, older than the last-label reversal allows (warning box; the command ends)
};

struct ResultadoIdentificacao {
    SituacaoIdentificacao situacao = SituacaoIdentificacao::Vazia;
    // The station message (only OK), or the warning box's text for LimiteTempo.
    QString mensagem;
    // The label found (situations Encontrada, OrdemEncerrada, LimiteTempo).
    std::optional<DetalhesEtiqueta> detalhes;
    // The number that belongs in the entry field (Edit4 on the pre-label road, else Edit1):
    // set whenever a label was found, so the field always names the label behind it.
    QString numero;
    bool preEtiqueta = false;
    bool habilitaOk() const { return situacao == SituacaoIdentificacao::Encontrada; }
};

// The lookups of the identification dialog, without its window: the last-label reversal runs
// them directly. Q_Etiqueta stays open on the label found (and closed otherwise): callers read
// numero_caixa and ID_LOTE_ENTRADA from it.
class IdentificacaoEtiqueta {
public:
    IdentificacaoEtiqueta();

    OpcoesIdentificacao opcoes;

    // Typed entry (Edit1Exit with "Manual" and "Etiqueta" or "Pré-Etiqueta"): the box number,
    // or the pre-label number with `preEtiqueta`. With reader type "L" a typed code that a
    // bar-code layout cuts is looked up by the box number inside it.
    ResultadoIdentificacao BuscaDigitada(const QString& entrada, bool preEtiqueta);
    // A scanned code (DataPacketLeitorPacket and DecompoeCodigoBarras).
    ResultadoIdentificacao DecompoeCodigoBarras(const QString& codigo, bool preEtiqueta);
    // Product road: the newest unshipped production box of the product code.
    ResultadoIdentificacao BuscaProduto(const QString& codigoProduto);

    // Q_Etiqueta is open on a label.
    bool etiquetaAberta() const;
    // The label Q_Etiqueta is on.
    DetalhesEtiqueta detalhes() const;
    // Forgets the label (the entry was cleared).
    void Fecha();

    // The refusal of OK for the reason typed (reversal reason or second-copy reason, by
    // origemChamada), or nothing when the dialog may close with OK.
    struct Recusa {
        QString mensagem;
        bool noMotivo = true;  // the focus goes back to the reason
    };
    std::optional<Recusa> RecusaConfirmacao(const QString& motivoEstorno, const QString& motivoSegundaVia) const;

    // The description of a reason typed ("" for an empty entry, "0" or an unknown reason).
    static QString DescricaoMotivoEstorno(const QString& id);
    static QString DescricaoMotivoSegundaVia(const QString& id);

    kapro::db::Query Q_Etiqueta;
    kapro::db::Query Q_Produto;

    static QString MensagemNaoEncontrada(bool preEtiqueta);
    static QString MensagemLimiteTempo(int limite, const QDateTime& dataEtiqueta);

private:
    bool abre(const QString& numero, bool preEtiqueta);
    // The checks every road applies to a label found.
    ResultadoIdentificacao verifica(const QString& numero, bool preEtiqueta);
};
