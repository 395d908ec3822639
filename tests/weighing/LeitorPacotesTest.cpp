// The packet reader: bytes as they come, packets as the decoders want them.

#include "weighing/LeitorPacotes.h"

#include <gtest/gtest.h>

// Table-driven check of SeparadorPacotes. Each row sets the start and stop strings, feeds its
// reads in order, and compares all packets returned plus whatever is still held back. Bytes before
// a start are dropped, and a new start discards a packet that has not ended. With only a start, a
// packet runs up to the next start. With only a stop, it runs up to that stop. With neither, each
// read is a packet.
TEST(LeitorPacotes, Separa) {
    struct Linha {
        const char* nome;
        QByteArray inicio, fim;
        QList<QByteArray> leituras;
        QList<QByteArray> pacotes;
        // The bytes still held after the last read. In "a packet over three reads", the trailing
        // start byte waits here for the rest of its packet.
        QByteArray pendente;
    };
    const Linha linhas[] = {
        {"start and stop",
         "\x02",
         "\x03",
         {"\x02"
          "E1\x03"},
         {"\x02"
          "E1\x03"},
         ""},
        {"two packets in one read",
         "\x02",
         "\x03",
         {"\x02"
          "A\x03\x02"
          "B\x03"},
         {"\x02"
          "A\x03",
          "\x02"
          "B\x03"},
         ""},
        {"a packet over three reads",
         "\x02",
         "\x03",
         {"\x02"
          "A",
          "B", "C\x03\x02"},
         {"\x02"
          "ABC\x03"},
         "\x02"},
        {"noise before the start is dropped",
         "\x02",
         "\x03",
         {"xy\x03z\x02"
          "A\x03"},
         {"\x02"
          "A\x03"},
         ""},
        {"a packet cut short by a new start",
         "\x02",
         "\x03",
         {"\x02"
          "AB\x02"
          "CD\x03"},
         {"\x02"
          "CD\x03"},
         ""},
        {"start only: up to the next start",
         "\x02",
         "",
         {"\x02"
          "A\r\n\x02"
          "B",
          "\r\n\x02"},
         {"\x02"
          "A\r\n",
          "\x02"
          "B\r\n"},
         "\x02"},
        {"stop only", "", "\r\n", {"A\r\nB", "\r\n"}, {"A\r\n", "B\r\n"}, ""},
        {"multi-byte strings", "<<", ">>", {"x<", "<A>", ">"}, {"<<A>>"}, ""},
        {"neither: each read is a packet", "", "", {"AB", "C"}, {"AB", "C"}, ""},
    };
    // Each row gets a fresh separator, so no pending bytes carry over from one row to the next.
    for (const Linha& l : linhas) {
        SCOPED_TRACE(l.nome);
        SeparadorPacotes s;
        s.Configura(l.inicio, l.fim);
        QList<QByteArray> pacotes;
        for (const QByteArray& dados : l.leituras)
            pacotes += s.Recebe(dados);
        EXPECT_EQ(pacotes, l.pacotes);
        EXPECT_EQ(s.Pendente(), l.pendente);
    }
}

// A start with no stop: 100 reads of 1000 bytes must yield no packet, and the pending bytes must
// stay within LimitePendente. Afterwards a new start-A-stop packet is still separated correctly.
TEST(LeitorPacotes, PacoteSemFimNaoCresceSemLimite) {
    SeparadorPacotes s;
    s.Configura("\x02", "\x03");
    for (int k = 0; k < 100; ++k)
        EXPECT_TRUE(s.Recebe(QByteArray(1000, 'x').prepend(k == 0 ? "\x02" : "")).isEmpty());
    EXPECT_LE(s.Pendente().size(), SeparadorPacotes::LimitePendente);
    EXPECT_EQ(s.Recebe("\x02"
                       "A\x03"),
              QList<QByteArray>{"\x02"
                                "A\x03"});
}

// Configured by the codes 2 and 3, LeitorPacotes emits each packet as a QString decoded as
// Latin-1, so the byte 0xE9 arrives as QChar 0xE9.
TEST(LeitorPacotes, EmiteTextoLatin1) {
    LeitorPacotes l;
    l.ConfiguraCodigos(2, 3);
    QStringList vistos;
    QObject::connect(&l, &LeitorPacotes::pacote, [&](const QString& p) { vistos << p; });
    // The literal is split so that each hex escape ends where intended. The length of 4 keeps
    // exactly the start byte, 0xE9, '1' and the stop byte.
    l.recebe(QByteArray("\x02"
                        "\xe9"
                        "1\x03",
                        4));
    ASSERT_EQ(vistos.size(), 1);
    EXPECT_EQ(vistos[0], QString(QChar(2)) + QChar(0xe9) + "1" + QChar(3));
}
