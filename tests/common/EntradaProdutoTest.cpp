/*
 * Checks the rules that read text typed or scanned into the product field: the 32-character
 * portioned label starting with "F", product-code validity, and the product inside a 22-character
 * internal label. It also checks TeclaProduto, which decides key by key whether a character is
 * discarded and updates the bar-code, internal-label and QR state it is given. Campo keeps that
 * state between keys and feeds a text one character at a time, as the field would.
 */
#include "common/EntradaProduto.h"

#include <gtest/gtest.h>

using namespace produto;

TEST(EntradaProdutoTest, PortionedLabel) {
    // "F", product 00001003, gross 020450 g, net 020000 g, 012 pieces, 15/03/2024.
    const QString comBranco = "F00001003020450020000012150320 24";
    struct Caso {
        const char* nome;
        QString texto;
        bool aceita;
    } casos[] = {
        {"32 characters", "F0000100302045002000001215032024", true},
        {"characters after the 32nd are not read", "F0000100302045002000001215032024XYZ", true},
        {"31 characters", "F000010030204500200000121503202", false},
        {"F alone", "F", false},
        {"letters in the weight", "F00001003020A5002000001215032024", false},
        {"blank inside the date", comBranco, false},
        {"a day that does not exist", "F0000100302045002000001231022024", false},
        {"not a portioned label", "00001003020450020000012150320240", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto e = LeEtiquetaPorcionado(c.texto);
        ASSERT_EQ(e.has_value(), c.aceita);
        if (!e) continue;
        EXPECT_EQ(e->codigoProduto, 1003);
        EXPECT_DOUBLE_EQ(e->pesoBruto, 20.45);
        EXPECT_DOUBLE_EQ(e->pesoLiquido, 20.0);
        EXPECT_EQ(e->quantidadePeca, 12);
        EXPECT_EQ(e->dataProducao, QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
    }
    // Only a leading upper-case "F" marks a portioned label; a lower-case "f" does not.
    EXPECT_TRUE(EEtiquetaPorcionado("F1"));
    EXPECT_FALSE(EEtiquetaPorcionado("f0000"));
}

TEST(EntradaProdutoTest, ProductCodesAndInternalLabels) {
    EXPECT_TRUE(CodigoProdutoValido("1001"));
    EXPECT_TRUE(CodigoProdutoValido("00001001"));
    EXPECT_FALSE(CodigoProdutoValido(""));
    EXPECT_FALSE(CodigoProdutoValido("10 01"));
    EXPECT_FALSE(CodigoProdutoValido("1001'"));
    // Fifteen digits are refused for length alone.
    EXPECT_FALSE(CodigoProdutoValido("1234567890123456")) << "longer than any product code";

    // The product is the eight characters after the first ten: 00001001 gives 1001. With 21
    // characters there is no product.
    EXPECT_EQ(ProdutoEtiquetaInterna("1234567890000010011234"), 1001);
    EXPECT_FALSE(ProdutoEtiquetaInterna("123456789000001001123").has_value()) << "21 characters";
}

namespace {

// Types a text into the product field's rules, as key presses; returns what the last key asked.
struct Campo {
    QString ean, interna;
    // These flags track whether a QR code is being read and whether one is in use; TeclaProduto
    // reads and changes them.
    bool lerQR = false, usaQR = false;
    bool codigoBarras = false;
    QString campo;   // what reached the field
    TeclaCampoProduto digita(const QString& texto) {
        TeclaCampoProduto ultima;
        for (QChar c : texto) {
            // The state goes in as a brace list on every key, and the checks on c.interna and
            // c.usaQR show that the call updates these members.
            ultima = TeclaProduto(c, codigoBarras, {ean, lerQR, usaQR, interna});
            // Enter never reaches the field, and neither does a key that TeclaProduto marks to
            // discard.
            if (!ultima.descarta && c != QChar(13)) campo += c;
        }
        return ultima;
    }
};

} // namespace

TEST(EntradaProdutoTest, KeysOfTheProductField) {
    {
        SCOPED_TRACE("a typed code is kept for an internal label, and Enter with fewer than 22 is plain Enter");
        Campo c;
        const auto r = c.digita("1001\r");
        EXPECT_EQ(c.campo, "1001");
        EXPECT_EQ(c.interna, "1001");
        EXPECT_TRUE(r.enter);
        EXPECT_FALSE(r.produtoEtiquetaInterna.has_value());
    }
    {
        SCOPED_TRACE("22 digits and Enter are an internal label");
        Campo c;
        const auto r = c.digita("1234567890000010011234\r");
        ASSERT_TRUE(r.produtoEtiquetaInterna.has_value());
        EXPECT_EQ(*r.produtoEtiquetaInterna, 1001);
        EXPECT_EQ(r.etiquetaInterna, "1234567890000010011234") << "handed on to the internal-label reading";
        EXPECT_TRUE(c.interna.isEmpty()) << "cleared once used";
    }
    {
        SCOPED_TRACE("a QR code keeps only the digits between '=' and '&'");
        Campo c;
        // The digits between "=" and "&" are taken as the internal label, and everything else in
        // the URL is dropped.
        const auto r = c.digita("HTTPS://Q.BR/E?ID=1234567890000010011234&V=99\r");
        EXPECT_TRUE(c.usaQR);
        EXPECT_FALSE(c.lerQR);
        ASSERT_TRUE(r.produtoEtiquetaInterna.has_value());
        EXPECT_EQ(*r.produtoEtiquetaInterna, 1001);
    }
    {
        SCOPED_TRACE("'=' after digits were kept starts no QR code");
        Campo c;
        // Only the digits are kept for the internal label, so "12=34" gives 1234.
        c.digita("12=34");
        EXPECT_FALSE(c.usaQR);
        EXPECT_EQ(c.interna, "1234");
    }
    {
        SCOPED_TRACE("bar-code mode: only digits reach the field and the GTIN");
        Campo c;
        c.codigoBarras = true;
        // The letter is dropped, so field and GTIN both get 7891234. The last key reports descarta
        // because Enter is handled on key down in this mode.
        const auto r = c.digita("789A1234\r");
        EXPECT_EQ(c.campo, "7891234");
        EXPECT_EQ(c.ean, "7891234");
        EXPECT_TRUE(r.descarta) << "Enter is taken on key down there";
    }
}
