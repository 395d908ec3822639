#include "ModeloZpl.h"

#include "common/Excecoes.h"
#include "common/Texto.h"

#include <QHash>

namespace {

struct Substituto {
    QString coluna;
    QString texto;
};

struct Pedaco {
    QString texto;
    const Substituto* valor = nullptr;  // nullptr: the template's own text
};

bool prefixo(QChar c) { return c == '^' || c == '~'; }

bool controle(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }

// The template's text split at its markers, each marker replaced by its value.
std::vector<Pedaco> pedacos(const QString& texto, const QHash<QString, Substituto>& mapa) {
    std::vector<Pedaco> out;
    QString constante;
    int p = 0;
    while (p < texto.size()) {
        if (texto.mid(p, 2) == QLatin1String("<<")) {
            const int fim = texto.indexOf(QLatin1String(">>"), p + 2);
            if (fim >= 0) {
                const auto it = mapa.constFind(texto.mid(p + 2, fim - p - 2).toUpper());
                if (it != mapa.constEnd()) {
                    if (!constante.isEmpty()) out.push_back({constante});
                    constante.clear();
                    out.push_back({it->texto, &*it});
                    p = fim + 2;
                    continue;
                }
            }
        }
        constante += texto[p++];
    }
    if (!constante.isEmpty()) out.push_back({constante});
    return out;
}

QString hexa(QChar indicador, QChar c) {
    QString out;
    for (const char byte : QString(c).toUtf8())
        out += indicador + QString::number(uchar(byte), 16).toUpper().rightJustified(2, '0');
    return out;
}

// A value in the field-hex form of its field.
QString escapaValor(const QString& v, QChar indicador) {
    QString out;
    for (const QChar c : v) out += prefixo(c) || controle(c) || c == indicador ? hexa(indicador, c) : QString(c);
    return out;
}

bool precisaEscapar(const QString& v, bool fh, QChar indicador) {
    for (const QChar c : v)
        if (prefixo(c) || controle(c) || (fh && c == indicador)) return true;
    return false;
}

} // namespace

QString PreencheModeloZpl(const QString& modelo, const std::vector<ValorModelo>& valores) {
    // Which markers count, decided on the template as written, first column first.
    QHash<QString, Substituto> mapa;
    for (const ValorModelo& v : valores) {
        if (modelo.contains("<<" + v.coluna + ">>", Qt::CaseSensitive) && !mapa.contains(v.coluna.toUpper()))
            mapa.insert(v.coluna.toUpper(), {v.coluna, v.texto});
        const QString unicode = "UNICODE " + v.coluna;
        if (modelo.contains("<<" + unicode + ">>", Qt::CaseSensitive) && !mapa.contains(unicode.toUpper()))
            mapa.insert(unicode.toUpper(), {v.coluna, HexParaTexto(v.texto.toLatin1())});
    }

    QString out;
    bool fh = false;
    QChar indicador = '_';
    int i = 0;
    while (i < modelo.size()) {
        // One command: its prefix up to the next prefix (or the text before the first one).
        int fim = i + 1;
        while (fim < modelo.size() && !prefixo(modelo[fim])) ++fim;
        const QString segmento = modelo.mid(i, fim - i);
        i = fim;
        const QString codigo = prefixo(segmento[0]) ? segmento.mid(1, 2).toUpper() : QString();

        if (codigo == "FD" || codigo == "FV") {
            const std::vector<Pedaco> dados = pedacos(segmento.mid(3), mapa);
            bool escapar = fh;
            for (const Pedaco& p : dados)
                if (p.valor && precisaEscapar(p.texto, fh, indicador)) escapar = true;
            if (!escapar) {
                out += segmento.left(3);
                for (const Pedaco& p : dados) out += p.texto;
                continue;
            }
            const bool inserido = !fh;
            const QChar ind = fh ? indicador : QChar('_');
            if (inserido) out += "^FH_";
            out += segmento.left(3);
            for (const Pedaco& p : dados)
                out += p.valor ? escapaValor(p.texto, ind)
                               : (inserido ? QString(p.texto).replace(QChar('_'), hexa('_', '_')) : p.texto);
            continue;
        }

        for (const Pedaco& p : pedacos(segmento, mapa)) {
            if (p.valor)
                for (const QChar c : p.texto)
                    if (prefixo(c))
                        throw Excecao("O valor \"" + p.texto + "\" da coluna " + p.valor->coluna +
                                      " contém caracteres de comando ZPL (^ ou ~) fora de um campo de dados do "
                                      "Layout Etiqueta. Por favor verifique.");
            out += p.texto;
        }
        if (codigo == "FH") {
            fh = true;
            indicador = segmento.size() > 3 && !segmento[3].isSpace() ? segmento[3] : QChar('_');
        } else if (codigo == "FS" || codigo == "XA" || codigo == "XZ") {
            fh = false;
            indicador = '_';
        }
    }
    return out;
}
