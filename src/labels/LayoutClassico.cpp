/*
 * Turns the rows of a classic layout's statement into label text. MontaCampoLayout builds the
 * column list from the layout's fields once. ValorColunaLayout then formats one column of one row,
 * and the file and direct modes walk every row through that list. File mode starts a new line
 * whenever the alias changes between consecutive columns, so the columns of one record must sit
 * next to each other in the list. Both modes record in a TextoZpl which characters came from
 * values, so ZPL output can be protected afterwards.
 */
#include "LayoutClassico.h"

#include "ParametrosEtiqueta.h"

#include "common/Excecoes.h"
#include "common/MascaraOracle.h"
#include "common/Texto.h"

#include <cmath>

namespace {

// A Null order shows as empty text, so the operator's message still reads.
QString textoOrdem(const QVariant& v) { return v.isNull() ? QString() : TextoId(v.toDouble()); }

// Where a field is, for the operator.
QString ondeCampo(const CampoLayout& c) {
    return "campo " + textoOrdem(c.ordem) + " do registro " + textoOrdem(c.ordemRegistro);
}

// Raises only when a width is actually needed; a fractional width is floored and a negative one
// clamped to 0, so 7.9 gives 7 and -2 gives 0.
int largura(const CampoLayout& c) {
    if (c.tamanho.isNull())
        throw Excecao("O " + ondeCampo(c) + " do Layout está em registro de tamanho fixo e não tem tamanho. "
                      "Por favor verifique.");
    return std::max(0, int(std::floor(c.tamanho.toDouble())));
}

// Cuts to n and then pads with blanks: rpad("ABC", 2) is "AB" and rpad("AB", 4) is "AB  ".
QString rpad(const QString& s, int n) { return s.left(n).leftJustified(n, ' '); }

// Blanks only, at both ends, as the database's TRIM.
QString trimBrancos(const QString& s) {
    // Unlike QString::trimmed, tabs and line breaks are kept; only ' ' is removed.
    int a = 0, b = int(s.size());
    while (a < b && s[a] == ' ') ++a;
    while (b > a && s[b - 1] == ' ') --b;
    return s.mid(a, b - a);
}

[[noreturn]] void naoCabe(const ColunaLayout& col, const QString& valor, const QString& onde) {
    throw Excecao("O valor " + valor + " da coluna " + col.campo.conteudo + " não cabe " + onde + " (" +
                  ondeCampo(col.campo) + " do Layout). Por favor verifique.");
}

} // namespace

void MontaCampoLayout(const CampoLayout& campo, const DadosLayout& dados, std::vector<ColunaLayout>& colunas,
                      bool& Impressaodll) {
    const bool valor = campo.tipo == "V" || campo.tipo == "U";
    const bool unicode = campo.tipo == "U";
    // Only ever set here, never cleared, so a single "U" field in the layout is enough to switch
    // it.
    if (unicode) Impressaodll = true;
    ColunaLayout col;
    col.alias = "X" + textoOrdem(campo.ordemRegistro) + (unicode ? "UNICODE" : "");
    col.campo = campo;
    if (!valor) {
        col.constante = true;
        colunas.push_back(col);
        return;
    }
    // A negative index means the statement has no column by that name.
    col.origem = dados.indice(campo.conteudo);
    if (col.origem < 0)
        throw Excecao("A coluna \"" + campo.conteudo + "\" do " + ondeCampo(campo) +
                      " não existe no comando SQL do Layout (o nome deve ser escrito como a coluna, em "
                      "maiúsculas quando ela não tem aspas). Por favor verifique.");
    col.tipo = dados.colunas[size_t(col.origem)].tipo;
    // A value column of type Outro adds nothing to the list; constants of the same record are
    // still appended.
    if (col.tipo == TipoColuna::Outro) return;
    colunas.push_back(col);
}

QString ValorColunaLayout(const ColunaLayout& col, const std::vector<ValorDados>& linha, const Separadores& sep) {
    const CampoLayout& c = col.campo;
    // Fields that trim never pad, even in a fixed-width record.
    const bool preenche = c.fixo && !c.eliminaEspaco;  // RPAD to the width
    if (col.constante) {
        if (preenche) return rpad(c.conteudo, largura(c));
        return c.eliminaEspaco ? trimBrancos(c.conteudo) : c.conteudo;
    }
    const ValorDados& v = linha.at(size_t(col.origem));
    // An invalid or Null value becomes blanks across the whole width in a padded field, so the
    // later fields keep their positions; otherwise it becomes empty text.
    if (!v.valor.isValid() || v.valor.isNull()) return preenche ? QString(largura(c), ' ') : QString();

    switch (col.tipo) {
    case TipoColuna::Numero: {
        bool coube = true;
        const QString s = NumeroMascaraOracle(v.valor.toDouble(), c.formato, sep, &coube);
        // coube reports that the number overflowed its mask; the raw text of the value is shown to
        // the operator.
        if (!coube) naoCabe(col, v.texto, "na máscara " + c.formato);
        if (preenche) {
            // Blanks produced by the mask are trimmed before the width check, so only printed
            // characters count: a 6-character number in 5 positions raises.
            const QString t = trimBrancos(s);
            const int n = largura(c);
            if (t.size() > n) naoCabe(col, t, "nas " + QString::number(n) + " posições");
            return rpad(t, n);
        }
        return c.eliminaEspaco ? trimBrancos(s) : s;
    }
    case TipoColuna::DataHora: {
        const QString s = DataMascaraOracle(v.valor.toDateTime(), c.formato);
        if (preenche) {
            const int n = largura(c);
            if (s.size() > n) naoCabe(col, s, "nas " + QString::number(n) + " posições");
            return rpad(s, n);
        }
        return c.eliminaEspaco ? trimBrancos(s) : s;
    }
    case TipoColuna::Texto: case TipoColuna::Outro: {
        const QString s = v.valor.toString();
        // Texts are cut to the width without raising, unlike numbers and dates.
        if (preenche) return rpad(s, largura(c));
        return c.eliminaEspaco ? trimBrancos(s) : s;
    }
    }
    return {};
}

namespace {

// The lines of the file mode, each knowing which of its characters came from values.
std::vector<TextoZpl> linhasComValores(const std::vector<ColunaLayout>& colunas, const DadosLayout& dados,
                                       const Separadores& sep) {
    std::vector<TextoZpl> linhas;
    for (const std::vector<ValorDados>& linha : dados.linhas) {
        TextoZpl buffer;
        const ColunaLayout* atual = nullptr;
        for (const ColunaLayout& col : colunas) {
            // A change of alias closes the current record's line; a fixed record's line loses only
            // its trailing blanks, any other loses blanks at both ends.
            if (atual && col.alias != atual->alias) {
                linhas.push_back(buffer.aparado(atual->campo.fixo));
                buffer = {};
            }
            // atual stays on the first column of the record, and its campo.fixo decides the
            // trimming of the whole line.
            if (!atual || col.alias != atual->alias) atual = &col;
            const QString v = ValorColunaLayout(col, linha, sep);
            if (col.constante) buffer.constante(v);
            else buffer.valor(col.campo.conteudo, v);
        }
        // Closes the last record's line of the row; a row with no columns adds nothing.
        if (atual) linhas.push_back(buffer.aparado(atual->campo.fixo));
    }
    return linhas;
}

} // namespace

QStringList LinhasLayout(const std::vector<ColunaLayout>& colunas, const DadosLayout& dados, const Separadores& sep) {
    QStringList linhas;
    for (const TextoZpl& l : linhasComValores(colunas, dados, sep)) linhas << l.texto();
    return linhas;
}

TextoZpl ArquivoLayout(const std::vector<ColunaLayout>& colunas, const DadosLayout& dados, const Separadores& sep) {
    TextoZpl texto;
    for (const TextoZpl& l : linhasComValores(colunas, dados, sep)) {
        texto.acrescenta(l);
        // Every line is followed by CRLF, including the last, and these characters count as the
        // layout's own.
        texto.constante(QStringLiteral("\r\n"));
    }
    return texto;
}

TextoZpl TextoDiretoLayoutZpl(const std::vector<ColunaLayout>& colunas, const DadosLayout& dados, const Separadores& sep) {
    TextoZpl texto;
    for (const std::vector<ValorDados>& linha : dados.linhas)
        for (const ColunaLayout& col : colunas) {
            const QString v = ValorColunaLayout(col, linha, sep);
            if (col.constante) texto.constante(v);
            else texto.valor(col.campo.conteudo, col.alias.contains("UNICODE") ? HexParaTexto(v.toLatin1()) : v);
        }
    return texto;
}

QString TextoDiretoLayout(const std::vector<ColunaLayout>& colunas, const DadosLayout& dados, const Separadores& sep) {
    return TextoDiretoLayoutZpl(colunas, dados, sep).texto();
}
