// Fault run: label jobs against printer stand-ins and the print spooler with faults injected,
// one job at a time as a station prints, then the station's promise over every label of the
// run: no stored label without its bytes at a printer, no bytes at a printer without their
// stored label, every take-back with its numbered reason, every failure shown.

#include "Apoio.h"
#include "Provas.h"

#include "labels/SaidaEstacao.h"
#include "labels/TGeraEtiquetaTesteira.h"

#include "platform/io/MapaPortas.h"
#include "platform/io/SaidaImpressora.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace prova {

namespace {

// The station's roads, plus "FILA:<name>" for a spooler destination by name (the stopped queue
// and the queue whose printer never answers of the test services), through the same spooler
// code as "TSPRN" and "GENERIC".
class SaidaDaProva : public SaidaEtiqueta {
public:
    SaidaDaProva(kapro::io::MostraMensagemImpressora mostra, const kapro::io::LimitesImpressao& l,
                 const kapro::io::MapaPortas& m)
        : io_(std::move(mostra), l, m) {}
    void EnviaTextoImpressora(const QString& Dados, const QString& Porta) override {
        if (!Porta.startsWith("FILA:")) {
            io_.EnviaTextoImpressora(Dados, Porta);
            return;
        }
        try {
            io_.ImprimeSpoolerGenerico(Porta.mid(5), Dados + "\r\n");
        } catch (const kapro::io::ErroSaida& e) {
            throw kapro::io::ErroImpressora(Porta, e.detalhe());
        }
    }
    bool EnviaArquivoPorta(const QString& Arquivo, const QByteArray& Conteudo, const QString& Porta) override {
        return io_.EnviaArquivoPorta(Arquivo, Conteudo, Porta);
    }
    void CancelaTrabalhos() override { io_.CancelaTrabalhosSpooler(); }

private:
    kapro::io::SaidaImpressora io_;
};

struct Cenario {
    const char* nome;
    int peso;        // how often, out of the weights' sum
    QString porta;   // REDE, SERIAL and SUMIDA are port-map names; FILA:x a spooler destination
    QString falhaRede;  // command to the network stand-in before the job ("" none)
    bool falha;      // the label cannot be printed
    int layout = 990;
};

} // namespace

int falhas(int trabalhos, quint32 semente) {
    QElapsedTimer relogio;
    relogio.start();
    Banco banco("prova_falhas");
    criaLayouts(banco);
    Estacao estacao(banco);
    Impressora rede;
    Impressora serial(true);
    QTemporaryDir dir;
    {
        QFile f(dir.filePath("portas.ini"));
        if (!f.open(QIODevice::WriteOnly)) falha("sem pasta temporária");
        f.write(QString("[Portas]\nREDE=%1\nSERIAL=%2\nSUMIDA=/dev/kapro-sem-impressora\n")
                    .arg(rede.endereco(), serial.pty())
                    .toUtf8());
    }
    const kapro::io::MapaPortas mapa = kapro::io::MapaPortas::deArquivo(dir.filePath("portas.ini"));
    const QString registro = registroDaProva(dir.path());
    kapro::io::LimitesImpressao limites;
    limites.spoolerMs = 2000;
    limites.rede.conexaoMs = 1000;
    limites.rede.statusMs = 1000;
    limites.rede.impressaoMs = 1500;

    const std::vector<Cenario> cenarios = {
        {"rede, modelo", 18, "REDE", "", false},
        {"rede, clássico", 8, "REDE", "", false, 991},
        {"rede: impressora desligada (recusa a conexão)", 8, "REDE", "refuse on", true},
        {"rede: trabalho cortado no meio", 8, "REDE", "cut 7", true},
        {"rede: sem papel antes da etiqueta", 6, "REDE", "status paper-out", true},
        {"rede: acaba o papel com a etiqueta", 6, "REDE", "paper 0", true},
        {"rede: cabeça aberta", 4, "REDE", "status head-open", true},
        {"serial, modelo", 8, "SERIAL", "", false},
        {"serial, clássico", 4, "SERIAL", "", false, 991},
        {"serial: dispositivo ausente", 5, "SUMIDA", "", true},
        {"spooler, destino padrão", 8, "TSPRN", "", false},
        {"spooler, GENERIC", 5, "GENERIC", "", false},
        {"spooler: fila parada", 5, "FILA:KAPRO_PARADA", "", true},
        {"spooler: impressora não responde", 2, "FILA:KAPRO_SEM_RESPOSTA", "", true},
        {"porta desconhecida", 1, "C:\\etiqueta.prn", "", true},
    };
    int soma = 0;
    for (const Cenario& c : cenarios) soma += c.peso;

    const QString terminal = QString("FALHAS-%1").arg(getpid());
    const QString prefixo = QString("F%1-").arg(getpid());
    EfeitosContados efeitos;
    QRandomGenerator aleatorio(semente);
    std::map<QString, std::pair<int, int>> porCenario;  // name -> (printed, taken back)
    QStringList inesperados;
    int falharam = 0;
    for (int k = 1; k <= trabalhos; ++k) {
        int sorteio = int(aleatorio.bounded(soma));
        const Cenario* c = &cenarios.front();
        for (const Cenario& x : cenarios) {
            if (sorteio < x.peso) {
                c = &x;
                break;
            }
            sorteio -= x.peso;
        }
        if (!c->falhaRede.isEmpty()) rede.comando(c->falhaRede);
        TEtiqueta e = trabalhoDemo(terminal);
        e.numeroCaixa = prefixo + QString::number(k);
        e.portaImpressora = c->porta;
        e.idLayoutImpressao = c->layout;
        ConfiguracaoGeraEtiqueta cfg;
        cfg.pausaConfirmacaoMs = 0;
        cfg.mapa = mapa;
        cfg.pastaTrabalho = dir.filePath("trabalho");
        cfg.criaSaida = [&](kapro::io::MostraMensagemImpressora m) {
            return std::make_unique<SaidaDaProva>(std::move(m), limites, mapa);
        };
        const int mensagensAntes = efeitos.mensagens();
        auto t = TGeraEtiquetaTesteira::CriarEtq(e, &efeitos, nullptr, cfg);
        t->wait();
        if (!c->falhaRede.isEmpty()) rede.comando("reset");
        auto& contagem = porCenario[c->nome];
        if (t->sucesso()) {
            ++contagem.first;
        } else {
            ++contagem.second;
            ++falharam;
            if (efeitos.mensagens() == mensagensAntes) inesperados << e.numeroCaixa + ": falhou sem mensagem";
        }
        if (t->sucesso() == c->falha) inesperados << e.numeroCaixa + " (" + c->nome + "): " + (c->falha ? "impressa" : "não impressa");
    }

    // What every printer holds of this run: printed labels, and those a printer keeps to print
    // when it can (held for paper); cut or cancelled labels never come out.
    const QString sinks = qEnvironmentVariable("KAPRO_SINK_DIR");
    const auto impressas = [&] {
        QStringList caixas;
        for (const QStringList& lista : {rede.etiquetas("prn"), rede.etiquetas("retida"), serial.etiquetas("prn"),
                                         etiquetasNaPasta(sinks + "/padrao", "prn"), etiquetasNaPasta(sinks + "/generic", "prn")})
            for (const QString& etq : lista) {
                const QString caixa = caixaDaEtiqueta(etq);
                if (caixa.startsWith(prefixo)) caixas << caixa;
            }
        return caixas;
    };
    const Promessa p = confere(banco, terminal, std::function<QStringList()>(impressas));

    std::printf("Corrida de falhas: %d trabalhos (semente %u), %.1f s\n", trabalhos, semente, relogio.elapsed() / 1000.0);
    for (const Cenario& c : cenarios) {
        const auto& x = porCenario[c.nome];
        std::printf("  %-48s impressas %4d  devolvidas %4d\n", c.nome, x.first, x.second);
    }
    std::printf("Etiquetas gravadas %d, na impressora %d, devolvidas %d (", p.guardadas, p.naImpressora, p.devolvidas);
    for (auto it = p.motivos.begin(); it != p.motivos.end(); ++it)
        std::printf("%s%s: %d", it == p.motivos.begin() ? "" : ", ", it.key().toUtf8().constData(), it.value());
    std::printf("), falhas mostradas %d de %d\n", efeitos.mensagens(), falharam);
    std::printf("Gravadas sem bytes na impressora: %d\n", int(p.guardadasSemBytes.size()));
    std::printf("Bytes na impressora sem etiqueta gravada: %d\n", int(p.bytesSemRegistro.size()));
    std::printf("Devoluções sem motivo numerado: %d\n", int(p.devolucoesSemMotivo.size()));
    // Every take-back of the run has its line in the station log, and no line claims one more.
    QStringList semLinha, linhaSemDevolucao;
    {
        const QStringList noRegistro = devolucoesNoRegistro(registro, prefixo);
        const QStringList noBanco = banco.coluna("SELECT numero_caixa FROM kapro_pcp.lote_entrada_cancelado WHERE "
                                                 "nome_terminal = '" + terminal + "'");
        for (const QString& c : noBanco)
            if (!noRegistro.contains(c)) semLinha << c;
        for (const QString& c : noRegistro)
            if (!noBanco.contains(c)) linhaSemDevolucao << c;
    }
    std::printf("Devoluções sem linha no registro da estação: %d; linhas sem devolução: %d\n", int(semLinha.size()),
                int(linhaSemDevolucao.size()));
    std::printf("Desfechos inesperados: %d\n", int(inesperados.size()));
    for (const QStringList& l : {p.guardadasSemBytes, p.bytesSemRegistro, p.devolucoesSemMotivo, inesperados, semLinha, linhaSemDevolucao})
        for (const QString& x : l.mid(0, 10)) std::printf("    %s\n", x.toUtf8().constData());
    const bool ok = p.cumprida() && inesperados.isEmpty() && semLinha.isEmpty() && linhaSemDevolucao.isEmpty() && p.devolvidas == falharam && p.guardadas + p.devolvidas == trabalhos;
    std::printf("%s\n", ok ? "PROMESSA CUMPRIDA" : "PROMESSA QUEBRADA");
    return ok ? 0 : 1;
}

} // namespace prova
