#pragma once

// Classic layouts: records (output lines) of fields, each field a constant or a column of the
// layout's statement with a width, a format mask and a padding rule. The plant's database
// composed the fields as one SELECT with TO_CHAR and RPAD; here the statement's rows are read
// once and each field is formatted by the same rules.
//
// Beyond what the plant's composition did, so that a record never prints a wrong value:
// - a number that does not fit its mask ('#') or the width of a fixed-width record, and a date
//   that does not fit that width, raise instead of printing a shorter value (a cut weight reads
//   as a thousand times less, a cut date as another year); texts are still cut to the width;
// - a Null value in a fixed-width record fills its width with blanks, and fixed-width lines
//   lose only their trailing blanks, so the following fields keep their positions.

#include "DadosLayout.h"
#include "ModeloZpl.h"

#include "common/Numeros.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

// One row of KAPRO_VEN.LAYOUT_EXP_CAMPO with its record's order and FIXO.
struct CampoLayout {
    QVariant ordemRegistro;  // the record's ORDEM
    QVariant ordem;          // the field's ORDEM
    QString tipo;            // "V" column, "U" column of UTF-16 hex text, anything else a constant
    QString formato;         // mask for numbers and dates
    QVariant tamanho;        // width; Null when not given
    QString conteudo;        // the constant, or the column's name
    bool eliminaEspaco = false;  // ELIMINA_ESPACO_VAZIO = 1: trimmed instead of padded
    bool fixo = false;           // the record's FIXO = 1
};

// One column of the composed output, as MontaCampoLayout appends it.
struct ColunaLayout {
    QString alias;  // "X" + the record's order, + "UNICODE" for a "U" field
    CampoLayout campo;
    bool constante = false;
    int origem = -1;  // the statement's column
    TipoColuna tipo = TipoColuna::Texto;
};

// Appends the field's column, or nothing for a column of a type a label cannot show; a "U"
// field sets Impressaodll (direct mode). A value field must name a column of the statement
// exactly as it is named (upper case for unquoted names); otherwise it raises.
void MontaCampoLayout(const CampoLayout& campo, const DadosLayout& dados, std::vector<ColunaLayout>& colunas,
                      bool& Impressaodll);

// The text of one column for one row of the statement.
QString ValorColunaLayout(const ColunaLayout& coluna, const std::vector<ValorDados>& linha, const Separadores& sep);

// File mode: one line per record and row, in row order.
QStringList LinhasLayout(const std::vector<ColunaLayout>& colunas, const DadosLayout& dados, const Separadores& sep);

// The file's text: those lines, each followed by a carriage return and a line feed, knowing
// which characters came from values (for a text that is ZPL, ProtegeValoresZpl).
TextoZpl ArquivoLayout(const std::vector<ColunaLayout>& colunas, const DadosLayout& dados, const Separadores& sep);

// Direct mode: every column of every row, in order, without separators or trimming; a
// "UNICODE" column gives the text its hex digits stand for.
QString TextoDiretoLayout(const std::vector<ColunaLayout>& colunas, const DadosLayout& dados, const Separadores& sep);
TextoZpl TextoDiretoLayoutZpl(const std::vector<ColunaLayout>& colunas, const DadosLayout& dados, const Separadores& sep);
