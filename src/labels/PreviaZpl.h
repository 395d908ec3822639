#pragma once

// The label preview: draws the ZPL our layouts produce as the printer would print it, one
// picture per label format (^XA ... ^XZ), black dots on white, one pixel a dot. No window
// system is needed (QImage and QPainter only; fonts through FreeType, bar codes through zint),
// so the station, the preview tool and the printer stand-in all draw with this one class.
//
// What it draws: label home and shifts (^LH, ^LS, ^LT), field origins (^FO top-left, ^FT
// baseline / bottom-left), fonts (^A0 scalable; A..H, GS and P..V by their nominal cells and
// whole magnifications; ^CF defaults; ^FW default orientation), field blocks (^FB width, lines,
// spacing, L/C/R/J justification, hanging indent, "\&" line breaks), boxes, circles, ellipses
// and diagonals (^GB, ^GC, ^GE, ^GD), reverse fields (^FR, ^LR), field hex (^FH with its
// indicator), character sets (^CI: 28 is UTF-8, anything else Latin-1), bar codes through zint
// with module width and height from ^BY (^BC Code 128 with its invocation codes and GS1-128,
// ^BE EAN-13, ^B8 EAN-8, ^BU UPC-A, ^B3 Code 39, ^B2 Interleaved 2 of 5, ^BQ QR, ^BX Data
// Matrix, ^B7 PDF417), stored graphics (~DG downloads kept across calls as in the printer's
// memory, ^XG with magnification, ^IM, ^ID, ~EG), inline graphics (^GFA), label size (^PW,
// ^LL) and print orientation (^PO). Field orientations N, R, I and B.
//
// Nothing is dropped silently: every command it does not know, every field it could not draw
// and every oddity of the input is a line of `avisos`. Garbage never throws; a label too large
// for `maximoPontos` is cut (and says so).
//
// One instance per thread (it keeps glyph caches and the stored graphics).

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

struct OpcoesPrevia {
    int dpi = 203;        // 203, 300 or 600; only sizes in millimetres and defaults depend on it
    double larguraMm = 0; // the label loaded; 0 = ^PW, or 4 inches without it
    double alturaMm = 0;  // 0 = ^LL, or down to the lowest thing drawn without it
    qint64 maximoPontos = 20'000'000; // dots of one label (600 dpi: 4 x 13 inches)
    int maximoAvisos = 200;
    // Bytes of graphics (~DG, ^GF) one input may unpack, all of them together: a few bytes of
    // compressed data can stand for megabytes; past this a graphic is left out, with a line.
    qint64 maximoBytesGraficos = 64 * 1024 * 1024;
};

// One field as read from the format: where it goes and what it draws. Coordinates in dots,
// label home, shift and top already applied.
struct CampoPrevia {
    enum class Tipo { Texto, Codigo, Caixa, Circulo, Elipse, Diagonal, Grafico };
    Tipo tipo = Tipo::Texto;
    qsizetype posicao = 0;    // byte offset of the command that started the field
    int x = 0, y = 0;
    bool tipografico = false; // ^FT: (x, y) is the baseline (text) or the bottom left (others)
    char orientacao = 'N';    // N, R (90° clockwise), I (180°), B (270°)
    bool reverso = false;     // ^FR or ^LR: dots are flipped, not painted

    // Text, and the interpretation line of bar codes.
    QByteArray fonte = "A";
    int altura = 9, largura = 0; // 0 width: as the font scales for its height
    QString texto;
    bool bloco = false;
    int blocoLargura = 0, blocoLinhas = 1, blocoEspaco = 0, blocoRecuo = 0;
    char blocoJustifica = 'L';

    // Bar codes: the command ("BC", "BE"...), its parameters and the field data as bytes.
    QByteArray simbologia;
    QList<QByteArray> parametros;
    QByteArray dados;
    int modulo = 2;
    double razao = 3.0;
    int alturaBarras = 10;

    // Boxes and lines (^GB w,h,t,c,r; ^GC d,t,c; ^GE w,h,t,c; ^GD w,h,t,c,o) and graphics.
    int w = 0, h = 0, espessura = 1, arredondamento = 0;
    bool branco = false;
    char inclinacao = 'R';
    QImage grafico; // ^XG, ^IM, ^GF: 1 = black, as the printer holds it
    int mx = 1, my = 1;
};

struct EtiquetaLida {
    qsizetype posicao = 0;
    int larguraPontos = 0; // ^PW; 0 = not given
    int alturaPontos = 0;  // ^LL; 0 = not given
    bool invertida = false; // ^POI
    std::vector<CampoPrevia> campos;
};

struct ResultadoPrevia {
    std::vector<QImage> etiquetas; // one per format, in order (Format_Mono, 1 = black)
    QStringList avisos;            // "^XY (byte N): ..." lines, in input order
};

class FontesPrevia;

class PreviaZpl {
public:
    explicit PreviaZpl(OpcoesPrevia opcoes = {});
    ~PreviaZpl();
    PreviaZpl(const PreviaZpl&) = delete;
    PreviaZpl& operator=(const PreviaZpl&) = delete;

    OpcoesPrevia& opcoes() { return opcoes_; }

    // Reads every format without drawing (graphic downloads are kept).
    std::vector<EtiquetaLida> le(const QByteArray& zpl, QStringList* avisos);
    // Reads and draws every format.
    ResultadoPrevia desenha(const QByteArray& zpl);
    // Draws one format already read.
    QImage desenha(const EtiquetaLida& etiqueta, QStringList* avisos);

    // Graphics downloaded so far, by full name ("R:LOGO.GRF").
    const QHash<QString, QImage>& graficos() const { return graficos_; }

    // The labels one under the other with a gap, as they come off the roll.
    static QImage Tira(const std::vector<QImage>& etiquetas, int espaco = 16);
    // The commands the preview knows (those without a visible effect included), sorted.
    static QStringList ComandosConhecidos();

private:
    OpcoesPrevia opcoes_;
    std::unique_ptr<FontesPrevia> fontes_;
    QHash<QString, QImage> graficos_;
};
