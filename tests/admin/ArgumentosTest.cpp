// kapro-admin's command line turned into the station's column values: what reaches the
// database is only column names of ours with checked values, and the wrong forms are refused
// before any connection.

#include "Argumentos.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace admin;

namespace {

// Returns the value of the first pair whose column matches, or the marker "<ausente>" when no pair
// does, so a missing column shows up in the failure message as that word.
QString valor(const Colunas& colunas, const QString& coluna) {
    for (const auto& [c, v] : colunas)
        if (c == coluna) return v;
    return "<ausente>";
}

} // namespace

// Serial text: keys become the station's column names; the port is upper-cased, "odd" becomes
// ÍMPAR, "rts/cts" becomes HARDWARE, the bare word "default" sets padrao, and comunicacao is "S".
// Network text: "net" is split at the colon into ip and ip_porta, and comunicacao is "I".
TEST(ArgumentosAdmin, BalancaSerialERede) {
    // The C++ literal "\\," reaches the parser as a backslash and a comma, so the comma stays
    // inside the description instead of starting a new key. The expected description has the
    // backslash removed.
    const EspecBalanca serial = interpretaBalanca("port=com1, model=toledo, baud=4800, data=7, stop=2, parity=odd, "
                                                  "flow=rts/cts, description=Plataforma\\, 300 kg, default");
    EXPECT_EQ(serial.modelo, "TOLEDO");
    EXPECT_EQ(serial.padrao, std::optional<bool>(true));
    EXPECT_EQ(valor(serial.colunas, "porta"), "COM1");
    EXPECT_EQ(valor(serial.colunas, "bits_segundos"), "4800");
    EXPECT_EQ(valor(serial.colunas, "bits_dados"), "7");
    EXPECT_EQ(valor(serial.colunas, "bits_parada"), "2");
    EXPECT_EQ(valor(serial.colunas, "paridade"), QString::fromUtf8("ÍMPAR"));
    EXPECT_EQ(valor(serial.colunas, "controle_fluxo"), "HARDWARE");
    EXPECT_EQ(valor(serial.colunas, "descricao_balanca"), "Plataforma, 300 kg");
    EXPECT_EQ(valor(serial.colunas, "comunicacao"), "S");

    const EspecBalanca rede = interpretaBalanca("net=10.1.2.40:4001,model=GENERIC,posicoes_peso=3,request=5");
    // GENERIC leaves modelo empty, but the frame keys still reach colunas; "request" is stored as
    // comando_leitura_balanca.
    EXPECT_TRUE(rede.modelo.isEmpty());
    EXPECT_EQ(valor(rede.colunas, "ip"), "10.1.2.40");
    EXPECT_EQ(valor(rede.colunas, "ip_porta"), "4001");
    EXPECT_EQ(valor(rede.colunas, "comunicacao"), "I");
    EXPECT_EQ(valor(rede.colunas, "comando_leitura_balanca"), "5");
    // The text names no key for protocolo_captura_peso, yet the network form is expected to carry
    // "1" there.
    EXPECT_EQ(valor(rede.colunas, "protocolo_captura_peso"), "1");

    // A device path keeps its letters.
    EXPECT_EQ(valor(interpretaBalanca("port=/dev/serial/by-id/usb-Ab").colunas, "porta"), "/dev/serial/by-id/usb-Ab");
}

// The escapes \r and \x03 in "end" become the real control characters. Keys not given get
// defaults: 9600 baud, 8 data bits and parity NENHUM. An explicit baud replaces the default.
TEST(ArgumentosAdmin, LeitorTemLinhaSerialCompleta) {
    const Colunas c = interpretaLeitor("port=com2,end=\\r\\x03");
    EXPECT_EQ(valor(c, "porta_leitor"), "COM2");
    EXPECT_EQ(valor(c, "string_fim_leitor"), QString("\r\x03"));
    EXPECT_EQ(valor(c, "bits_segundos_leitor"), "9600");
    EXPECT_EQ(valor(c, "bits_dados_leitor"), "8");
    EXPECT_EQ(valor(c, "paridade_leitor"), "NENHUM");
    EXPECT_EQ(valor(interpretaLeitor("port=COM2,baud=19200"), "bits_segundos_leitor"), "19200");
}

TEST(ArgumentosAdmin, FormasRecusadas) {
    // Each case wraps one call in a lambda, so a single loop can run them all and SCOPED_TRACE can
    // name the case that did not throw.
    struct Caso {
        const char* nome;
        std::function<void()> chamada;
    };
    // These cover conflicting and missing keys, unknown and repeated keys, out-of-range values, a
    // frame column whose value carries SQL text, and --set names outside the allowed columns. They
    // also cover bad logins, resolutions, line types, permissions and number lists, including
    // zero.
    const std::vector<Caso> casos{
        {"serial e rede na mesma balança", [] { interpretaBalanca("port=COM1,net=10.0.0.1:4001"); }},
        {"balança sem porta", [] { interpretaBalanca("model=TOLEDO"); }},
        {"chave desconhecida", [] { interpretaBalanca("port=COM1,speed=9600"); }},
        {"chave repetida", [] { interpretaBalanca("port=COM1,baud=9600,baud=4800"); }},
        {"bits de parada", [] { interpretaBalanca("port=COM1,stop=3"); }},
        {"paridade", [] { interpretaBalanca("port=COM1,parity=talvez"); }},
        {"coluna de quadro não numérica", [] { interpretaBalanca("port=COM1,posicoes_peso=3); DROP TABLE x"); }},
        {"rede sem porta TCP", [] { interpretaBalanca("net=10.0.0.1"); }},
        {"coluna fora da lista em --set", [] { interpretaColunasEstacao({"estacao=OUTRA"}); }},
        {"nome de coluna com SQL em --set", [] { interpretaColunasEstacao({"nome_alias, estacao=y"}); }},
        {"--set sem valor", [] { interpretaColunasEstacao({"porta_leitor_2"}); }},
        {"login com acento", [] { normalizaLogin(QString::fromUtf8("JOÃO")); }},
        {"login começando por algarismo", [] { normalizaLogin("1OPERADOR"); }},
        {"login com aspas", [] { normalizaLogin("A\"B"); }},
        {"resolução", [] { codigoResolucao("250"); }},
        {"tipo de linha", [] { tiposLinha("D,X"); }},
        {"permissão", [] { colunasPermissao("reprint,superuser"); }},
        {"linha não numérica", [] { listaNumeros("10,a", "Linha"); }},
        {"linha zero", [] { listaNumeros("0", "Linha"); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case must throw ErroAdmin specifically; any other exception type, or no exception,
        // fails the case.
        EXPECT_THROW(c.chamada(), ErroAdmin);
    }
}

// Logins are trimmed and upper-cased, and station names are upper-cased. Port names like lpt1 are
// upper-cased, while host:port and device paths keep their case. tiposLinha drops repeats and
// keeps first-seen order, so "d,e,d" gives D,E. The permission alias "reprint" maps to its column,
// and a real column name passes through. A --set value is translated like the scale's, so "even"
// gives PAR.
TEST(ArgumentosAdmin, NomesNormalizados) {
    EXPECT_EQ(normalizaLogin(" maria_2 "), "MARIA_2");
    EXPECT_EQ(normalizaEstacao("desossa-01"), "DESOSSA-01");
    EXPECT_EQ(normalizaPorta("lpt1"), "LPT1");
    EXPECT_EQ(normalizaPorta("impressora-exp:9100"), "impressora-exp:9100");
    EXPECT_EQ(normalizaPorta("/dev/usb/lp0"), "/dev/usb/lp0");
    EXPECT_EQ(codigoResolucao("300"), "2");
    EXPECT_EQ(tiposLinha("d,e,d"), (QStringList{"D", "E"}));
    EXPECT_EQ(colunasPermissao("reprint,permite_impressao_2_via"),
              (QStringList{"permite_reimpressao_etiquetas", "permite_impressao_2_via"}));
    EXPECT_EQ(valor(interpretaColunasEstacao({"paridade_leitor_2=even", "string_fim_leitor_2=\\r"}), "paridade_leitor_2"), "PAR");
}
