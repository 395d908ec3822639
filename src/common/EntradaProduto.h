#pragma once

// What the product field of the station takes: typed product codes, digits of a GTIN from a
// keyboard-wedge reader, a QR code, an internal label and the portioned-product label. Only the
// rules live here; the station window keeps the fields and applies the results.

#include <QDateTime>
#include <QString>

#include <optional>

// A portioned-product label read into the product field.
struct TEtiquetaPorcionado {
    int codigoProduto = 0;
    double pesoBruto = 0;
    double pesoLiquido = 0;
    int quantidadePeca = 0;
    QDateTime dataProducao;
};

namespace produto {

// Length of a portioned-product label: "F", product (8), gross and net grams (6 + 6), pieces (3),
// production date DDMMYYYY (8).
inline constexpr int TamanhoEtiquetaPorcionado = 32;
// Length of an internal label; its characters 11 to 18 are the product code.
inline constexpr int TamanhoEtiquetaInterna = 22;

// Whether the text is a portioned-product label (it begins with "F").
bool EEtiquetaPorcionado(const QString& texto);
// The label's fields from positions 2 to 32 of the text. Nothing when the text is shorter, or
// when a field is not a number or the date is no date: the station refuses such a label.
std::optional<TEtiquetaPorcionado> LeEtiquetaPorcionado(const QString& texto);

// A product code as the database compares it: digits only (leading zeros allowed). Anything
// else finds no product.
bool CodigoProdutoValido(const QString& codigo);

// The product code of an internal label (characters 11 to 18, read as a number); nothing when
// the text is not a 22-character label or those characters are not a number.
std::optional<qint64> ProdutoEtiquetaInterna(const QString& etiqueta);

// The reading state of the product field (fields of the station window).
struct LeituraCampoProduto {
    QString& codigoEAN13Lido;               // GTIN digits of a keyboard-wedge reader
    bool& v_lerQRCODE;                      // between "=" and "&" of a QR code
    bool& v_utilizaQRCODE;                  // the current reading is a QR code
    QString& codigoProtudoEtiquetaInterna;  // digits kept for an internal label
};

// What a character typed into the product field asks of the station.
struct TeclaCampoProduto {
    bool descarta = false;   // the character never reaches the field
    bool enter = false;      // Enter: the station confirms (internal label or next field)
    // Enter with a whole internal label: its product code (the kept digits are cleared), and
    // the label itself, which the product's confirmation reads as the box's first piece.
    std::optional<qint64> produtoEtiquetaInterna;
    QString etiquetaInterna;
};

// One character typed into the product field, in this order: in bar-code mode only digits pass
// (and go to the GTIN digits); "=" starts a QR code unless internal-label digits are kept, "&"
// ends its digits; a digit inside a QR code, or outside any QR reading, is kept for an internal
// label; Enter with 22 kept characters is an internal label.
TeclaCampoProduto TeclaProduto(QChar tecla, bool modoCodigoBarras, LeituraCampoProduto estado);

} // namespace produto
