/*
 * Checks PreencheModeloZpl, which replaces <<NAME>> markers in a ZPL template with column values
 * and keeps those values from becoming printer commands. Table cases fix marker matching, the
 * hexadecimal escapes it adds with ^FH, values refused outside data fields, and the prefix and
 * delimiter changes a template can make with ^CC, ~CT and ^CD. Two randomized tests feed strings
 * full of command characters. They check that the output has only the template's commands plus
 * inserted ^FH, first by counting prefixes and then by reading the output back with LeComandosZpl,
 * the preview's reader.
 */
#include "common/Excecoes.h"
#include "labels/ModeloZpl.h"
#include "labels/PreviaZplLeitor.h"

#include <gtest/gtest.h>

TEST(ModeloZpl, MarcadoresPorNomeExato) {
    const struct {
        const char* nome;
        const char* modelo;
        std::vector<ValorModelo> valores;
        const char* esperado;
    } casos[] = {
        {"marcador trocado em todo lugar", "^FD<<PESO>>^FS^FD<<PESO>> kg^FS", {{"PESO", "12.5"}}, "^FD12.5^FS^FD12.5 kg^FS"},
        {"outra caixa sozinha não conta", "^FD<<peso>>^FS", {{"PESO", "1"}}, "^FD<<peso>>^FS"},
        {"com o exato, toda caixa conta", "^FD<<peso>>/<<PESO>>/<<Peso>>^FS", {{"PESO", "1"}}, "^FD1/1/1^FS"},
        {"a primeira coluna de um nome vale", "^FD<<A>>^FS", {{"A", "primeiro"}, {"A", "segundo"}}, "^FDprimeiro^FS"},
        {"nulo fica vazio", "^FDx<<A>>y^FS", {{"A", ""}}, "^FDxy^FS"},
        {"marcador sem coluna fica", "^FD<<OUTRO>>^FS", {{"A", "1"}}, "^FD<<OUTRO>>^FS"},
        {"texto UTF-16 em hexadecimal", "^FD<<UNICODE NOME>>^FS", {{"NOME", "41004200C700"}}, "^FDABÇ^FS"},
        {"o mesmo valor pelos dois marcadores", "^FD<<NOME>>|<<UNICODE NOME>>^FS", {{"NOME", "4100"}},
         "^FD4100|A^FS"},
        {"colchetes em volta", "^FD<<<<A>>>>^FS", {{"A", "v"}}, "^FD<<v>>^FS"},
        {"um valor nunca é lido de novo", "^FD<<A>> <<B>>^FS", {{"A", "<<B>>"}, {"B", "b"}}, "^FD<<B>> b^FS"},
        {"marcador em parâmetro de comando", "^FO<<X>>,40^FDa^FS", {{"X", "120"}}, "^FO120,40^FDa^FS"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(PreencheModeloZpl(QString::fromUtf8(c.modelo), c.valores), QString::fromUtf8(c.esperado));
    }
}

TEST(ModeloZpl, ValoresNuncaViramComandos) {
    const struct {
        const char* nome;
        const char* modelo;
        std::vector<ValorModelo> valores;
        const char* esperado;
    } casos[] = {
        {"circunflexo e til em hexadecimal, com ^FH",
         "^FO10,10^FD<<A>>^FS", {{"A", "x^FS^XZ~JA"}}, "^FO10,10^FH_^FDx_5EFS_5EXZ_7EJA^FS"},
        {"o _ do próprio modelo continua impresso", "^FDLOTE_<<A>>^FS", {{"A", "^"}}, "^FH_^FDLOTE_5F_5E^FS"},
        {"caractere de controle", "^FD<<A>>^FS", {{"A", "a\nb"}}, "^FH_^FDa_0Ab^FS"},
        {"valor comum não mexe no campo", "^FDLOTE_<<A>>^FS", {{"A", "A_1"}}, "^FDLOTE_A_1^FS"},
        {"campo com ^FH do modelo usa o seu indicador",
         "^FH\\^FD<<A>>_\\41^FS", {{"A", "a\\b^"}}, "^FH\\^FDa\\5Cb\\5E_\\41^FS"},
        {"^FH do modelo escapa o _ dos valores", "^FH^FD<<A>>^FS", {{"A", "_41"}}, "^FH^FD_5F41^FS"},
        {"o ^FH vale até o ^FS", "^FH^FD<<A>>^FS^FD<<A>>^FS", {{"A", "_"}}, "^FH^FD_5F^FS^FD_^FS"},
        {"^FV também é campo", "^FV<<A>>^FS", {{"A", "~"}}, "^FH_^FV_7E^FS"},
        {"unicode decodificado passa pelo mesmo cuidado", "^FD<<UNICODE A>>^FS", {{"A", "5E00"}}, "^FH_^FD_5E^FS"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(PreencheModeloZpl(QString::fromUtf8(c.modelo), c.valores), QString::fromUtf8(c.esperado));
    }
}

TEST(ModeloZpl, ComandoForaDeCampoRecusado) {
    try {
        // ^FO takes no hexadecimal escapes, so a prefix in a value there can only be refused.
        PreencheModeloZpl("^FO<<X>>,40^FDa^FS", {{"X", "1^XZ"}});
        ADD_FAILURE() << "aceitou";
    } catch (const Excecao& e) {
        EXPECT_EQ(e.message(), "O valor \"1^XZ\" da coluna X contém caracteres de comando ZPL (^ ou ~) fora de um "
                               "campo de dados do Layout Etiqueta. Por favor verifique.");
    }
}

TEST(ModeloZpl, NenhumValorAbreComando) {
    // Whatever the values hold, the label has the template's own commands and at most the ^FH
    // the engine adds to a field: no value character ever becomes a command prefix.
    const QString modelo = "^XA^FO1,1^FD<<A>> e <<B>>^FS^FO2,2^FH\\^FD<<A>>^FS^FO3,3^FD_<<B>>_^FS^XZ";
    const QString pool = QString::fromUtf8("^~_\\<>AB01 \r\n\tÇ");
    quint32 semente = 12345;
    // A linear congruential generator with a fixed seed makes every run draw the same strings. The
    // comma operator stores the new state and then yields bits 16 to 30.
    auto proximo = [&] { return semente = semente * 1103515245u + 12345u, (semente >> 16) & 0x7fff; };
    auto prefixos = [](const QString& s) { return s.count('^') + s.count('~'); };
    for (int i = 0; i < 2000; ++i) {
        QString a, b;
        for (int k = int(proximo() % 12); k > 0; --k) a += pool[int(proximo() % pool.size())];
        for (int k = int(proximo() % 12); k > 0; --k) b += pool[int(proximo() % pool.size())];
        const QString saida = PreencheModeloZpl(modelo, {{"A", a}, {"B", b}});
        SCOPED_TRACE(saida.toStdString());
        const int inseridos = saida.count("^FH_^FD");
        EXPECT_LE(inseridos, 2);
        // Every ^ or ~ in the output belongs to the template or to an inserted ^FH_, so none comes
        // from a value.
        EXPECT_EQ(prefixos(saida), prefixos(modelo) + inseridos);
        // The template has no line breaks or tabs, so any in the output would be unescaped value
        // characters.
        EXPECT_FALSE(saida.contains('\n') || saida.contains('\r') || saida.contains('\t'));
    }
}

TEST(ModeloZpl, PrefixosEDelimitadorQueOModeloTroca) {
    const struct {
        const char* nome;
        const char* modelo;
        std::vector<ValorModelo> valores;
        const char* esperado;
    } casos[] = {
        {"^CC: o novo prefixo no valor vira hexadecimal", "^XA^CC!!FO10,10!FD<<A>>!FS!XZ", {{"A", "x!FS!XZ"}},
         "^XA^CC!!FO10,10!FH_!FDx_21FS_21XZ!FS!XZ"},
        {"^CC: ^ continua inerte no valor", "^CC!!FD<<A>>!FS", {{"A", "a^b"}}, "^CC!!FH_!FDa_5Eb!FS"},
        {"^CC: o ^ do próprio modelo é texto do campo", "^CC!!FDa^b<<A>>!FS", {{"A", "c"}}, "^CC!!FDa^bc!FS"},
        {"~CC também troca o prefixo de formato", "~CC##FD<<A>>#FS", {{"A", "#XZ"}}, "~CC##FH_#FD_23XZ#FS"},
        {"~CT troca o prefixo de controle", "^XA~CT+^FD<<A>>^FS^XZ", {{"A", "+JA"}}, "^XA~CT+^FH_^FD_2BJA^FS^XZ"},
        {"^CT também", "^CT*^FD<<A>>^FS", {{"A", "*JA~JA"}}, "^CT*^FH_^FD_2AJA_7EJA^FS"},
        {"o caractere depois de uma quebra de linha", "^CC\r\n!!FD<<A>>!FS", {{"A", "!"}}, "^CC\r\n!!FH_!FD_21!FS"},
        {"o caractere novo pode ser o outro prefixo", "^CC~~FD<<A>>~FS", {{"A", "~"}}, "^CC~~FH_~FD_7E~FS"},
        {"prefixo _ leva a outro indicador", "^CC__FD<<A>>_FS", {{"A", "_x^"}}, "^CC__FH\\_FD\\5Fx\\5E_FS"},
        {"^CD: o delimitador é um caractere e não muda o campo", "^CD;^FO10;10^FD<<A>>^FS", {{"A", "1;2"}},
         "^CD;^FO10;10^FD1;2^FS"},
        {"^CD toma o caractere seguinte, mesmo um prefixo", "^CD~^FO1~2^FD<<A>>^FS", {{"A", "x"}}, "^CD~^FO1~2^FDx^FS"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(PreencheModeloZpl(QString::fromUtf8(c.modelo), c.valores), QString::fromUtf8(c.esperado));
    }
    try {
        PreencheModeloZpl("^CC!!FO<<X>>,40!FDa!FS", {{"X", "1!XZ"}});
        ADD_FAILURE() << "aceitou";
    } catch (const Excecao& e) {
        // The refusal message lists the changed prefix ! along with ^ and ~.
        EXPECT_EQ(e.message(), "O valor \"1!XZ\" da coluna X contém caracteres de comando ZPL (^, ~ ou !) fora de um "
                               "campo de dados do Layout Etiqueta. Por favor verifique.");
    }
}

TEST(ModeloZpl, OLeitorDaPreviaVeSoOsComandosDoModelo) {
    // Read back as the preview reads a printer's input, the label has the template's commands
    // (and the ^FH the engine adds), whatever the values hold, prefixes changed or not.
    const QString modelos[] = {
        "^XA^FO1,1^FD<<A>> e <<B>>^FS^FO2,2^FH\\^FD<<A>>^FS^XZ",
        "^XA^CC!!FO1,1!FD<<A>>!FS~CT#!FO2,2!FH\\!FD<<B>>!FS#JA!CD;!FO3;3!FD<<A>>!FS!XZ",
        "~CC_~CT*_XA_FO1,1_FD<<A>>_FS*JA_FD<<B>>_FS_XZ",
    };
    // Lists prefix and code for each command except FH, so the inserted ^FH does not change the
    // list.
    auto comandos = [](const QString& zpl) {
        QStringList out;
        for (const ComandoZpl& k : LeComandosZpl(zpl.toUtf8()))
            if (k.codigo != "FH") out << QString::fromLatin1(QByteArray(1, k.prefixo) + k.codigo);
        return out;
    };
    const QString pool = QString::fromUtf8("^~!#*_;\\<>AB01 \r\nÇ");
    quint32 semente = 4321;
    auto proximo = [&] { return semente = semente * 1103515245u + 12345u, (semente >> 16) & 0x7fff; };
    for (const QString& modelo : modelos) {
        SCOPED_TRACE(modelo.toStdString());
        // The reference list comes from plain values, so no escaping is needed and no ^FH is
        // inserted.
        const QStringList esperados = comandos(PreencheModeloZpl(modelo, {{"A", "x"}, {"B", "y"}}));
        for (int i = 0; i < 1000; ++i) {
            QString a, b;
            for (int k = int(proximo() % 10); k > 0; --k) a += pool[int(proximo() % pool.size())];
            for (int k = int(proximo() % 10); k > 0; --k) b += pool[int(proximo() % pool.size())];
            const QString saida = PreencheModeloZpl(modelo, {{"A", a}, {"B", b}});
            // ASSERT_EQ ends the whole test at the first mismatch, printing the output that broke
            // it.
            ASSERT_EQ(comandos(saida), esperados) << saida.toStdString();
        }
    }
}
