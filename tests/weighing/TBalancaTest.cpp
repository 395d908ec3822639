// The generic decoder alone: the positional weight field and the TCP frames.

#include "weighing/TBalanca.h"

#include <gtest/gtest.h>

namespace {

// The start character given to the decoder below as setCaracterInicioString(2). It prefixes the
// frames of GeraStringLeitura.
const QString STX = QString(QChar(2));

} // namespace

TEST(TBalanca, LePesoPosicional) {
    struct Linha {
        const char* nome;
        QString quadro;
        int inicio, tamanho, decimais;
        bool lido;
        double peso;
    };
    // Positions count from 1. For "E012345" with start 2 and length 6, the field is "012345", and
    // 3 implied decimals give 12.345. "1,234.5" loses its comma and point to "12345", and 1
    // decimal gives 1234.5.
    const Linha linhas[] = {
        {"digits with implied decimals", "E012345", 2, 6, 3, true, 12.345},
        {"a decimal point is dropped", "E12.345", 2, 6, 3, true, 12.345},
        {"a thousands comma and a point", "1,234.5", 1, 7, 1, true, 1234.5},
        {"a second point stays the decimal point", "1.2.34", 1, 6, 0, true, 12.34},
        {"leading spaces", "  1234", 1, 6, 3, true, 1.234},
        {"line ends are removed first", "\r\nE012345", 2, 6, 3, true, 12.345},
        {"a sign is no weight", "-01234", 1, 6, 3, false, 0},
        {"letters are no weight", "01A345", 1, 6, 3, false, 0},
        {"inner spaces are no weight", "12 345", 1, 6, 3, false, 0},
        {"blanks are no weight", "      ", 1, 6, 3, false, 0},
        {"a field beyond the frame is no weight", "E01", 5, 6, 3, false, 0},
        {"absurd decimals are no weight", "012345", 1, 6, -400, false, 0},
    };
    for (const Linha& l : linhas) {
        SCOPED_TRACE(l.nome);
        TBalanca b;
        b.setPosicaoInicioPeso(l.inicio);
        b.setTamanhoPeso(l.tamanho);
        b.setCasasDecimaisPeso(l.decimais);
        // lido starts true, so a false result can only come from the call clearing it.
        bool lido = true;
        const double peso = b.LePesoPosicional(l.quadro, &lido);
        EXPECT_EQ(lido, l.lido);
        EXPECT_DOUBLE_EQ(peso, l.peso); // an unreadable field gives the previous weight, 0 here
    }
}

TEST(TBalanca, GeraStringLeitura) {
    struct Linha {
        const char* nome;
        int tamanho;
        QStringList leituras; // texts received, one call each
        QStringList quadros;  // what each call returns
        QString buffer;       // what the buffer holds at the end
    };
    // The start character is stripped from the returned frame, while the end character stays in
    // it. A call that completes no frame returns an empty string. In the last row, 24 characters
    // after the start complete nothing, and one more makes the 25 that a length of 0 stands for.
    const Linha linhas[] = {
        {"a whole frame", 8, {STX + "E012345\x03"}, {"E012345\x03"}, ""},
        {"a frame over two reads", 8, {STX + "E01", "2345\x03"}, {"", "E012345\x03"}, ""},
        {"noise before the start is dropped", 8, {"xx" + STX + "E0", "12345\x03"}, {"", "E012345\x03"}, ""},
        {"one frame per call, the rest waits",
         8,
         {STX + "E012345\x03" + STX + "E054321\x03", ""},
         {"E012345\x03", "E054321\x03"},
         ""},
        {"without a start the buffer keeps its last 200 characters",
         8,
         {QString(250, 'x')},
         {""},
         QString(200, 'x')},
        {"25 characters when no length is set",
         0,
         {STX + QString(24, '1'), "2"},
         {"", QString(24, '1') + "2"},
         ""},
    };
    for (const Linha& l : linhas) {
        SCOPED_TRACE(l.nome);
        TBalanca b;
        // Every row uses start character 2. Length 8 covers "E012345" plus its end character.
        b.setCaracterInicioString(2);
        b.setTamanhoBuffer(l.tamanho);
        for (int k = 0; k < l.leituras.size(); ++k)
            EXPECT_EQ(b.geraStringLeitura(l.leituras[k]), l.quadros[k]);
        // BufferTcp is what is left after the last call. It is empty once every frame is taken,
        // and holds the last 200 of 250 characters when no start ever arrived.
        EXPECT_EQ(b.BufferTcp(), l.buffer);
    }
}

// A first good frame sets weight 12.345 and marks it stable. Each rejected frame after it must
// leave both values as they were.
TEST(TBalanca, QuadroCurtoOuIlegivelNaoMudaNada) {
    TBalanca b;
    b.setPosicaoInicioPeso(2);
    b.setTamanhoPeso(6);
    b.setCasasDecimaisPeso(3);
    b.setPosicaoCaracterEstabilizacao(1);
    b.setCaracterPesoEstavel("E");
    b.setUtilizaEstabilizacaoBalanca(1);
    // The whole frame must be 7 characters, matching "E012345".
    b.setTamanhoBuffer(7);
    b.processarString("E012345");
    ASSERT_TRUE(b.StringProcessada());
    EXPECT_DOUBLE_EQ(b.Peso(), 12.345);
    EXPECT_TRUE(b.PesoEstavel());
    // The bad frames are too short (6), have a letter in the weight, or are too long (8 and 9).
    // Each must leave StringProcessada false and VezesPesoVerificado at 0.
    for (const QString& ruim : {QString("E01234"), QString("I0x2345"), QString("I0123456"), QString("I012345xx")}) {
        SCOPED_TRACE(ruim.toStdString());
        b.processarString(ruim);
        EXPECT_FALSE(b.StringProcessada());
        EXPECT_DOUBLE_EQ(b.Peso(), 12.345);
        EXPECT_TRUE(b.PesoEstavel());
        EXPECT_EQ(b.VezesPesoVerificado(), 0);
    }
    // Position 1 now holds "I" rather than the stable character "E", so the weight is unstable.
    // The good frame counts one verification.
    b.processarString("I012345");
    EXPECT_FALSE(b.PesoEstavel());
    EXPECT_EQ(b.VezesPesoVerificado(), 1);
}
