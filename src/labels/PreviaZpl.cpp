/*
 * Turns ZPL printer data into label pictures for preview. LeComandosZpl splits the bytes into
 * commands, and a Leitura replays them as the printer would, collecting one EtiquetaLida with its
 * fields per ^XA ... ^XZ format; desenha then draws each one. Graphics downloaded with ~DG live in
 * the PreviaZpl's graficos_ map, so they outlast a single call, while all format state and the
 * warning and graphic-byte budgets start over in each le. Warnings go to an optional list, each
 * tagged with the command and its byte position, and Tira stacks drawn labels into one strip.
 */
#include "PreviaZpl.h"

#include "PreviaZplFontes.h"
#include "PreviaZplLeitor.h"

#include "platform/io/CodigoPaginaZpl.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

// Commands read with no effect on the picture (print speed, darkness, media handling, job
// control): known, so they are not reported.
const char* const kSemEfeito[] = {
    "^PQ", "^PR", "^MD", "^MN", "^MT", "^MM", "^MF", "^ML", "^MW", "^JU", "^JZ", "^JJ", "^JB", "^JM", "^JS",
    "^SZ", "^XB", "^PM", "^PF", "^KL", "^KP", "^HH", "^SS", "^PP", "^PH", "^FP", "^CC", "^CT", "^CD",
    "~CC", "~CT", "~CD", "~JA", "~HS", "~JC", "~TA", "~SD", "~JS", "~PS", "~PH", "~PP", "~JR", "~HI", "~HM",
    "~HQ", "~JL", "~JB", "~JD", "~JE", "~RO", "^HW", "^HF", "^HG", "^HT", "^HZ", "^WD", "^CM", "^MP"};

// Only ComandosConhecidos reads this table; what a command draws is decided by the branches of
// Leitura::formato.
const char* const kDesenhados[] = {
    "^XA", "^XZ", "^FS", "^FO", "^FT", "^A", "^A@", "^CF", "^FW", "^FB", "^FR", "^FH", "^FD", "^FV",
    "^FX", "^LH", "^LS", "^LT", "^PW", "^LL", "^PO", "^LR", "^CI", "^BY", "^BC", "^BE", "^B8", "^BU",
    "^B3", "^B2", "^BQ", "^BX", "^B7", "^GB", "^GC", "^GE", "^GD", "^GF", "^XG", "^IM", "^ID", "~DG",
    "~EG", "^MU"};

// Bytes of the input quoted in a warning: control and non-ASCII bytes as \xNN.
QString Legivel(const QByteArray& b) {
    // Printable ASCII is copied; anything else becomes a two-digit lowercase hex escape, e.g. a
    // line feed becomes \x0a.
    QString r;
    for (const char ch : b) {
        const auto u = static_cast<unsigned char>(ch);
        if (u >= 0x20 && u < 0x7F) r += QLatin1Char(ch);
        else r += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
    }
    return r;
}

// A missing, blank, unparsable or infinite item gives padrao. The value is clamped to ±1e6 before
// the cast so it always fits an int, and fractions drop toward zero ("12.7" gives 12).
int Inteiro(const QList<QByteArray>& p, int i, int padrao) {
    if (i >= p.size()) return padrao;
    bool ok = false;
    const double v = p[i].trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return padrao;
    return static_cast<int>(std::clamp(v, -1e6, 1e6));
}

double Real(const QList<QByteArray>& p, int i, double padrao) {
    if (i >= p.size()) return padrao;
    bool ok = false;
    const double v = p[i].trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? v : padrao;
}

// Only the first character of the trimmed, upper-cased item counts: "yes" reads as 'Y'.
char Letra(const QList<QByteArray>& p, int i, char padrao) {
    if (i >= p.size()) return padrao;
    const QByteArray t = p[i].trimmed().toUpper();
    return t.isEmpty() ? padrao : t[0];
}

char Orientacao(const QList<QByteArray>& p, int i, char padrao) {
    const char o = Letra(p, i, padrao);
    // Any letter other than the four rotations keeps the default, which callers pass as the ^FW
    // orientation.
    return (o == 'N' || o == 'R' || o == 'I' || o == 'B') ? o : padrao;
}

// A graphic name as the printer files it: device "R:" and extension ".GRF" when not given.
QString NomeGrafico(const QByteArray& bruto) {
    // Examples: "logo" becomes "R:LOGO.GRF", "E:LOGO" becomes "E:LOGO.GRF", and "e:logo.png" is
    // only upper-cased.
    QString n = QString::fromLatin1(bruto.trimmed()).toUpper();
    if (n.size() < 2 || n[1] != QLatin1Char(':')) n.prepend(QLatin1String("R:"));
    if (!n.mid(2).contains(QLatin1Char('.'))) n += QLatin1String(".GRF");
    return n;
}

QImage ImagemGrafico(const QByteArray& bits, int bytesPorLinha) {
    if (bytesPorLinha <= 0 || bits.isEmpty()) return {};
    // A trailing partial row is dropped: 7 bytes at 2 per row give a 16 by 3 picture.
    const int linhas = static_cast<int>(bits.size() / bytesPorLinha);
    if (linhas <= 0) return {};
    QImage img(bytesPorLinha * 8, linhas, QImage::Format_Mono);
    if (img.isNull()) return {};
    // In Format_Mono a bit value of 1 picks color index 1, so set bits come out black.
    img.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    for (int y = 0; y < linhas; ++y)
        std::copy_n(bits.constData() + qsizetype(y) * bytesPorLinha, bytesPorLinha, img.scanLine(y));
    return img;
}

// State of one ^XA ... ^XZ format: the label home (^LH), the shifts (^LS, ^LT), reverse-all (^LR),
// the field orientation (^FW), and the ^CF, ^CI and ^BY defaults that each new field copies.
struct Formato {
    EtiquetaLida etiqueta;
    int lhx = 0, lhy = 0, ls = 0, lt = 0;
    bool reversoTodos = false;
    char fw = 'N';
    QByteArray cfFonte = "A";
    int cfAltura = 9, cfLargura = 0;
    int ci = 0;
    int by = 2, byAltura = 10;
    double byRazao = 3.0;
};

// One pass over the commands of a single le call. It writes into the caller's graphic map, and
// avisos may be null, which silences every warning.
struct Leitura {
    const OpcoesPrevia& opcoes;
    QHash<QString, QImage>& graficos;
    QStringList* avisos;
    std::vector<EtiquetaLida> etiquetas;
    int avisosDados = 0;
    qint64 bytesGraficos = 0;

    bool aberto = false;
    Formato f;
    CampoPrevia campo;
    bool campoIniciado = false;
    bool temConteudo = false;
    bool fonteDoCampo = false; // the field named its font (^A); otherwise ^CF holds until ^FS
    char hex = 0; // ^FH indicator for the field, 0 = none

    void avisa(const ComandoZpl& c, const QString& texto) {
        if (!avisos) return;
        // The count only grows while avisos is set. With maximoAvisos 3, warnings 1 to 3 are
        // listed, the fourth adds the omitted marker once, and later ones are dropped.
        if (++avisosDados > opcoes.maximoAvisos) {
            if (avisosDados == opcoes.maximoAvisos + 1) avisos->append(QStringLiteral("(mais avisos omitidos)"));
            return;
        }
        const QString nome = c.codigo.isEmpty() ? QStringLiteral("texto") : QChar::fromLatin1(c.prefixo) + Legivel(c.codigo);
        avisos->append(QStringLiteral("%1 (byte %2): %3").arg(nome, QString::number(c.posicao), texto));
    }

    void novoCampo(const ComandoZpl& c) {
        // Each field starts from the format's current defaults, so a ^CF or ^BY given after this
        // point only reaches it through the explicit updates in formato.
        campo = CampoPrevia{};
        campo.posicao = c.posicao;
        campo.orientacao = f.fw;
        campo.fonte = f.cfFonte;
        campo.altura = f.cfAltura;
        campo.largura = f.cfLargura;
        campo.modulo = f.by;
        campo.razao = f.byRazao;
        campo.alturaBarras = f.byAltura;
        campo.reverso = f.reversoTodos;
        campoIniciado = true;
        temConteudo = false;
        fonteDoCampo = false;
        hex = 0;
    }

    void fechaCampo() {
        // A field with no data, shape or graphic is dropped silently, except a bar code, whose
        // missing ^FD is reported.
        if (campoIniciado && temConteudo) f.etiqueta.campos.push_back(campo);
        else if (campoIniciado && campo.tipo == CampoPrevia::Tipo::Codigo && avisos)
            avisos->append(QStringLiteral("^%1 (byte %2): código de barras sem ^FD, não desenhado")
                               .arg(QString::fromLatin1(campo.simbologia), QString::number(campo.posicao)));
        campoIniciado = false;
        temConteudo = false;
        hex = 0;
    }

    void garanteCampo(const ComandoZpl& c) {
        if (!campoIniciado) {
            novoCampo(c);
            // Data or a modifier before any ^FO opens a field at the label home, with the ^LS and
            // ^LT shifts applied as for an origin.
            campo.x = f.lhx - f.ls;
            campo.y = f.lhy + f.lt;
        }
    }

    QString texto(const QByteArray& bytes) const {
        // What the printer reads: UTF-8 for the Unicode sets, else Windows-1252.
        return f.ci == 28 || f.ci == 29 || f.ci == 30 ? QString::fromUtf8(bytes) : kapro::io::DecodificaWindows1252(bytes);
    }

    // Whether one more graphic of `total` bytes fits what the input may unpack.
    bool cabeGrafico(const ComandoZpl& c, int total) {
        if (total <= 0) return true;  // refused by the decoder, with its own line
        // The total is summed over every ~DG and ^GF of this le call. A graphic that would pass
        // maximoBytesGraficos is refused before decoding, and the ones read before it stay.
        if (bytesGraficos + total > opcoes.maximoBytesGraficos) {
            avisa(c, QStringLiteral("gráfico de %1 bytes não lido: os gráficos desta entrada passariam de %2 bytes")
                         .arg(QString::number(total), QString::number(opcoes.maximoBytesGraficos)));
            return false;
        }
        bytesGraficos += total;
        return true;
    }

    void comando(const ComandoZpl& c);
    void formato(const ComandoZpl& c, const QByteArray& nome);
};

void Leitura::comando(const ComandoZpl& c) {
    // Prefix and code together, e.g. "^PQ", which is the form the command tables hold.
    const QByteArray nome = QByteArray(1, c.prefixo) + c.codigo;
    if (c.codigo.isEmpty()) {
        avisa(c, QStringLiteral("texto fora de um comando, ignorado: \"%1\"").arg(Legivel(c.parametros.left(40))));
        return;
    }
    // Control commands act at once, inside a format or not.
    if (c.prefixo == '~') {
        // Parameters are name, byte total, bytes per row and data. The budget check comes before
        // decoding, and a graphic of the same name is replaced.
        if (c.codigo == "DG") {
            const QList<QByteArray> p = ParametrosZpl(c, 4);
            const QString n = NomeGrafico(p.value(0));
            const int total = Inteiro(p, 1, 0), largura = Inteiro(p, 2, 0);
            if (!cabeGrafico(c, total)) return;
            QStringList problemas;
            const QByteArray bits = DecodificaGraficoZpl(p.value(3), total, largura, &problemas);
            for (const QString& pr : problemas) avisa(c, n + ": " + pr);
            const QImage img = ImagemGrafico(bits, largura);
            if (!img.isNull()) graficos.insert(n, img);
        } else if (c.codigo == "EG") {
            graficos.clear();
        } else if (!std::count(std::begin(kSemEfeito), std::end(kSemEfeito), nome)) {
            avisa(c, QStringLiteral("comando desconhecido, ignorado"));
        }
        return;
    }
    if (c.codigo == "XA") {
        // An ^XA inside an open format closes the open one, with its pending field, as a label of
        // its own.
        if (aberto) avisa(c, QStringLiteral("^XA dentro de um formato aberto; o anterior termina aqui"));
        if (aberto) {
            fechaCampo();
            etiquetas.push_back(f.etiqueta);
        }
        // Settings that last from one format to the next, as on the printer.
        Formato novo;
        // Print width, label length, inversion and character set carry into the next format;
        // everything else, ^LH and ^CF included, returns to its default.
        novo.etiqueta.larguraPontos = f.etiqueta.larguraPontos;
        novo.etiqueta.alturaPontos = f.etiqueta.alturaPontos;
        novo.etiqueta.invertida = f.etiqueta.invertida;
        novo.ci = f.ci;
        novo.etiqueta.posicao = c.posicao;
        f = novo;
        aberto = true;
        campoIniciado = false;
        return;
    }
    if (!aberto) {
        // Outside a format only these act; anything else the printer throws away.
        if (c.codigo == "ID" || c.codigo == "CI" || c.codigo == "PW" || c.codigo == "LL" || c.codigo == "PO" ||
            std::count(std::begin(kSemEfeito), std::end(kSemEfeito), nome)) {
            formato(c, nome);
        } else {
            avisa(c, QStringLiteral("fora de um formato (^XA ... ^XZ), ignorado"));
        }
        return;
    }
    if (c.codigo == "XZ") {
        fechaCampo();
        etiquetas.push_back(f.etiqueta);
        aberto = false;
        // Only the fields are cleared; width, length and inversion stay in f so the next ^XA can
        // copy them.
        f.etiqueta.campos.clear();
        return;
    }
    formato(c, nome);
}

void Leitura::formato(const ComandoZpl& c, const QByteArray& nome) {
    const QByteArray& k = c.codigo;
    // Field data and comments are kept whole, since they may contain commas. The count passed to
    // ParametrosZpl for ^GF and ~DG matches the index where each one later reads its data.
    const QList<QByteArray> p = (k == "FD" || k == "FV" || k == "FX") ? QList<QByteArray>{c.parametros}
                                : k == "GF"                           ? ParametrosZpl(c, 5)
                                                                      : ParametrosZpl(c);
    if (k == "FO" || k == "FT") {
        // A field ends at ^FS or where the next one starts; what was given for it before its
        // origin (a font, ^FR, a bar code) still counts.
        if (!campoIniciado || temConteudo) {
            fechaCampo();
            novoCampo(c);
        }
        // Example: ^LH10,20 then ^LS5 then ^FO100,50 places the field at x 105, y 70.
        campo.x = Inteiro(p, 0, 0) + f.lhx - f.ls;
        campo.y = Inteiro(p, 1, 0) + f.lhy + f.lt;
        campo.tipografico = k == "FT";
    } else if (k == "FS") {
        fechaCampo();
    } else if (k == "FD" || k == "FV") {
        garanteCampo(c);
        // With ^FH set, escapes led by the indicator are decoded first; the text then follows the
        // ^CI in force at this command.
        campo.dados = hex ? DecodificaHexCampo(c.parametros, hex) : c.parametros;
        campo.texto = texto(campo.dados);
        temConteudo = true;
    } else if (k == "FX") {
        // a comment
    } else if (k == "FH") {
        garanteCampo(c);
        // ^FH with no parameter uses '_' as its indicator.
        hex = c.parametros.isEmpty() ? '_' : c.parametros[0];
    } else if (k == "FR") {
        garanteCampo(c);
        campo.reverso = true;
    } else if (k == "A" || k == "A@") {
        garanteCampo(c);
        QList<QByteArray> q = p;
        QByteArray fonte = "0";
        if (k == "A") {
            // The font letter shares its item with the orientation: ^A0N,30,20 gives font "0",
            // orientation N, height 30 and width 20.
            fonte = q.isEmpty() || q[0].isEmpty() ? QByteArray("A") : q[0].left(1).toUpper();
            if (!q.isEmpty()) q[0] = q[0].mid(1);
        } else {
            avisa(c, QStringLiteral("fonte por nome de arquivo desenhada com a fonte 0"));
        }
        campo.fonte = fonte;
        fonteDoCampo = true;
        campo.orientacao = Orientacao(q, 0, f.fw);
        campo.altura = Inteiro(q, 1, f.cfAltura);
        // When a height is given without a width, the width is 0; when neither is given, the ^CF
        // width stays.
        campo.largura = Inteiro(q, 2, q.size() > 1 && !q[1].trimmed().isEmpty() ? 0 : f.cfLargura);
    } else if (k == "CF") {
        // A blank font keeps the previous one. The new defaults also reach an open field that did
        // not name its own font with ^A.
        f.cfFonte = p.value(0).trimmed().isEmpty() ? f.cfFonte : p[0].trimmed().left(1).toUpper();
        f.cfAltura = Inteiro(p, 1, f.cfAltura);
        f.cfLargura = Inteiro(p, 2, p.size() > 1 ? 0 : f.cfLargura);
        if (campoIniciado && !fonteDoCampo) {
            campo.fonte = f.cfFonte;
            campo.altura = f.cfAltura;
            campo.largura = f.cfLargura;
        }
    } else if (k == "FW") {
        f.fw = Orientacao(p, 0, f.fw);
    } else if (k == "FB") {
        garanteCampo(c);
        campo.bloco = true;
        // Block width, lines, line spacing, justification and hanging indent, each clamped; a
        // block always has at least 1 line.
        campo.blocoLargura = std::max(0, Inteiro(p, 0, 0));
        campo.blocoLinhas = std::clamp(Inteiro(p, 1, 1), 1, 9999);
        campo.blocoEspaco = std::clamp(Inteiro(p, 2, 0), -9999, 9999);
        campo.blocoJustifica = Letra(p, 3, 'L');
        campo.blocoRecuo = std::clamp(Inteiro(p, 4, 0), 0, 9999);
    } else if (k == "LH") {
        f.lhx = Inteiro(p, 0, 0);
        f.lhy = Inteiro(p, 1, 0);
    } else if (k == "LS") {
        f.ls = Inteiro(p, 0, 0);
    } else if (k == "LT") {
        f.lt = Inteiro(p, 0, 0);
    } else if (k == "PW") {
        f.etiqueta.larguraPontos = std::max(0, Inteiro(p, 0, 0));
    } else if (k == "LL") {
        f.etiqueta.alturaPontos = std::max(0, Inteiro(p, 0, 0));
    } else if (k == "PO") {
        f.etiqueta.invertida = Letra(p, 0, 'N') == 'I';
    } else if (k == "LR") {
        f.reversoTodos = Letra(p, 0, 'N') == 'Y';
    } else if (k == "CI") {
        f.ci = Inteiro(p, 0, 0);
        if (f.ci != 28 && f.ci > 13 && f.ci != 27)
            avisa(c, QStringLiteral("conjunto de caracteres %1 lido como Latin-1").arg(f.ci));
    } else if (k == "MU") {
        if (Letra(p, 0, 'D') != 'D') avisa(c, QStringLiteral("unidades que não pontos não são convertidas"));
    } else if (k == "BY") {
        // Module, wide-to-narrow ratio and bar height are clamped to 1-10, 2.0-3.0 and 1-32000,
        // and they are also applied to an open field.
        f.by = std::clamp(Inteiro(p, 0, f.by), 1, 10);
        f.byRazao = std::clamp(Real(p, 1, f.byRazao), 2.0, 3.0);
        f.byAltura = std::clamp(Inteiro(p, 2, f.byAltura), 1, 32000);
        if (campoIniciado) {
            campo.modulo = f.by;
            campo.razao = f.byRazao;
            campo.alturaBarras = f.byAltura;
        }
    } else if (k == "BC" || k == "BE" || k == "B8" || k == "BU" || k == "B3" || k == "B2" || k == "BQ" || k == "BX" ||
               k == "B7") {
        garanteCampo(c);
        campo.tipo = CampoPrevia::Tipo::Codigo;
        campo.simbologia = k;
        // All parameters are kept for drawing. The field still needs ^FD, since a bar code alone
        // sets no content.
        campo.parametros = p;
        campo.orientacao = Orientacao(p, 0, f.fw);
    } else if (k == "GB" || k == "GE" || k == "GD" || k == "GC") {
        garanteCampo(c);
        temConteudo = true;
        // The thickness is item 1 of ^GC (after the diameter) and item 2 of the others (after
        // width and height).
        const int t = std::clamp(Inteiro(p, k == "GC" ? 1 : 2, 1), 1, 32000);
        campo.espessura = t;
        if (k == "GC") {
            campo.tipo = CampoPrevia::Tipo::Circulo;
            campo.w = campo.h = std::clamp(Inteiro(p, 0, 3), 3, 32000);
            campo.branco = Letra(p, 2, 'B') == 'W';
        } else {
            campo.tipo = k == "GB" ? CampoPrevia::Tipo::Caixa : k == "GE" ? CampoPrevia::Tipo::Elipse : CampoPrevia::Tipo::Diagonal;
            campo.w = std::clamp(Inteiro(p, 0, t), 1, 32000);
            campo.h = std::clamp(Inteiro(p, 1, t), 1, 32000);
            // Boxes and ellipses are at least as wide and tall as their line: ^GB0,0,3 reads each
            // 0 as 1, then grows the box to 3 by 3.
            if (k != "GD") campo.w = std::max(campo.w, t), campo.h = std::max(campo.h, t);
            campo.branco = Letra(p, 3, 'B') == 'W';
            campo.arredondamento = k == "GB" ? std::clamp(Inteiro(p, 4, 0), 0, 8) : 0;
            campo.inclinacao = k == "GD" ? (Letra(p, 4, 'R') == 'L' ? 'L' : 'R') : 'R';
        }
    } else if (k == "XG" || k == "IM") {
        garanteCampo(c);
        const QString n = NomeGrafico(p.value(0));
        // A name not stored by an earlier ~DG is reported; the field opened above then has no
        // content and is dropped at its close.
        if (!graficos.contains(n)) {
            avisa(c, QStringLiteral("gráfico %1 não está na memória (~DG antes)").arg(n));
            return;
        }
        campo.tipo = CampoPrevia::Tipo::Grafico;
        campo.grafico = graficos.value(n);
        campo.mx = k == "XG" ? std::clamp(Inteiro(p, 1, 1), 1, 10) : 1;
        campo.my = k == "XG" ? std::clamp(Inteiro(p, 2, 1), 1, 10) : 1;
        temConteudo = true;
    } else if (k == "GF") {
        garanteCampo(c);
        const char tipo = Letra(p, 0, 'A');
        if (tipo != 'A') {
            avisa(c, QStringLiteral("gráfico em formato %1 não desenhado (só A, hexadecimal)").arg(QChar::fromLatin1(tipo)));
            return;
        }
        // Items are format, a count not read here, byte total, bytes per row and data.
        const int total = Inteiro(p, 2, 0), largura = Inteiro(p, 3, 0);
        if (!cabeGrafico(c, total)) return;
        QStringList problemas;
        const QByteArray bits = DecodificaGraficoZpl(p.value(4), total, largura, &problemas);
        for (const QString& pr : problemas) avisa(c, pr);
        const QImage img = ImagemGrafico(bits, largura);
        if (img.isNull()) return;
        campo.tipo = CampoPrevia::Tipo::Grafico;
        campo.grafico = img;
        temConteudo = true;
    } else if (k == "ID") {
        const QString n = NomeGrafico(p.value(0));
        if (n.contains(QLatin1Char('*'))) graficos.clear(); // wildcards: everything goes
        else graficos.remove(n);
    } else if (!std::count(std::begin(kSemEfeito), std::end(kSemEfeito), nome)) {
        avisa(c, QStringLiteral("comando desconhecido, ignorado"));
    }
}

} // namespace

// The font set is made once and kept for every drawing of this preview.
PreviaZpl::PreviaZpl(OpcoesPrevia opcoes) : opcoes_(opcoes), fontes_(std::make_unique<FontesPrevia>()) {}

PreviaZpl::~PreviaZpl() = default;

std::vector<EtiquetaLida> PreviaZpl::le(const QByteArray& zpl, QStringList* avisos) {
    // A fresh Leitura per call resets the format state and both budgets, but it refers to
    // graficos_, so graphics from earlier calls remain.
    Leitura l{opcoes_, graficos_, avisos, {}};
    for (const ComandoZpl& c : LeComandosZpl(zpl)) l.comando(c);
    if (l.aberto) {
        // Data that ends inside a format is still drawn, with a warning placed at the byte just
        // past the end.
        ComandoZpl fim;
        fim.codigo = "XZ";
        fim.posicao = zpl.size();
        l.avisa(fim, QStringLiteral("formato sem ^XZ no fim dos dados; desenhado assim mesmo"));
        l.fechaCampo();
        l.etiquetas.push_back(l.f.etiqueta);
    }
    return std::move(l.etiquetas);
}

ResultadoPrevia PreviaZpl::desenha(const QByteArray& zpl) {
    ResultadoPrevia r;
    const std::vector<EtiquetaLida> lidas = le(zpl, &r.avisos);
    // The same list is handed to the drawing of each label after reading has filled it.
    for (const EtiquetaLida& e : lidas) r.etiquetas.push_back(desenha(e, &r.avisos));
    return r;
}

QStringList PreviaZpl::ComandosConhecidos() {
    QStringList l;
    for (const char* c : kDesenhados) l << QString::fromLatin1(c);
    for (const char* c : kSemEfeito) l << QString::fromLatin1(c);
    // Sorted and deduplicated, so a command present in both tables is listed once.
    l.sort();
    l.removeDuplicates();
    return l;
}

QImage PreviaZpl::Tira(const std::vector<QImage>& etiquetas, int espaco) {
    if (etiquetas.empty()) return {};
    if (etiquetas.size() == 1) return etiquetas.front();
    int largura = 0, altura = 0;
    for (const QImage& e : etiquetas) {
        largura = std::max(largura, e.width());
        // Heights add up with one gap per label, and the last gap is taken back: labels 100 and 80
        // high with espaco 10 give 190.
        altura += e.height() + espaco;
    }
    altura -= espaco;
    QImage tira(largura, altura, QImage::Format_Grayscale8);
    if (tira.isNull()) return {};
    tira.fill(160); // the liner between labels
    int y = 0;
    for (const QImage& e : etiquetas) {
        const QImage g = e.convertToFormat(QImage::Format_Grayscale8);
        // Each label is copied at the left edge, so narrower labels leave liner gray on their
        // right; at one byte per pixel, g.width() is the byte count of a row.
        for (int k = 0; k < g.height(); ++k) std::copy_n(g.constScanLine(k), g.width(), tira.scanLine(y + k));
        y += e.height() + espaco;
    }
    return tira;
}
