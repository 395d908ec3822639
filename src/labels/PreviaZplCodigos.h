#pragma once

// The bar codes of the label preview, encoded by zint into their modules: the preview draws
// the modules itself at the printer's module width (^BY) or magnification, so a bar is always a
// whole number of dots, as on the printer.

#include <QByteArray>
#include <QString>

#include <vector>

struct SimboloPrevia {
    int colunas = 0;
    int linhas = 0;
    std::vector<unsigned char> modulos; // linhas * colunas, 1 = dark
    QString texto;                      // zint's human-readable text
    QString erro;                       // zint's message when it could not encode (empty when it did)
    QString aviso;                      // zint's warning when it encoded anyway
    bool escuro(int linha, int coluna) const { return modulos[size_t(linha) * size_t(colunas) + size_t(coluna)] != 0; }
    bool valido() const { return erro.isEmpty() && colunas > 0 && linhas > 0; }
};

// `simbologia` is a zint BARCODE_* number; the options and input mode are zint's.
SimboloPrevia CodificaZint(int simbologia, const QByteArray& dados, int opcao1 = -1, int opcao2 = 0, int opcao3 = 0,
                           int modoEntrada = 0);

// Code 128 as the printer reads ^BC field data with its invocation codes (">;" start C, ">8"
// FNC1, ...): `gs1` when it starts with FNC1 (then `dados` is zint's bracketed element string),
// otherwise the plain characters and the subset it starts in ('A', 'B' or 'C'; 'B' when the
// data names none). `legivel` is what the interpretation line shows; `trocas` is true when the
// data changes subsets midway (zint then chooses its own changes).
struct Code128Zpl {
    bool gs1 = false;
    char subconjunto = 'B';
    bool trocas = false;
    QByteArray dados;
    QString legivel;
};
Code128Zpl LeCode128Zpl(const QByteArray& campo);

// A GS1 element string (application identifiers and their data, FNC1 as '\x1D' between
// variable-length elements) in zint's bracketed form: "[01]0789...[21]000042". Lengths of the
// fixed elements follow the GS1 table of predefined lengths.
QByteArray ElementosGs1(const QByteArray& cadeia);
