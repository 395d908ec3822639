/*
 * Loads two FreeType faces once, at construction, each from the first candidate file that opens,
 * and turns characters into QPainterPath outlines in em units. glifo fills a per-face cache on
 * first use, and both linha and largura draw on that cache. linha places glyphs side by side,
 * either at each glyph's own advance or in fixed cells. The FT_Library and both faces live until
 * the destructor. A face that did not load keeps an error text for descricao and yields empty
 * glyphs with zero advance.
 */
#include "PreviaZplFontes.h"

#include <QFile>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

// One face with its glyph cache; `face` stays null when no candidate opened, and `erro` then says
// why.
struct FontesPrevia::Face {
    FT_Face face = nullptr;
    QString arquivo;
    QString erro;
    double unidades = 1000; // units per em
    std::unordered_map<char32_t, Glifo> cache;
};

namespace {

// State handed through FT_Outline_Decompose's user pointer: the path being built and the factor
// from font units to em.
struct Traco {
    QPainterPath* p;
    double escala;
};

// The y axis is negated because font outlines grow upwards while the path grows downwards; with
// 2048 units per em, (1024, 1433) becomes about (0.5, -0.70).
QPointF Ponto(const FT_Vector* v, const Traco* t) { return {v->x * t->escala, -v->y * t->escala}; }

int MoveTo(const FT_Vector* to, void* u) {
    auto* t = static_cast<Traco*>(u);
    // Closes the previous contour before a new one starts, since the decomposition emits no
    // closing segment.
    t->p->closeSubpath();
    t->p->moveTo(Ponto(to, t));
    return 0;
}
int LineTo(const FT_Vector* to, void* u) {
    auto* t = static_cast<Traco*>(u);
    t->p->lineTo(Ponto(to, t));
    return 0;
}
// FreeType's conic segments are quadratic Béziers, so they map directly onto quadTo.
int ConicTo(const FT_Vector* c, const FT_Vector* to, void* u) {
    auto* t = static_cast<Traco*>(u);
    t->p->quadTo(Ponto(c, t), Ponto(to, t));
    return 0;
}
int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* u) {
    auto* t = static_cast<Traco*>(u);
    t->p->cubicTo(Ponto(c1, t), Ponto(c2, t), Ponto(to, t));
    return 0;
}

} // namespace

QStringList FontesPrevia::candidatos(FaceFonte face) {
    QStringList c;
    // A non-empty environment path goes first and is tried even if it is also one of the fixed
    // paths below.
    const QByteArray env = qgetenv(face == FaceFonte::Escalavel ? "KAPRO_FONTE_ZPL" : "KAPRO_FONTE_ZPL_FIXA");
    if (!env.isEmpty()) c << QString::fromLocal8Bit(env);
    if (face == FaceFonte::Escalavel)
        c << QStringLiteral("/usr/share/fonts/opentype/urw-base35/NimbusSansNarrow-Bold.otf")
          << QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf")
          << QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    else
        c << QStringLiteral("/usr/share/fonts/opentype/urw-base35/NimbusMonoPS-Bold.otf")
          << QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf");
    return c;
}

FontesPrevia::FontesPrevia() {
    FT_Library lib = nullptr;
    const bool ok = FT_Init_FreeType(&lib) == 0;
    biblioteca_ = lib;
    // Index 0 is the scalable face and 1 the fixed one, the same order that int(face) relies on in
    // the other methods.
    for (int k = 0; k < 2; ++k) {
        faces_[k] = std::make_unique<Face>();
        Face& f = *faces_[k];
        // If FreeType did not start, both faces get the same error and stay null.
        if (!ok) {
            f.erro = QStringLiteral("FreeType não iniciou");
            continue;
        }
        const QStringList lista = candidatos(k == 0 ? FaceFonte::Escalavel : FaceFonte::Fixa);
        for (const QString& arquivo : lista) {
            if (!QFile::exists(arquivo)) continue;
            if (FT_New_Face(lib, QFile::encodeName(arquivo).constData(), 0, &f.face) == 0) {
                f.arquivo = arquivo;
                // A units_per_EM of zero falls back to 1000, so the scale in glifo never divides
                // by zero.
                f.unidades = f.face->units_per_EM > 0 ? f.face->units_per_EM : 1000;
                break;
            }
            // Cleared after a failed open, so the next candidate and the null test after the loop
            // start from null.
            f.face = nullptr;
        }
        if (!f.face) f.erro = QStringLiteral("nenhum destes arquivos de fonte: %1").arg(lista.join(QLatin1String(", ")));
    }
}

FontesPrevia::~FontesPrevia() {
    for (auto& f : faces_)
        if (f && f->face) FT_Done_Face(f->face);
    // The library is released last because the faces were created from it.
    if (biblioteca_) FT_Done_FreeType(static_cast<FT_Library>(biblioteca_));
}

bool FontesPrevia::disponivel(FaceFonte face) const { return faces_[int(face)]->face != nullptr; }

QString FontesPrevia::descricao(FaceFonte face) const {
    const Face& f = *faces_[int(face)];
    return f.face ? f.arquivo : f.erro;
}

const FontesPrevia::Glifo& FontesPrevia::glifo(FaceFonte face, char32_t c) {
    Face& f = *faces_[int(face)];
    // Returned references stay valid: unordered_map does not move its elements when it rehashes.
    if (auto it = f.cache.find(c); it != f.cache.end()) return it->second;
    Glifo g;
    if (f.face) {
        FT_UInt indice = FT_Get_Char_Index(f.face, c);
        // A missing character is drawn as '?'; if '?' is missing too, index 0 loads the face's
        // missing-glyph box.
        if (indice == 0 && c != U'?') indice = FT_Get_Char_Index(f.face, U'?');
        // NO_SCALE keeps the outline in font units, so one cached outline serves every size once
        // multiplied by escala.
        if (FT_Load_Glyph(f.face, indice, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) {
            const double escala = 1.0 / f.unidades;
            g.avanco = f.face->glyph->advance.x * escala;
            // Glyphs that are not outlines keep their advance but an empty contour.
            if (f.face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
                FT_Outline_Funcs funcs{};
                funcs.move_to = MoveTo;
                funcs.line_to = LineTo;
                funcs.conic_to = ConicTo;
                funcs.cubic_to = CubicTo;
                Traco t{&g.contorno, escala};
                FT_Outline_Decompose(&f.face->glyph->outline, &funcs, &t);
                g.contorno.closeSubpath();
                g.contorno.setFillRule(Qt::WindingFill);
            }
        }
    }
    // A glyph that failed to load is cached too, as an empty one, so it is not tried again.
    return f.cache.emplace(c, std::move(g)).first->second;
}

QPainterPath FontesPrevia::linha(FaceFonte face, const QString& texto, double celula, double* avanco) {
    QPainterPath p;
    p.setFillRule(Qt::WindingFill);
    double x = 0;
    for (const char32_t c : texto.toUcs4()) {
        const Glifo& g = glifo(face, c);
        const double passo = celula > 0 ? celula : g.avanco;
        if (!g.contorno.isEmpty()) {
            // A fixed cell centres the glyph in it.
            const double ajuste = celula > 0 ? (celula - g.avanco) / 2 : 0;
            p.addPath(g.contorno.translated(x + ajuste, 0));
        }
        x += passo;
    }
    // The width includes the advance of blank glyphs such as spaces, which add no outline.
    if (avanco) *avanco = x;
    return p;
}

double FontesPrevia::largura(FaceFonte face, const QString& texto, double celula) {
    // Fixed cells need no glyphs: 3 code points in cells of 0.6 em give 1.8 em.
    if (celula > 0) return celula * texto.toUcs4().size();
    double x = 0;
    for (const char32_t c : texto.toUcs4()) x += glifo(face, c).avanco;
    return x;
}
