/*
 * Loads a station's peripheral settings from the scale parameter tables into one
 * TParametrizacaoPeriferico, and stores a detected serial port back. ComandoParametrizacao builds
 * a SELECT over the station row P, with an optional scale item PBI and scale model B joined by
 * LEFT JOIN. Scale columns take the item's value over the station's, item-only columns come from
 * PBI, and station-wide columns come from P. CarregaParametrizacaoPeriferico binds station,
 * company and item, reads only the first row through typed helpers, and translates the parity and
 * flow-control texts. An item of 0 selects the station's default scale.
 */
#include "Rotinas.h"

#include "common/U_KAPRO.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"

#include <QStringList>

using kapro::db::Query;

namespace {

// Scale columns a scale of the station may set for itself; where it leaves one empty the
// station's value holds.
const char* const ColunasBalancaSobrepostas[] = {
    "ARMAZENA_BUFFER",
    "BITS_DADOS",
    "BITS_PARADA",
    "BITS_SEGUNDOS",
    "CARACTER_ESTAB",
    "CARACTER_ZERADA",
    "CASAS_DECIMAIS_ARREDONDA_PESO",
    "CONTROLE_FLUXO",
    "FIM_STRING",
    "INICIO_STRING",
    "INTERVALO_PESO",
    "MASCARA_STRING_PESO",
    "NUMERO_DECIMAIS",
    "PARIDADE",
    "PORTA",
    "POSICOES_ESTAB",
    "POSICOES_PESO",
    "QUANTIDADE_VERIFICACAO_PESO",
    "SLEEP",
    "TAMANHO_STRING",
    "UTILIZA_ESTABILIZACAO_BALANCA",
    "VARIACAO_VERIFICACAO_PESO",
};

// Settings that only the scale itself has.
const char* const ColunasItem[] = {
    "COMANDO_LEITURA_BALANCA",
    "PROTOCOLO_CAPTURA_PESO",
    "COMUNICACAO",
    "ID_PARAMETRO_BALANCA_ITEM",
    "DETECTAR_PORTA_SERIAL",
    "IP",
    "IP_PORTA",
};

// Readers, pH reader, classification device, printers and station switches: station-wide.
const char* const ColunasEstacao[] = {
    "PORTA_LEITOR",
    "TIPO_LEITOR",
    "STRING_INICIO_LEITOR",
    "STRING_FIM_LEITOR",
    "BITS_SEGUNDOS_LEITOR",
    "BITS_DADOS_LEITOR",
    "BITS_PARADA_LEITOR",
    "PARIDADE_LEITOR",
    "CONTROLE_FLUXO_LEITOR",
    "ENVIAR_FEEDBACK_LEITOR_SERIAL",
    "ATIVA_LEITOR_2",
    "PORTA_LEITOR_2",
    "TIPO_LEITOR_2",
    "STRING_INICIO_LEITOR_2",
    "STRING_FIM_LEITOR_2",
    "BITS_SEGUNDOS_LEITOR_2",
    "BITS_DADOS_LEITOR_2",
    "BITS_PARADA_LEITOR_2",
    "PARIDADE_LEITOR_2",
    "CONTROLE_FLUXO_LEITOR_2",
    "ENV_FEEDBACK_LEITOR_SERIAL_2",
    "PORTA_LEITOR_PH",
    "TIPO_LEITOR_PH",
    "BITS_SEGUNDOS_LEITOR_PH",
    "BITS_DADOS_LEITOR_PH",
    "BITS_PARADA_LEITOR_PH",
    "PARIDADE_LEITOR_PH",
    "CONTROLE_FLUXO_LEITOR_PH",
    "UTILIZA_LEITOR_PH",
    "STRING_INICIO_LEITOR_PH",
    "STRING_FIM_LEITOR_PH",
    "TAMANHO_MEDICAO_PH",
    "POSICAO_INICIO_MEDICAO_PH",
    "NUMERO_DECIMAIS_MEDICAO_PH",
    "USA_SPOOL_IMPRESSAO_ETIQUETA",
    "TERMINAL_SEM_PORTA_SERIAL",
    "UTILIZA_RFID",
    "EQUIP_CLAS_CONFIRMACAO_AUTO",
    "EQUIP_CLAS_CARC_INI_STR",
    "EQUIP_CLAS_CARC_FIM_STR",
    "EQUIP_CLAS_PORTA",
    "EQUIP_CLAS_BITS_SEGUNDOS",
    "EQUIP_CLAS_BITS_DADOS",
    "EQUIP_CLAS_BITS_PARADA",
    "EQUIP_CLAS_PARIDADE",
    "EQUIP_CLAS_CONTROLE_FLUXO",
    "EQUIP_CLAS_INICIO_TOUCINHO",
    "EQUIP_CLAS_TAMANHO_TOUCINHO",
    "EQUIP_CLAS_INICIO_LOMBO",
    "EQUIP_CLAS_TAMANHO_LOMBO",
    "EQUIP_CLAS_INICIO_PCM",
    "EQUIP_CLAS_TAMANHO_PCM",
    "PORTA_IMPRESSORA_1",
    "PORTA_IMPRESSORA_2",
    "TERMINAL_DIF",
    "TROCAR_PROD_BALANCA_ZERADA",
    "UTILIZA_ESTABILIZACAO_BALANCAO",
    "ID_PARAMETRO_BALANCA",
};

// Returns the SELECT as a list of lines. A nonzero ItemBalanca selects that item; 0 selects the
// default items, ordered so the wanted one comes first.
QStringList ComandoParametrizacao(int ItemBalanca) {
    QStringList colunas;
    // For example, PORTA becomes "COALESCE(PBI.PORTA, P.PORTA) AS PORTA": the item's value when
    // not null, else the station's. A station with no joined item row therefore gets all station
    // values.
    for (const char* c : ColunasBalancaSobrepostas)
        colunas << QString("COALESCE(PBI.%1, P.%1) AS %1").arg(c);
    // The model name falls back to the station's BALANCA column, and the routine to 'G'. The
    // buffer size is 0 without an item. The weighing-sequence fields come from the item or the
    // model, never from the station.
    colunas << "COALESCE(B.NOME_MODELO_BALANCA, P.BALANCA) AS NOME_MODELO_BALANCA"
            << "COALESCE(B.ROTINA, 'G') AS ROTINA"
            << "COALESCE(PBI.FORMA_ENVIO_PESO, B.FORMA_ENVIO_PESO) AS FORMA_ENVIO_PESO"
            << "COALESCE(PBI.POSICAO_INICIO_SEQ_PESAGEM, B.POSICAO_INICIO_SEQ_PESAGEM) AS "
               "POSICAO_INICIO_SEQ_PESAGEM"
            << "COALESCE(PBI.TAMANHO_SEQ_PESAGEM, B.TAMANHO_SEQ_PESAGEM) AS TAMANHO_SEQ_PESAGEM"
            << "COALESCE(PBI.TAMANHO_BUFFER, 0) AS TAMANHO_BUFFER";
    // These columns are NULL when no item row joins.
    for (const char* c : ColunasItem)
        colunas << QString("PBI.%1").arg(c);
    for (const char* c : ColunasEstacao)
        colunas << QString("P.%1").arg(c);

    // Each column goes on its own line with a comma after every one except the last; with three
    // columns, only the first two get commas.
    QStringList sql{"SELECT /*ROTINASBALANCA*/"};
    for (int i = 0; i < colunas.size(); ++i)
        sql << "       " + colunas[i] + (i + 1 < colunas.size() ? "," : "");
    sql << "  FROM KAPRO_PCP.PARAMETRO_BALANCA P"
        << "  LEFT JOIN KAPRO_PCP.PARAMETRO_BALANCA_ITEM PBI ON PBI.ID_PARAMETRO_BALANCA = "
           "P.ID_PARAMETRO_BALANCA"
        << "  LEFT JOIN KAPRO_PCP.BALANCA B ON B.ID_BALANCA = PBI.ID_BALANCA"
        << " WHERE P.ESTACAO = :NOME_ESTACAO"
        << "   AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA";
    // Comparing PBI's id to the parameter drops the rows where no item joined, because NULL never
    // equals a value. In effect, this form needs a matching item.
    if (ItemBalanca != 0) {
        sql << "   AND PBI.ID_PARAMETRO_BALANCA_ITEM = :ITEM_BALANCA";
    } else {
        // Both forms carry the same three parameters.
        sql << "   AND COALESCE(PBI.PADRAO, 1) = 1"
            << "   AND CAST(:ITEM_BALANCA AS numeric) = CAST(:ITEM_BALANCA AS numeric)";
    }
    // Several scales left as default: the one marked explicitly wins, then the oldest, so
    // the station always gets the same scale.
    sql << " ORDER BY " + OrdemItensBalanca();
    // The lines are joined into the query text in this order, so the ORDER BY always comes last.
    return sql;
}

// Port names are kept in upper case ("com1" is COM1); a device path is a file name and
// keeps its letters.
QString PortaMaiuscula(const QString& porta) {
    // For example, "com1" becomes "COM1", while "/dev/ttyUSB0" is left as it is.
    return porta.startsWith('/') ? porta : porta.toUpper();
}

} // namespace

QString OrdemItensBalanca() {
    // Items marked PADRAO = 1 rank first, items with no mark next, and any other mark last. Ties
    // go to the lowest item id, and the loader reads only the first row.
    return "CASE WHEN PBI.PADRAO = 1 THEN 0 WHEN PBI.PADRAO IS NULL THEN 1 ELSE 2 END, PBI.ID_PARAMETRO_BALANCA_ITEM";
}

// Each unrecognised text, including an empty one, yields ppEspaco.
TParidadePeriferico TraduzParidade(const QString& Texto) {
    // Composed form first, so an "Í" typed as I + accent reads like the single letter.
    const QString t = Texto.normalized(QString::NormalizationForm_C).toUpper();
    if (t == "NENHUM") return ppNenhum;
    if (t == "PAR") return ppPar;
    // Matched after NFC and toUpper, so "ímpar" typed either precomposed or with a combining
    // accent becomes this text.
    if (t == QString::fromUtf8("ÍMPAR")) return ppImpar;
    if (t == "MARCA") return ppMarca;
    return ppEspaco;
}

// An unrecognised or empty text returns Atual. The loader passes the field's own current value, so
// the field keeps its cleared default.
TControleFluxo TraduzControleFluxo(const QString& Texto, TControleFluxo Atual) {
    const QString t = Texto.toUpper();
    if (t == "NENHUM") return cfNenhum;
    if (t == "HARDWARE") return cfHardware;
    if (t == "SOFTWARE") return cfSoftware;
    return Atual;
}

TParametrizacaoPeriferico CarregaParametrizacaoPeriferico(int CodigoEmpresa, const QString& Estacao,
                                                          int ItemBalanca) {
    TParametrizacaoPeriferico r; // cleared: texts empty, numbers 0, both stabilisation switches 1

    // All three parameters are bound whichever form of the query was built.
    Query q(BancoPrincipal);
    q.setSql(ComandoParametrizacao(ItemBalanca));
    q.paramByName("NOME_ESTACAO").setAsString(Estacao);
    q.paramByName("CODIGO_EMPRESA").setAsInteger(CodigoEmpresa);
    q.paramByName("ITEM_BALANCA").setAsInteger(ItemBalanca);
    q.open();
    // With no row for this station, company and item, the cleared result is returned and
    // Parametrizado is not set.
    if (q.eof()) return r;

    // Only the current row is read; when several items match, the ORDER BY decides which one this
    // is.
    auto texto = [&q](const char* c) { return q.fieldByName(c).asString(); };
    auto inteiro = [&q](const char* c) { return int(q.fieldByName(c).asInteger()); };
    auto real = [&q](const char* c) { return q.fieldByName(c).asFloat(); };
    // Every port column goes through PortaMaiuscula, so serial names come back upper case and
    // device paths keep their case.
    auto porta = [&q](const char* c) { return PortaMaiuscula(q.fieldByName(c).asString()); };

    r.Parametrizado = true;
    // Only exactly 1 switches buffering on; any other number is off.
    r.ArmazenaBuffer = inteiro("ARMAZENA_BUFFER") == 1;
    // Model and routine names are stored upper case.
    r.Balanca = texto("NOME_MODELO_BALANCA").toUpper();
    r.TipoRotinaBalanca = texto("ROTINA").toUpper();
    r.PortaComunicacao = porta("PORTA");
    r.TempoEspera = inteiro("SLEEP");
    // Only the first character of the stable and zeroed markers is kept; an empty column gives an
    // empty text.
    r.CaracterEstab = texto("CARACTER_ESTAB").left(1);
    r.CaracterOsc = texto("CARACTER_ZERADA").left(1);
    r.MascaraStringPeso = texto("MASCARA_STRING_PESO");
    r.UtilizaEstabilizacaoBalanca = inteiro("UTILIZA_ESTABILIZACAO_BALANCA");
    r.UtilizaEstabilizacaoBalancao = inteiro("UTILIZA_ESTABILIZACAO_BALANCAO");
    r.TamanhoBuffer = inteiro("TAMANHO_BUFFER");
    r.TamanhoString = inteiro("TAMANHO_STRING");
    r.NumeroDecimais = inteiro("NUMERO_DECIMAIS");
    r.CaracterInicio = inteiro("INICIO_STRING");
    r.CaracterFim = inteiro("FIM_STRING");
    r.PosicoesInicioPeso = inteiro("POSICOES_PESO");
    r.PosicoesInicioEstab = inteiro("POSICOES_ESTAB");
    r.QuantidadeVerificacaoPeso = inteiro("QUANTIDADE_VERIFICACAO_PESO");
    r.VariacaoVerificacaoPeso = inteiro("VARIACAO_VERIFICACAO_PESO");
    r.BitsSegundos = inteiro("BITS_SEGUNDOS");
    r.BitsDados = inteiro("BITS_DADOS");
    // Stop bits are read as a real number so that values such as 1.5 survive.
    r.BitsParada = real("BITS_PARADA");
    r.Paridade = TraduzParidade(texto("Paridade"));
    // The field's current value is passed, so a flow-control text that is not recognised leaves it
    // unchanged.
    r.ControleFluxo = TraduzControleFluxo(texto("Controle_Fluxo"), r.ControleFluxo);
    r.IntervaloPeso = inteiro("INTERVALO_PESO");

    r.PortaComunicacaoLeitor = porta("PORTA_LEITOR");
    r.TipoLeitor = texto("TIPO_LEITOR");
    r.StringInicioLeitor = texto("STRING_INICIO_LEITOR");
    r.StringFimLeitor = texto("STRING_FIM_LEITOR");
    r.BitsSegundosLeitor = inteiro("BITS_SEGUNDOS_LEITOR");
    r.BitsDadosLeitor = inteiro("BITS_DADOS_LEITOR");
    r.BitsParadaLeitor = real("BITS_PARADA_LEITOR");
    r.ParidadeLeitor = TraduzParidade(texto("Paridade_Leitor"));
    r.ControleFluxoLeitor = TraduzControleFluxo(texto("Controle_Fluxo_Leitor"), r.ControleFluxoLeitor);
    r.EnviarFeedBackLeitorSerial = inteiro("ENVIAR_FEEDBACK_LEITOR_SERIAL");

    // These three come from the item, else from the scale model, with no station fallback.
    r.FormaEnvioPeso = inteiro("FORMA_ENVIO_PESO");
    r.PosicaoInicioIndicadorPesagem = inteiro("POSICAO_INICIO_SEQ_PESAGEM");
    r.TamanhoIndicadorPesagem = inteiro("TAMANHO_SEQ_PESAGEM");

    r.AtivaLeitor2 = inteiro("ATIVA_LEITOR_2");
    r.PortaComunicacaoLeitor2 = porta("PORTA_LEITOR_2");
    r.TipoLeitor2 = texto("TIPO_LEITOR_2");
    r.StringInicioLeitor2 = texto("STRING_INICIO_LEITOR_2");
    r.StringFimLeitor2 = texto("STRING_FIM_LEITOR_2");
    r.BitsSegundosLeitor2 = inteiro("BITS_SEGUNDOS_LEITOR_2");
    r.BitsDadosLeitor2 = inteiro("BITS_DADOS_LEITOR_2");
    r.BitsParadaLeitor2 = real("BITS_PARADA_LEITOR_2");
    r.ParidadeLeitor2 = TraduzParidade(texto("Paridade_Leitor_2"));
    r.ControleFluxoLeitor2 = TraduzControleFluxo(texto("Controle_Fluxo_Leitor_2"), r.ControleFluxoLeitor2);
    r.EnviarFeedBackLeitorSerial2 = inteiro("ENV_FEEDBACK_LEITOR_SERIAL_2");

    r.PortaComunicacaoLeitorPH = porta("PORTA_LEITOR_PH");
    r.TipoLeitorPH = texto("TIPO_LEITOR_PH");
    r.BitsSegundosLeitorPH = inteiro("BITS_SEGUNDOS_LEITOR_PH");
    r.BitsDadosLeitorPH = inteiro("BITS_DADOS_LEITOR_PH");
    r.BitsParadaLeitorPH = real("BITS_PARADA_LEITOR_PH");
    r.ParidadeLeitorPH = TraduzParidade(texto("Paridade_Leitor_PH"));
    r.ControleFluxoLeitorPH = TraduzControleFluxo(texto("Controle_Fluxo_Leitor_PH"), r.ControleFluxoLeitorPH);
    // UTILIZA_LEITOR_PH fills TerminalPossuiLeitorPH.
    r.TerminalPossuiLeitorPH = inteiro("UTILIZA_LEITOR_PH");
    r.StringInicioLeitorPH = texto("STRING_INICIO_LEITOR_PH");
    r.StringFimLeitorPH = texto("STRING_FIM_LEITOR_PH");
    r.TamanhoMedicaoPH = inteiro("TAMANHO_MEDICAO_PH");
    r.PosicaoInicioMedicaoPH = inteiro("POSICAO_INICIO_MEDICAO_PH");
    r.NumeroDecimaisMedicaoPH = inteiro("NUMERO_DECIMAIS_MEDICAO_PH");

    // As with ARMAZENA_BUFFER, only 1 counts as true for these flags.
    r.UsaSpoolImpressaoEtiqueta = inteiro("USA_SPOOL_IMPRESSAO_ETIQUETA") == 1;
    r.TerminalSemPortaSerial = inteiro("TERMINAL_SEM_PORTA_SERIAL");
    r.utilizaRFID = inteiro("UTILIZA_RFID");

    r.EquipClasConfirmacaoAuto = inteiro("EQUIP_CLAS_CONFIRMACAO_AUTO") == 1;
    r.EquipClasCarcIniStr = texto("EQUIP_CLAS_CARC_INI_STR");
    r.EquipClasCarcFimStr = texto("EQUIP_CLAS_CARC_FIM_STR");
    r.EquipClasPortaComunicacao = porta("EQUIP_CLAS_PORTA");
    r.EquipClasBitsSegundos = inteiro("EQUIP_CLAS_BITS_SEGUNDOS");
    r.EquipClasBitsDados = inteiro("EQUIP_CLAS_BITS_DADOS");
    r.EquipClasBitsParada = inteiro("EQUIP_CLAS_BITS_PARADA");
    r.EquipClasParidade = TraduzParidade(texto("EQUIP_CLAS_PARIDADE"));
    r.EquipClasControleFluxo =
        TraduzControleFluxo(texto("EQUIP_CLAS_CONTROLE_FLUXO"), r.EquipClasControleFluxo);
    r.PosicaoInicialToucinho = inteiro("EQUIP_CLAS_INICIO_TOUCINHO");
    r.TamanhoToucinho = inteiro("EQUIP_CLAS_TAMANHO_TOUCINHO");
    r.PosicaoInicialLombo = inteiro("EQUIP_CLAS_INICIO_LOMBO");
    r.TamanhoLombo = inteiro("EQUIP_CLAS_TAMANHO_LOMBO");
    r.PosicaoCarneMagra = inteiro("EQUIP_CLAS_INICIO_PCM");
    r.TamanhoCarneMagra = inteiro("EQUIP_CLAS_TAMANHO_PCM");

    // PROTOCOLO_CAPTURA_PESO fills both protocoloBalancaPrix and protocoloCapturaPeso.
    r.ComandoLeituraPrix = inteiro("COMANDO_LEITURA_BALANCA");
    r.protocoloBalancaPrix = inteiro("PROTOCOLO_CAPTURA_PESO");
    r.trocarProdBalancaZerada = inteiro("TROCAR_PROD_BALANCA_ZERADA");
    r.protocoloCapturaPeso = inteiro("PROTOCOLO_CAPTURA_PESO");
    r.portaImpressora1 = texto("PORTA_IMPRESSORA_1");
    r.portaImpressora2 = texto("PORTA_IMPRESSORA_2");
    r.balancaComunicacao = texto("COMUNICACAO");
    r.balancaIP = texto("IP");
    r.balancaIpPorta = inteiro("IP_PORTA");
    r.terminalDIF = inteiro("TERMINAL_DIF");
    // When this is 1, PesagemBalanca::conecta opens the port found by detection instead of the
    // stored one.
    r.detectar_porta_serial = inteiro("detectar_porta_serial");
    // The ids are read as reals. AtualizaPortaSerialBalanca sends id_parametro_balanca_item back
    // as a float parameter, so the value read here is the key written there.
    r.id_parametro_balanca_item = real("id_parametro_balanca_item");
    r.id_parametro_balanca = real("id_parametro_balanca");
    return r;
}

TParametrizacaoPeriferico CarregaParametrizacaoPadrao(int CodigoEmpresa, const QString& Estacao) {
    // Item 0 takes the default-item form of the query, as described at OrdemItensBalanca.
    return CarregaParametrizacaoPeriferico(CodigoEmpresa, Estacao, 0);
}

// Writes Porta, as given and not upper-cased here, to the item row identified by
// Parametros.id_parametro_balanca_item, through the package procedure. The dialect helper builds
// the call text for the database in use.
void AtualizaPortaSerialBalanca(const TParametrizacaoPeriferico& Parametros, const QString& Porta) {
    Query q(BancoPrincipal);
    q.setSql(QStringList{
        kapro::db::dialect::callProcedure("kapro_pcp.pkg_parametro_balanca_item.setar_porta_serial_balanca",
                                          {"p_id_parametro_balanca_item", "p_porta"})});
    q.paramByName("p_id_parametro_balanca_item").setAsFloat(Parametros.id_parametro_balanca_item);
    q.paramByName("p_porta").setAsString(Porta);
    // The procedure call returns no rows, so the query is executed rather than opened.
    q.execSql();
}
