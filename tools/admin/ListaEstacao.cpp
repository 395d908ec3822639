/*
 * Prints what stations are set up with, for the admin tool. listaEstacoes prints one line per
 * KAPRO_PCP.PARAMETRO_BALANCA row and counts its scales with a correlated subquery. mostraEstacao
 * finds one station's rows, optionally for one company. It loads each row's own record through
 * CarregaParametrizacaoPadrao and each scale through CarregaParametrizacaoPeriferico, so the
 * output shows what those loaders return. Every port name is followed to its destination through
 * this machine's MapaPortas, which is read once per call. The helpers in the unnamed namespace
 * turn enums, numbers and ports into the Portuguese text used in the output.
 */
#include "ListaEstacao.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/io/MapaPortas.h"
#include "weighing/Rotinas.h"

#include <QList>
#include <QMap>

using kapro::db::Query;

namespace admin {

namespace {

// An enum value with no case here falls through the switch to the empty string after it.
QString paridade(TParidadePeriferico p) {
    switch (p) {
    case ppNenhum: return "NENHUM";
    case ppPar: return "PAR";
    case ppImpar: return QString::fromUtf8("ÍMPAR");
    case ppMarca: return "MARCA";
    case ppEspaco: return QString::fromUtf8("ESPAÇO");
    }
    return {};
}

QString fluxo(TControleFluxo f) {
    switch (f) {
    case cfNenhum: return "NENHUM";
    case cfHardware: return "HARDWARE";
    case cfSoftware: return "SOFTWARE";
    }
    return {};
}

// The format 'g' with 6 significant digits drops trailing zeros, so a stop-bit count of 1.0 prints
// as "1" and 1.5 prints as "1.5".
QString numero(double v) { return QString::number(v, 'g', 6); }

// Where a port name leads on this machine.
QString destino(const kapro::io::MapaPortas& mapa, const QString& porta) {
    // The names are trimmed and upper-cased only for the printer special cases, so " prn " still
    // means the CUPS default. Only the untouched name goes to the port map.
    const QString p = porta.trimmed().toUpper();
    if (p == "TSPRN" || p == "PRN") return "destino padrão do CUPS";
    if (p == "GENERIC") return "primeira fila do CUPS com GENERIC no nome";
    const kapro::io::DestinoPorta d = mapa.resolve(porta);
    switch (d.tipo) {
    case kapro::io::DestinoPorta::Tipo::Dispositivo: return "dispositivo " + d.caminho;
    case kapro::io::DestinoPorta::Tipo::Arquivo: return "arquivo " + d.caminho;
    case kapro::io::DestinoPorta::Tipo::Rede: return QString("rede %1:%2").arg(d.host, QString::number(d.portaTcp));
    case kapro::io::DestinoPorta::Tipo::Desconhecido: break;
    }
    // Only Desconhecido reaches this line, and it shows the map's own reason.
    return "desconhecida: " + d.motivo;
}

// A blank name prints "(nenhuma)" and does not ask the map. Any other name prints as "NAME ->
// destination".
QString porta(const kapro::io::MapaPortas& mapa, const QString& nome) {
    if (nome.trimmed().isEmpty()) return "(nenhuma)";
    return QString("%1 -> %2").arg(nome, destino(mapa, nome));
}

QString serial(int baud, int dados, double parada, TParidadePeriferico par, TControleFluxo flx) {
    return QString("%1 bps, %2 bits de dados, paridade %3, %4 bit(s) de parada, fluxo %5")
        .arg(baud).arg(dados).arg(paridade(par), numero(parada), fluxo(flx));
}

void mostraBalanca(const TParametrizacaoPeriferico& p, const kapro::io::MapaPortas& mapa, QTextStream& out) {
    // TipoRotinaBalanca "G" selects the generic decoder. Any other value is reported as the
    // model's own decoder.
    const bool generico = p.TipoRotinaBalanca == "G";
    out << "      modelo " << (p.Balanca.isEmpty() ? QString("(nenhum)") : p.Balanca) << ", rotina "
        << p.TipoRotinaBalanca << (generico ? " (decodificador genérico)" : " (decodificador do modelo)") << "\n";
    // A communication type of "I" means a network scale, shown as IP:port. Every other value is
    // shown as a serial port with its line settings.
    if (p.balancaComunicacao == "I") {
        out << "      rede " << p.balancaIP << ":" << p.balancaIpPorta << "\n";
    } else {
        out << "      serial " << (p.PortaComunicacao.isEmpty() ? QString("(nenhuma)") : porta(mapa, p.PortaComunicacao))
            << (p.detectar_porta_serial == 1 ? " (procura a porta COM1..COM20)" : "") << "\n";
        out << "      " << serial(p.BitsSegundos, p.BitsDados, p.BitsParada, p.Paridade, p.ControleFluxo) << "\n";
    }
    out << "      quadro: início " << p.CaracterInicio << ", fim " << p.CaracterFim << ", peso na posição "
        << p.PosicoesInicioPeso << " com " << p.TamanhoString << " caractere(s) e " << p.NumeroDecimais
        << " decimal(is), estável '" << p.CaracterEstab << "' na posição " << p.PosicoesInicioEstab << ", oscilando '"
        << p.CaracterOsc << "'\n";
    out << "      estabilização " << (p.UtilizaEstabilizacaoBalanca == 1 ? "da balança" : "pela estação") << ", "
        << p.QuantidadeVerificacaoPeso << " leitura(s) iguais";
    // When protocoloCapturaPeso is 1, the scale answers only when asked, and ComandoLeituraPrix is
    // the character that asks.
    if (p.protocoloCapturaPeso == 1) out << ", pergunta/resposta com o caractere " << p.ComandoLeituraPrix;
    out << "\n";
}

} // namespace

void listaEstacoes(kapro::db::Database* db, QTextStream& out) {
    Query q(db);
    q.setSql(QStringList{
        "SELECT P.ESTACAO, P.CODIGO_EMPRESA, P.NOME_ALIAS, P.PORTA_IMPRESSORA_1, P.PORTA_IMPRESSORA_2,",
        "       (SELECT COUNT(*) FROM KAPRO_PCP.PARAMETRO_BALANCA_ITEM I",
        "         WHERE I.ID_PARAMETRO_BALANCA = P.ID_PARAMETRO_BALANCA) AS BALANCAS",
        "  FROM KAPRO_PCP.PARAMETRO_BALANCA P", " ORDER BY P.ESTACAO, P.CODIGO_EMPRESA"});
    // If eof() is already true right after open(), the table has no rows, so only the "no station"
    // line is written.
    q.open();
    if (q.eof()) {
        out << "Nenhuma estação cadastrada.\n";
        return;
    }
    for (; !q.eof(); q.next()) {
        out << q.fieldByName("ESTACAO").asString() << "  empresa " << q.fieldByName("CODIGO_EMPRESA").asString()
            << "  impressora " << q.fieldByName("PORTA_IMPRESSORA_1").asString();
        // The second printer and the description are printed only when their columns are not NULL.
        // Empty strings would still print.
        if (!q.fieldByName("PORTA_IMPRESSORA_2").isNull()) out << " / " << q.fieldByName("PORTA_IMPRESSORA_2").asString();
        out << "  " << q.fieldByName("BALANCAS").asString() << " balança(s)";
        if (!q.fieldByName("NOME_ALIAS").isNull()) out << "  " << q.fieldByName("NOME_ALIAS").asString();
        out << "\n";
    }
}

// The inner JOIN with KAPRO_FIS.EMPRESA drops a station row whose company is missing there, so
// such a row counts as not registered.
bool mostraEstacao(kapro::db::Database* db, const QString& nome, std::optional<int> empresa, QTextStream& out) {
    Query q(db);
    q.setSql(QStringList{
        "SELECT P.ID_PARAMETRO_BALANCA, P.CODIGO_EMPRESA, E.RAZAO_SOCIAL, P.NOME_ALIAS, P.RESOLUCAO_IMPRESSORA_ZEBRA",
        "  FROM KAPRO_PCP.PARAMETRO_BALANCA P",
        "  JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = P.CODIGO_EMPRESA",
        " WHERE P.ESTACAO = :ESTACAO",
        "   AND (CAST(:EMPRESA AS numeric) IS NULL OR P.CODIGO_EMPRESA = CAST(:EMPRESA AS numeric))",
        " ORDER BY P.CODIGO_EMPRESA"});
    q.paramByName("ESTACAO").setAsString(nome);
    // Clearing the parameter binds NULL, and the IS NULL branch of the WHERE then passes every
    // company. The CASTs give the untyped parameter a type in both places.
    if (empresa)
        q.paramByName("EMPRESA").setAsInteger(*empresa);
    else
        q.paramByName("EMPRESA").clear();
    q.open();
    if (q.eof()) return false;

    // The map is read once, before the loop, and is reused for every company row and every scale.
    const kapro::io::MapaPortas mapa = kapro::io::MapaPortas::daEstacao();
    for (; !q.eof(); q.next()) {
        const int codigoEmpresa = int(q.fieldByName("CODIGO_EMPRESA").asInteger());
        // Resolution code "2" prints as 300. A NULL, empty or unknown code prints as "?".
        const QString dpi = QMap<QString, QString>{{"1", "203"}, {"2", "300"}, {"3", "600"}}.value(
            q.fieldByName("RESOLUCAO_IMPRESSORA_ZEBRA").asString(), "?");
        out << "Estação " << nome << ", empresa " << codigoEmpresa << " (" << q.fieldByName("RAZAO_SOCIAL").asString()
            << "), KAPRO_PCP.PARAMETRO_BALANCA " << q.fieldByName("ID_PARAMETRO_BALANCA").asString() << "\n";
        if (!q.fieldByName("NOME_ALIAS").isNull()) out << "  descrição: " << q.fieldByName("NOME_ALIAS").asString() << "\n";

        // The station's own record: default scale, or the station row alone.
        const TParametrizacaoPeriferico estacao = CarregaParametrizacaoPadrao(codigoEmpresa, nome);
        out << "  impressora: " << porta(mapa, estacao.portaImpressora1) << "\n";
        if (!estacao.portaImpressora2.isEmpty()) out << "  impressora 2: " << porta(mapa, estacao.portaImpressora2) << "\n";
        out << "  resolução: " << dpi << " dpi\n";
        if (!estacao.PortaComunicacaoLeitor.isEmpty())
            out << "  leitor de código de barras: " << porta(mapa, estacao.PortaComunicacaoLeitor) << ", "
                << serial(estacao.BitsSegundosLeitor, estacao.BitsDadosLeitor, estacao.BitsParadaLeitor,
                          estacao.ParidadeLeitor, estacao.ControleFluxoLeitor)
                << "\n";
        if (estacao.TerminalSemPortaSerial != 0) out << "  sem porta de balança (peso padrão)\n";

        Query itens(db);
        itens.setSql(QStringList{"SELECT PBI.ID_PARAMETRO_BALANCA_ITEM, PBI.DESCRICAO_BALANCA, PBI.PADRAO",
                                 "  FROM KAPRO_PCP.PARAMETRO_BALANCA_ITEM PBI",
                                 " WHERE PBI.ID_PARAMETRO_BALANCA = :ID", " ORDER BY " + OrdemItensBalanca()});
        itens.paramByName("ID").setAsInteger(q.fieldByName("ID_PARAMETRO_BALANCA").asInteger());
        itens.open();
        out << "  balanças: " << itens.recordCount() << (itens.isEmpty() ? " (a estação avisa que não há balanças)" : "")
            << "\n";
        // Only the first item of each company row is marked, because the flag is cleared after
        // that item.
        bool primeira = true;
        for (; !itens.eof(); itens.next()) {
            const int item = int(itens.fieldByName("ID_PARAMETRO_BALANCA_ITEM").asInteger());
            out << "    [" << item << "] " << itens.fieldByName("DESCRICAO_BALANCA").asString()
                << (primeira ? " (a que a estação abre primeiro)" : "") << "\n";
            primeira = false;
            mostraBalanca(CarregaParametrizacaoPeriferico(codigoEmpresa, nome, item), mapa, out);
        }
    }
    // The port map's file is printed once, after all rows, and names the map every destination
    // above came from.
    out << "Mapa de portas desta máquina: " << mapa.arquivo() << "\n";
    return true;
}

} // namespace admin
