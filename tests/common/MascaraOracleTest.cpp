/*
 * Checks number and date formatting driven by masks. For numbers: digit positions 9 and 0, the
 * separators D and G, the sign elements S, MI and PR, fill mode FM, V, TM, rounding half away from
 * zero, and overflow. For dates: calendar, ISO-week, 12- and 24-hour time, and spelled-out month
 * and day names. The caller supplies the separators as a Separadores pair, decimal first. A number
 * that does not fit prints a run of '#' and clears the out flag. A mask that cannot be parsed
 * throws Excecao, whose message quotes the mask.
 */
#include "common/Excecoes.h"
#include "common/MascaraOracle.h"

#include <gtest/gtest.h>

namespace {

struct CasoNumero {
    const char* nome;
    double valor;
    const char* mascara;
    const char* esperado;
    // Most cases fit, so the flag defaults to true; only the overflow cases set false.
    bool coube = true;
};

// Separators of the labels: decimal comma, thousands dot.
const Separadores Etiqueta{',', '.'};

} // namespace

TEST(MascaraOracle, NumerosPorMascara) {
    // Without FM, one leading position is kept for the sign. For 12.5 and "990D000", that gives a
    // blank sign, a blank for the first 9, "12" and ",500": "  12,500". An overflow fills the full
    // width with '#': "999" has a sign plus 3 digits, so "####".
    const CasoNumero casos[] = {
        {"D e a posição do sinal", 12.5, "990D000", "  12,500"},
        {"G entre milhares", 1234.5, "999G990D000", "   1.234,500"},
        {"FM sem brancos", 1234.5, "FM999G990D000", "1.234,500"},
        {"milhões", 1234567.891, "FM9G999G990D000", "1.234.567,891"},
        {"ponto e vírgula são eles mesmos", 1234.5, "9,999.99", " 1,234.50"},
        {"arredonda a metade para longe do zero", 2.675, "FM990D00", "2,68"},
        {"arredonda negativo", -2.675, "FM990D00", "-2,68"},
        {"negativo com o sinal junto do número", -12.5, "990D0", " -12,5"},
        {"negativo que arredonda para zero", -0.004, "FM990D00", "0,00"},
        {"zero só com 9 e decimais", 0, "999D99", "    ,00"},
        {"zero sem decimais mostra o dígito", 0, "999", "   0"},
        {"0 antes da vírgula", 0.5, "990D00", "   0,50"},
        {"FM tira zeros finais das posições 9", 1.5, "FM999D999", "1,5"},
        {"FM com inteiro guarda a vírgula", 1, "FM999D99", "1,"},
        {"FM respeita as posições 0", 1.5, "FM999D90", "1,50"},
        {"zeros à esquerda", 42, "00000000", " 00000042"},
        {"zeros à esquerda sem brancos", 42, "FM00000000", "00000042"},
        {"separador à esquerda do número vira branco", 12, "9G999", "    12"},
        {"zeros desde o primeiro 0", 5, "0G000", " 0.005"},
        {"S no início", 12, "S999", " +12"},
        {"S no início, negativo", -12, "S999", " -12"},
        {"S no fim", 12, "999S", " 12+"},
        {"MI negativo", -12, "999MI", " 12-"},
        {"MI positivo", 12, "999MI", " 12 "},
        {"MI com FM", 12, "FM999MI", "12"},
        {"PR negativo", -12, "999PR", " <12>"},
        {"PR positivo", 12, "999PR", "  12 "},
        {"B em branco para zero", 0, "B999", "    "},
        {"cifrão", 12.5, "$990D00", "  $12,50"},
        {"V multiplica", 12.345, "FM000V000", "012345"},
        {"TM o mais curto", 12.5, "TM9", "12,5"},
        {"TM sem zero à esquerda", 0.5, "TM", ",5"},
        {"sem máscara", 12.5, "", "12,5"},
        {"sem máscara, menor que um", 0.5, "", "0,5"},
        {"minúsculas valem", 1234.5, "fm9g990d00", "1.234,50"},
        {"não cabe na máscara", 12345, "999", "####", false},
        {"não cabe depois de arredondar", 999.996, "990D00", "#######", false},
        {"não cabe em FM", 1234.5, "FM990D0", "######", false},
    };
    for (const CasoNumero& c : casos) {
        SCOPED_TRACE(c.nome);
        // The flag starts as the opposite of the expected value, so the check passes only if the
        // call writes it.
        bool coube = !c.coube;
        EXPECT_EQ(NumeroMascaraOracle(c.valor, c.mascara, Etiqueta, &coube), QString::fromUtf8(c.esperado));
        EXPECT_EQ(coube, c.coube);
    }
}

TEST(MascaraOracle, SeparadoresVemDoChamador) {
    EXPECT_EQ(NumeroMascaraOracle(1234.5, "FM9G990D00", Separadores{'.', ','}), "1,234.50");
    EXPECT_EQ(NumeroMascaraOracle(1234.5, "FM9G990D00", Separadores{',', '.'}), "1.234,50");
}

TEST(MascaraOracle, MascaraDeNumeroInvalida) {
    // Each mask must be refused with an Excecao whose message repeats the mask exactly. Returning
    // a value counts as a failure.
    for (const char* m : {"99X", "9D9D9", "G99", "99G", "abc", "9.9V9", "FM", "99MI9", "S99S"}) {
        SCOPED_TRACE(m);
        try {
            NumeroMascaraOracle(1, m, Etiqueta);
            ADD_FAILURE() << "aceitou";
        } catch (const Excecao& e) {
            EXPECT_EQ(e.message(), QString("Máscara de número inválida: \"%1\"").arg(m));
        }
    }
}

TEST(MascaraOracle, DatasPorMascara) {
    // A Saturday, the 66th day of the year, ISO week 10.
    const QDateTime dt(QDate(2026, 3, 7), QTime(9, 5, 3));
    const struct {
        const char* mascara;
        const char* esperado;
    } casos[] = {
        {"DD/MM/YYYY", "07/03/2026"},
        {"", "07/03/2026"},
        {"DDMMYY", "070326"},
        {"YYMMDD", "260307"},
        {"RRRR-MM-DD", "2026-03-07"},
        {"HH24:MI:SS", "09:05:03"},
        {"HH:MI AM", "09:05 AM"},
        {"HH12 p.m.", "09 a.m."},
        {"SSSSS", "32703"},
        {"FMDD/MM/YYYY", "7/3/2026"},
        {"FMDD/FMMM/YYYY", "7/03/2026"},
        {"DD \"de\" FMMonth \"de\" YYYY", "07 de Março de 2026"},
        {"MON", "MAR"},
        {"Mon", "Mar"},
        {"mon", "mar"},
        {"MONTH|", "MARÇO    |"},
        {"DAY|", "SÁBADO       |"},
        {"FMDay", "Sábado"},
        {"DY", "SÁB"},
        {"D", "7"},
        {"DDD", "066"},
        {"J", "2461107"},
        {"IW IYYY", "10 2026"},
        {"WW W Q", "10 1 1"},
        {"YYYY-MM-DD\"T\"HH24:MI", "2026-03-07T09:05"},
        {"Y YY YYY RR CC", "6 26 026 26 21"},
        {"RM", "III "},
        {"Y,YYY", "2,026"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mascara);
        EXPECT_EQ(DataMascaraOracle(dt, c.mascara), QString::fromUtf8(c.esperado));
    }
    // ISO years cross the calendar's.
    EXPECT_EQ(DataMascaraOracle(QDateTime(QDate(2027, 1, 1), QTime(0, 0)), "IYYY-IW"), "2026-53");
    // Midnight prints as 12 on the 12-hour clock, not 00.
    EXPECT_EQ(DataMascaraOracle(QDateTime(QDate(2026, 3, 7), QTime(0, 0)), "HH12"), "12");
}

TEST(MascaraOracle, MascaraDeDataInvalida) {
    // An unknown element, a stray digit and an unclosed quote are each refused.
    for (const char* m : {"DD/XX", "DD1", "\"aberto"}) {
        SCOPED_TRACE(m);
        try {
            DataMascaraOracle(QDateTime(QDate(2026, 3, 7), QTime(0, 0)), m);
            ADD_FAILURE() << "aceitou";
        } catch (const Excecao& e) {
            EXPECT_EQ(e.message(), QString("Máscara de data inválida: \"%1\"").arg(m));
        }
    }
}
