/*
 * Checks how peripheral settings are loaded from the kapro_pcp tables into a
 * TParametrizacaoPeriferico. CarregaParametrizacaoPeriferico takes a company, a station name and a
 * scale item: it reads the station row, and where an item is given, that item's columns win over
 * the station's, with the scale model as a fallback for a few columns. CarregaParametrizacaoPadrao
 * picks the station's default item, and for a station with no items it gives the station row
 * alone. Each test inserts its own rows through the fixture's exec, then compares the loaded
 * record field by field, or against a default-built record when nothing matches. Text columns such
 * as parity and flow control go through TraduzParidade and TraduzControleFluxo, which are also
 * tested directly. AtualizaPortaSerialBalanca writes a detected port back to the item so that the
 * next load sees it.
 */
#include "support/DbFixture.h"

#include "weighing/Rotinas.h"

#include <functional>

using RotinasTest = DbFixture;

namespace {

// Gives a parity value its enum name, so EXPECT_STREQ failures print a readable value. "?" is
// returned for any value the switch does not name.
const char* nome(TParidadePeriferico p) {
    switch (p) {
    case ppNenhum:
        return "ppNenhum";
    case ppPar:
        return "ppPar";
    case ppImpar:
        return "ppImpar";
    case ppMarca:
        return "ppMarca";
    case ppEspaco:
        return "ppEspaco";
    }
    return "?";
}
// The same for flow control, so expected and actual values print as names.
const char* nome(TControleFluxo c) {
    switch (c) {
    case cfNenhum:
        return "cfNenhum";
    case cfHardware:
        return "cfHardware";
    case cfSoftware:
        return "cfSoftware";
    }
    return "?";
}

// A station row with scale settings of its own and the model name in BALANCA.
const char* const EstacaoCompleta = R"(
INSERT INTO kapro_pcp.parametro_balanca (
    id_parametro_balanca, estacao, codigo_empresa, balanca, porta_impressora_1, porta_impressora_2,
    armazena_buffer, bits_dados, bits_parada, bits_segundos, caracter_estab, caracter_zerada,
    casas_decimais_arredonda_peso, controle_fluxo, fim_string, inicio_string, intervalo_peso,
    mascara_string_peso, numero_decimais, paridade, porta, posicoes_estab, posicoes_peso,
    quantidade_verificacao_peso, sleep, tamanho_string, utiliza_estabilizacao_balanca, variacao_verificacao_peso,
    porta_leitor, tipo_leitor, string_inicio_leitor, string_fim_leitor, bits_segundos_leitor, bits_dados_leitor,
    bits_parada_leitor, paridade_leitor, controle_fluxo_leitor, enviar_feedback_leitor_serial,
    ativa_leitor_2, porta_leitor_2, tipo_leitor_2, string_inicio_leitor_2, string_fim_leitor_2,
    bits_segundos_leitor_2, bits_dados_leitor_2, bits_parada_leitor_2, paridade_leitor_2,
    controle_fluxo_leitor_2, env_feedback_leitor_serial_2,
    porta_leitor_ph, tipo_leitor_ph, bits_segundos_leitor_ph, bits_dados_leitor_ph, bits_parada_leitor_ph,
    paridade_leitor_ph, controle_fluxo_leitor_ph, utiliza_leitor_ph, string_inicio_leitor_ph,
    string_fim_leitor_ph, tamanho_medicao_ph, posicao_inicio_medicao_ph, numero_decimais_medicao_ph,
    usa_spool_impressao_etiqueta, terminal_sem_porta_serial, utiliza_rfid,
    equip_clas_confirmacao_auto, equip_clas_carc_ini_str, equip_clas_carc_fim_str, equip_clas_porta,
    equip_clas_bits_segundos, equip_clas_bits_dados, equip_clas_bits_parada, equip_clas_paridade,
    equip_clas_controle_fluxo, equip_clas_inicio_toucinho, equip_clas_tamanho_toucinho,
    equip_clas_inicio_lombo, equip_clas_tamanho_lombo, equip_clas_inicio_pcm, equip_clas_tamanho_pcm,
    terminal_dif, trocar_prod_balanca_zerada, utiliza_estabilizacao_balancao)
VALUES (
    901, 'TESTE-SEM-ITEM', 1, 'lider', 'lpt1', 'impressora-rede:9100',
    1, 7, 1.5, 4800, 'EST', 'IN',
    2, 'hardware', 3, 2, 250,
    '#0.000', 3, 'ímpar', 'com2', 1, 2,
    4, 120, 6, 0, 3,
    'com5', 'S', '#', '$', 9600, 8,
    2, 'par', 'Software', 1,
    1, '/dev/ttyUSB1', 'L', 'A', 'Z',
    2400, 5, 1, 'Marca',
    'RTS/CTS', 1,
    'com6', 'S', 1200, 6, 1.5,
    'espaço', 'NENHUM', 1, 'P',
    'H', 5, 3, 2,
    1, 4, 1,
    1, 'CI', 'CF', 'com9',
    19200, 8, 2, 'nenhum',
    'hardware', 10, 11,
    14, 15, 20, 21,
    1, 1, 0)
)";

} // namespace

// A default-built record is not parametrized, has both stabilization flags at 1 and every other
// checked field at zero or empty. NoRowLeavesTheClearedRecord expects exactly this record whenever
// a lookup finds nothing.
TEST_F(RotinasTest, ClearedRecord) {
    const TParametrizacaoPeriferico r;
    EXPECT_FALSE(r.Parametrizado);
    EXPECT_EQ(r.UtilizaEstabilizacaoBalanca, 1);
    EXPECT_EQ(r.UtilizaEstabilizacaoBalancao, 1);
    EXPECT_EQ(r.id_parametro_balanca_item, 0);
    EXPECT_EQ(r.id_parametro_balanca, 0);
    EXPECT_TRUE(r.Balanca.isEmpty());
    EXPECT_TRUE(r.portaImpressora1.isEmpty());
    EXPECT_EQ(r.Paridade, ppNenhum);
    EXPECT_EQ(r.ControleFluxo, cfNenhum);
    EXPECT_EQ(r.BitsParada, 0);
    EXPECT_EQ(r.TamanhoBuffer, 0);
}

// Without scale items the station's own row is the whole setting: its model column, the
// generic routine, and every reader, printer and device column in its field.
TEST_F(RotinasTest, StationWithoutItemsGivesItsOwnSettings) {
    exec(EstacaoCompleta);
    // Counting statements around the call shows that a station without scale items is loaded with
    // a single query.
    const auto antes = handle->statementCount();
    // Item 0 for a station that has no items loads the station row alone.
    const TParametrizacaoPeriferico r = CarregaParametrizacaoPeriferico(1, "TESTE-SEM-ITEM", 0);
    EXPECT_EQ(handle->statementCount(), antes + 1);

    EXPECT_TRUE(r.Parametrizado);
    EXPECT_TRUE(r.ArmazenaBuffer);
    // The model name and the COM port are upper-cased: 'lider' becomes "LIDER" and 'com2' becomes
    // "COM2".
    EXPECT_EQ(r.Balanca, "LIDER");
    EXPECT_EQ(r.TipoRotinaBalanca, "G");
    EXPECT_EQ(r.PortaComunicacao, "COM2");
    EXPECT_EQ(r.TempoEspera, 120);
    // caracter_estab 'EST' keeps only its first letter, "E", and caracter_zerada 'IN' fills
    // CaracterOsc with "I".
    EXPECT_EQ(r.CaracterEstab, "E");
    EXPECT_EQ(r.CaracterOsc, "I");
    EXPECT_EQ(r.MascaraStringPeso, "#0.000");
    // Both stabilization columns are 0 in the row, which replaces the record's default of 1.
    EXPECT_EQ(r.UtilizaEstabilizacaoBalanca, 0);
    EXPECT_EQ(r.UtilizaEstabilizacaoBalancao, 0);
    // Nothing in the station row sets TamanhoBuffer. In ItemValuesOverStationValues it comes from
    // the item or nowhere.
    EXPECT_EQ(r.TamanhoBuffer, 0);
    EXPECT_EQ(r.TamanhoString, 6);
    EXPECT_EQ(r.NumeroDecimais, 3);
    // inicio_string 2 and fim_string 3 are kept as character codes.
    EXPECT_EQ(r.CaracterInicio, 2);
    EXPECT_EQ(r.CaracterFim, 3);
    // posicoes_peso fills PosicoesInicioPeso and posicoes_estab fills PosicoesInicioEstab.
    EXPECT_EQ(r.PosicoesInicioPeso, 2);
    EXPECT_EQ(r.PosicoesInicioEstab, 1);
    EXPECT_EQ(r.QuantidadeVerificacaoPeso, 4);
    EXPECT_EQ(r.VariacaoVerificacaoPeso, 3);
    EXPECT_EQ(r.BitsSegundos, 4800);
    EXPECT_EQ(r.BitsDados, 7);
    // bits_parada keeps its fraction, 1.5.
    EXPECT_EQ(r.BitsParada, 1.5);
    // 'ímpar', lower case with its accent, becomes ppImpar, and 'hardware', lower case, becomes
    // cfHardware.
    EXPECT_STREQ(nome(r.Paridade), "ppImpar");
    EXPECT_STREQ(nome(r.ControleFluxo), "cfHardware");
    EXPECT_EQ(r.IntervaloPeso, 250);

    EXPECT_EQ(r.PortaComunicacaoLeitor, "COM5");
    EXPECT_EQ(r.TipoLeitor, "S");
    EXPECT_EQ(r.StringInicioLeitor, "#");
    EXPECT_EQ(r.StringFimLeitor, "$");
    EXPECT_EQ(r.BitsSegundosLeitor, 9600);
    EXPECT_EQ(r.BitsDadosLeitor, 8);
    EXPECT_EQ(r.BitsParadaLeitor, 2);
    // The first reader's 'par' becomes ppPar and 'Software' becomes cfSoftware.
    EXPECT_STREQ(nome(r.ParidadeLeitor), "ppPar");
    EXPECT_STREQ(nome(r.ControleFluxoLeitor), "cfSoftware");
    EXPECT_EQ(r.EnviarFeedBackLeitorSerial, 1);

    // These three fields come from an item or from the scale model, so a station row with neither
    // leaves them at 0.
    EXPECT_EQ(r.FormaEnvioPeso, 0);
    EXPECT_EQ(r.PosicaoInicioIndicadorPesagem, 0);
    EXPECT_EQ(r.TamanhoIndicadorPesagem, 0);

    EXPECT_EQ(r.AtivaLeitor2, 1);
    EXPECT_EQ(r.PortaComunicacaoLeitor2, "/dev/ttyUSB1"); // a device path keeps its letters
    EXPECT_EQ(r.TipoLeitor2, "L");
    EXPECT_EQ(r.StringInicioLeitor2, "A");
    EXPECT_EQ(r.StringFimLeitor2, "Z");
    EXPECT_EQ(r.BitsSegundosLeitor2, 2400);
    EXPECT_EQ(r.BitsDadosLeitor2, 5);
    EXPECT_EQ(r.BitsParadaLeitor2, 1);
    // 'Marca' becomes ppMarca. 'RTS/CTS' is not one of the recognised flow-control texts, so the
    // second reader keeps its prior value, cfNenhum.
    EXPECT_STREQ(nome(r.ParidadeLeitor2), "ppMarca");
    EXPECT_STREQ(nome(r.ControleFluxoLeitor2), "cfNenhum");
    EXPECT_EQ(r.EnviarFeedBackLeitorSerial2, 1);

    EXPECT_EQ(r.PortaComunicacaoLeitorPH, "COM6");
    EXPECT_EQ(r.TipoLeitorPH, "S");
    EXPECT_EQ(r.BitsSegundosLeitorPH, 1200);
    EXPECT_EQ(r.BitsDadosLeitorPH, 6);
    EXPECT_EQ(r.BitsParadaLeitorPH, 1.5);
    // 'espaço' becomes ppEspaco, and 'NENHUM' becomes cfNenhum.
    EXPECT_STREQ(nome(r.ParidadeLeitorPH), "ppEspaco");
    EXPECT_STREQ(nome(r.ControleFluxoLeitorPH), "cfNenhum");
    // utiliza_leitor_ph 1 fills TerminalPossuiLeitorPH.
    EXPECT_EQ(r.TerminalPossuiLeitorPH, 1);
    EXPECT_EQ(r.StringInicioLeitorPH, "P");
    EXPECT_EQ(r.StringFimLeitorPH, "H");
    EXPECT_EQ(r.TamanhoMedicaoPH, 5);
    EXPECT_EQ(r.PosicaoInicioMedicaoPH, 3);
    EXPECT_EQ(r.NumeroDecimaisMedicaoPH, 2);

    EXPECT_TRUE(r.UsaSpoolImpressaoEtiqueta);
    // terminal_sem_porta_serial keeps the stored 4 as a number, not as a true/false flag.
    EXPECT_EQ(r.TerminalSemPortaSerial, 4);
    EXPECT_EQ(r.utilizaRFID, 1);

    EXPECT_TRUE(r.EquipClasConfirmacaoAuto);
    EXPECT_EQ(r.EquipClasCarcIniStr, "CI");
    EXPECT_EQ(r.EquipClasCarcFimStr, "CF");
    EXPECT_EQ(r.EquipClasPortaComunicacao, "COM9");
    EXPECT_EQ(r.EquipClasBitsSegundos, 19200);
    EXPECT_EQ(r.EquipClasBitsDados, 8);
    EXPECT_EQ(r.EquipClasBitsParada, 2);
    // The classifier's 'nenhum' becomes ppNenhum, and its 'hardware' becomes cfHardware.
    EXPECT_STREQ(nome(r.EquipClasParidade), "ppNenhum");
    EXPECT_STREQ(nome(r.EquipClasControleFluxo), "cfHardware");
    EXPECT_EQ(r.PosicaoInicialToucinho, 10);
    EXPECT_EQ(r.TamanhoToucinho, 11);
    EXPECT_EQ(r.PosicaoInicialLombo, 14);
    EXPECT_EQ(r.TamanhoLombo, 15);
    EXPECT_EQ(r.PosicaoCarneMagra, 20);
    EXPECT_EQ(r.TamanhoCarneMagra, 21);

    // The request command, the capture protocol and the network fields are columns only an item
    // supplies, so they stay at 0 or empty here.
    EXPECT_EQ(r.ComandoLeituraPrix, 0);
    EXPECT_EQ(r.protocoloBalancaPrix, 0);
    // trocar_prod_balanca_zerada and terminal_dif come straight from the station row.
    EXPECT_EQ(r.trocarProdBalancaZerada, 1);
    EXPECT_EQ(r.protocoloCapturaPeso, 0);
    EXPECT_EQ(r.portaImpressora1, "lpt1"); // printer ports go to the printer roads as stored
    EXPECT_EQ(r.portaImpressora2, "impressora-rede:9100");
    EXPECT_EQ(r.balancaComunicacao, "");
    EXPECT_EQ(r.balancaIP, "");
    EXPECT_EQ(r.balancaIpPorta, 0);
    EXPECT_EQ(r.terminalDIF, 1);
    EXPECT_EQ(r.detectar_porta_serial, 0);
    EXPECT_EQ(r.id_parametro_balanca_item, 0);
    // 901 is the station row's id. With no item involved, the item id stays 0.
    EXPECT_EQ(r.id_parametro_balanca, 901);

    // With no items for the station, the default load returns the same record, so both entry
    // points agree.
    EXPECT_EQ(CarregaParametrizacaoPadrao(1, "TESTE-SEM-ITEM"), r);
}

// One scale of the station: each scale column comes from the item where the item has it,
// from the station (or the model, or nothing) where the item's column is null.
TEST_F(RotinasTest, ItemValuesOverStationValues) {
    // Scale model 903: name 'digitron', routine 'm', and the three weighing-indicator columns that
    // an item falls back to when its own are null.
    exec(R"(
INSERT INTO kapro_pcp.balanca (id_balanca, nome_modelo_balanca, rotina, forma_envio_peso,
                               posicao_inicio_seq_pesagem, tamanho_seq_pesagem)
VALUES (903, 'digitron', 'm', 1, 4, 5))");
    // Station 902 carries model text 'TOLEDO' and its own serial values. These are the semItem
    // expectations below.
    exec(R"(
INSERT INTO kapro_pcp.parametro_balanca (
    id_parametro_balanca, estacao, codigo_empresa, balanca,
    armazena_buffer, bits_dados, bits_parada, bits_segundos, caracter_estab, caracter_zerada,
    casas_decimais_arredonda_peso, controle_fluxo, fim_string, inicio_string, intervalo_peso,
    mascara_string_peso, numero_decimais, paridade, porta, posicoes_estab, posicoes_peso,
    quantidade_verificacao_peso, sleep, tamanho_string, utiliza_estabilizacao_balanca, variacao_verificacao_peso)
VALUES (902, 'TESTE-ITENS', 1, 'TOLEDO',
    0, 8, 2, 9600, 'E', 'I',
    3, 'SOFTWARE', 3, 2, 250,
    '0.000', 3, 'MARCA', 'COM1', 1, 2,
    3, 100, 6, 1, 1))");
    // Item 8 is the station's default; item 7 is asked for by its id.
    exec(R"(
INSERT INTO kapro_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca, id_balanca, padrao)
VALUES (7, 902, 903, 0), (8, 902, NULL, 1))");

    // Each case holds the item column, the SQL literal written into it, the field's text when the
    // item has a value, the text when the item's column is null, and a reader that turns the field
    // into text.
    struct Caso {
        const char* coluna;
        const char* valorItem;
        QString comItem;
        QString semItem;
        std::function<QString(const TParametrizacaoPeriferico&)> campo;
    };
    // Prints any number through QString::number, so 1.5 stays "1.5". The bool ArmazenaBuffer goes
    // through int first.
    const auto n = [](auto v) { return QString::number(v); };
    const std::vector<Caso> casos = {
        {"armazena_buffer", "1", "1", "0", [&](auto& r) { return n(int(r.ArmazenaBuffer)); }},
        {"bits_dados", "7", "7", "8", [&](auto& r) { return n(r.BitsDados); }},
        {"bits_parada", "1.5", "1.5", "2", [&](auto& r) { return n(r.BitsParada); }},
        {"bits_segundos", "19200", "19200", "9600", [&](auto& r) { return n(r.BitsSegundos); }},
        {"caracter_estab", "'SX'", "S", "E", [](auto& r) { return r.CaracterEstab; }},
        {"caracter_zerada", "'M'", "M", "I", [](auto& r) { return r.CaracterOsc; }},
        {"controle_fluxo", "'Hardware'", "cfHardware", "cfSoftware",
         [](auto& r) { return nome(r.ControleFluxo); }},
        {"fim_string", "13", "13", "3", [&](auto& r) { return n(r.CaracterFim); }},
        {"inicio_string", "10", "10", "2", [&](auto& r) { return n(r.CaracterInicio); }},
        {"intervalo_peso", "500", "500", "250", [&](auto& r) { return n(r.IntervaloPeso); }},
        {"mascara_string_peso", "'###'", "###", "0.000", [](auto& r) { return r.MascaraStringPeso; }},
        {"numero_decimais", "2", "2", "3", [&](auto& r) { return n(r.NumeroDecimais); }},
        {"paridade", "'Par'", "ppPar", "ppMarca", [](auto& r) { return nome(r.Paridade); }},
        {"porta", "'com4'", "COM4", "COM1", [](auto& r) { return r.PortaComunicacao; }},
        {"posicoes_estab", "5", "5", "1", [&](auto& r) { return n(r.PosicoesInicioEstab); }},
        {"posicoes_peso", "6", "6", "2", [&](auto& r) { return n(r.PosicoesInicioPeso); }},
        {"quantidade_verificacao_peso", "4", "4", "3",
         [&](auto& r) { return n(r.QuantidadeVerificacaoPeso); }},
        {"sleep", "50", "50", "100", [&](auto& r) { return n(r.TempoEspera); }},
        {"tamanho_string", "9", "9", "6", [&](auto& r) { return n(r.TamanhoString); }},
        {"utiliza_estabilizacao_balanca", "0", "0", "1",
         [&](auto& r) { return n(r.UtilizaEstabilizacaoBalanca); }},
        {"variacao_verificacao_peso", "2", "2", "1", [&](auto& r) { return n(r.VariacaoVerificacaoPeso); }},
        // Item, else the scale model.
        {"forma_envio_peso", "2", "2", "1", [&](auto& r) { return n(r.FormaEnvioPeso); }},
        {"posicao_inicio_seq_pesagem", "3", "3", "4",
         [&](auto& r) { return n(r.PosicaoInicioIndicadorPesagem); }},
        {"tamanho_seq_pesagem", "8", "8", "5", [&](auto& r) { return n(r.TamanhoIndicadorPesagem); }},
        // Item, else nothing.
        {"tamanho_buffer", "20", "20", "0", [&](auto& r) { return n(r.TamanhoBuffer); }},
        {"comando_leitura_balanca", "5", "5", "0", [&](auto& r) { return n(r.ComandoLeituraPrix); }},
        {"protocolo_captura_peso", "1", "1/1", "0/0",
         [&](auto& r) { return n(r.protocoloBalancaPrix) + "/" + n(r.protocoloCapturaPeso); }},
        {"comunicacao", "'I'", "I", "", [](auto& r) { return r.balancaComunicacao; }},
        {"ip", "'10.0.0.5'", "10.0.0.5", "", [](auto& r) { return r.balancaIP; }},
        {"ip_porta", "9761", "9761", "0", [&](auto& r) { return n(r.balancaIpPorta); }},
        {"detectar_porta_serial", "1", "1", "0", [&](auto& r) { return n(r.detectar_porta_serial); }},
    };

    // Every item column is set before a single load, so one record checks all the overrides at
    // once.
    for (const Caso& c : casos)
        exec(
            QString("UPDATE kapro_pcp.parametro_balanca_item SET %1 = %2 WHERE id_parametro_balanca_item = 7")
                .arg(c.coluna, c.valorItem));
    // Item 7 points at model 903, so the model's 'digitron' and 'm' appear upper-cased as Balanca
    // and TipoRotinaBalanca.
    TParametrizacaoPeriferico r = CarregaParametrizacaoPeriferico(1, "TESTE-ITENS", 7);
    ASSERT_TRUE(r.Parametrizado);
    EXPECT_EQ(r.id_parametro_balanca_item, 7);
    EXPECT_EQ(r.id_parametro_balanca, 902);
    EXPECT_EQ(r.Balanca, "DIGITRON");
    EXPECT_EQ(r.TipoRotinaBalanca, "M");
    // Item columns are read as station columns are: 'SX' keeps only "S" and 'com4' becomes "COM4".
    // protocolo_captura_peso 1 sets both protocoloBalancaPrix and protocoloCapturaPeso, hence
    // "1/1".
    for (const Caso& c : casos)
        EXPECT_EQ(c.campo(r), c.comItem) << c.coluna << " set on the item";

    // Setting every item column to NULL shows each fallback. Serial settings come from station
    // 902, the indicator columns from model 903 (1, 4, 5), and the item-only columns end up at 0
    // or empty.
    for (const Caso& c : casos)
        exec(QString(
                 "UPDATE kapro_pcp.parametro_balanca_item SET %1 = NULL WHERE id_parametro_balanca_item = 7")
                 .arg(c.coluna));
    r = CarregaParametrizacaoPeriferico(1, "TESTE-ITENS", 7);
    ASSERT_TRUE(r.Parametrizado);
    EXPECT_EQ(r.id_parametro_balanca_item, 7);
    for (const Caso& c : casos)
        EXPECT_EQ(c.campo(r), c.semItem) << c.coluna << " null on the item";

    // A scale without a model: the station's model name, the generic routine, nothing from a model.
    r = CarregaParametrizacaoPeriferico(1, "TESTE-ITENS", 8);
    // Item 8 has no id_balanca, so nothing comes from a model: the station's model name, the
    // generic routine, and zeros for the model-only fields.
    EXPECT_EQ(r.id_parametro_balanca_item, 8);
    EXPECT_EQ(r.Balanca, "TOLEDO");
    EXPECT_EQ(r.TipoRotinaBalanca, "G");
    EXPECT_EQ(r.FormaEnvioPeso, 0);
    EXPECT_EQ(r.PosicaoInicioIndicadorPesagem, 0);
    // Item 8 is the station's default (padrao 1), so the default load returns this same record.
    EXPECT_EQ(CarregaParametrizacaoPadrao(1, "TESTE-ITENS"), r);
}

// One station with one item exists, and every lookup in the table misses it: a wrong company, a
// lower-case name, an item of another station, an unknown item, an empty name. The last check
// shows that the real triple does load.
TEST_F(RotinasTest, NoRowLeavesTheClearedRecord) {
    exec("INSERT INTO kapro_pcp.parametro_balanca (id_parametro_balanca, estacao, codigo_empresa, balanca, "
         "porta, "
         "utiliza_estabilizacao_balanca, utiliza_estabilizacao_balancao) VALUES (904, 'TESTE-X', 1, 'LIDER', "
         "'COM3', 0, 0)");
    exec("INSERT INTO kapro_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca, "
         "padrao) "
         "VALUES (941, 904, 1)");
    struct Caso {
        int empresa;
        QString estacao;
        int item;
    } const casos[] = {
        {1, "NAO-EXISTE", 0},
        {2, "TESTE-X", 0}, // the station belongs to another company
        {2, "TESTE-X", 941},
        {1, "teste-x", 0},      // names are compared as stored
        {1, "TESTE-X", 1},      // a scale of another station
        {1, "TESTE-X", 999999}, // no such scale
        {1, "", 0},
    };
    for (const Caso& c : casos) {
        const TParametrizacaoPeriferico r = CarregaParametrizacaoPeriferico(c.empresa, c.estacao, c.item);
        EXPECT_FALSE(r.Parametrizado) << c.empresa << " " << c.estacao.toStdString() << " " << c.item;
        // Comparing with a default-built record shows that a partial match left no field filled
        // in.
        EXPECT_TRUE(r == TParametrizacaoPeriferico{})
            << c.empresa << " " << c.estacao.toStdString() << " " << c.item;
        // The station row stores 0 for both stabilization flags, but a failed lookup still shows
        // 1, so nothing from the row was copied.
        EXPECT_EQ(r.UtilizaEstabilizacaoBalanca, 1);
        EXPECT_EQ(r.UtilizaEstabilizacaoBalancao, 1);
    }
    EXPECT_TRUE(CarregaParametrizacaoPeriferico(1, "TESTE-X", 941).Parametrizado);
}

// Parity text is matched in any letter case but is otherwise exact. "Í" in either case, or "I"
// followed by a combining acute accent, gives ppImpar. Any text not recognised, including "IMPAR",
// "ODD", a leading space or an empty string, gives ppEspaco.
TEST_F(RotinasTest, ParityText) {
    const struct {
        QString texto;
        TParidadePeriferico esperado;
    } casos[] = {
        {"NENHUM", ppNenhum},
        {"Nenhum", ppNenhum},
        {"PAR", ppPar},
        {"par", ppPar},
        {QString::fromUtf8("ÍMPAR"), ppImpar},
        {QString::fromUtf8("Ímpar"), ppImpar},
        {QString::fromUtf8("ímpar"), ppImpar},
        {QString::fromUtf8("I\u0301mpar"), ppImpar}, // the accent typed as a separate mark
        {"IMPAR", ppEspaco},                         // without the accent it is another word
        {"Impar", ppEspaco},
        {"MARCA", ppMarca},
        {"marca", ppMarca},
        {QString::fromUtf8("Espaço"), ppEspaco},
        {"ODD", ppEspaco},
        {" PAR", ppEspaco},
        {"", ppEspaco},
    };
    for (const auto& c : casos)
        EXPECT_STREQ(nome(TraduzParidade(c.texto)), nome(c.esperado)) << c.texto.toStdString();
}

// "NENHUM", "HARDWARE" and "SOFTWARE", in any letter case, replace the current flow control. Any
// other text, including an empty one, returns the current value unchanged, as with "XON/XOFF" from
// cfNenhum or "RTS/CTS" from cfHardware.
TEST_F(RotinasTest, FlowControlText) {
    const struct {
        QString texto;
        TControleFluxo atual;
        TControleFluxo esperado;
    } casos[] = {
        {"NENHUM", cfHardware, cfNenhum},    {"nenhum", cfSoftware, cfNenhum},
        {"HARDWARE", cfNenhum, cfHardware},  {"Hardware", cfSoftware, cfHardware},
        {"software", cfNenhum, cfSoftware},  {"XON/XOFF", cfNenhum, cfNenhum},
        {"RTS/CTS", cfHardware, cfHardware}, {"", cfSoftware, cfSoftware},
    };
    for (const auto& c : casos)
        EXPECT_STREQ(nome(TraduzControleFluxo(c.texto, c.atual)), nome(c.esperado))
            << c.texto.toStdString() << " from " << nome(c.atual);
}

// Item 0 takes the default scale: PADRAO 1, a scale with PADRAO empty counting as default too.
TEST_F(RotinasTest, DefaultItemChosenByPadrao) {
    // Station 905 with three items on distinct ports, so the loaded port shows which item was
    // chosen.
    exec("INSERT INTO kapro_pcp.parametro_balanca (id_parametro_balanca, estacao, codigo_empresa) "
         "VALUES (905, 'TESTE-PADRAO', 1)");
    exec("INSERT INTO kapro_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca, "
         "porta) "
         "VALUES (51, 905, 'COM51'), (52, 905, 'COM52'), (53, 905, 'COM53')");
    const struct {
        const char* padroes; // PADRAO of items 51, 52, 53
        double esperado;     // 0 = nothing loaded
    } casos[] = {
        {"0, 1, 0", 52},    {"1, 0, 0", 51},
        {"0, 0, NULL", 53}, {"NULL, 1, NULL", 52}, // the scale marked as default before the ones left empty
        {"0, 0, 0", 0},                            // no default scale
    };
    for (const auto& c : casos) {
        // One UPDATE sets padrao on all three items at once by pairing two unnested arrays element
        // by element. The CAST gives the array a numeric type whatever mix of numbers and NULL the
        // case writes.
        exec(QString("UPDATE kapro_pcp.parametro_balanca_item i SET padrao = v.padrao "
                     "FROM (SELECT unnest(ARRAY[51, 52, 53]) AS id, unnest(CAST(ARRAY[%1] AS numeric[])) AS "
                     "padrao) v "
                     "WHERE i.id_parametro_balanca_item = v.id")
                 .arg(c.padroes));
        // From the cases: an item with padrao 1 wins, an item with NULL counts as a default after
        // it, and an item with 0 never does. So "0, 0, NULL" picks 53 and "NULL, 1, NULL" picks
        // 52.
        const TParametrizacaoPeriferico r = CarregaParametrizacaoPadrao(1, "TESTE-PADRAO");
        EXPECT_EQ(r.Parametrizado, c.esperado != 0) << c.padroes;
        // The station's scale list puts the same item first.
        if (c.esperado != 0)
            EXPECT_EQ(scalar("SELECT pbi.id_parametro_balanca_item FROM kapro_pcp.parametro_balanca_item pbi "
                             "WHERE pbi.id_parametro_balanca = 905 ORDER BY " + OrdemItensBalanca() + " LIMIT 1"),
                      QString::number(c.esperado))
                << c.padroes;
        // For "0, 0, 0" the expected value is 0, so the item id must stay 0 as in the cleared
        // record.
        EXPECT_EQ(r.id_parametro_balanca_item, c.esperado) << c.padroes;
        if (c.esperado != 0) {
            EXPECT_EQ(r.PortaComunicacao, QString("COM%1").arg(c.esperado)) << c.padroes;
        }
    }
}

// The station name reaches the query as a bound parameter. A name with a quote, a semicolon, a
// comment marker and a colon still finds its row. Text shaped to widen the WHERE clause matches
// nothing, and the final count shows that row 906 is still there exactly once.
TEST_F(RotinasTest, StationNameIsBoundAsData) {
    kapro::db::Query ins(db.get());
    ins.setSql(
        "INSERT INTO kapro_pcp.parametro_balanca (id_parametro_balanca, estacao, codigo_empresa, balanca) "
        "VALUES (906, :ESTACAO, 1, 'TOLEDO')");
    const QString comAspas = QString::fromUtf8("BALANÇA D'ÁGUA; --:X");
    // The insert binds :ESTACAO too, so the name is stored exactly as written.
    ins.paramByName("ESTACAO").setAsString(comAspas);
    ins.execSql();

    TParametrizacaoPeriferico r = CarregaParametrizacaoPeriferico(1, comAspas, 0);
    EXPECT_TRUE(r.Parametrizado);
    EXPECT_EQ(r.id_parametro_balanca, 906);
    EXPECT_FALSE(CarregaParametrizacaoPeriferico(1, "x' OR '1'='1", 0).Parametrizado);
    EXPECT_FALSE(CarregaParametrizacaoPeriferico(1, "' OR 1=1 --", 0).Parametrizado);
    EXPECT_EQ(scalar("SELECT count(*) FROM kapro_pcp.parametro_balanca WHERE id_parametro_balanca = 906"),
              "1");
}

// The demo plant's scale station: a serial default scale and a network scale.
TEST_F(RotinasTest, DemoStationLoads) {
    // This test inserts no rows, so the BALANCA-DEMO station and its items must already be in the
    // database.
    TParametrizacaoPeriferico r = CarregaParametrizacaoPadrao(1, "BALANCA-DEMO");
    ASSERT_TRUE(r.Parametrizado);
    EXPECT_EQ(r.balancaComunicacao, "S");
    EXPECT_EQ(r.PortaComunicacao, "COM1");
    EXPECT_EQ(r.TipoRotinaBalanca, "G");
    EXPECT_EQ(r.portaImpressora1, "TSPRN");
    EXPECT_GT(r.BitsSegundos, 0);

    const double itemRede = scalar("SELECT id_parametro_balanca_item FROM kapro_pcp.parametro_balanca_item i "
                                   "JOIN kapro_pcp.parametro_balanca p USING (id_parametro_balanca) "
                                   "WHERE p.estacao = 'BALANCA-DEMO' AND i.comunicacao = 'I'")
                                .toDouble();
    r = CarregaParametrizacaoPeriferico(1, "BALANCA-DEMO", int(itemRede));
    ASSERT_TRUE(r.Parametrizado);
    EXPECT_EQ(r.balancaIP, "127.0.0.1");
    EXPECT_EQ(r.balancaIpPorta, 9761);
    // The network item uses a routine other than the generic one, while portaImpressora1 matches
    // the default item's.
    EXPECT_NE(r.TipoRotinaBalanca, "G");
    EXPECT_EQ(r.portaImpressora1, "TSPRN");
}

// The station row says COM1 and the item COM3, and the item wins. AtualizaPortaSerialBalanca then
// stores COM7 on that item, so a fresh load returns COM7.
TEST_F(RotinasTest, PortaDetectadaFicaNoItem) {
    exec("INSERT INTO kapro_pcp.parametro_balanca (id_parametro_balanca, estacao, codigo_empresa, balanca, "
         "porta) "
         "VALUES (905, 'TESTE-DETECTA', 1, 'LIDER', 'COM1')");
    exec("INSERT INTO kapro_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca, "
         "padrao, porta) "
         "VALUES (951, 905, 1, 'COM3')");
    TParametrizacaoPeriferico p = CarregaParametrizacaoPeriferico(1, "TESTE-DETECTA", 951);
    ASSERT_EQ(p.PortaComunicacao, "COM3");
    AtualizaPortaSerialBalanca(p, "COM7");
    EXPECT_EQ(CarregaParametrizacaoPeriferico(1, "TESTE-DETECTA", 951).PortaComunicacao, "COM7");
}
