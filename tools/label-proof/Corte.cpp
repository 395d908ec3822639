// Connection cut: the label thread's database connection is killed (its server process
// terminated) at a random moment of a job, again and again. Then no label may be half stored:
// every label that stayed has all its companions (automatic-production row, shelf position, and
// for the job's first label its slaughter-lot pieces and internal labels, whole), no companion
// or shelf position points to a label that is not there, and the printer promise still holds.

#include "Apoio.h"
#include "Provas.h"

#include "labels/TGeraEtiquetaTesteira.h"

#include "platform/db/Query.h"
#include "platform/io/MapaPortas.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace prova {

int corte(int cortes, quint32 semente) {
    QElapsedTimer relogio;
    relogio.start();
    Banco banco("prova_corte");
    criaLayouts(banco);
    // Loose shelves with room for every label of the run, internal labels to read.
    banco.exec("INSERT INTO kapro_pcp.prateleira (id_prateleira, numero_prateleira, corredor) VALUES (900, 1, 'Z');"
               "INSERT INTO kapro_pcp.item_prateleira (id_item_prateleira, id_prateleira, ordem) "
               "SELECT 900000 + g, 900, g FROM generate_series(1, 2000) g;"
               "INSERT INTO kapro_pcp.etiqueta_interna (id_etiqueta_interna, codigo_barra, sequencial_produto) "
               "SELECT g, 'INT' || g, 1 FROM generate_series(1, 20000) g;"
               "INSERT INTO kapro_pec.lote_abate (id_lote_abate, numero_lote, sequencia) VALUES (9001, 501, 1), (9002, 502, 1)");
    Estacao estacao(banco);
    const QString pidEstacao = [&] {
        kapro::db::Query q(QString("Data_Base"));
        q.setSql("SELECT pg_backend_pid()");
        q.open();
        return q.field(0).asString();
    }();
    Impressora rede;

    const QString terminal = QString("CORTE-%1").arg(getpid());
    const QString prefixo = QString("C%1-").arg(getpid());
    EfeitosContados efeitos;
    QRandomGenerator aleatorio(semente);
    int cortados = 0, trabalhos = 0;
    qint64 idas = 0;
    const auto trabalho = [&] {
        ++trabalhos;
        TEtiqueta e = trabalhoDemo(terminal);
        e.qtdEtiquetas = 2;
        e.numeroCaixa = prefixo + QString::number(trabalhos);
        e.portaImpressora = rede.endereco();
        e.geraProducaoAutomatica = true;
        e.PreEtiquetaID = trabalhos;
        e.PreEtiquetaQtdePecas = 10;
        e.PreEtiquetasLeitura = "PRE" + QString::number(trabalhos);
        e.atualizaLoteAbate = 1;
        e.listaLoteAbate = {{9001.0, 4.0}, {9002.0, 6.0}};
        e.atualizaPrateleira = true;
        e.tipoPrateleira = "A";
        e.etiquetasInternas = {double(2 * trabalhos - 1), double(2 * trabalhos)};
        ConfiguracaoGeraEtiqueta cfg;
        cfg.pausaConfirmacaoMs = 0;
        cfg.mapa = kapro::io::MapaPortas::deArquivo(QString());
        return TGeraEtiquetaTesteira::CriarEtq(e, &efeitos, nullptr, cfg);
    };
    // How long a job takes here, so the cuts fall anywhere inside one: numbering, storing,
    // the commit, the layout's statements, the take-back.
    std::vector<qint64> duracoes;
    for (int i = 0; i < 6; ++i) {
        QElapsedTimer duracao;
        duracao.start();
        auto t = trabalho();
        t->wait();
        idas += t->idasAoBanco();
        if (i > 0) duracoes.push_back(duracao.nsecsElapsed() / 1000);  // the first also opens a connection
    }
    std::sort(duracoes.begin(), duracoes.end());
    const quint32 media = quint32(std::max<qint64>(1000, duracoes[duracoes.size() / 2]));
    int inteiros = 0;
    while (cortados < cortes) {
        auto t = trabalho();
        QThread::usleep(aleatorio.bounded(media + media / 4));
        const QStringList mortos = banco.coluna(
            "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" + banco.nome() +
            "' AND usename = 'OPERADOR' AND pid <> " + pidEstacao);
        if (mortos.contains("t") && !t->processoTerminado()) ++cortados;
        t->wait();
        idas += t->idasAoBanco();
        if (t->sucesso()) ++inteiros;
    }

    const QString deste = "l.nome_terminal = '" + terminal + "'";
    const auto conta = [&](const QString& sql) { return banco.valor(sql).toInt(); };
    // Companions and positions of labels that are not there.
    const int orfaos =
        conta("SELECT count(*) FROM kapro_pcp.producao_automatica a WHERE NOT EXISTS (SELECT 1 FROM kapro_pcp.lote_entrada l "
              "WHERE l.id_lote_entrada = a.id_lote_entrada)") +
        conta("SELECT count(*) FROM kapro_pcp.item_prateleira i WHERE i.id_lote_entrada IS NOT NULL AND NOT EXISTS (SELECT 1 "
              "FROM kapro_pcp.lote_entrada l WHERE l.id_lote_entrada = i.id_lote_entrada)") +
        conta("SELECT count(*) FROM kapro_pcp.lote_entrada_lote_abate a WHERE NOT EXISTS (SELECT 1 FROM "
              "kapro_pcp.lote_entrada l WHERE l.id_lote_entrada = a.id_lote_entrada)") +
        conta("SELECT count(*) FROM kapro_pcp.etiqueta_interna i WHERE i.id_lote_entrada IS NOT NULL AND NOT EXISTS (SELECT "
              "1 FROM kapro_pcp.lote_entrada l WHERE l.id_lote_entrada = i.id_lote_entrada)");
    // Labels without a companion they must have, or with a part of one.
    const int meias =
        conta("SELECT count(*) FROM kapro_pcp.lote_entrada l WHERE " + deste +
              " AND (NOT EXISTS (SELECT 1 FROM kapro_pcp.producao_automatica a WHERE a.id_lote_entrada = l.id_lote_entrada)"
              "   OR NOT EXISTS (SELECT 1 FROM kapro_pcp.item_prateleira i WHERE i.id_lote_entrada = l.id_lote_entrada))") +
        conta("SELECT count(*) FROM (SELECT l.id_lote_entrada, count(a.id_lote_entrada_lote_abate) pecas_lotes, coalesce(sum(a.quantidade_peca), 0) pecas,"
              "  (SELECT count(*) FROM kapro_pcp.etiqueta_interna i WHERE i.id_lote_entrada = l.id_lote_entrada) internas"
              "  FROM kapro_pcp.lote_entrada l LEFT JOIN kapro_pcp.lote_entrada_lote_abate a USING (id_lote_entrada)"
              "  WHERE " + deste + " GROUP BY l.id_lote_entrada) x"
              " WHERE NOT ((pecas_lotes = 0 AND internas = 0) OR (pecas_lotes = 2 AND pecas = 10 AND internas = 2))");
    // Later labels of a job are numbered from the sequence: they are told by their terminal.
    const QStringList todas = banco.coluna("SELECT numero_caixa FROM kapro_pcp.lote_entrada WHERE nome_terminal = '" +
                                           terminal + "' UNION ALL SELECT numero_caixa FROM kapro_pcp.lote_entrada_cancelado "
                                           "WHERE nome_terminal = '" + terminal + "'");
    const auto impressas = [&] {
        QStringList caixas;
        for (const QString& etq : rede.etiquetas("prn")) {
            const QString caixa = caixaDaEtiqueta(etq);
            if (caixa.startsWith(prefixo) || todas.contains(caixa)) caixas << caixa;
        }
        return caixas;
    };
    const Promessa p = confere(banco, terminal, std::function<QStringList()>(impressas));

    const int guardadas = conta("SELECT count(*) FROM kapro_pcp.lote_entrada l WHERE " + deste);
    std::printf("Corte de conexão: %d cortes em %d trabalhos de 2 etiquetas (semente %u; um trabalho leva %.1f ms), %.1f s\n",
                cortados, trabalhos, semente, media / 1000.0, relogio.elapsed() / 1000.0);
    std::printf("Trabalhos inteiros apesar dos cortes %d; etiquetas gravadas %d, devolvidas %d; mensagens %d; "
                "idas ao banco %lld\n",
                inteiros, guardadas, p.devolvidas, efeitos.mensagens(), static_cast<long long>(idas));
    std::printf("Etiquetas gravadas pela metade: %d\n", meias);
    std::printf("Companheiros ou posições sem a etiqueta: %d\n", orfaos);
    std::printf("Gravadas sem bytes na impressora: %d; bytes sem etiqueta gravada: %d; devoluções sem motivo: %d\n",
                int(p.guardadasSemBytes.size()), int(p.bytesSemRegistro.size()), int(p.devolucoesSemMotivo.size()));
    for (const QStringList& l : {p.guardadasSemBytes, p.bytesSemRegistro, p.devolucoesSemMotivo})
        for (const QString& x : l.mid(0, 10)) std::printf("    %s\n", x.toUtf8().constData());
    const bool ok = meias == 0 && orfaos == 0 && p.cumprida() && guardadas > 0;
    std::printf("%s\n", ok ? "NENHUMA ETIQUETA PELA METADE" : "HÁ ETIQUETAS PELA METADE");
    return ok ? 0 : 1;
}

} // namespace prova
