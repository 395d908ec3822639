#pragma once

// Pre-labels ("Pré-Etiqueta"): labels printed earlier by the boxing line that name the product,
// a pre-label number and a piece count. Reading one checks everything first (it exists, its
// sample was collected, it belongs to the station's order, its box was not produced yet, it
// gives pieces) and only then says what the station is to take: the station changes nothing
// for a refused pre-label. Statements on "Data_Base".

#include <QString>
#include <QVariant>

#include <optional>

// A pre-label code cut by its positions (1-based): product 1–9, pre-label number 10–19 (its
// characters 3–9, positions 12–18, trimmed, are the alphanumeric id), pieces 23–24.
struct CodigoPreEtiqueta {
    QString produto;
    QString numeroCaixa;
    QString qtdePecas;
    QString idAlfa;
};
CodigoPreEtiqueta DecompoeCodigoPreEtiqueta(const QString& codigo);

// The pre-label's row (KAPRO_PCP.PRE_ETIQUETA with its product).
struct DadosPreEtiqueta {
    double idPreEtiqueta = 0;
    double idLinhaProducao = 0;
    int pecas = 0;
    QString amostra;
    QVariant dataColetaAmostra;
    double idTabelaPcp = 0;  // 0: no order
    qint64 codigoProduto = 0;
    bool utilizaPrePesagem = false;
};

enum class SituacaoPreEtiqueta {
    Vazia,      // nothing read
    Aceita,     // the station may take it
    Recusada,   // refused with `mensagem`; nothing of it may be used
};

struct ResultadoPreEtiqueta {
    SituacaoPreEtiqueta situacao = SituacaoPreEtiqueta::Vazia;
    QString mensagem;
    int fonte = 15;
    CodigoPreEtiqueta codigo;
    DadosPreEtiqueta dados;
    // The box's pieces when they are known now (from the code, or the pre-label's own count
    // under pre-weighing with a quantity label); empty while a quantity label is to be read.
    QString qtdePecas;
    // The quantity comes from a second label (UTILIZA_PRE_ETQ_QUANTIDADE = 1).
    bool aguardaQuantidade = false;
};

// The line's and station's state a pre-label is checked against.
struct OpcoesPreEtiqueta {
    bool idAlfanumerico = false;           // PRE_ETIQUETA_IDALFANUMERICO = 1
    bool utilizaColetaAmostraLote = false; // production parameters' UTILIZA_COLETA_AMOSTRA_LOTE = 1
    bool utilizaPreEtqQuantidade = false;  // UTILIZA_PRE_ETQ_QUANTIDADE = 1
    QVariant idLinhaProducao;              // the login's line
    double ordemAtual = 0;                 // the station's current order (0: none)
    qint64 produtoAtual = 0;               // the station's current product (0: none)
};

class LeituraPreEtiqueta {
public:
    OpcoesPreEtiqueta opcoes;

    // Reads a pre-label code and checks it; the station takes nothing from a refusal.
    ResultadoPreEtiqueta Le(const QString& codigo) const;

    // The refusal of a piece count ("" or 0), or nothing when it is a count above 0.
    static std::optional<QString> RecusaQuantidade(const QString& qtdePecas);

    static QString MensagemNaoExiste();
    static QString MensagemUtilizada();
    static QString MensagemAmostra();
    static QString MensagemOutraOrdem(double idTabelaPcp);
    static QString MensagemQuantidadeZero();
    static QString MensagemSemLeitura();
    static QString MensagemSemQuantidade();

private:
    // Whether an order of the line holds an item of the product that is not concluded.
    bool ordemDoProduto(double idTabelaPcp, qint64 codigoProduto) const;
};
