/*
 * Fills ZPL templates and makes their values inert. For every character of a label's text,
 * TextoZpl keeps -1 or the index of the value the character came from. PreencheModeloZpl builds
 * such a text from a template and passes it to ProtegeValoresZpl. ProtegeValoresZpl walks the text
 * as the printer reads it, tracking prefixes and ^FH in a Leitura. It rewrites value characters
 * inside field data as hex escapes, or raises when a value carries a command outside field data.
 */
#include "ModeloZpl.h"

#include "common/Excecoes.h"
#include "common/Texto.h"

#include <QHash>

namespace {

bool controle(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }
bool quebra(QChar c) { return c == '\r' || c == '\n'; }

// Each UTF-8 byte of c becomes the indicator and two upper-case hex digits: '^' with indicator '_'
// gives "_5E".
QString hexa(QChar indicador, QChar c) {
    QString out;
    for (const char byte : QString(c).toUtf8())
        out += indicador + QString::number(uchar(byte), 16).toUpper().rightJustified(2, '0');
    return out;
}

// How the printer reads the text at a given point.
struct Leitura {
    QChar formato = '^';
    QChar controle = '~';
    QChar delimitador = ',';
    bool fh = false;       // the field in hand has ^FH
    QChar indicador = '_'; // its indicator

    // A value character that could start a command: ^ and ~ always (the printer may still read
    // them so, whatever this label says), and the prefixes in force.
    bool comando(QChar c) const { return c == '^' || c == '~' || c == formato || c == controle; }
    // The indicator of a ^FH the engine adds: one that is no prefix.
    QChar indicadorLivre() const {
        // Candidates are tried in this order; when all six are prefixes, '_' is returned anyway.
        for (const QChar c : QStringLiteral("_\\#@|%"))
            if (c != formato && c != controle) return c;
        return '_';
    }
    // Joins ^, ~ and the chosen prefixes, without duplicates, for the operator: with a format
    // prefix of '#' it gives "^, ~ ou #".
    QString prefixos() const {
        QList<QChar> lista{'^', '~'};
        for (const QChar c : {formato, controle})
            if (!lista.contains(c)) lista << c;
        QString out;
        for (qsizetype k = 0; k < lista.size(); ++k)
            out += (k == 0 ? QString() : k + 1 == lista.size() ? QStringLiteral(" ou ") : QStringLiteral(", ")) + lista[k];
        return out;
    }
};

} // namespace

void TextoZpl::constante(const QString& s) {
    texto_ += s;
    // texto_ and origem_ grow together, so origem(i) always lines up with texto()[i].
    origem_.insert(origem_.end(), size_t(s.size()), -1);
}

void TextoZpl::valor(const QString& coluna, const QString& s) {
    // The index is taken before the push, so it is the position the new value will occupy.
    const int indice = int(valores_.size());
    valores_.push_back({coluna, s});
    texto_ += s;
    origem_.insert(origem_.end(), size_t(s.size()), indice);
}

void TextoZpl::acrescenta(const TextoZpl& outro) {
    const int base = int(valores_.size());
    valores_.insert(valores_.end(), outro.valores_.begin(), outro.valores_.end());
    texto_ += outro.texto_;
    // The other text's value indices are shifted by the number of values already held; -1 stays
    // -1.
    for (const int o : outro.origem_) origem_.push_back(o < 0 ? o : o + base);
}

TextoZpl TextoZpl::aparado(bool soFim) const {
    qsizetype a = 0, b = texto_.size();
    while (!soFim && a < b && texto_[a] <= ' ') ++a;
    while (b > a && texto_[b - 1] <= ' ') --b;
    TextoZpl r;
    // All values are kept even when trimmed characters were theirs, so the indices left in origem_
    // stay valid.
    r.valores_ = valores_;
    r.texto_ = texto_.mid(a, b - a);
    r.origem_.assign(origem_.begin() + a, origem_.begin() + b);
    return r;
}

QString PreencheModeloZpl(const QString& modelo, const std::vector<ValorModelo>& valores) {
    // Which markers count, decided on the template as written, first column first.
    QHash<QString, ValorModelo> mapa;
    for (const ValorModelo& v : valores) {
        // Presence is tested case-sensitively on the exact name, but the key is upper case, so
        // every letter case of that marker is replaced; for names equal apart from case, the first
        // column wins.
        if (modelo.contains("<<" + v.coluna + ">>", Qt::CaseSensitive) && !mapa.contains(v.coluna.toUpper()))
            mapa.insert(v.coluna.toUpper(), {v.coluna, v.texto});
        const QString unicode = "UNICODE " + v.coluna;
        if (modelo.contains("<<" + unicode + ">>", Qt::CaseSensitive) && !mapa.contains(unicode.toUpper()))
            mapa.insert(unicode.toUpper(), {v.coluna, HexParaTexto(v.texto.toLatin1())});
    }

    TextoZpl texto;
    QString constante;
    qsizetype p = 0;
    while (p < modelo.size()) {
        // An unclosed "<<" or an unknown name is copied one character at a time, so in "<<<A>>"
        // the marker "<<A>>" is still found at the second '<'.
        if (modelo.mid(p, 2) == QLatin1String("<<")) {
            const qsizetype fim = modelo.indexOf(QLatin1String(">>"), p + 2);
            if (fim >= 0) {
                const auto it = mapa.constFind(modelo.mid(p + 2, fim - p - 2).toUpper());
                if (it != mapa.constEnd()) {
                    // The pending constant is flushed first, so the characters keep their order
                    // and origins.
                    texto.constante(constante);
                    constante.clear();
                    texto.valor(it->coluna, it->texto);
                    p = fim + 2;
                    continue;
                }
            }
        }
        constante += modelo[p++];
    }
    texto.constante(constante);
    return ProtegeValoresZpl(texto);
}

QString ProtegeValoresZpl(const TextoZpl& t) {
    const QString& s = t.texto();
    const qsizetype n = s.size();
    Leitura l;
    // A command starts only at a prefix character of the layout's own text; a prefix inside a
    // value never starts one.
    auto inicio = [&](qsizetype k) { return t.origem(k) < 0 && (s[k] == l.formato || s[k] == l.controle); };
    // Outside field data a value cannot be made safe: it must not hold a command prefix.
    auto semComando = [&](qsizetype de, qsizetype ate) {
        for (qsizetype k = de; k < ate; ++k) {
            if (t.origem(k) < 0 || !l.comando(s[k])) continue;
            const ValorModelo& v = t.valores()[size_t(t.origem(k))];
            throw Excecao("O valor \"" + v.texto + "\" da coluna " + v.coluna + " contém caracteres de comando ZPL (" +
                          l.prefixos() + ") fora de um campo de dados do Layout Etiqueta. Por favor verifique.");
        }
    };

    QString out;
    qsizetype i = 0;
    while (i < n) {
        if (!inicio(i)) {
            // Text before the first command: the printer ignores it, values in it stay plain.
            qsizetype fim = i;
            while (fim < n && !inicio(fim)) ++fim;
            // Text before the first command can hold values, but only if they carry no command
            // character.
            semComando(i, fim);
            out += s.mid(i, fim - i);
            i = fim;
            continue;
        }
        const QChar prefixo = s[i];
        // The command's two letters; line breaks inside a command are dropped by the printer.
        QString codigo;
        qsizetype k = i + 1;
        // The command's two letters are read up to the next real command start; line breaks are
        // skipped, so "^F\nD" reads as FD.
        while (codigo.size() < 2 && k < n && !inicio(k)) {
            if (!quebra(s[k])) codigo += s[k].toUpper();
            ++k;
        }
        if (codigo == "CC" || codigo == "CT" || codigo == "CD") {
            // One character, whatever it is: it may well be a prefix.
            while (k < n && quebra(s[k])) ++k;
            // The check includes the new prefix character itself, so a value can never supply it.
            semComando(i, k < n ? k + 1 : k);
            if (k < n) {
                const QChar novo = s[k++];
                if (codigo == "CC") l.formato = novo;
                else if (codigo == "CT") l.controle = novo;
                else l.delimitador = novo;
            }
            out += s.mid(i, k - i);
            i = k;
            continue;
        }
        qsizetype fim = k;
        while (fim < n && !inicio(fim)) ++fim;
        const bool formato = prefixo == l.formato;

        if (formato && (codigo == "FD" || codigo == "FV")) {
            // Under the layout's own ^FH the field is always rewritten, but only value characters
            // are escaped, so the layout's indicators keep their hex meaning.
            bool escapar = l.fh;
            for (qsizetype c = k; c < fim && !escapar; ++c)
                escapar = t.origem(c) >= 0 && (l.comando(s[c]) || controle(s[c]) || (l.fh && s[c] == l.indicador));
            if (!escapar) {
                out += s.mid(i, fim - i);
            } else {
                // When the engine adds ^FH, the layout's own indicator characters in this field
                // are escaped too, because they had no hex meaning before.
                const bool inserido = !l.fh;
                const QChar ind = inserido ? l.indicadorLivre() : l.indicador;
                // For example, "^FD<<X>>^FS" with X = "A^B" comes out as "^FH_^FDA_5EB^FS".
                if (inserido) out += l.formato + QStringLiteral("FH") + ind;
                out += s.mid(i, k - i);
                for (qsizetype c = k; c < fim; ++c) {
                    const QChar ch = s[c];
                    const bool doValor = t.origem(c) >= 0;
                    if (doValor ? (l.comando(ch) || controle(ch) || ch == ind) : (inserido && ch == ind)) out += hexa(ind, ch);
                    else out += ch;
                }
            }
            i = fim;
            continue;
        }

        // Any other command may not carry command characters from values in its parameters.
        semComando(i, fim);
        out += s.mid(i, fim - i);
        if (formato && codigo == "FH") {
            l.fh = true;
            // The indicator is the character right after ^FH, or '_' when that character is blank
            // or missing.
            l.indicador = k < fim && !s[k].isSpace() ? s[k] : QChar('_');
        } else if (formato && (codigo == "FS" || codigo == "XA" || codigo == "XZ")) {
            l.fh = false;
            l.indicador = '_';
        }
        i = fim;
    }
    return out;
}

bool TextoEhZpl(const QString& texto) {
    qsizetype a = 0;
    while (a < texto.size() && texto[a] <= ' ') ++a;
    return texto.mid(a, 3).compare(QLatin1String("^XA"), Qt::CaseInsensitive) == 0;
}
