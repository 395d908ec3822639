// The label preview: the ZPL reader, where fields land on the picture, bar codes that read back
// from the drawn bars, stored graphics, and the demo layouts against reference pictures
// (tests/labels/golden_previa, README there).

#include "labels/PreviaZpl.h"
#include "labels/PreviaZplLeitor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <climits>
#include <tuple>

#include <gtest/gtest.h>

#ifndef KAPRO_GOLDEN_DIR
#error "KAPRO_GOLDEN_DIR names tests/labels/golden"
#endif
#ifndef KAPRO_GOLDEN_PREVIA_DIR
#error "KAPRO_GOLDEN_PREVIA_DIR names tests/labels/golden_previa"
#endif

namespace {

// An unreadable file gives an empty array; the reference-picture test catches that with its
// ASSERT_FALSE before drawing.
QByteArray Le(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A dot counts as black when its gray level is under 128. Coordinates off the picture count as
// white through valid(), so callers may sample past an edge without a range check.
bool Preto(const QImage& img, int x, int y) { return img.valid(x, y) && qGray(img.pixel(x, y)) < 128; }

// The bounding box of the black dots inside `regiao` (the whole picture when empty).
QRect Tinta(const QImage& img, QRect regiao = {}) {
    // A null region stands for the whole picture. The intersection then clamps a region that
    // reaches past the edges.
    if (regiao.isNull()) regiao = img.rect();
    regiao &= img.rect();
    // x1 stays -1 when no black dot is found, and that selects the null QRect on the return.
    int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
    for (int y = regiao.top(); y <= regiao.bottom(); ++y)
        for (int x = regiao.left(); x <= regiao.right(); ++x)
            if (Preto(img, x, y)) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    // QRect built from two corners includes both, so a lone black dot at (5,5) gives a 1x1 box at
    // (5,5).
    return x1 < 0 ? QRect() : QRect(QPoint(x0, y0), QPoint(x1, y1));
}

// The region is not clamped here; dots outside the picture add nothing because Preto treats them
// as white.
int Pretos(const QImage& img, QRect regiao) {
    int n = 0;
    for (int y = regiao.top(); y <= regiao.bottom(); ++y)
        for (int x = regiao.left(); x <= regiao.right(); ++x) n += Preto(img, x, y);
    return n;
}

// Widths of the alternating runs of row y from the first black dot on, within [de, ate).
std::vector<int> Faixas(const QImage& img, int y, int de = 0, int ate = INT_MAX) {
    std::vector<int> r;
    // The end is clamped to the width, so the default INT_MAX scans to the right edge.
    ate = std::min(ate, img.width());
    // Leading white is skipped, so the first run is always black and the runs alternate black,
    // white, black.
    int x = de;
    while (x < ate && !Preto(img, x, y)) ++x;
    while (x < ate) {
        const bool cor = Preto(img, x, y);
        int n = 0;
        while (x < ate && Preto(img, x, y) == cor) ++x, ++n;
        r.push_back(n);
    }
    // A run list that starts black and has an even count ends in white. That white run reaches the
    // end of the scan and is dropped. For example, black 4, white 2, black 2, then white to the
    // edge gives {4,2,2,n}, which becomes {4,2,2}.
    if (!r.empty() && r.size() % 2 == 0) r.pop_back(); // trailing white
    return r;
}

// Each call builds a fresh PreviaZpl, so graphics downloaded in one call are not there for the
// next. The DPI defaults to 203.
ResultadoPrevia Desenha(const QByteArray& zpl, int dpi = 203) {
    OpcoesPrevia o;
    o.dpi = dpi;
    PreviaZpl p(o);
    return p.desenha(zpl);
}

// EAN-13 read back from the bars alone: modules sampled at the module width, digits from the
// L/G/R patterns and the first digit from the L/G parity of the left half.
QString LeEan13(const QImage& img, int y, int modulo) {
    // These are the L patterns of digits 0 to 9. The lambda below derives the R pattern as the
    // complement and the G pattern as the reversed complement.
    static const char* const L[] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                    "0110001", "0101111", "0111011", "0110111", "0001011"};
    // The L/G sequence of the six left digits picks the first digit. The index of the matching
    // entry is that digit.
    static const char* const paridade[] = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                                           "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"};
    // The first black dot on row y is taken as the left edge of the start guard, so the row must
    // be white up to the bars.
    int x0 = 0;
    while (x0 < img.width() && !Preto(img, x0, y)) ++x0;
    QString bits;
    // EAN-13 spans 95 modules: 3 start guard, 42 left, 5 middle, 42 right, 3 end. Module i is
    // sampled at its centre; with modulo 2 that is x0 + 2i + 1.
    for (int i = 0; i < 95; ++i) bits += Preto(img, x0 + i * modulo + modulo / 2, y) ? '1' : '0';
    // The guards sit at modules 0 to 2, 45 to 49 and 92 to 94. On a mismatch the sampled bits are
    // returned so the failing EXPECT shows them.
    if (bits.left(3) != "101" || bits.mid(45, 5) != "01010" || bits.right(3) != "101") return "guardas: " + bits;
    auto digito = [&](const QString& p, char& tipo) {
        for (int d = 0; d < 10; ++d) {
            const QString l = L[d];
            QString g, rr;
            // For digit 0, L 0001101 gives R 1110010, and reversing R gives G 0100111.
            for (const QChar c : l) rr += c == '1' ? '0' : '1';
            for (int k = 6; k >= 0; --k) g += rr[k];
            if (p == l) return tipo = 'L', d;
            if (p == g) return tipo = 'G', d;
            if (p == rr) return tipo = 'R', d;
        }
        return tipo = '?', -1;
    };
    QString digitos, pars;
    for (int k = 0; k < 12; ++k) {
        // Left digits follow the 3-module guard, starting at 3, 10, …, 38. Right digits follow the
        // middle guard, which ends at 49, so k = 6 starts at 50.
        const int inicio = k < 6 ? 3 + 7 * k : 50 + 7 * (k - 6);
        char tipo;
        const int d = digito(bits.mid(inicio, 7), tipo);
        if (d < 0) return "padrão " + bits.mid(inicio, 7);
        // Only the left half carries parity; the right half is all R patterns and decides no
        // digit.
        if (k < 6) pars += QLatin1Char(tipo);
        digitos += QString::number(d);
    }
    // LLLLLL means a leading 0. Any sequence not in the table is returned with its parity for the
    // failure message.
    for (int d = 0; d < 10; ++d)
        if (pars == paridade[d]) return QString::number(d) + digitos;
    return "paridade " + pars;
}

} // namespace

// Each command is printed as prefix, code, "|", parameters, so a case compares one list of
// strings.
TEST(PreviaZplLeitor, SplitsCommandsAsThePrinterReadsThem) {
    struct Caso {
        const char* nome;
        QByteArray zpl;
        QStringList esperado; // prefix + code + "|" + parameters
    };
    const Caso casos[] = {
        {"line breaks dropped inside commands", "^XA\r\n^FO1\n0,20^F\nS\r\n^XZ", {"^XA|", "^FO|10,20", "^FS|", "^XZ|"}},
        {"font name is the first parameter", "^A0N,32,32^AAR^A@N,20,20,E:X.TTF", {"^A|0N,32,32", "^A|AR", "^A@|N,20,20,E:X.TTF"}},
        {"field data keeps commas and spaces", "^FDa, b ,c^FS", {"^FD|a, b ,c", "^FS|"}},
        {"lower case codes", "^xa^fo5,5^xz", {"^XA|", "^FO|5,5", "^XZ|"}},
        {"control commands", "~DGR:A.GRF,2,1,FF00~HS", {"~DG|R:A.GRF,2,1,FF00", "~HS|"}},
        {"stray text kept to be reported", "abc^XA", {"|abc", "^XA|"}},
        {"changed prefix (read as format commands)", "^CC++XA+FO1,2+XZ", {"^CC|+", "^XA|", "^FO|1,2", "^XZ|"}},
        {"prefix at the very end: a nameless command", "^XA^", {"^XA|", "|"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QStringList lidos;
        for (const ComandoZpl& k : LeComandosZpl(c.zpl))
            lidos << QString::fromLatin1(QByteArray(k.codigo.isEmpty() ? 0 : 1, k.prefixo) + k.codigo + "|" + k.parametros);
        EXPECT_EQ(lidos, c.esperado);
    }
}

TEST(PreviaZplLeitor, FieldHexAndGraphicData) {
    // With '_' as indicator, each indicator plus two hex digits becomes one byte. The second line
    // shows that an indicator not followed by two hex digits, such as \Z1 or a trailing \4, stays
    // as written.
    EXPECT_EQ(DecodificaHexCampo("PICANHA _5EXZ_7EJA_5F01", '_'), QByteArray("PICANHA ^XZ~JA_01"));
    EXPECT_EQ(DecodificaHexCampo("\\C3\\87 \\Z1 fim\\4", '\\'), QByteArray("\xC3\x87 \\Z1 fim\\4"));

    struct Caso {
        const char* nome;
        QByteArray dados;
        // total is the declared byte count of the graphic and porLinha its bytes per row. The
        // expected bytes have exactly total bytes in each case.
        int total, porLinha;
        QByteArray esperado;
        int avisos;
    };
    const Caso casos[] = {
        {"plain hex", "F00F", 2, 1, "\xF0\x0F", 0},
        {"repeat counts G..Y and g..z", "JFg0", 12, 6, QByteArray("\xFF\xFF", 2) + QByteArray(10, '\0'), 0},
        {"comma and bang fill the row, colon repeats it", "F,!:", 8, 2, QByteArray("\xF0\x00\xFF\xFF\xFF\xFF\x00\x00", 8), 1},
        {"short data padded with zeros and reported", "FFFF", 4, 2, QByteArray("\xFF\xFF\x00\x00", 4), 1},
        {"extra digits reported", "FFFFAB", 2, 2, "\xFF\xFF", 1},
        {"base64", ":B64:8A8=:abcd", 2, 1, "\xF0\x0F", 0},
        {"no size", "FF", 0, 1, "", 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QStringList avisos;
        // Both sides are compared as hex so that a mismatch prints readable bytes instead of raw
        // binary.
        EXPECT_EQ(DecodificaGraficoZpl(c.dados, c.total, c.porLinha, &avisos).toHex(), c.esperado.toHex());
        EXPECT_EQ(avisos.size(), c.avisos) << avisos.join(" | ").toStdString();
    }
}

TEST(PreviaZplLeitor, CompressedGraphicsInflateOnlyToTheirDeclaredSize) {
    // ":Z64:" + base64 of zlib data (qCompress without its 4-byte size).
    auto z64 = [](const QByteArray& bruto) { return ":Z64:" + qCompress(bruto).mid(4).toBase64() + ":abcd"; };
    // Four arbitrary bytes, so an inflated result that is cut or shifted cannot match by chance.
    const QByteArray grafico("\xF0\x0F\xAA\x55", 4);
    struct Caso {
        const char* nome;
        QByteArray dados;
        int total;
        QByteArray esperado;
        QStringList avisos;
    };
    const Caso casos[] = {
        {"as declared", z64(grafico), 4, grafico, {}},
        {"more than declared: cut, with a line", z64(grafico), 2, grafico.left(2),
         {"gráfico :Z64: com mais de 2 bytes descomprimidos; o excesso foi ignorado"}},
        // 64 MiB of zeros in under a hundred kilobytes of text: never inflated whole.
        {"a compressed bomb", z64(QByteArray(64 * 1024 * 1024, '\0')), 8, QByteArray(8, '\0'),
         {"gráfico :Z64: com mais de 8 bytes descomprimidos; o excesso foi ignorado"}},
        {"not zlib", ":Z64:" + QByteArray("lixo").toBase64(), 2, QByteArray(2, '\0'), {"gráfico :Z64: ilegível"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QStringList avisos;
        // porLinha is 1 here: these cases are about the inflated length against total, not about
        // rows.
        EXPECT_EQ(DecodificaGraficoZpl(c.dados, c.total, 1, &avisos).toHex(), c.esperado.toHex());
        EXPECT_EQ(avisos, c.avisos);
    }
}

// Where each field lands: the ink of a lone field, against what its commands say.
TEST(PreviaZpl, FieldsLandWhereTheirCommandsSay) {
    struct Caso {
        const char* nome;
        QByteArray campos;
        QRect minima; // the ink must cover this box...
        QRect maxima; // ...and stay inside this one
    };
    // minima is the box the ink must fill and maxima the box it must stay within, so glyph shapes
    // may vary between those bounds. ^LH30,20 plus ^FO20,40 puts the origin at 50,60, the same as
    // the first case, hence the same boxes. The ^BC width is 57 modules × 2 dots = 114.
    const Caso casos[] = {
        {"^FO is the top left of the text", "^FO50,60^A0N,40,40^FDHEH^FS", {53, 64, 60, 26}, {48, 60, 80, 40}},
        {"^LH moves every origin", "^LH30,20^FO20,40^A0N,40,40^FDHEH^FS", {53, 64, 60, 26}, {48, 60, 80, 40}},
        {"^FT is the baseline", "^FT50,100^A0N,40,40^FDHEH^FS", {53, 73, 60, 26}, {48, 68, 80, 33}},
        {"rotated R reads downwards from the right edge of its box", "^FO50,60^A0R,40,40^FDHEH^FS", {60, 62, 26, 40},
         {50, 58, 40, 72}},
        {"^FB centres each line in the block", "^FO0,60^A0N,40,40^FB400,1,0,C^FDHEH^FS", {172, 64, 56, 26}, {164, 60, 72, 40}},
        {"^FB right-justified", "^FO0,60^A0N,40,40^FB400,1,0,R^FDHEH^FS", {335, 64, 60, 26}, {325, 60, 76, 40}},
        {"scalable font width scales the glyphs", "^FO50,60^A0N,40,80^FDHEH^FS", {56, 64, 120, 26}, {48, 60, 140, 40}},
        {"bitmap font by its cell and magnification", "^FO50,60^ADN,36,20^FDHH^FS", {54, 62, 38, 24}, {50, 60, 48, 36}},
        {"^GB box", "^FO10,20^GB100,50,3^FS", {10, 20, 100, 50}, {10, 20, 100, 50}},
        {"a font given before the origin still counts", "^A0N,40,40^FO50,60^FDHEH^FS", {53, 64, 60, 26}, {48, 60, 80, 40}},
        {"^BC: 57 modules of 2 dots from the origin, down by the height", "^FO40,30^BY2^BCN,80,N^FD>;1234^FS",
         {40, 30, 114, 80}, {40, 30, 114, 80}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each field is drawn alone on a 400 x 200 label at 203 DPI, so all the ink belongs to it.
        const ResultadoPrevia r = Desenha("^XA^PW400^LL200" + c.campos + "^XZ");
        ASSERT_EQ(r.etiquetas.size(), 1u);
        // Every case is valid ZPL, so any warning means a command was misread.
        EXPECT_TRUE(r.avisos.isEmpty()) << r.avisos.join('\n').toStdString();
        const QRect tinta = Tinta(r.etiquetas[0]);
        EXPECT_TRUE(tinta.contains(c.minima)) << "ink " << tinta.x() << "," << tinta.y() << " " << tinta.width() << "x"
                                              << tinta.height();
        EXPECT_TRUE(c.maxima.contains(tinta)) << "ink " << tinta.x() << "," << tinta.y() << " " << tinta.width() << "x"
                                              << tinta.height();
    }
}

TEST(PreviaZpl, BoxesReverseFieldsAndPrintOrientation) {
    // A 100 x 50 frame 3 dots thick: exactly its dots.
    const QImage caixa = Desenha("^XA^PW200^LL100^FO10,20^GB100,50,3^FS^XZ").etiquetas.at(0);
    // The outer 100 x 50 minus the 94 x 44 hole (3 dots off each side) gives 5000 − 4136 = 864
    // dots.
    EXPECT_EQ(Pretos(caixa, caixa.rect()), 100 * 50 - 94 * 44);
    // (60,45) lies inside the hole of the frame, which must stay white.
    EXPECT_FALSE(Preto(caixa, 60, 45));

    // Reverse text on a black bar: the letters are white holes in it; the same text without
    // ^FR would leave the bar solid.
    const QByteArray barra = "^XA^PW300^LL100^FO10,10^GB280,60,60^FS^FO20,20^A0N,40,40";
    const QImage reverso = Desenha(barra + "^FR^FDHEH^FS^XZ").etiquetas.at(0);
    const QImage normal = Desenha(barra + "^FDHEH^FS^XZ").etiquetas.at(0);
    // A box thickness of 60, equal to its height, fills the bar solid.
    EXPECT_EQ(Pretos(normal, QRect(10, 10, 280, 60)), 280 * 60);
    // Reversed letters must clear more than 300 dots of the bar. The number bounds the holes from
    // below without depending on the exact glyph shapes.
    EXPECT_LT(Pretos(reverso, QRect(10, 10, 280, 60)), 280 * 60 - 300);

    // ^POI turns the whole label: the box moves to the opposite corner.
    const QImage girada = Desenha("^XA^POI^PW200^LL100^FO0,0^GB20,10,10^FS^XZ").etiquetas.at(0);
    // On a 200 x 100 label, the 20 x 10 box at 0,0 moves to 200−20, 100−10.
    EXPECT_EQ(Tinta(girada), QRect(180, 90, 20, 10));
}

TEST(PreviaZpl, NothingIsDroppedSilently) {
    struct Caso {
        const char* nome;
        QByteArray zpl;
        QString aviso; // a warning holding this
        size_t etiquetas;
    };
    const Caso casos[] = {
        {"unknown command with its offset", "^XA^ZZ1,2^FO1,1^FDx^FS^XZ", "^ZZ (byte 3): comando desconhecido", 1},
        {"unknown control command", "~ZQ^XA^XZ", "~ZQ (byte 0)", 1},
        {"format command outside a format", "^FO10,10^XA^XZ", "^FO (byte 0): fora de um formato", 1},
        {"format never closed is still drawn", "^XA^FO10,10^A0N,30,30^FDx", "formato sem ^XZ", 1},
        {"graphic not downloaded", "^XA^FO1,1^XGR:NADA.GRF^FS^XZ", "R:NADA.GRF não está na memória", 1},
        {"bar code zint refuses", "^XA^FO1,1^B2N,50^FDABC^FS^XZ", "^B2 (byte 3): código não desenhado", 1},
        {"invalid GS1 drawn unchecked", "^XA^FO1,1^BCN,50^FD>;>80112^FS^XZ", "GS1-128 fora das regras", 1},
        {"a label larger than allowed is cut", "^XA^PW2000^LL32000^XZ", "cortada", 1},
        {"text between commands", "lixo^XA^XZ", "texto fora de um comando", 1},
        {"bar code with no data", "^XA^FO5,5^BCN,50^FS^XZ", "^BC (byte 3): código de barras sem ^FD", 1},
        {"block overflow", "^XA^FO0,0^A0N,30,30^FB100,1^FDmuitas palavras longas aqui^FS^XZ", "as que sobram", 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ResultadoPrevia r;
        // Broken input must produce warnings, not exceptions.
        ASSERT_NO_THROW(r = Desenha(c.zpl));
        // Even the broken cases still yield their one label.
        EXPECT_EQ(r.etiquetas.size(), c.etiquetas);
        // Exactly one matching warning is required, so a duplicated report fails as well as a
        // missing one.
        EXPECT_TRUE(r.avisos.filter(c.aviso).size() == 1) << r.avisos.join('\n').toStdString();
    }
}

TEST(PreviaZpl, DownloadedGraphicsStayForLaterLabels) {
    // A single PreviaZpl serves every call here, since the stored graphics live in the object
    // between calls.
    PreviaZpl p;
    // A 16 x 4 graphic: a frame of dots, downloaded alone as the graphics sending does.
    EXPECT_TRUE(p.desenha("~DGR:QUADRO.GRF,8,2,FFFF80018001FFFF").avisos.isEmpty());
    ASSERT_TRUE(p.graficos().contains("R:QUADRO.GRF"));
    // ^XG is given without a device, and the graphic stored as R:QUADRO.GRF is still found. The
    // magnification is 2 across and 3 down.
    const ResultadoPrevia r = p.desenha("^XA^PW100^LL50^FO10,5^XGQUADRO.GRF,2,3^FS^XZ");
    ASSERT_EQ(r.etiquetas.size(), 1u);
    EXPECT_TRUE(r.avisos.isEmpty()) << r.avisos.join('\n').toStdString();
    // 16 × 2 = 32 wide and 4 × 3 = 12 tall.
    EXPECT_EQ(Tinta(r.etiquetas[0]), QRect(10, 5, 32, 12)); // magnified 2 across, 3 down
    // The top and bottom rows are 32 × 3 = 96 dots each. Each of the two middle rows keeps only
    // its two end dots, each 2 × 3 after magnification: 2 rows × 2 ends × 2 × 3 = 24. The total is
    // 216.
    EXPECT_EQ(Pretos(r.etiquetas[0], QRect(10, 5, 32, 12)), 2 * (32 * 3) + 2 * (2 * 2 * 3));

    // ^ID removes the graphic from the memory this object keeps.
    p.desenha("^XA^IDR:QUADRO.GRF^XZ");
    EXPECT_FALSE(p.graficos().contains("R:QUADRO.GRF"));
}

TEST(PreviaZpl, GraphicsOfOneInputUnpackOnlyUpToTheCap) {
    // A row filled by "," stands for a whole row: a few bytes of text, a megabyte of graphic.
    // The graphics of one input stop at the cap; a later input starts again.
    OpcoesPrevia o;
    // Each graphic declares 1 MB. G1 and G2 bring the total to 2 MB. G3 would reach 3 MB, and so
    // would the ^GFA after it, hence the two warnings below.
    o.maximoBytesGraficos = 2'500'000;
    PreviaZpl p(o);
    QByteArray entrada;
    // The ",," trailer fills rows with few bytes of text, so the declared size, not the input
    // length, is what hits the cap.
    for (int i = 1; i <= 3; ++i) entrada += "~DGR:G" + QByteArray::number(i) + ".GRF,1000000,1000,,";
    const ResultadoPrevia r = p.desenha(entrada + "^XA^FO1,1^GFA,1000000,1000000,1000,,^FS^XZ");
    EXPECT_TRUE(p.graficos().contains("R:G1.GRF"));
    EXPECT_TRUE(p.graficos().contains("R:G2.GRF"));
    EXPECT_FALSE(p.graficos().contains("R:G3.GRF"));
    const QString acima = "gráfico de 1000000 bytes não lido: os gráficos desta entrada passariam de 2500000 bytes";
    EXPECT_EQ(r.avisos.filter(acima).size(), 2) << r.avisos.join('\n').toStdString();
    // A new desenha call starts its count again, so G3 alone fits.
    EXPECT_TRUE(p.desenha("~DGR:G3.GRF,1000000,1000,,").avisos.filter(acima).isEmpty());
    EXPECT_TRUE(p.graficos().contains("R:G3.GRF"));
}

// The demo labels' bar codes read back from the drawn bars.
TEST(PreviaZpl, DemoBarCodesReadBackFromTheBars) {
    const QString golden = QStringLiteral(KAPRO_GOLDEN_DIR);
    // The module width scales with the resolution (2, 3 and 6 dots), and y is a row that crosses
    // the EAN-13 bars in each layout.
    for (const auto& [arquivo, dpi, modulo, y] : {std::tuple{"embutidos_203dpi.zpl", 203, 2, 300},
                                                    std::tuple{"embutidos_300dpi.zpl", 300, 3, 440},
                                                    std::tuple{"embutidos_600dpi.zpl", 600, 6, 880}}) {
        SCOPED_TRACE(arquivo);
        const ResultadoPrevia r = Desenha(Le(golden + "/" + arquivo), dpi);
        ASSERT_EQ(r.etiquetas.size(), 1u);
        EXPECT_EQ(LeEan13(r.etiquetas[0], y, modulo), "7891234000033");
    }
    // Code 128: every bar and space a whole number of modules, 11 modules a character, the
    // start character the data asks for (">;" start C then ">8" FNC1 for GS1-128; none: start
    // B) and the stop character.
    struct Caso {
        const char* arquivo;
        int dpi, modulo, y;
        std::vector<int> inicio;
        // caracteres counts the start character, the data characters and the check character; the
        // stop is checked apart. In the desossa cases that is start C, FNC1, 28 data characters
        // and the check.
        int caracteres;
    };
    const Caso casos[] = {
        {"desossa_203dpi.zpl", 203, 2, 400, {2, 1, 1, 2, 3, 2, 4, 1, 1, 1, 3, 1}, 1 + 1 + 28 + 1},
        {"desossa_600dpi.zpl", 600, 6, 1200, {2, 1, 1, 2, 3, 2, 4, 1, 1, 1, 3, 1}, 1 + 1 + 28 + 1},
        {"tendal_classico.txt", 203, 2, 260, {2, 1, 1, 2, 1, 4}, 1 + 12 + 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo);
        const ResultadoPrevia r = Desenha(Le(golden + "/" + c.arquivo), c.dpi);
        ASSERT_EQ(r.etiquetas.size(), 1u);
        const std::vector<int> faixas = Faixas(r.etiquetas[0], c.y);
        std::vector<int> modulos;
        for (const int f : faixas) {
            // A run that is not a whole number of modules fails here, but is still divided so that
            // the length checks below run.
            EXPECT_EQ(f % c.modulo, 0);
            modulos.push_back(f / c.modulo);
        }
        // Each character is 6 runs (3 bars, 3 spaces) and the stop is 7, so desossa expects 31 × 6
        // + 7 = 193 runs.
        ASSERT_EQ(int(modulos.size()), c.caracteres * 6 + 7);
        // Start C is 2,1,1,2,3,2 and FNC1 is 4,1,1,1,3,1. The tendal case expects start B,
        // 2,1,1,2,1,4.
        EXPECT_EQ(std::vector<int>(modulos.begin(), modulos.begin() + c.inicio.size()), c.inicio);
        EXPECT_EQ(std::vector<int>(modulos.end() - 7, modulos.end()), (std::vector<int>{2, 3, 3, 1, 1, 1, 2}));
        // Only the characters are summed; the stop's 7 runs add to 13 and are left out by the loop
        // bound.
        for (int k = 0; k < c.caracteres; ++k) {
            int soma = 0;
            for (int j = 0; j < 6; ++j) soma += modulos[k * 6 + j];
            EXPECT_EQ(soma, 11) << "character " << k;
        }
    }
}

// The demo labels against their reference pictures, with a small tolerance: the pictures
// come from the font files of the machine, and a new release of a face may move a few dots.
TEST(PreviaZpl, DemoLabelsMatchTheirReferencePictures) {
    const QString entrada = QStringLiteral(KAPRO_GOLDEN_DIR);
    const QString pasta = QStringLiteral(KAPRO_GOLDEN_PREVIA_DIR);
    // With KAPRO_REGRAVAR_GOLDEN=1 the drawn labels overwrite the reference pictures instead of
    // being compared.
    const bool regravar = qEnvironmentVariableIntValue("KAPRO_REGRAVAR_GOLDEN") == 1;
    const QStringList arquivos = {entrada + "/desossa_203dpi.zpl",   entrada + "/desossa_300dpi.zpl",
                                  entrada + "/desossa_600dpi.zpl",   entrada + "/embutidos_203dpi.zpl",
                                  entrada + "/embutidos_300dpi.zpl", entrada + "/embutidos_600dpi.zpl",
                                  entrada + "/valores_hostis_203dpi.zpl", entrada + "/tendal_classico.txt",
                                  entrada + "/envio_direto.txt",    pasta + "/recursos_203dpi.zpl"};
    for (const QString& arquivo : arquivos) {
        const QString nome = QFileInfo(arquivo).completeBaseName();
        SCOPED_TRACE(nome.toStdString());
        // The DPI comes from the file name, and names without 300dpi or 600dpi are drawn at 203.
        const int dpi = nome.contains("600dpi") ? 600 : nome.contains("300dpi") ? 300 : 203;
        const QByteArray zpl = Le(arquivo);
        ASSERT_FALSE(zpl.isEmpty());
        const ResultadoPrevia r = Desenha(zpl, dpi);
        ASSERT_EQ(r.etiquetas.size(), 1u);
        // Every command our layouts use is one the preview knows.
        EXPECT_TRUE(r.avisos.filter("desconhecido").isEmpty()) << r.avisos.join('\n').toStdString();
        const QString referencia = pasta + "/" + nome + ".png";
        if (regravar) {
            ASSERT_TRUE(r.etiquetas[0].save(referencia, "PNG"));
            // A rewriting run skips the comparison, so it cannot fail on differences.
            continue;
        }
        const QImage esperada(referencia);
        ASSERT_FALSE(esperada.isNull()) << "missing " << referencia.toStdString()
                                        << " (KAPRO_REGRAVAR_GOLDEN=1 writes it)";
        const QImage obtida = r.etiquetas[0];
        ASSERT_EQ(obtida.size(), esperada.size());
        // In the difference picture, red marks dots black only in this drawing, blue marks dots
        // black only in the reference, and grey marks dots black in both.
        QImage diferenca(obtida.size(), QImage::Format_RGB32);
        diferenca.fill(Qt::white);
        qint64 diferentes = 0;
        for (int y = 0; y < obtida.height(); ++y)
            for (int x = 0; x < obtida.width(); ++x) {
                const bool a = Preto(obtida, x, y), b = Preto(esperada, x, y);
                if (a != b) ++diferentes, diferenca.setPixel(x, y, a ? qRgb(200, 0, 0) : qRgb(0, 0, 200));
                else if (a) diferenca.setPixel(x, y, qRgb(190, 190, 190));
            }
        // For an 800 x 400 label that is 320000 / 500 = 640 dots.
        const qint64 tolerancia = qint64(obtida.width()) * obtida.height() / 500; // 0.2% of the dots
        if (diferentes > tolerancia) {
            // The difference picture is written only when the tolerance is exceeded, into the
            // temporary folder.
            const QString arquivoDiferenca = QDir::temp().filePath("previa-" + nome + "-diferenca.png");
            diferenca.save(arquivoDiferenca, "PNG");
            ADD_FAILURE() << diferentes << " dots differ (tolerance " << tolerancia << "); red: only now, blue: only in the "
                          << "reference: " << arquivoDiferenca.toStdString();
        }
    }
}
