#pragma once

// One label of a template layout: the ZPL template with its markers replaced by the values of
// one row of the layout's statement.
//
// Markers. "<<NAME>>" stands for the column NAME and "<<UNICODE NAME>>" for the column's UTF-16
// text written as hexadecimal digits. A marker counts only when the template holds it written
// exactly as the column is named; then every occurrence of it, in any letter case, is
// replaced. When two columns have the same name the first one counts.
//
// One pass. The template is read once from left to right and each marker is replaced where it
// stands; a value is never read again, so a value holding "<<OTHER>>" prints as it is.
//
// Values never act as commands. A value inside field data (after ^FD or ^FV, up to the
// template's next command) that holds a command prefix (^ or ~), a control character, or the
// field's hexadecimal indicator is written in ZPL's field-hex form: the field gets ^FH with
// the _ indicator before its ^FD (unless the template already gave it ^FH, whose indicator is
// then used), those bytes become _XX, and an _ of the template's own text in that field becomes
// _5F so it still prints as itself. Fields whose values are plain go out exactly as the
// template has them. A value holding ^ or ~ outside field data (say, in a command's
// parameters) cannot be made safe there: it raises Excecao and nothing is printed.

#include <QString>

#include <vector>

struct ValorModelo {
    QString coluna;  // column name as the layout names it
    QString texto;   // the value as text; empty for Null
};

QString PreencheModeloZpl(const QString& modelo, const std::vector<ValorModelo>& valores);
