#pragma once

// A stored production label as the correction commands check and use it, always read by its
// id (the one label a command identified), never again by a box number that may have been
// typed over since. And the form of the refusals these commands show.

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

struct EtiquetaCorrecao {
    double idLoteEntrada = 0;
    QString numeroCaixa;
    QVariant idTabelaPcp;
    QVariant idItemTabelaPcp;
    QVariant idPallet;
    QString codigoProduto;
    double peso = 0;            // net weight stored for the box
    QString origem;             // the order's, else the label's lot parameter's ("P", "E", "M", "I", "T"); empty when none
    bool estornada = false;
    bool expedida = false;
    bool cancelada = false;
    bool segundaVia = false;    // the second-copy mark
    bool prePesagem = false;    // product's utiliza_pre_pesagem
    bool possuiPreEtiqueta = false;
    bool imprimeEtiquetaProduto = false; // product's imprimir_etiqueta_producao
    bool itemPaletizado = false;         // the label's own item has imprime_etiqueta_pallet = 1
    QVariant idLayoutExp;           // the label's item's, else its material's
    QVariant idLayoutExpSecundario; // the label's item's, Null when none or inactive
    QVariant layoutAtivo;           // of idLayoutExp; Null when there is none
    QVariant idIdioma;          // of the order item, else the label's
    QString situacaoOrdem;      // "A" open
    bool ordemEncerrada = false;
    QDateTime dataEtiqueta;
    qint64 segundosEtiqueta = 0;
};

// The label by its id; nothing when there is none.
std::optional<EtiquetaCorrecao> LeEtiquetaCorrecao(double idLoteEntrada);
// The id of the label with that box number (the newest when numbers repeat); 0 when none.
double IdEtiquetaPorNumero(const QString& numeroCaixa);

// How a refusal or result reaches the operator.
struct AvisoCorrecao {
    enum class Forma {
        Nenhuma,   // refused without a word
        Caixa,     // system warning box titled `titulo`
        Estacao,   // station message dialog (OK only)
        Padrao,    // standard message window
    };
    Forma forma = Forma::Nenhuma;
    QString texto;
    QString titulo;
    int fonte = 0;         // 0: the form's usual size
    bool vermelho = false; // station message in red
    bool azul = false;     // station message in blue
    bool som = false;
    bool operator==(const AvisoCorrecao&) const = default;

    static AvisoCorrecao caixa(const QString& t) { return {Forma::Caixa, t, QStringLiteral("Atenção")}; }
    static AvisoCorrecao estacao(const QString& t, int fonte = 0, bool vermelho = false) {
        AvisoCorrecao a{Forma::Estacao, t};
        a.fonte = fonte;
        a.vermelho = vermelho;
        return a;
    }
    static AvisoCorrecao padrao(const QString& t, int fonte, bool som) {
        AvisoCorrecao a{Forma::Padrao, t};
        a.fonte = fonte;
        a.som = som;
        return a;
    }
};
