// The label thread's loop against the real database, with a recording printer and no window:
// box numbers, each label's own outcome, the take-back of the failing label only, the port
// lock, the job's copies, the box replaced once by reprocessing, second copies.

#include "GeraEtiquetaFixture.h"

#include "labels/EtiquetasEmCurso.h"
#include "platform/db/Transaction.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

#include <optional>
#include <unistd.h>

#include <future>

using GeraEtiquetaTest = GeraEtiquetaFixture;

namespace {

// Takes the first ^FD…^FS field of a rendered label and skips a "SEC " prefix, so the primary and
// secondary layouts both yield the box number. For example, layout 900 renders
// "^XA^FDCX-A^FS^FD<weight>^FS^XZ" and gives "CX-A", and layout 901 renders "^XA^FDSEC CX-A^FS^XZ"
// and also gives "CX-A". A label with no such field gives an empty string.
QString caixaDe(const QByteArray& etiqueta) {
    const QRegularExpression re("\\^FD(?:SEC )?([^\\^]*)\\^FS");
    return re.match(QString::fromUtf8(etiqueta)).captured(1);
}

// Gives the box number of each label the recording printer accepted, in the order it was sent;
// failed sends were never recorded, so they never appear here.
QStringList caixasEnviadas(ImpressoraGravada& i) {
    QStringList c;
    for (const QByteArray& e : i.recebidas()) c << caixaDe(e);
    return c;
}

} // namespace

// Each case runs under its own terminal name, so caixas() sees only that case's rows, although all
// cases share the test's database and fixture.
TEST_F(GeraEtiquetaTest, NumerosDasCaixas) {
    // Only the shape of a sequence number is checked (twelve digits ending in 001), not its value.
    const QRegularExpression daSequencia("^[0-9]{9}001$");  // company 1: "000000000" and the factory code
    struct Caso {
        const char* nome;
        int qtd;
        QString numero;
        std::function<void(const QStringList&)> confere;
    };
    // Each case pairs the requested count and the given number with a checker over the stored
    // boxes, in the order they were stored.
    const Caso casos[] = {
        {"o número dado fica com a primeira; as outras vêm da sequência", 3, "CX-TESTE",
         [&](const QStringList& c) {
             ASSERT_EQ(c.size(), 3);
             EXPECT_EQ(c[0], "CX-TESTE");
             EXPECT_TRUE(daSequencia.match(c[1]).hasMatch()) << c[1].toStdString();
             EXPECT_TRUE(daSequencia.match(c[2]).hasMatch()) << c[2].toStdString();
             // Both numbers have the same fixed length, so the string comparison orders them as
             // numbers: the third label's sequence number comes after the second's.
             EXPECT_LT(c[1], c[2]);
         }},
        {"ISENTO em qualquer caixa fica em todas", 3, "Isento",
         [](const QStringList& c) { EXPECT_EQ(c, (QStringList{"Isento", "Isento", "Isento"})); }},
        {"sem número: todas da sequência", 2, "",
         [&](const QStringList& c) {
             ASSERT_EQ(c.size(), 2);
             for (const QString& n : c) EXPECT_TRUE(daSequencia.match(n).hasMatch()) << n.toStdString();
         }},
        {"zero etiquetas é uma", 0, "CX-ZERO", [](const QStringList& c) { EXPECT_EQ(c, QStringList{"CX-ZERO"}); }},
    };
    int k = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Set before trabalho(), which copies terminal into nomeTerminal; set afterwards, the
        // labels would be stored under the previous case's name.
        terminal = QString("NUMEROS-%1").arg(++k);
        // Drops the previous case's printouts so caixasEnviadas compares this case alone; the
        // previous case's job has already ended.
        impressora.etiquetas.clear();
        TEtiqueta e = trabalho();
        e.qtdEtiquetas = c.qtd;
        e.numeroCaixa = c.numero;
        // roda blocks until the job's thread ends, so the rows and printouts read below are final.
        const auto t = roda(e);
        c.confere(caixas());
        // The printer received exactly the stored labels in the same order: no stored box went
        // unprinted and nothing printed was left unstored.
        EXPECT_EQ(caixasEnviadas(impressora), caixas());
        EXPECT_TRUE(t->sucesso());
        EXPECT_TRUE(t->etiqueta().retornoValidacaoTesteira);
    }
}

TEST_F(GeraEtiquetaTest, CadaEtiquetaTemSeuDesfechoEOProgressoContaSoAsImpressas) {
    // The second of three labels is refused: the item is paused while it is validated.
    TEtiqueta e = trabalho();
    e.qtdEtiquetas = 3;
    e.validaTesteira = true;
    e.janela.BarraProgressao = e.janela.BarraStatus = e.janela.pnlConfirmaPesagem = e.janela.Q_Resumo = true;
    // The second label must find the item paused when it is validated, so the pause is set from
    // inside the window effect that follows the first label, on the job's thread, between label 1
    // and label 2.
    efeitos.aoChamar = [this](const EfeitosGravados::Chamada& c) {
        if (c.nome != "AtualizaStatusImpressao") return;
        // Counts status updates across calls of this lambda. The first update (after label 1)
        // writes 'P', so label 2 is refused with "Item em Pausa!". The second (after the refusal)
        // writes 'A', so label 3 validates and prints.
        static int vez = 0;
        const QString situacao = ++vez == 1 ? "P" : "A";
        kt::execSuper(*nome, "UPDATE kapro_pcp.item_tabela_pcp SET situacao = '" + situacao +
                                 "' WHERE id_item_tabela_pcp = 10011");
    };
    const auto t = roda(e);

    EXPECT_EQ(caixas().size(), 2);
    EXPECT_EQ(caixasEnviadas(impressora), caixas());
    ASSERT_EQ(efeitos.mensagens().size(), 1u) << efeitos.mensagens()[0].texto.toStdString();
    EXPECT_EQ(efeitos.mensagens()[0].texto, "Item em Pausa!");
    EXPECT_EQ(efeitos.mensagens()[0].fonte, 35);
    // The order pins down three things: a refused label reports status and summary but no
    // EtiquetaConcluida or progress step, and the confirmation panel opens and closes only for
    // printed labels.
    EXPECT_EQ(efeitos.nomes(),
              (QStringList{"IniciaStatusImpressao", "IniciaBarraProgresso",
                           // label 1: printed, and only then told to the window
                           "EtiquetaConcluida", "AvancaBarraProgresso", "AtualizaStatusImpressao", "AtualizaResumo",
                           "MostraConfirmacaoPesagem", "OcultaConfirmacaoPesagem",
                           // label 2: refused, the previous label's outcome is not reported for it
                           "MostraMensagemSincronizada", "AtualizaStatusImpressao", "AtualizaResumo",
                           // label 3: printed
                           "EtiquetaConcluida", "AvancaBarraProgresso", "AtualizaStatusImpressao", "AtualizaResumo",
                           "MostraConfirmacaoPesagem", "OcultaConfirmacaoPesagem"}));
    QStringList status;
    for (const auto& c : efeitos.chamadas())
        if (c.nome == "AtualizaStatusImpressao") status << c.texto;
    // Status counts printed labels only: label 1 gives "1 de 3", the refused label 2 repeats "1 de
    // 3", and label 3 gives "2 de 3".
    EXPECT_EQ(status, (QStringList{"1 de 3", "1 de 3", "2 de 3"}));
    QStringList concluidas;
    for (const auto& c : efeitos.chamadas())
        if (c.nome == "EtiquetaConcluida") concluidas << c.texto;
    EXPECT_EQ(concluidas, caixas()) << "the window hears of the printed boxes only";
    // One refusal makes the job unsuccessful without aborting it, because the loop went on to the
    // third label.
    EXPECT_EQ(t->etiquetasImpressas(), 2);
    EXPECT_FALSE(t->sucesso());
    EXPECT_FALSE(t->trabalhoAbortado());
}

TEST_F(GeraEtiquetaTest, ADevolucaoSoTocaAEtiquetaQueFalhou) {
    TEtiqueta e = trabalho();
    e.qtdEtiquetas = 3;
    e.janela.BarraStatus = true;
    // There is no secondary layout, so each label makes one send and the 1-based failure index 2
    // hits label 2's only send.
    impressora.falhas = {2};
    const auto t = roda(e);

    const QStringList guardadas = caixas();
    ASSERT_EQ(guardadas.size(), 2);
    EXPECT_EQ(caixasEnviadas(impressora), guardadas);
    // motivos() cuts each reason to 40 characters; a printer failure's reason begins with "04-".
    EXPECT_EQ(motivos(), QStringList{"04-Falha na impressão"});
    // The taken-back box is read from the cancellation table and must not be among the boxes still
    // stored.
    const QString devolvida = valor("SELECT numero_caixa FROM kapro_pcp.lote_entrada_cancelado WHERE nome_terminal = '" +
                                    terminal + "'");
    EXPECT_FALSE(guardadas.contains(devolvida));
    ASSERT_EQ(efeitos.mensagens().size(), 1u) << efeitos.mensagens()[0].texto.toStdString();
    // The window is shown the text of the exception SaidaGravadaEtq threw, with the port LPT9 set
    // in trabalho().
    EXPECT_EQ(efeitos.mensagens()[0].texto, "Problemas ao abrir conexão com a porta LPT9 da impressora !");
    EXPECT_EQ(impressora.cancelamentos, 1);  // the failed label's spooler jobs
    // The job's last stored label, never the one taken back.
    EXPECT_EQ(t->etiqueta().idLoteEntradaGerado.toString(),
              valor("SELECT max(id_lote_entrada) FROM kapro_pcp.lote_entrada WHERE nome_terminal = '" + terminal + "'"));
    EXPECT_EQ(t->etiquetasImpressas(), 2);
    EXPECT_TRUE(t->etiqueta().retornoValidacaoTesteira);  // the last label's own outcome
}

// With a secondary layout each label makes two sends, primary first; the failure index picks which
// of the two fails.
TEST_F(GeraEtiquetaTest, PrimariaQueFalhaNaoImprimeASecundaria) {
    const struct {
        const char* nome;
        double secundaria;
        std::vector<int> falhas;
        int enviadas;
        int guardadas;
        bool sucesso;
    } casos[] = {
        {"secundária 0 não falha", 0, {}, 1, 1, true},
        {"primária e secundária", LayoutSecundario, {}, 2, 1, true},
        {"primária falha: nada mais é enviado e a etiqueta sai", LayoutSecundario, {1}, 0, 0, false},
        {"secundária falha: a caixa guarda a primária", LayoutSecundario, {2}, 1, 1, false},
    };
    int k = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        terminal = QString("SECUNDARIA-%1").arg(++k);
        // Counters are reset per case because falhas holds 1-based send numbers counted from
        // tentativas; without the reset, case 3's {1} would never match.
        impressora.etiquetas.clear();
        impressora.tentativas = 0;
        impressora.falhas = c.falhas;
        TEtiqueta e = trabalho();
        // A secondary layout of 0 means no second send, so case 1 expects one printout.
        e.idLayoutImpressaoSecundaria = c.secundaria;
        const auto t = roda(e);
        EXPECT_EQ(impressora.recebidas().size(), c.enviadas);
        EXPECT_EQ(caixas().size(), c.guardadas);
        // Case 4 keeps its box stored because its primary printed, yet it reports failure because
        // its secondary send failed.
        EXPECT_EQ(t->etiqueta().retornoValidacaoTesteira, c.sucesso);
    }
}

TEST_F(GeraEtiquetaTest, SegundaViaQueNaoSaiNaoConta) {
    TEtiqueta primeira = trabalho();
    primeira.numeroCaixa = "CX-2VIA";
    // Stored under the test's terminal, the name caixas() filters on.
    roda(primeira);
    const QString id = valor("SELECT id_lote_entrada FROM kapro_pcp.lote_entrada WHERE numero_caixa = 'CX-2VIA'");

    // Second copies of a box (and of another box with the same number: only this one is marked).
    TEtiqueta outra = trabalho();
    outra.numeroCaixa = "CX-2VIA";
    // A different terminal keeps this box out of caixas(), while its number is the same, so the
    // checks below show that only the row chosen by id is marked.
    outra.nomeTerminal = "OUTRA";
    roda(outra);
    // The printed copy comes first and the failing copy second, so the failing copy must leave the
    // mark the printed one set.
    for (const bool falha : {false, true}) {
        SCOPED_TRACE(falha ? "impressão falha" : "impressa");
        impressora.tentativas = 0;
        impressora.falhas = falha ? std::vector<int>{1} : std::vector<int>{};
        TEtiqueta copia = trabalho();
        // No new row: the copy reprints the existing label given by idLoteEntrada.
        copia.geraLoteEntrada = false;
        copia.seta2ViaImpressa = true;
        copia.idLoteEntrada = id.toDouble();
        copia.idMotivoSegundaVia = 3.0;
        copia.numeroCaixa = "CX-2VIA";
        roda(copia);
        // The copy printed first keeps the mark; the failed one does not count.
        EXPECT_EQ(valor("SELECT segunda_via FROM kapro_pcp.lote_entrada WHERE id_lote_entrada = " + id), "1");
        EXPECT_EQ(valor("SELECT count(*) FROM kapro_pcp.lote_entrada WHERE numero_caixa = 'CX-2VIA' AND segunda_via = 1 "
                        "AND id_lote_entrada <> " + id), "0");
        // Nothing of the box is taken back: it was printed before.
        EXPECT_EQ(caixas(), QStringList{"CX-2VIA"});
    }
    // Each attempt leaves a segunda_via row, two in all, and only the printed one has impressa =
    // 1.
    EXPECT_EQ(valor("SELECT count(*) FROM kapro_pcp.segunda_via WHERE id_lote_entrada = " + id), "2");
    EXPECT_EQ(valor("SELECT count(*) FROM kapro_pcp.segunda_via WHERE impressa = 1 AND id_lote_entrada = " + id), "1");

    // A label whose only copy failed has no mark.
    TEtiqueta nova = trabalho();
    nova.numeroCaixa = "CX-2VIA-B";
    roda(nova);
    const QString idNova = valor("SELECT id_lote_entrada FROM kapro_pcp.lote_entrada WHERE numero_caixa = 'CX-2VIA-B'");
    impressora.tentativas = 0;
    // The first send of this copy fails, so no copy of CX-2VIA-B was ever printed and its label
    // keeps segunda_via = 0.
    impressora.falhas = {1};
    TEtiqueta copia = trabalho();
    copia.geraLoteEntrada = false;
    copia.seta2ViaImpressa = true;
    copia.idLoteEntrada = idNova.toDouble();
    copia.numeroCaixa = "CX-2VIA-B";
    roda(copia);
    EXPECT_EQ(valor("SELECT segunda_via FROM kapro_pcp.lote_entrada WHERE id_lote_entrada = " + idNova), "0");
    EXPECT_EQ(valor("SELECT count(*) FROM kapro_pcp.segunda_via WHERE impressa = 0 AND id_lote_entrada = " + idNova), "1");
}

TEST_F(GeraEtiquetaTest, ErroNoNumeroDaCaixaRecusaSemGravarNada) {
    TEtiqueta e = trabalho();
    e.idLinhaProducao = 7;  // its factory code is not a number, and company 1 prints it
    e.qtdEtiquetas = 2;
    const auto t = roda(e);
    EXPECT_TRUE(caixas().isEmpty());
    EXPECT_TRUE(impressora.recebidas().isEmpty());
    ASSERT_EQ(efeitos.mensagens().size(), 1u) << efeitos.mensagens()[0].texto.toStdString();
    // The message starts with the fixed text and names the offending factory code.
    EXPECT_TRUE(efeitos.mensagens()[0].texto.startsWith("Não foi possível gerar o número da caixa!"));
    EXPECT_TRUE(efeitos.mensagens()[0].texto.contains("X1"));
    // The job stops at the first label; the second is never attempted.
    EXPECT_TRUE(t->trabalhoAbortado());
    EXPECT_FALSE(t->etiqueta().retornoValidacaoTesteira);
}

// 424242 is not among the seeded layouts 900 to 902. The first label is numbered and stored, then
// taken back with the layout reason, and the job aborts.
TEST_F(GeraEtiquetaTest, TrabalhoQueTerminaAntesEhFalha) {
    TEtiqueta e = trabalho();
    e.qtdEtiquetas = 2;
    e.idLayoutImpressao = 424242;
    e.janela.BarraStatus = true;
    const auto t = roda(e);
    EXPECT_TRUE(t->trabalhoAbortado());
    EXPECT_FALSE(t->etiqueta().retornoValidacaoTesteira);
    EXPECT_TRUE(caixas().isEmpty());
    EXPECT_EQ(motivos(), QStringList{"03-Verifique a existência do Layout Info"});
    // The only stored label was taken back, so the job reports no generated id.
    EXPECT_TRUE(t->etiqueta().idLoteEntradaGerado.isNull());
    // The second label is never numbered, and no progress is reported.
    EXPECT_EQ(valor("SELECT count(*) FROM kapro_pcp.lote_entrada_cancelado WHERE nome_terminal = '" + terminal + "'"), "1");
    EXPECT_FALSE(efeitos.nomes().contains("AtualizaStatusImpressao"));
}

// Two jobs of the same station: A is held inside its first send, and B, started meanwhile, must
// neither show an effect nor store a row until A has finished.
TEST_F(GeraEtiquetaTest, UmTrabalhoEsperaOOutroAntesDeNumerarOuMostrarAlgo) {
    std::promise<void> liberaPrimeiro, primeiroImprimindo;
    bool sinalizado = false;
    // Runs on the sending job's thread before each send. Only send 1 (A's) blocks, so B's later
    // send passes straight through.
    impressora.antes = [&](int tentativa) {
        if (tentativa != 1) return;
        sinalizado = true;
        primeiroImprimindo.set_value();
        liberaPrimeiro.get_future().wait();
    };
    TEtiqueta a = trabalho();
    a.numeroCaixa = "CX-A";
    a.janela.BarraStatus = true;
    auto ta = TGeraEtiquetaTesteira::CriarEtq(a, &efeitos, nullptr, configuracao());
    // Blocks until A is at the printer, so B starts while A holds whatever B has to wait for.
    primeiroImprimindo.get_future().wait();

    // B records its effects separately, so A's effects cannot hide whether B has shown anything.
    EfeitosGravados efeitosB;
    TEtiqueta b = trabalho();
    b.janela.BarraStatus = true;
    auto tb = TGeraEtiquetaTesteira::CriarEtq(b, &efeitosB, nullptr, configuracao());
    // A fixed pause gives B time to run if it were not held; the checks below would see any row or
    // effect B produced in it.
    QThread::msleep(300);
    EXPECT_TRUE(efeitosB.chamadas().empty());
    EXPECT_FALSE(tb->processoTerminado());
    EXPECT_EQ(caixas(), QStringList{"CX-A"});  // B has stored nothing

    liberaPrimeiro.set_value();
    ta->wait();
    tb->wait();
    EXPECT_TRUE(sinalizado);
    const QStringList enviadas = caixasEnviadas(impressora);
    ASSERT_EQ(enviadas.size(), 2);
    // A's box reaches the printer first, and both jobs still finish.
    EXPECT_EQ(enviadas[0], "CX-A");
    EXPECT_EQ(caixas().size(), 2);
}

TEST_F(GeraEtiquetaTest, EtiquetaNaImpressoraFicaEmCursoAteSeuDesfecho) {
    // Each label held at the printer: its row is stored, and marked as not known printed
    // until it is printed or taken back.
    for (const bool falha : {true, false}) {
        SCOPED_TRACE(falha ? "taken back" : "printed");
        // Fresh promises for each pass, since a promise's value can be set only once.
        std::promise<void> libera, imprimindo;
        // Reset so the 1-based failure index counts this pass's sends from 1.
        impressora.tentativas = 0;
        impressora.falhas = falha ? std::vector<int>{1} : std::vector<int>{};
        impressora.antes = [&](int tentativa) {
            if (tentativa != 1) return;
            imprimindo.set_value();
            libera.get_future().wait();
        };
        TEtiqueta e = trabalho();
        e.numeroCaixa = falha ? "CX-CURSO-1" : "CX-CURSO-2";
        e.janela.Q_Resumo = true;
        QStringList emCursoNoResumo;
        // Captures the in-progress list each time the summary is refreshed, to show that the
        // refresh comes after the outcome.
        efeitos.aoChamar = [&](const EfeitosGravados::Chamada& c) {
            if (c.nome == "AtualizaResumo") emCursoNoResumo << EtiquetasEmCursoTexto();
        };
        auto t = TGeraEtiquetaTesteira::CriarEtq(e, &efeitos, nullptr, configuracao());
        // From here until libera is set, the job is held inside its first send with its row
        // already stored.
        imprimindo.get_future().wait();
        const QString id = valor("SELECT id_lote_entrada FROM kapro_pcp.lote_entrada WHERE numero_caixa = '" +
                                 e.numeroCaixa + "'");
        ASSERT_FALSE(id.isEmpty()) << "the row exists while the label is at the printer";
        // Exactly this label is in progress while it is at the printer.
        EXPECT_EQ(EtiquetasEmCurso(), QList<qint64>{id.toLongLong()});
        libera.set_value();
        t->wait();
        // Both callbacks capture this pass's promises and list by reference, which end with the
        // pass, so they are cleared before later jobs can call them.
        impressora.antes = nullptr;
        efeitos.aoChamar = nullptr;
        EXPECT_TRUE(EtiquetasEmCurso().isEmpty());
        // There is exactly one refresh, and at that moment the in-progress text was already empty.
        EXPECT_EQ(emCursoNoResumo, QStringList{""}) << "the summary is refreshed once the outcome is known";
        // A failed send removes the stored row (count 0); a printed label keeps it (count 1).
        EXPECT_EQ(valor("SELECT count(*) FROM kapro_pcp.lote_entrada WHERE id_lote_entrada = " + id), falha ? "0" : "1");
    }
}

TEST_F(GeraEtiquetaTest, OTrabalhoLevaCopiasDoQuePrecisa) {
    TEtiqueta e = trabalho();
    e.etiquetasInternas = {1, 2};
    e.janela.Q_EtiquetaInterna = true;
    // The port is busy: the job waits while the window goes on with the next box.
    TravaPortaImpressora().Enter();
    // Started while the test holds the port lock, so the job waits at the port while e is changed
    // below.
    auto t = TGeraEtiquetaTesteira::CriarEtq(e, &efeitos, nullptr, configuracao());
    // These changes are made after CriarEtq and must not reach the running job: the stored label
    // links only internal labels 1 and 2.
    e.etiquetasInternas = {3, 4};
    e.numeroCaixa = "CX-OUTRA";
    // Gives the job time to reach the port lock before the lock is released.
    QThread::msleep(100);
    TravaPortaImpressora().Leave();
    t->wait();

    const QString id = valor("SELECT id_lote_entrada FROM kapro_pcp.lote_entrada WHERE nome_terminal = '" + terminal + "'");
    EXPECT_EQ(coluna("SELECT id_etiqueta_interna FROM kapro_pcp.etiqueta_interna WHERE id_lote_entrada = " + id +
                     " ORDER BY 1"),
              (QStringList{"1", "2"}));
    EXPECT_TRUE(efeitos.nomes().contains("AtualizaEtiquetaInterna"));
}

TEST_F(GeraEtiquetaTest, ReprocessamentoSubstituiACaixaUmaVezSo) {
    // Stores an earlier box under the current terminal and returns its id: the box the
    // reprocessing job replaces.
    const auto anterior = [&](const QString& caixa) {
        TEtiqueta e = trabalho();
        e.numeroCaixa = caixa;
        roda(e);
        return valor("SELECT id_lote_entrada FROM kapro_pcp.lote_entrada WHERE numero_caixa = '" + caixa + "'");
    };
    // Packs the old box's state as reprocessamento/cancelado/ledger row count, e.g. "1/1/1" for a
    // box replaced and booked once.
    const auto situacao = [&](const QString& id) {
        return valor("SELECT reprocessamento || '/' || cancelado || '/' || (SELECT count(*) FROM "
                     "kapro_pcp.conta_corrente_lote c WHERE c.id_lote_entrada = l.id_lote_entrada) FROM "
                     "kapro_pcp.lote_entrada l WHERE id_lote_entrada = " + id);
    };
    const struct {
        const char* nome;
        int qtd;
        std::vector<int> falhas;
        QString esperado;  // reprocessamento/cancelado/ledger rows of the old box
        int novas;
    } casos[] = {
        {"duas etiquetas: a caixa é lançada uma vez", 2, {}, "1/1/1", 2},
        {"a primeira falha: a caixa volta e o lançamento sai", 1, {1}, "0/0/0", 0},
        {"a segunda falha: a caixa continua substituída pela primeira", 2, {2}, "1/1/1", 1},
    };
    int k = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString id = anterior(QString("CX-REP-%1").arg(++k));
        // Set after the earlier box is stored, so caixas() counts only the reprocessing job's
        // labels.
        terminal = QString("REPROCESSO-%1").arg(k);
        impressora.tentativas = 0;
        impressora.falhas = c.falhas;
        TEtiqueta e = trabalho();
        e.qtdEtiquetas = c.qtd;
        e.reprocessamento = 1;
        e.idLoteAnteriorRep = id.toDouble();
        roda(e);
        // Two labels book the old box once (1/1/1); a failing only label restores it fully
        // (0/0/0); a failure after a printed first label leaves the replacement in place (1/1/1).
        EXPECT_EQ(situacao(id), c.esperado);
        EXPECT_EQ(caixas().size(), c.novas);
        // Every new label of the job refers back to the replaced box.
        for (const QString& nova : coluna("SELECT id_lote_anterior FROM kapro_pcp.lote_entrada WHERE nome_terminal = '" +
                                          terminal + "'"))
            EXPECT_EQ(nova, id);
    }
}

TEST_F(GeraEtiquetaTest, ReprocessamentoDeCaixaQueNaoExisteMaisGravaANova) {
    // The previous label is gone (taken back, or never stored on this plant): the new label is
    // stored and printed without a reference, and nothing is booked for the missing box.
    const QString ledger = valor("SELECT count(*) FROM kapro_pcp.conta_corrente_lote");
    TEtiqueta e = trabalho();
    e.numeroCaixa = "CX-REP-SEM-ANTERIOR";
    e.reprocessamento = 1;
    e.idLoteAnteriorRep = 987654321.0;
    const auto t = roda(e);
    EXPECT_TRUE(t->sucesso()) << efeitos.nomes().join(" ").toStdString();
    // Expects reprocessamento 1 with a Null id_lote_anterior, shown as "-".
    EXPECT_EQ(valor("SELECT reprocessamento || '/' || coalesce(CAST(id_lote_anterior AS text), '-') FROM "
                    "kapro_pcp.lote_entrada WHERE numero_caixa = 'CX-REP-SEM-ANTERIOR'"),
              "1/-");
    EXPECT_EQ(caixasEnviadas(impressora), QStringList{"CX-REP-SEM-ANTERIOR"});
    EXPECT_EQ(valor("SELECT count(*) FROM kapro_pcp.conta_corrente_lote"), ledger);
}

TEST_F(GeraEtiquetaTest, ADevolucaoSoltaTodosOsVinculosDaEtiqueta) {
    // Gives four link counts for a label: internal labels, automatic production rows, lot pieces
    // summed, and shelf positions held.
    const auto vinculos = [&](const QString& id) {
        return QStringList{
            valor("SELECT count(*) FROM kapro_pcp.etiqueta_interna WHERE id_lote_entrada = " + id),
            valor("SELECT count(*) FROM kapro_pcp.producao_automatica WHERE id_lote_entrada = " + id),
            valor("SELECT coalesce(sum(quantidade_peca), 0) FROM kapro_pcp.lote_entrada_lote_abate WHERE id_lote_entrada = " + id),
            valor("SELECT count(*) FROM kapro_pcp.item_prateleira WHERE id_lote_entrada = " + id),
        };
    };
    for (const bool falha : {false, true}) {
        SCOPED_TRACE(falha ? "impressão falha" : "impressa");
        terminal = falha ? "VINCULOS-FALHA" : "VINCULOS-OK";
        impressora.tentativas = 0;
        impressora.falhas = falha ? std::vector<int>{1} : std::vector<int>{};
        TEtiqueta e = trabalho();
        e.sequencialProduto = 2;  // the contrafilé has shelves
        e.codigoProduto = "1002";
        // Each pass uses different internal labels, since the printed pass leaves 7 and 8 linked
        // to its first label.
        e.etiquetasInternas = falha ? QVector<double>{5, 6} : QVector<double>{7, 8};
        e.geraProducaoAutomatica = true;
        e.PreEtiquetaID = 77;
        e.PreEtiquetaQtdePecas = 12;
        e.PreEtiquetasLeitura = "ABC";
        e.pesoLiquido = 10.5;
        e.atualizaLoteAbate = 1;
        // Lot 9001 appears twice. The pieces add up to 4 + 6 + 2 = 12, the third count expected
        // for the first label.
        e.listaLoteAbate = {{9001.0, 4.0}, {9002.0, 6.0}, {9001.0, 2.0}};
        e.atualizaPrateleira = true;
        e.tipoPrateleira = "P";
        e.qtdEtiquetas = 2;
        const auto t = roda(e);
        if (!falha) {
            const QStringList ids = coluna("SELECT id_lote_entrada FROM kapro_pcp.lote_entrada WHERE nome_terminal = '" +
                                           terminal + "' ORDER BY 1");
            ASSERT_EQ(ids.size(), 2);
            // The first label carries the lot pieces; the internal labels go to it too.
            EXPECT_EQ(vinculos(ids[0]), (QStringList{"2", "1", "12", "1"}));
            // The second label gets its own automatic production row and shelf position, but no
            // lot pieces and no internal labels.
            EXPECT_EQ(vinculos(ids[1]), (QStringList{"0", "1", "0", "1"}));
            // Built from PreEtiquetasLeitura "ABC", PreEtiquetaQtdePecas 12 and pesoLiquido 10.5,
            // written as "10500g".
            EXPECT_EQ(valor("SELECT string_plc FROM kapro_pcp.producao_automatica WHERE id_lote_entrada = " + ids[0]),
                      "ABC%12%10500g");
            // Zeros of the job are stored as Null.
            EXPECT_EQ(valor("SELECT CAST(peso_padrao_real IS NULL AND id_processo IS NULL AND id_recepcao_origem IS NULL "
                            "AS int) FROM kapro_pcp.lote_entrada WHERE id_lote_entrada = " + ids[0]),
                      "1");
        } else {
            // The first label is taken back whole; the second goes on and prints.
            EXPECT_EQ(caixas().size(), 1);
            EXPECT_EQ(motivos(), QStringList{"04-Falha na impressão"});
            const QString id = valor("SELECT id_lote_entrada FROM kapro_pcp.lote_entrada_cancelado WHERE nome_terminal = '" +
                                     terminal + "'");
            // Taking back the failed first label removes all four of its links, including its lot
            // pieces.
            EXPECT_EQ(vinculos(id), (QStringList{"0", "0", "0", "0"}));
            // Internal labels 5 and 6 are freed (their link set to Null), not deleted.
            EXPECT_EQ(valor("SELECT count(*) FROM kapro_pcp.etiqueta_interna WHERE id_etiqueta_interna IN (5, 6) AND "
                            "id_lote_entrada IS NULL"),
                      "2");
            const QString segunda = valor("SELECT id_lote_entrada FROM kapro_pcp.lote_entrada WHERE nome_terminal = '" +
                                          terminal + "'");
            // The lot pieces and internal labels are not moved to the surviving second label.
            EXPECT_EQ(vinculos(segunda), (QStringList{"0", "1", "0", "1"}));
            EXPECT_EQ(impressora.recebidas().size(), 3);
            EXPECT_EQ(t->etiquetasImpressas(), 1);
        }
    }
}

TEST_F(GeraEtiquetaTest, PrateleiraPelaEtiquetaDesdeAPrimeiraPosicao) {
    TEtiqueta e = trabalho();
    e.sequencialProduto = 2;
    e.codigoProduto = "1002";
    e.atualizaPrateleira = true;
    e.tipoPrateleira = "P";
    // "ISENTO" stays on both labels, so the shelf rows below are matched by label id and terminal
    // rather than by box number.
    e.numeroCaixa = "ISENTO";
    e.qtdEtiquetas = 2;
    // The suite's tests share one database and may leave these positions taken; clearing them
    // makes 11 and 12 the first free positions.
    exec("UPDATE kapro_pcp.item_prateleira SET id_lote_entrada = NULL WHERE id_prateleira IN (1, 2)");
    roda(e);
    // Shelf 1 fills in its order: the first label goes to position 11, the second to 12.
    EXPECT_EQ(coluna("SELECT i.id_item_prateleira FROM kapro_pcp.item_prateleira i JOIN kapro_pcp.lote_entrada l USING "
                     "(id_lote_entrada) WHERE l.nome_terminal = '" + terminal + "' ORDER BY l.id_lote_entrada"),
              (QStringList{"11", "12"}));

    // A shelf that refuses: the label is taken back without being printed, the job goes on.
    terminal = "PRATELEIRA-RECUSA";
    impressora.etiquetas.clear();
    // The picanha's shelf 3 has a trigger that raises whenever a position takes a label, so every
    // label of this job fails at its shelf.
    TEtiqueta recusada = trabalho();
    recusada.atualizaPrateleira = true;
    recusada.tipoPrateleira = "P";
    recusada.qtdEtiquetas = 2;
    const auto t = roda(recusada);
    EXPECT_TRUE(caixas().isEmpty());
    EXPECT_TRUE(impressora.recebidas().isEmpty());
    // Each refused label is taken back with "01-" followed by the trigger's message, one row per
    // label.
    EXPECT_EQ(motivos(), (QStringList{"01-Prateleira bloqueada para inventário", "01-Prateleira bloqueada para inventário"}));
    // A shelf refusal shows no message and does not stop the job.
    EXPECT_TRUE(efeitos.mensagens().empty());
    EXPECT_EQ(t->etiquetasImpressas(), 0);
    EXPECT_FALSE(t->trabalhoAbortado());
}

TEST_F(GeraEtiquetaTest, NaConexaoUnicaDaEstacaoOTrabalhoEsperaATransacaoDaJanela) {
    // A user limited to one connection: the job serialises on the station's.
    const QString usuario = conectaComUmaConexaoSo("KT_UNICA_ETQ");

    // The job's warning that it fell back to the station's connection goes to stderr, where it is
    // captured and discarded.
    testing::internal::CaptureStderr();
    // The window's correction, half done, while a box is confirmed.
    std::optional<kapro::db::Transaction> janela(std::in_place, *db);
    exec("UPDATE kapro_pcp.parametro_lote SET descricao = 'meio estorno' WHERE id_parametro_lote = 9001");
    auto t = TGeraEtiquetaTesteira::CriarEtq(trabalho(), &efeitos, nullptr, configuracao());
    // The job may not use the connection while the window's transaction is open; wait returning
    // false after 500 ms shows the job was still held.
    EXPECT_FALSE(t->wait(QDeadlineTimer(500))) << "the job got in while the window's transaction was open";
    // Read on the station's connection inside the open transaction: there is no label row yet.
    EXPECT_TRUE(caixas().isEmpty());
    // The test expects the window's update of parametro_lote to be gone after this, as the check
    // on its description below shows.
    janela.reset();  // the correction is given up
    t->wait();
    testing::internal::GetCapturedStderr();

    EXPECT_TRUE(t->sucesso());
    EXPECT_EQ(caixas().size(), 1);
    EXPECT_EQ(valor("SELECT descricao FROM kapro_pcp.parametro_lote WHERE id_parametro_lote = 9001"), "Lote de teste")
        << "the job's commit took the window's half-done work with it";
    // Returns to the fixture's usual operator before the role is dropped, so TearDown does not run
    // on the limited connection.
    db.reset();
    kapro::db::Session::defaultSession().disconnect(handle);
    handle = kt::connectOperator(*nome);
    db = std::make_unique<kapro::db::Database>("Data_Base");
    db->attach(handle);
    kt::execSuper("postgres", QString("DROP ROLE \"%1\"").arg(usuario));
}

TEST_F(GeraEtiquetaTest, OComandoGravadoNoLayoutEhUmaConsultaSoDeLeitura) {
    // A statement that writes; the layout's stored command must never get to run it.
    const QString escrita = "UPDATE kapro_pcp.parametro_lote SET descricao = 'escrita pelo layout' WHERE id_parametro_lote = 9001";
    struct Caso {
        const char* nome;
        QString sql;
    } casos[] = {
        // With no parameter, a text the plain protocol would have run whole.
        {"dois comandos", "SELECT numero_caixa, peso FROM kapro_pcp.lote_entrada ORDER BY id_lote_entrada DESC LIMIT 1; " + escrita},
        {"um comando que escreve", escrita + " RETURNING descricao AS numero_caixa, 1 AS peso"},
    };
    // Read before the loop and written back after it, since layout 900 is shared by the suite's
    // other tests.
    const QString original = valor("SELECT sql FROM kapro_ven.layout_exp WHERE id_layout_exp = 900");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Dollar quoting with the tag $t$ keeps the single quotes inside the command from ending
        // the literal.
        kt::execSuper(*nome, "UPDATE kapro_ven.layout_exp SET sql = $t$" + c.sql + "$t$ WHERE id_layout_exp = 900");
        // Printouts are counted before and after, since the list still holds those of the earlier
        // case.
        const int antes = int(impressora.recebidas().size());
        auto t = roda(trabalho());
        EXPECT_FALSE(t->sucesso());
        EXPECT_EQ(int(impressora.recebidas().size()), antes) << "nothing printed";
        EXPECT_TRUE(caixas().isEmpty()) << "the label is taken back";
        // The description is unchanged, so no part of the stored command wrote anything.
        EXPECT_EQ(valor("SELECT descricao FROM kapro_pcp.parametro_lote WHERE id_parametro_lote = 9001"), "Lote de teste");
    }
    kt::execSuper(*nome, "UPDATE kapro_ven.layout_exp SET sql = $t$" + original + "$t$ WHERE id_layout_exp = 900");
}
