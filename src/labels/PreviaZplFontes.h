#pragma once

// The type faces of the label preview, read straight from font files with FreeType: no window
// system and no font configuration in between, so a picture is the same on every machine with
// the same files. The printer's scalable font (font 0) is drawn with a narrow bold sans face,
// its fixed-cell fonts (A..H, GS) with a bold monospaced face.
//
// Glyphs come as outlines in em units and are scaled to the dots of each field, so any height
// and width (and any rotation) draw from one cache.

#include <QPainterPath>
#include <QString>
#include <QStringList>

#include <memory>
#include <unordered_map>

enum class FaceFonte { Escalavel, Fixa };

class FontesPrevia {
public:
    FontesPrevia();
    ~FontesPrevia();
    FontesPrevia(const FontesPrevia&) = delete;
    FontesPrevia& operator=(const FontesPrevia&) = delete;

    bool disponivel(FaceFonte face) const;
    // The file each face was read from, or why it is missing.
    QString descricao(FaceFonte face) const;

    // The outline of one line of text in em units: baseline at y = 0, y growing downwards,
    // starting at x = 0. `avanco` gets the line's width in em units. For the fixed face every
    // character advances by exactly `celula` em (0 = the face's own advance).
    QPainterPath linha(FaceFonte face, const QString& texto, double celula, double* avanco);
    // The width of a line in em units, without building its outline.
    double largura(FaceFonte face, const QString& texto, double celula);

    // Font files tried in order for each face; KAPRO_FONTE_ZPL / KAPRO_FONTE_ZPL_FIXA name one
    // first.
    static QStringList candidatos(FaceFonte face);

private:
    struct Glifo {
        QPainterPath contorno;
        double avanco = 0;
    };
    struct Face;
    const Glifo& glifo(FaceFonte face, char32_t c);

    void* biblioteca_ = nullptr; // FT_Library
    std::unique_ptr<Face> faces_[2];
};
