#pragma once

// The rules of a weighing that need no window: the tare of a box, the recipient and rods tare,
// the pieces range, the print-date window, the variable standard weight, and which standard
// weight and automatic weighing switches a product gets. Texts are the station's own; numbers
// are formatted with the separators given.

#include "common/Numeros.h"

#include <QDate>
#include <QString>

#include <optional>

// What the tare of a box is made of: the tare query's row, the product's trolley and hook
// settings, the company's, and the recipient with its rods.
struct DadosTara {
    bool utilizaEmbalagemPlastica = false;
    double pesoEmbalagemPlastica = 0;
    double pesoEmbalagem = 0;       // outer packaging (PESO_EMBALAGEM)
    double taraEmbalagemPrg = 0;    // item tare + order tare
    double taraTotal = 0;           // gross weight of the empty product for the pieces
    QString tipoClassificacao;      // "CCO" boxes go on trolleys and hooks
    double taraCarretilhaProduto = 0;
    bool utilizaGancheira = false;
    double taraGancheiraProduto = 0;
    double taraCarretilhaEmpresa = 0;
    double taraGancheiraEmpresa = 0;
    double taraTotalRecipiente = 0; // recipient and rods
};

struct Tara {
    double p_tara = 0;
    double carretilha = 0;
    double gancheira = 0;
    double taraAgregada = 0;          // added back to the gross weight shown for plastic packaging
    double pesoEmbalagemAgregado = 0; // the plastic packaging
    double pesoEmbalagemExterna = 0;
};

// The box's tare. A negative result is the caller's refusal (TextoTaraNegativa).
Tara ComporTara(const DadosTara& d);
inline const char* const TextoTaraNegativa =
    "O valor da tara não pode ser menor que zero! Verifique no cadastro do produto os pesos das embalagens e taras "
    "cadastradas!";

struct TaraRecipiente {
    double total = 0; // recipient + rods
    double varas = 0; // rods alone
};
// With the recipient panel off, nothing.
TaraRecipiente CalculaTaraRecipiente(bool painelVisivel, int varas, double taraVara, double pesoRecipiente);

// The pieces check: the refusal's text, or nothing when the count passes. 0 pieces always pass;
// an empty limit (0 or less) is no limit; outside the limits the count is refused only when
// the lot validates pieces.
std::optional<QString> RecusaPecas(int pecas, double minimo, double maximo, bool validaQtdePeca);

// The print date must lie within `dias` days of the server's day. Nothing when it does.
std::optional<QString> RecusaDataImpressao(const QDate& data, const QDate& hoje, int dias);
inline const char* const TextoDiasLimiteSemParametro =
    "É necessário parametrizar \"Dias Limite de Produção\" no cadastro de parâmetro de produção, aba Pesagem Desossa";

// The variable standard weight: the net weight must lie within the product's variation.
std::optional<QString> RecusaPesoPadraoVariavel(double pesoLiquidoBalanca, double pesoLiquidoProduto,
                                                double variacaoMinima, double variacaoMaxima,
                                                const Separadores& sep);

// Which standard-weight and automatic-weighing switches a product gets.
struct EntradaPesoPadrao {
    bool funcionarioUsaPesoPadrao = false; // the employee may use standard weights
    bool detalhesProduto = false;          // the product details are open
    bool pesoPadraoAutomatico = false;     // the product's standard weight goes in by itself (leftover lot)
    bool permitePesoPadrao = false;
    QString tipoPesoPadrao;                // "A" fixed, "V" variable
    bool leituraEtiquetaPorcionado = false;
    bool prix = false;                     // request/response scale
    QString tipoLinha;                     // "D", "E", "M", "I", "T"
    bool validaTipoI = false;
    bool impressaoAutomaticaProducao = false;
    bool impressaoAutomaticaMiudos = false;
    bool impressaoAutomaticaTendal = false;
    bool produtoOuItemMudou = false;
    bool produtoHabilitado = false;        // the product field is enabled
    bool pesagemAutomaticaAtual = false;   // CheckBox2 as it is now
    bool multiplasAtual = false;           // CheckBox1 as it is now
};
struct Interruptor {
    bool marcado = false;
    bool habilitado = false;
    bool visivel = true;
};
struct EstadoPesoPadrao {
    Interruptor pesoPadrao;         // CheckBox5
    Interruptor pesagemAutomatica;  // CheckBox2
    Interruptor multiplas;          // CheckBox1
    Interruptor pesoPadraoVariavel; // cbPesoPadraoVariavel
};
EstadoPesoPadrao DecidePesoPadrao(const EntradaPesoPadrao& e);
// Automatic weighing by the line type's parameter; "I" follows the offal one when `tipoIComoM`.
bool PesagemAutomaticaDaLinha(const EntradaPesoPadrao& e, bool tipoIComoM);
