#pragma once

// One label of a template layout: the ZPL template with its markers replaced by the values of
// one row of the layout's statement; and the rule that keeps values from acting as commands,
// which classic layouts whose text is ZPL follow as well.
//
// Markers. "<<NAME>>" stands for the column NAME and "<<UNICODE NAME>>" for the column's UTF-16
// text written as hexadecimal digits. A marker counts only when the template holds it written
// exactly as the column is named; then every occurrence of it, in any letter case, is
// replaced. When two columns have the same name the first one counts.
//
// One pass. The template is read once from left to right and each marker is replaced where it
// stands; a value is never read again, so a value holding "<<OTHER>>" prints as it is.
//
// Values never act as commands. The text is read as the printer reads it: commands start at
// the format prefix (^) or the control prefix (~) of the layout's own text, and ^CC/~CC, ^CT/~CT
// and ^CD/~CD change the prefixes and the delimiter from where they stand (their one character
// is taken whatever it is). A value inside field data (after ^FD or ^FV, up to the next
// command) that holds ^, ~, a prefix the layout chose, a control character, or the field's
// hexadecimal indicator is written in ZPL's field-hex form: the field gets ^FH (with the prefix
// in force) and an indicator that is not a prefix (_ unless a prefix is _) before its ^FD
// (unless the layout already gave it ^FH, whose indicator is then used), those characters
// become indicator + two hex digits per UTF-8 byte, and the indicator in the layout's own text
// of that field becomes its hex form so it still prints as itself. Fields whose values are
// plain go out exactly as the layout has them. A value holding ^, ~ or a chosen prefix outside
// field data (say, in a command's parameters) cannot be made safe there: it raises Excecao and
// nothing is printed. A value holding the delimiter in a command's parameters is left as it
// is (it can add parameters to that command, never a command).

#include <QString>

#include <vector>

struct ValorModelo {
    QString coluna;  // column name as the layout names it
    QString texto;   // the value as text; empty for Null
};

// A label's text as it was put together, knowing which characters are the layout's own and
// which came from which value.
class TextoZpl {
public:
    void constante(const QString& s);
    void valor(const QString& coluna, const QString& s);
    void acrescenta(const TextoZpl& outro);
    // Without the characters up to the blank (<= ' ') at both ends, or at the end only.
    TextoZpl aparado(bool soFim) const;

    const QString& texto() const { return texto_; }
    // -1 for the layout's own text, else the index of the value in valores().
    int origem(qsizetype i) const { return origem_[size_t(i)]; }
    const std::vector<ValorModelo>& valores() const { return valores_; }

private:
    QString texto_;
    std::vector<int> origem_;
    std::vector<ValorModelo> valores_;
};

QString PreencheModeloZpl(const QString& modelo, const std::vector<ValorModelo>& valores);

// The text with its values made inert by the rule above.
QString ProtegeValoresZpl(const TextoZpl& texto);

// Whether a classic layout's text is ZPL: it begins (after blanks) with ^XA, in any letter case.
bool TextoEhZpl(const QString& texto);
