// Drawing the fields of a label read by PreviaZpl: each field is laid out in its own frame
// (text from its top left, bar codes with their interpretation lines) and put on the label by
// one transform that applies the origin and the field's orientation.

#include "PreviaZpl.h"

#include "PreviaZplCodigos.h"
#include "PreviaZplFontes.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <zint.h>

#include <algorithm>
#include <cmath>

namespace {

// Longer texts are truncated to this many characters, with a warning, in texto().
constexpr int kMaiorTexto = 4000; // characters of one field that are drawn

struct Metrica {
    FaceFonte face = FaceFonte::Escalavel;
    // The font paths come in em units and are scaled by these factors, so width and height scale
    // independently.
    double emX = 1, emY = 1; // dots per em
    double celula = 0;       // fixed advance in em units; 0 = proportional
    double ascendente = 0;   // top of the line to the baseline, in dots
    double alturaLinha = 1;  // dots
};

// Cell height, cell width and the gap between characters, in dots.
struct Base {
    int h, w, espaco;
};

// The printer's fixed-cell fonts by their cell in dots at magnification 1 and the gap between
// characters; and its fixed sizes of the scalable face.
bool CelulaFixa(char nome, Base& b) {
    switch (nome) {
    case 'A': b = {9, 5, 1}; return true;
    case 'B': b = {11, 7, 2}; return true;
    // C and D share one cell.
    case 'C': case 'D': b = {18, 10, 2}; return true;
    case 'E': b = {28, 15, 5}; return true;
    case 'F': b = {26, 13, 3}; return true;
    case 'G': b = {60, 40, 8}; return true;
    case 'H': b = {21, 13, 6}; return true;
    default: return false;
    }
}

// Nominal height and width of P..V, used when ^A leaves a size at 0; they have no extra gap.
bool TamanhoFixoEscalavel(char nome, Base& b) {
    switch (nome) {
    case 'P': b = {20, 18, 0}; return true;
    case 'Q': b = {28, 24, 0}; return true;
    case 'R': b = {35, 31, 0}; return true;
    case 'S': b = {40, 35, 0}; return true;
    case 'T': b = {48, 42, 0}; return true;
    case 'U': b = {59, 53, 0}; return true;
    case 'V': b = {80, 71, 0}; return true;
    default: return false;
    }
}

// Font A's 9x5 cell with a gap of 1 gives an ascent of 7.02, emY 12.10, emX 8.33 and a fixed
// advance of 6/8.33 = 0.72 em.
Metrica MetricaFixa(int alturaCelula, int larguraCelula, int espaco) {
    Metrica m;
    m.face = FaceFonte::Fixa;
    m.alturaLinha = alturaCelula;
    m.ascendente = alturaCelula * 0.78;
    // The monospaced face's capitals are ~0.58 em tall and its advance is 0.6 em.
    m.emY = alturaCelula * 0.78 / 0.58;
    m.emX = larguraCelula / 0.6;
    m.celula = (larguraCelula + espaco) / m.emX;
    return m;
}

Metrica MetricaDe(const CampoPrevia& c, bool* substituida) {
    const char nome = c.fonte.isEmpty() ? 'A' : c.fonte[0];
    Base b{};
    if (CelulaFixa(nome, b)) {
        // Fixed-cell fonts only scale by whole magnifications, capped at 100. Font D at height 36
        // gives round(36/18) = 2; at height 40 it still gives 2; at height 5 the result is raised
        // to 1. A width of 0 takes the height's magnification.
        const int magH = c.altura > 0 ? std::max(1, int(std::lround(double(c.altura) / b.h))) : 1;
        const int magW = c.largura > 0 ? std::max(1, int(std::lround(double(c.largura) / b.w))) : magH;
        return MetricaFixa(b.h * std::min(magH, 100), b.w * std::min(magW, 100), b.espaco * std::min(magW, 100));
    }
    Metrica m;
    int h = c.altura, w = c.largura;
    if (TamanhoFixoEscalavel(nome, b)) {
        if (h <= 0) h = b.h;
        // Width follows the height in the font's proportion, with integer division: P at height 40
        // gives 18*40/20 = 36.
        if (w <= 0) w = b.w * h / b.h;
    } else if (nome != '0' && substituida) {
        *substituida = true;
    }
    // If no height is given, the default is 15; the width defaults to the height. Both are kept
    // within 1..32000.
    h = std::clamp(h > 0 ? h : 15, 1, 32000);
    w = std::clamp(w > 0 ? w : h, 1, 32000);
    m.emY = h;
    m.emX = w;
    m.ascendente = h * 0.8;
    m.alturaLinha = h;
    return m;
}

// The transform that puts a field's frame (box `caixa`, anchor for ^FT) on the label.
QTransform Posiciona(const CampoPrevia& c, QSizeF caixa, QPointF ancora) {
    // QTransform(m11,m12,m21,m22,...) maps (x,y) to (m11x+m21y, m12x+m22y). For R, (1,0) goes to
    // (0,1), so the frame's x axis points down the label.
    QTransform r;
    switch (c.orientacao) {
    case 'R': r = QTransform(0, 1, -1, 0, 0, 0); break;
    case 'I': r = QTransform(-1, 0, 0, -1, 0, 0); break;
    case 'B': r = QTransform(0, -1, 1, 0, 0, 0); break;
    default: break;
    }
    QPointF deslocamento;
    if (c.tipografico) {
        // For ^FT, the anchor (baseline start, or bottom left) lands exactly on (x,y).
        deslocamento = QPointF(c.x, c.y) - r.map(ancora);
    } else {
        // The rotated box's top left goes to the origin.
        const QRectF girada = r.mapRect(QRectF(QPointF(0, 0), caixa));
        // Example: with R and a 100x20 box, the rotated box spans (-20,0) to (0,100), so the shift
        // is (x+20, y).
        deslocamento = QPointF(c.x, c.y) - girada.topLeft();
    }
    // In Qt, a product applies its left factor first: this rotates, then translates.
    return r * QTransform::fromTranslate(deslocamento.x(), deslocamento.y());
}

class Pintor {
public:
    Pintor(QImage& img, FontesPrevia& fontes, int dpi, QStringList* avisos)
        : img_(img), p_(&img), fontes_(fontes), avisos_(avisos), opcoesDpi_(dpi) {
        // With antialiasing off, edges fall on whole dots and the later gray threshold is not
        // affected by partial pixels; with no pen, only fills darken dots.
        p_.setRenderHint(QPainter::Antialiasing, false);
        p_.setPen(Qt::NoPen);
    }

    // The lowest row darkened so far; desenha uses it to crop labels whose height is not known.
    int maisBaixo() const { return maisBaixo_; }

    void campo(const CampoPrevia& c) {
        // The current field is kept so that warnings can name its command and byte offset.
        c_ = &c;
        switch (c.tipo) {
        case CampoPrevia::Tipo::Texto: texto(c); break;
        case CampoPrevia::Tipo::Codigo: codigo(c); break;
        case CampoPrevia::Tipo::Grafico: grafico(c); break;
        default: forma(c); break;
        }
    }

private:
    void avisa(QString t) {
        // Control characters become '?' so a warning stays on one line.
        for (QChar& ch : t) // field data may hold any byte; a warning stays one line
            if (ch.unicode() < 0x20) ch = QLatin1Char('?');
        if (avisos_)
            avisos_->append(QStringLiteral("^%1 (byte %2): %3")
                                .arg(c_->tipo == CampoPrevia::Tipo::Codigo ? QString::fromLatin1(c_->simbologia)
                                                                           : QStringLiteral("FD"),
                                     QString::number(c_->posicao), t));
    }

    // Fills `caminho` (in the field's frame) through `t`: black, white, or flipping the dots.
    void preenche(const QPainterPath& caminho, const QTransform& t, bool reverso, bool branco = false) {
        // The bounding box in label coordinates lets a field lying wholly off the label be
        // skipped; such a field does not count toward maisBaixo_.
        const QRectF area = t.mapRect(caminho.controlPointRect());
        if (!area.intersects(QRectF(img_.rect()))) return;
        p_.setTransform(t);
        if (reverso) {
            // XOR with white inverts every colour bit, so black dots turn white and white turn
            // black.
            p_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            p_.fillPath(caminho, QColor(255, 255, 255));
            // The normal mode is restored so later fields paint rather than flip.
            p_.setCompositionMode(QPainter::CompositionMode_SourceOver);
        } else {
            p_.fillPath(caminho, branco ? QColor(255, 255, 255) : QColor(0, 0, 0));
        }
        p_.resetTransform();
        // White fills do not extend the cropped height; black and reversed fills do.
        if (!branco) maisBaixo_ = std::max(maisBaixo_, int(std::ceil(area.bottom())));
    }

    bool faceDisponivel(FaceFonte f) {
        if (fontes_.disponivel(f)) return true;
        avisa(QStringLiteral("texto não desenhado: %1").arg(fontes_.descricao(f)));
        return false;
    }

    // One line of text at (x, top) of the field's frame, as a path in dots.
    QPainterPath linha(const Metrica& m, const QString& s, double x, double topo, double* largura = nullptr) {
        double avanco = 0;
        // The glyph outline comes from the font cache in em units, with the advance in ems; the
        // line is then scaled and set on its baseline at topo plus the ascent.
        const QPainterPath em = fontes_.linha(m.face, s, m.celula, &avanco);
        if (largura) *largura = avanco * m.emX;
        QTransform t;
        t.translate(x, topo + m.ascendente);
        t.scale(m.emX, m.emY);
        return t.map(em);
    }

    double largura(const Metrica& m, const QString& s) { return fontes_.largura(m.face, s, m.celula) * m.emX; }

    void texto(const CampoPrevia& c) {
        bool substituida = false;
        const Metrica m = MetricaDe(c, &substituida);
        if (substituida) avisa(QStringLiteral("fonte %1 desenhada com a fonte 0").arg(QString::fromLatin1(c.fonte)));
        QString s = c.texto;
        if (s.size() > kMaiorTexto) {
            avisa(QStringLiteral("texto de %1 caracteres cortado em %2").arg(s.size()).arg(kMaiorTexto));
            s.truncate(kMaiorTexto);
        }
        // Empty text draws nothing. A missing face draws nothing and leaves a warning.
        if (s.isEmpty() || !faceDisponivel(m.face)) return;
        if (!c.bloco) {
            double w = 0;
            const QPainterPath caminho = linha(m, s, 0, 0, &w);
            // The frame is the measured advance by the line height; for ^FT, its anchor is the
            // baseline start.
            preenche(caminho, Posiciona(c, QSizeF(w, m.alturaLinha), QPointF(0, m.ascendente)), c.reverso);
            return;
        }
        bloco(c, m, s);
    }

    void bloco(const CampoPrevia& c, const Metrica& m, const QString& s) {
        // Lines: "\&" breaks, then words wrapped at the block's width (0 = no wrapping).
        struct Linha {
            QStringList palavras;
            bool fimParagrafo = false;
        };
        std::vector<Linha> linhas;
        const double espacoLargura = largura(m, QStringLiteral(" "));
        // The two characters backslash and ampersand start a new paragraph; each paragraph ends
        // its last line.
        const QStringList paragrafos = s.split(QStringLiteral("\\&"));
        for (const QString& par : paragrafos) {
            Linha atual;
            double w = 0;
            for (const QString& palavra : par.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                // Only the block's very first line is unindented; every later line, including the
                // first line of a later paragraph, is indented by blocoRecuo.
                const double recuo = linhas.empty() ? 0 : c.blocoRecuo;
                const double wp = largura(m, palavra);
                const double novo = atual.palavras.isEmpty() ? wp : w + espacoLargura + wp;
                // A word wraps only if the line already holds a word, so a word wider than the
                // block sits alone on an overflowing line.
                if (c.blocoLargura > 0 && !atual.palavras.isEmpty() && recuo + novo > c.blocoLargura) {
                    linhas.push_back(atual);
                    atual = Linha{};
                    w = wp;
                } else {
                    w = novo;
                }
                atual.palavras << palavra;
            }
            atual.fimParagrafo = true;
            linhas.push_back(atual);
        }
        const int maximo = c.blocoLinhas;
        if (int(linhas.size()) > maximo)
            avisa(QStringLiteral("o texto ocupa %1 linhas e o bloco tem %2: as que sobram saem sobre a última")
                      .arg(linhas.size())
                      .arg(maximo));
        const double passo = m.alturaLinha + c.blocoEspaco;
        double larguraBloco = c.blocoLargura;
        if (larguraBloco <= 0)
            for (const Linha& l : linhas) larguraBloco = std::max(larguraBloco, largura(m, l.palavras.join(' ')));
        QPainterPath caminho;
        caminho.setFillRule(Qt::WindingFill);
        for (size_t i = 0; i < linhas.size(); ++i) {
            const Linha& l = linhas[i];
            // Lines past the block's count are stacked on the last line. For example, with a line
            // height of 30, a spacing of 5 and 2 lines, tops fall at 0, 35, 35 and so on.
            const double topo = std::min<double>(i, maximo - 1) * passo;
            const double recuo = i == 0 ? 0 : c.blocoRecuo;
            const QString junta = l.palavras.join(QLatin1Char(' '));
            const double wl = largura(m, junta);
            const double livre = larguraBloco - recuo - wl;
            // J spreads the free width evenly over the gaps between words, except on a paragraph's
            // last line or a single word. For example, 30 free dots and 4 words add 10 dots to
            // each gap.
            if (c.blocoJustifica == 'J' && !l.fimParagrafo && l.palavras.size() > 1) {
                const double extra = livre / (l.palavras.size() - 1);
                double x = recuo;
                for (const QString& palavra : l.palavras) {
                    double wp = 0;
                    caminho.addPath(linha(m, palavra, x, topo, &wp));
                    x += wp + espacoLargura + extra;
                }
                continue;
            }
            const double x = recuo + (c.blocoJustifica == 'C' ? livre / 2 : c.blocoJustifica == 'R' ? livre : 0);
            caminho.addPath(linha(m, junta, x, topo));
        }
        // The frame always covers the block's full line count; the ^FT anchor is the baseline of
        // the block's last line.
        const double altura = std::max(m.alturaLinha, maximo * passo - c.blocoEspaco);
        const QPointF ancora(0, (maximo - 1) * passo + m.ascendente);
        preenche(caminho, Posiciona(c, QSizeF(larguraBloco, altura), ancora), c.reverso);
    }

    void forma(const CampoPrevia& c) {
        QPainterPath caminho;
        const QRectF fora(0, 0, c.w, c.h);
        const double t = c.espessura;
        switch (c.tipo) {
        case CampoPrevia::Tipo::Caixa: {
            caminho.setFillRule(Qt::OddEvenFill);
            // Rounding 0..8 scales half the shorter side: rounding 4 on a 100x40 box gives a
            // radius of 4/8*20 = 10 dots.
            const double raio = c.arredondamento / 8.0 * std::min(c.w, c.h) / 2.0;
            if (raio > 0) caminho.addRoundedRect(fora, raio, raio);
            else caminho.addRect(fora);
            // The odd-even rule cuts the inner outline out as a hole. When the thickness reaches
            // half a side, no hole is made and the shape is solid.
            if (2 * t < c.w && 2 * t < c.h) {
                const QRectF dentro = fora.adjusted(t, t, -t, -t);
                const double r2 = std::max(0.0, raio - t);
                if (r2 > 0) caminho.addRoundedRect(dentro, r2, r2);
                else caminho.addRect(dentro);
            }
            break;
        }
        case CampoPrevia::Tipo::Circulo:
        case CampoPrevia::Tipo::Elipse:
            caminho.setFillRule(Qt::OddEvenFill);
            caminho.addEllipse(fora);
            if (2 * t < c.w && 2 * t < c.h) caminho.addEllipse(fora.adjusted(t, t, -t, -t));
            break;
        default: { // diagonal: a band t dots wide from one corner to the other
            const double w = c.w, h = c.h;
            // R rises from the bottom left to the top right; any other value falls from the top
            // left to the bottom right.
            if (c.inclinacao == 'R')
                caminho.addPolygon(QPolygonF({{0, h}, {t, h}, {w, 0}, {w - t, 0}}));
            else
                caminho.addPolygon(QPolygonF({{0, 0}, {t, 0}, {w, h}, {w - t, h}}));
            caminho.closeSubpath();
            break;
        }
        }
        // Shapes ignore the field orientation; with ^FT, their anchor is the bottom-left corner.
        CampoPrevia semGiro = c;
        semGiro.orientacao = 'N';
        preenche(caminho, Posiciona(semGiro, QSizeF(c.w, c.h), QPointF(0, c.h)), c.reverso, c.branco);
    }

    void grafico(const CampoPrevia& c) {
        const QImage& g = c.grafico;
        QPainterPath caminho; // the black dots as rectangles, each run of a row as one
        for (int y = 0; y < g.height(); ++y) {
            const uchar* linhaBits = g.constScanLine(y);
            int x = 0;
            while (x < g.width()) {
                // Bits are read most significant first, as in QImage's Format_Mono; each run of
                // black dots becomes one rectangle scaled by mx and my.
                auto preto = [&](int k) { return (linhaBits[k >> 3] >> (7 - (k & 7))) & 1; };
                if (!preto(x)) {
                    ++x;
                    continue;
                }
                const int inicio = x;
                while (x < g.width() && preto(x)) ++x;
                caminho.addRect(QRectF(inicio * c.mx, y * c.my, (x - inicio) * c.mx, c.my));
            }
        }
        CampoPrevia semGiro = c;
        semGiro.orientacao = 'N';
        const QSizeF caixa(g.width() * c.mx, g.height() * c.my);
        preenche(caminho, Posiciona(semGiro, caixa, QPointF(0, caixa.height())), c.reverso);
    }

    void codigo(const CampoPrevia& c);

    QImage& img_;
    QPainter p_;
    FontesPrevia& fontes_;
    QStringList* avisos_;
    const CampoPrevia* c_ = nullptr;
    int opcoesDpi_;
    int maisBaixo_ = 0;
};

// The digits of an EAN/UPC field: only digits count, padded on the left to `n` with zeros.
QByteArray Digitos(const QByteArray& dados, int n, bool* ajustado) {
    QByteArray d;
    for (const char ch : dados)
        if (ch >= '0' && ch <= '9') d += ch;
    *ajustado = d.size() != n;
    if (d.size() > n) d.truncate(n);
    return QByteArray(n - d.size(), '0') + d;
}

void Pintor::codigo(const CampoPrevia& c) {
    const QByteArray& k = c.simbologia;
    const QList<QByteArray>& p = c.parametros;
    // Parameters are read by position in the command; a missing or blank one gives the default,
    // and letters are upper-cased.
    auto letra = [&](int i, char padrao) {
        if (i >= p.size()) return padrao;
        const QByteArray t = p[i].trimmed().toUpper();
        return t.isEmpty() ? padrao : t[0];
    };
    auto inteiro = [&](int i, int padrao) {
        bool ok = false;
        // A parameter that does not parse as an integer gives the default.
        const int v = i < p.size() ? p[i].trimmed().toInt(&ok) : 0;
        return ok ? v : padrao;
    };
    SimboloPrevia s;
    QString legivel;
    bool mostra = false, acima = false;
    int altura = c.alturaBarras;
    enum class Estilo { Linear, Ean13, Ean8, UpcA, Matriz, Pilha } estilo = Estilo::Linear;
    int tamanhoModulo = c.modulo; // matrix module, or the rows' height for stacked codes
    bool ajustado = false;

    if (k == "BC") {
        altura = inteiro(1, c.alturaBarras);
        mostra = letra(2, 'Y') == 'Y';
        acima = letra(3, 'N') == 'Y';
        const char modo = letra(5, 'N');
        if (modo == 'U') avisa(QStringLiteral("modo U desenhado como o modo N"));
        if (modo == 'A') {
            // Mode A hands the data unchanged to zint's automatic Code 128.
            s = CodificaZint(BARCODE_CODE128, c.dados);
            legivel = QString::fromLatin1(c.dados);
        } else if (modo == 'D' && c.dados.contains('(')) {
            QByteArray d = c.dados;
            d.replace(' ', "");
            s = CodificaZint(BARCODE_GS1_128, d, -1, 0, 0, GS1_MODE | GS1PARENS_MODE);
            legivel = s.texto;
        } else {
            Code128Zpl z = LeCode128Zpl(c.dados);
            // Mode D data that does not start with FNC1 is split into elements through the AI
            // length table.
            if (modo == 'D' && !z.gs1) {
                z.gs1 = true;
                z.dados = ElementosGs1(c.dados);
            }
            legivel = z.legivel;
            if (z.gs1) {
                s = CodificaZint(BARCODE_GS1_128, z.dados, -1, 0, 0, GS1_MODE);
                // If zint rejects the element string, a second encoding skips its checks so the
                // label still shows a symbol, with a warning.
                if (!s.valido()) {
                    avisa(QStringLiteral("GS1-128 fora das regras (%1): desenhado sem conferir").arg(s.erro));
                    s = CodificaZint(BARCODE_GS1_128, z.dados, -1, 0, 0, GS1_MODE | GS1NOCHECK_MODE);
                }
                if (modo == 'D') legivel = s.texto;
            } else {
                if (z.trocas) avisa(QStringLiteral("trocas de subconjunto no meio dos dados: o zint escolhe as suas"));
                // BARCODE_CODE128B is forced only for a plain subset-B start with no changes; any
                // other case lets zint choose its subsets.
                s = CodificaZint(z.subconjunto == 'B' && !z.trocas ? BARCODE_CODE128B : BARCODE_CODE128, z.dados);
            }
        }
    } else if (k == "BE" || k == "B8" || k == "BU") {
        altura = inteiro(1, c.alturaBarras);
        mostra = letra(2, 'Y') == 'Y';
        acima = letra(3, 'N') == 'Y';
        // These are digit counts without the check digit: 12 for EAN-13, 7 for EAN-8 and 11 for
        // UPC-A. BARCODE_EANX picks EAN-13 or EAN-8 from the length.
        const int n = k == "BE" ? 12 : k == "B8" ? 7 : 11;
        const QByteArray d = Digitos(c.dados, n, &ajustado);
        if (ajustado) avisa(QStringLiteral("dados \"%1\" lidos como %2").arg(QString::fromLatin1(c.dados), QString::fromLatin1(d)));
        s = CodificaZint(k == "BU" ? BARCODE_UPCA : BARCODE_EANX, d);
        legivel = s.texto;
        estilo = k == "BE" ? Estilo::Ean13 : k == "B8" ? Estilo::Ean8 : Estilo::UpcA;
    } else if (k == "B3") {
        altura = inteiro(2, c.alturaBarras);
        mostra = letra(3, 'Y') == 'Y';
        acima = letra(4, 'N') == 'Y';
        // The command's check-digit flag becomes zint's option_2.
        s = CodificaZint(BARCODE_CODE39, c.dados, -1, letra(1, 'N') == 'Y' ? 1 : 0);
        legivel = '*' + QString::fromLatin1(c.dados) + '*';
    } else if (k == "B2") {
        altura = inteiro(1, c.alturaBarras);
        mostra = letra(2, 'Y') == 'Y';
        acima = letra(3, 'N') == 'Y';
        s = CodificaZint(BARCODE_C25INTER, c.dados, -1, letra(4, 'N') == 'Y' ? 1 : 0);
        legivel = s.texto.isEmpty() ? QString::fromLatin1(c.dados) : s.texto;
    } else if (k == "BQ") {
        estilo = Estilo::Matriz;
        // The default magnification follows the resolution: 2 up to 299 dpi, 3 up to 599 dpi, 6
        // above.
        const int padrao = opcoesDpi_ >= 600 ? 6 : opcoesDpi_ >= 300 ? 3 : 2;
        tamanhoModulo = std::clamp(inteiro(2, padrao), 1, 100);
        // "QA,data": error correction, input mode, comma, data.
        QByteArray d = c.dados;
        int ecc = 2;
        const int virgula = int(d.indexOf(','));
        // The prefix takes 1..3 characters before the comma. Example: "HM,B0012abcd" gives ECC 4
        // and manual input; "B0012" is dropped, leaving "abcd". Other manual mode letters drop one
        // character. An unknown letter keeps ECC 2.
        if (virgula >= 1 && virgula <= 3) {
            const char e = char(std::toupper(static_cast<unsigned char>(d[0])));
            ecc = e == 'L' ? 1 : e == 'M' ? 2 : e == 'Q' ? 3 : e == 'H' ? 4 : 2;
            const bool manual = virgula >= 2 && std::toupper(static_cast<unsigned char>(d[1])) == 'M';
            d = d.mid(virgula + 1);
            if (manual && !d.isEmpty()) {
                const char t = char(std::toupper(static_cast<unsigned char>(d[0])));
                d = d.mid(t == 'B' ? 5 : 1);
            }
        } else {
            avisa(QStringLiteral("dados do QR sem o prefixo de correção e modo (\"QA,\")"));
        }
        s = CodificaZint(BARCODE_QRCODE, d, ecc);
    } else if (k == "BX") {
        estilo = Estilo::Matriz;
        tamanhoModulo = std::clamp(inteiro(1, c.modulo), 1, 100);
        if (inteiro(2, 200) != 200) avisa(QStringLiteral("qualidade diferente de 200 desenhada como 200 (ECC 200)"));
        s = CodificaZint(BARCODE_DATAMATRIX, c.dados);
    } else if (k == "B7") {
        estilo = Estilo::Pilha;
        // PDF417 row height defaults to three module widths. A security level or column count of 0
        // leaves zint's default.
        tamanhoModulo = std::clamp(inteiro(1, c.modulo * 3), 1, 1000);
        const int seguranca = inteiro(2, 0), colunas = inteiro(3, 0);
        s = CodificaZint(BARCODE_PDF417, c.dados, seguranca > 0 ? seguranca : -1, colunas > 0 ? colunas : 0);
    }
    if (!s.valido()) {
        avisa(QStringLiteral("código não desenhado: %1").arg(s.erro));
        return;
    }
    if (!s.aviso.isEmpty()) avisa(QStringLiteral("zint: %1").arg(s.aviso));
    altura = std::clamp(altura, 1, 32000);

    const int mw = c.modulo;
    QPainterPath barras;
    QSizeF caixa;
    QPointF ancora;
    // The interpretation line uses a fixed cell that grows with the module: a module of 2 gives a
    // 22x12 cell.
    Metrica hri = MetricaFixa(9 * mw + 4, 5 * mw + 2, 0);
    const double folga = 2.0 * mw;
    if (estilo == Estilo::Matriz || estilo == Estilo::Pilha) {
        // Matrix codes use square modules of the magnification; stacked codes are one ^BY module
        // wide and tamanhoModulo high per row.
        const double largura = estilo == Estilo::Matriz ? tamanhoModulo : mw;
        for (int y = 0; y < s.linhas; ++y)
            for (int x = 0; x < s.colunas; ++x)
                if (s.escuro(y, x)) barras.addRect(QRectF(x * largura, y * tamanhoModulo, largura, tamanhoModulo));
        caixa = QSizeF(s.colunas * largura, s.linhas * tamanhoModulo);
        // For matrix and stacked codes, the ^FT anchor is the symbol's bottom left.
        ancora = QPointF(0, caixa.height());
        preenche(barras, Posiciona(c, caixa, ancora), c.reverso);
        return;
    }
    // Linear: the bars, guard bars of EAN/UPC longer when the digits are shown, the digits.
    const bool textoAbaixo = mostra && !acima;
    // With the text above, the bars move down by one text line plus the gap.
    const double topoBarras = mostra && acima ? hri.alturaLinha + folga : 0;
    const bool ean = estilo != Estilo::Linear;
    // EAN-13 and UPC-A keep 9 modules on the left for the leading digit; UPC-A keeps the same on
    // the right for the last digit.
    const double margem = (estilo == Estilo::Ean13 || estilo == Estilo::UpcA) ? 9.0 * mw : 0; // the first digit
    auto guarda = [&](int x) {
        switch (estilo) {
        // These are module indexes of the guard bars, which are drawn longer under shown digits:
        // EAN-13's start 0..2, centre 45..49 and end 92..94.
        case Estilo::Ean13: return x < 3 || (x >= 45 && x < 50) || x >= 92;
        case Estilo::Ean8: return x < 3 || (x >= 32 && x < 35) || x >= 64;
        case Estilo::UpcA: return x < 10 || (x >= 45 && x < 50) || x >= 85;
        default: return false;
        }
    };
    // Guard bars reach half a text line down into the digits.
    const double descida = ean && textoAbaixo ? hri.alturaLinha / 2 : 0;
    int x = 0;
    // Linear symbols read only row 0. Dark modules merge into one bar, but a run splits where
    // guard status changes so that guard bars get their own length.
    while (x < s.colunas) {
        if (!s.escuro(0, x)) {
            ++x;
            continue;
        }
        const int inicio = x;
        const bool g = guarda(x);
        while (x < s.colunas && s.escuro(0, x) && guarda(x) == g) ++x;
        // Example: with mw 2 and a margin of 18, module 3 starts at 24 dots.
        barras.addRect(QRectF(margem + inicio * mw, topoBarras, (x - inicio) * mw, altura + (g ? descida : 0)));
    }
    const double larguraBarras = s.colunas * mw;
    if (mostra && faceDisponivel(hri.face)) {
        const double topoTexto = acima ? 0 : topoBarras + altura + folga;
        auto centrado = [&](const QString& t, double de, double ate) {
            barras.addPath(linha(hri, t, de + (ate - de - largura(hri, t)) / 2, topoTexto));
        };
        const QString t = legivel;
        // The first digit goes left of the bars and two groups of six are centred between the
        // guards. Shorter text falls back to one centred line.
        if (estilo == Estilo::Ean13 && t.size() >= 13) {
            barras.addPath(linha(hri, t.left(1), 0, topoTexto));
            centrado(t.mid(1, 6), margem + 3 * mw, margem + 45 * mw);
            centrado(t.mid(7, 6), margem + 50 * mw, margem + 92 * mw);
        } else if (estilo == Estilo::Ean8 && t.size() >= 8) {
            centrado(t.left(4), 3 * mw, 31 * mw);
            centrado(t.mid(4, 4), 36 * mw, 64 * mw);
        } else if (estilo == Estilo::UpcA && t.size() >= 12) {
            barras.addPath(linha(hri, t.left(1), 0, topoTexto));
            centrado(t.mid(1, 5), margem + 10 * mw, margem + 45 * mw);
            centrado(t.mid(6, 5), margem + 50 * mw, margem + 85 * mw);
            // UPC-A's last digit goes 2 modules to the right of the bars.
            barras.addPath(linha(hri, t.mid(11, 1), margem + larguraBarras + 2 * mw, topoTexto));
        } else {
            centrado(t, margem, margem + larguraBarras);
        }
    }
    const double alturaTotal = topoBarras + altura + (textoAbaixo ? folga + hri.alturaLinha : 0);
    caixa = QSizeF(margem + larguraBarras + (estilo == Estilo::UpcA ? margem : 0), alturaTotal);
    // For ^FT, the anchor is the bottom of the bars, so an interpretation line below hangs under
    // it.
    ancora = QPointF(0, topoBarras + altura);
    preenche(barras, Posiciona(c, caixa, ancora), c.reverso);
}

} // namespace

QImage PreviaZpl::desenha(const EtiquetaLida& e, QStringList* avisos) {
    auto avisa = [&](const QString& t) {
        if (avisos) avisos->append(QStringLiteral("^XA (byte %1): %2").arg(e.posicao).arg(t));
    };
    const double pontosPorMm = std::clamp(opcoes_.dpi, 50, 1200) / 25.4;
    // Width comes from the loaded label in millimetres, then ^PW, then 4 inches: 812 dots at 203
    // dpi.
    int largura = opcoes_.larguraMm > 0 ? int(std::lround(opcoes_.larguraMm * pontosPorMm))
                  : e.larguraPontos > 0 ? e.larguraPontos
                                        : 4 * std::clamp(opcoes_.dpi, 50, 1200);
    int altura = opcoes_.alturaMm > 0 ? int(std::lround(opcoes_.alturaMm * pontosPorMm)) : e.alturaPontos;
    const bool ajustaAltura = altura <= 0;
    // A minimum of 1 keeps the division below from dividing by zero; the default 20,000,000 dots
    // at 812 wide allow 24,630 rows.
    const qint64 maximo = std::max<qint64>(opcoes_.maximoPontos, 1);
    largura = int(std::clamp<qint64>(largura, 1, std::min<qint64>(32000, maximo)));
    const int maiorAltura = int(std::min<qint64>(32000, maximo / largura));
    if (ajustaAltura) {
        // With no known height, up to 12 inches are drawn and cropped after the fields are
        // painted.
        altura = std::min(maiorAltura, 12 * std::clamp(opcoes_.dpi, 50, 1200));
    } else if (altura > maiorAltura) {
        avisa(QStringLiteral("etiqueta de %1 x %2 pontos cortada em %1 x %3").arg(largura).arg(altura).arg(maiorAltura));
        altura = maiorAltura;
    }
    altura = std::max(altura, 1);
    QImage img(largura, altura, QImage::Format_RGB32);
    if (img.isNull()) {
        avisa(QStringLiteral("sem memória para %1 x %2 pontos").arg(largura).arg(altura));
        return {};
    }
    img.fill(Qt::white);
    int maisBaixo = 0;
    {
        // The painter sits in its own scope so that its QPainter ends before the image is copied
        // and read.
        Pintor pintor(img, *fontes_, opcoes_.dpi, avisos);
        for (const CampoPrevia& c : e.campos) pintor.campo(c);
        maisBaixo = pintor.maisBaixo();
    }
    // Cropping keeps 10 rows below the lowest dark dot, within 1 and the drawn height.
    if (ajustaAltura) img = img.copy(0, 0, largura, std::clamp(maisBaixo + 10, 1, altura));

    // One bit a dot, black where anything darkened it.
    QImage mono(img.width(), img.height(), QImage::Format_Mono);
    mono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    mono.fill(0);
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* de = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        uchar* para = mono.scanLine(y);
        for (int x = 0; x < img.width(); ++x)
            if (qGray(de[x] | 0xFF000000u) < 128) para[x >> 3] |= uchar(0x80 >> (x & 7));
    }
    // ^POI turns the label by 180°, which is a mirror of both axes.
    if (e.invertida) mono = mono.mirrored(true, true);
    // The resolution is stored in the image: 203 dpi is about 7.99 dots per millimetre, or 7992
    // per metre.
    mono.setDotsPerMeterX(int(std::lround(pontosPorMm * 1000)));
    mono.setDotsPerMeterY(int(std::lround(pontosPorMm * 1000)));
    return mono;
}
