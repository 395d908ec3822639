#pragma once

// Reading the ZPL a label printer receives into its commands, for the label preview: no
// drawing here, and nothing in the input can make it fail. Line breaks between and inside
// commands are dropped, as the printer drops them; ^CC/~CC, ^CT/~CT and ^CD/~CD change the
// prefixes and the delimiter from where they stand.

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <vector>

struct ComandoZpl {
    char prefixo = '^';    // '^' format command, '~' control command
    QByteArray codigo;     // upper case, two letters ("FO", "BC", "DG"); "A" and "A@" for the fonts
    QByteArray parametros; // as written, up to the next command; for ^A the font name comes first
    qsizetype posicao = 0; // offset of the prefix in the input
    char delimitador = ','; // the parameter delimiter in force for this command
};

std::vector<ComandoZpl> LeComandosZpl(const QByteArray& zpl);

// The parameters split at the delimiter; with `maximo` > 0 the last piece keeps the rest
// (graphic data, which may hold the delimiter as a compression sign).
QList<QByteArray> ParametrosZpl(const ComandoZpl& c, int maximo = 0);

// Field data in hexadecimal form (^FH): every `indicador` followed by two hex digits becomes
// that byte; an indicator not followed by two hex digits stays as it is.
QByteArray DecodificaHexCampo(const QByteArray& dados, char indicador);

// Graphic data of ~DG and ^GF: hexadecimal with the printer's compression (G..Y and g..z repeat
// counts, ',' fills the rest of the row with 0, '!' with 1, ':' repeats the row above), or
// ":B64:" / ":Z64:" encodings. Returns `total` bytes (short data is padded with zeros);
// `avisos` gets a line when the data is short, too long or unreadable. Compressed data is
// inflated up to `total` bytes only (at most 8 MiB): what goes beyond is dropped with a line.
QByteArray DecodificaGraficoZpl(const QByteArray& dados, int total, int bytesPorLinha, QStringList* avisos);
