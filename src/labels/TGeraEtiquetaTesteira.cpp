/*
 * The label thread of one print job: for each label it numbers the box, validates it, stores its
 * record with GravaEtiqueta, prints it through the layout engine and reports to the window.
 * Execute holds the shared port lock unless the job uses the spooler, calls ProcessaEtiqueta for
 * each label, then logs the outcome, shows the queued messages and runs the window's refreshes
 * through Synchronize. ProcessaEtiqueta resets the per-label state (estado_, saida_, enviadas_,
 * idGeradoAnterior_) first, so CancelaImpressao only ever takes back the label in hand. Messages
 * are queued while a label runs and shown once its outcome is logged.
 */
#include "TGeraEtiquetaTesteira.h"

#include "EfeitosGeraEtiqueta.h"
#include "EtiquetasEmCurso.h"
#include "ImpressaoLayout.h"
#include "NumeroCaixa.h"
#include "SaidaEstacao.h"
#include "ValidaEtiqueta.h"

#include "common/Excecoes.h"
#include "common/U_KAPRO.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Session.h"
#include "platform/db/ThreadSession.h"
#include "platform/env/RegistroEstacao.h"

#include <QThread>

#include <cstdio>

namespace {

// An invalid variant and a null one both count as "no value"; this is how the code tells whether
// the label in hand stored a row.
bool nulo(const QVariant& v) { return !v.isValid() || v.isNull(); }

// An unset date goes to the layout as a null parameter, not as an invalid QDateTime.
QVariant dataOuNulo(const QDateTime& d) { return d.isValid() ? QVariant(d) : QVariant(); }

// Adds the statements sent on the session's connection while it lives.
class ContaIdas {
public:
    // Takes the connection's statement count on entry and adds the difference to total on
    // destruction, so the statements still count when the label fails and the scope unwinds
    // through an exception.
    ContaIdas(kapro::db::ThreadSessionScope& s, qint64& total)
        : h_(s.database().handle()), inicio_(h_.statementCount()), total_(total) {}
    ~ContaIdas() { total_ += h_.statementCount() - inicio_; }

private:
    kapro::db::DbHandle& h_;
    qint64 inicio_;
    qint64& total_;
};

// The outputs of the label in hand, counting what reached the printer.
class SaidaContada : public SaidaImpressora {
public:
    // enviadas_ counts only sends that reached the printer. EnviaTextoImpressora raises on
    // failure, so the count after it runs only on success; EnviaArquivoPorta reports failure by
    // returning true. ProcessaEtiqueta relies on this count staying 0 before it takes a failed
    // label back.
    SaidaContada(SaidaImpressora& saida, int& enviadas) : saida_(saida), enviadas_(enviadas) {}
    void EnviaTextoImpressora(const QString& Dados, const QString& Porta) override {
        saida_.EnviaTextoImpressora(Dados, Porta);
        ++enviadas_;
    }
    bool EnviaArquivoPorta(const QString& Arquivo, const QByteArray& Conteudo, const QString& Porta) override {
        const bool falhou = saida_.EnviaArquivoPorta(Arquivo, Conteudo, Porta);
        if (!falhou) ++enviadas_;
        return falhou;
    }

private:
    SaidaImpressora& saida_;
    int& enviadas_;
};

} // namespace

// "isento" and "Isento" match too; an empty number does not.
bool CaixaIsenta(const QString& numeroCaixa) { return numeroCaixa.toUpper() == QLatin1String("ISENTO"); }

// A function-local static: one lock for the whole process, made on first use and shared by every
// job, so two jobs never write to a printer port at once.
TFixCriticalSection& TravaPortaImpressora() {
    static TFixCriticalSection trava;
    return trava;
}

// The job is copied. producaoDoTrabalho_ keeps producao as the job was built, because storing a
// label sets etiqueta_.producao to 1.
TGeraEtiquetaTesteira::TGeraEtiquetaTesteira(const TEtiqueta& etq, EfeitosGeraEtiqueta* efeitos,
                                             AnfitriaoTarefas* anfitriao, ConfiguracaoGeraEtiqueta configuracao)
    : TarefaSincronizada(anfitriao), etiqueta_(etq), efeitos_(efeitos), cfg_(std::move(configuracao)),
      mapa_(cfg_.mapa ? *cfg_.mapa : kapro::io::MapaPortas::daEstacao()), producaoDoTrabalho_(etq.producao) {}

// Waits for the thread, so Execute never runs on a destroyed object.
TGeraEtiquetaTesteira::~TGeraEtiquetaTesteira() { wait(); }

// With a host, the host starts the thread; without one it starts at once. Either way the caller
// gets the shared pointer back.
std::shared_ptr<TGeraEtiquetaTesteira> TGeraEtiquetaTesteira::CriarEtq(const TEtiqueta& etq, EfeitosGeraEtiqueta* efeitos,
                                                                      AnfitriaoTarefas* anfitriao,
                                                                      ConfiguracaoGeraEtiqueta configuracao) {
    std::shared_ptr<TGeraEtiquetaTesteira> t(new TGeraEtiquetaTesteira(etq, efeitos, anfitriao, std::move(configuracao)));
    if (anfitriao)
        anfitriao->inicia(t);
    else
        t->start();
    return t;
}

// Skipped when the job does not report to that control or there is no window side. f runs on the
// UI thread, and an exception it throws is swallowed, so a failed refresh never stops printing.
template <typename F> void TGeraEtiquetaTesteira::Efeito(bool dado, F f) {
    if (!dado || !efeitos_) return;
    EfeitosGeraEtiqueta* ef = efeitos_;
    try {
        Synchronize([ef, f] { f(*ef); });
    } catch (const std::exception&) {
        // The window's refreshes are its own business.
    }
}

// Only queued: DescarregaMensagens shows it after the label's outcome is logged.
void TGeraEtiquetaTesteira::MostraMensagemSincronizada(const QString& texto, int tamanhoFonte, bool som) {
    mensagens_.push_back({texto, tamanhoFonte, som});
}

// The swap empties the queue before anything is shown, so a message queued meanwhile waits for the
// next flush. Each message also goes into the public fields. One the window did not show, or that
// threw, is written to stderr with its carriage returns turned into spaces.
void TGeraEtiquetaTesteira::DescarregaMensagens() {
    std::vector<Mensagem> fila;
    fila.swap(mensagens_);
    for (const Mensagem& m : fila) {
        mensagemSincronizada = m.texto;
        tamanhoFonteMsg = m.fonte;
        disparaSomErro = m.som;
        bool mostrada = false;
        if (efeitos_) {
            EfeitosGeraEtiqueta* ef = efeitos_;
            const Mensagem copia = m;
            try {
                mostrada = Synchronize([ef, copia] { ef->MostraMensagemSincronizada(copia.texto, copia.fonte, copia.som); });
            } catch (const std::exception& e) {
                std::fprintf(stderr, "kapro: a mensagem da etiqueta não pôde ser mostrada: %s\n", e.what());
            }
        }
        // Nobody saw it (no window, or the station is closing): it still goes on record.
        if (!mostrada)
            std::fprintf(stderr, "kapro: etiqueta %s: %s\n", etiqueta_.numeroCaixa.toUtf8().constData(),
                         QString(m.texto).replace('\r', ' ').toUtf8().constData());
    }
}

// Same queue as the synchronized form: no message is shown from the label thread itself.
void TGeraEtiquetaTesteira::MostraMensagem(const QString& texto, int tamanhoFonte, bool som) {
    MostraMensagemSincronizada(texto, tamanhoFonte, som);
}

// Whether this label stored a row is read before the take-back clears estado_. Only then is the
// job's last stored id set back to its value before this label. Example: the previous label stored
// 56 and this one stored 57; after the take-back idLoteEntradaGerado is 56 again.
void TGeraEtiquetaTesteira::CancelaImpressao(const QString& motivo) {
    // A spooler job of the label must not come out after its record is gone.
    if (saida_) saida_->CancelaTrabalhos();
    const bool desta = !nulo(estado_.idLoteEntrada);
    ::CancelaImpressao(etiqueta_, estado_, motivo);
    if (desta) etiqueta_.idLoteEntradaGerado = idGeradoAnterior_;
}

void TGeraEtiquetaTesteira::Execute() {
    // The lock is held for the whole job, so the labels of two direct-port jobs never interleave.
    // Spooler jobs skip it.
    std::unique_lock<std::mutex> trava;
    if (!etiqueta_.usaSpoolImpressora) trava = std::unique_lock(TravaPortaImpressora().mutex());

    etiqueta_.iteracaoEtiquetas = 0;
    // A count of 0 or less prints one label.
    if (etiqueta_.qtdEtiquetas <= 0) etiqueta_.qtdEtiquetas = 1;
    const int qtd = etiqueta_.qtdEtiquetas;
    // Copied once, so every label of the job reports to the same controls.
    const VinculosJanela janela = etiqueta_.janela;
    Efeito(janela.BarraStatus, [qtd](EfeitosGeraEtiqueta& e) { e.IniciaStatusImpressao(qtd); });
    Efeito(janela.BarraProgressao, [qtd](EfeitosGeraEtiqueta& e) { e.IniciaBarraProgresso(qtd); });

    NumeradorCaixa numerador(etiqueta_.idLinhaProducao);
    // Ends at the last label, on thread termination, on an abort, or when a label asks to end the
    // job.
    for (int i = 1; i <= qtd && !Terminated(); ++i) {
        etiqueta_.iteracaoEtiquetas = i;
        const Desfecho d = ProcessaEtiqueta(i, numerador);
        // The label's outcome is known: a row it left stored may show.
        DesmarcaEtiquetaEmCurso(estado_.idLoteEntrada);
        // Logged before the queue is flushed, while mensagens_ still holds this label's messages.
        RegistraDesfecho(d);
        DescarregaMensagens();
        Efeito(d.vinculouInternas && janela.Q_EtiquetaInterna, [](EfeitosGeraEtiqueta& e) { e.AtualizaEtiquetaInterna(); });
        // An abort stops the job, and retornoValidacaoTesteira is forced false after the loop.
        if (d.abortado) {
            abortado_ = true;
            break;
        }
        etiqueta_.retornoValidacaoTesteira = d.sucesso;
        // conta is set when the primary layout printed, or when the label was stored without
        // printing.
        if (d.conta) {
            ++impressas_;
            const QString caixa = etiqueta_.numeroCaixa;
            Efeito(true, [caixa](EfeitosGeraEtiqueta& e) { e.EtiquetaConcluida(caixa); });
            Efeito(janela.BarraProgressao, [](EfeitosGeraEtiqueta& e) { e.AvancaBarraProgresso(); });
        }
        const int impressas = impressas_;
        Efeito(janela.BarraStatus, [impressas, qtd](EfeitosGeraEtiqueta& e) { e.AtualizaStatusImpressao(impressas, qtd); });
        Efeito(janela.Q_Rastreabilidade, [](EfeitosGeraEtiqueta& e) { e.AtualizaRastreabilidade(); });
        Efeito(janela.Q_Resumo, [](EfeitosGeraEtiqueta& e) { e.AtualizaResumo(); });
        Efeito(janela.Q_BuscaPallet, [](EfeitosGeraEtiqueta& e) { e.AtualizaPallet(); });
        Efeito(janela.Q_SaldoProducao, [](EfeitosGeraEtiqueta& e) { e.AtualizaSaldoProducao(); });
        if (d.sucesso && janela.pnlConfirmaPesagem) {
            Efeito(true, [](EfeitosGeraEtiqueta& e) { e.MostraConfirmacaoPesagem(); });
            // No pause while the window is closing.
            if (!janelaEncerrando() && cfg_.pausaConfirmacaoMs > 0) QThread::msleep(ulong(cfg_.pausaConfirmacaoMs));
            Efeito(true, [](EfeitosGeraEtiqueta& e) { e.OcultaConfirmacaoPesagem(); });
        }
        // Set by a raw-material return label that failed validation: the job ends without being
        // marked aborted.
        if (d.encerra) break;
    }
    if (abortado_) etiqueta_.retornoValidacaoTesteira = false;
    DescarregaMensagens();
}

TGeraEtiquetaTesteira::Desfecho TGeraEtiquetaTesteira::ProcessaEtiqueta(int indice, NumeradorCaixa& numerador) {
    Desfecho d;
    validouEtq = true;
    etiquetaImpressa = false;
    etiqueta_.retornoValidacaoTesteira = true;
    // The job's last stored id before this label, restored if this label is taken back.
    idGeradoAnterior_ = etiqueta_.idLoteEntradaGerado;
    estado_ = {};
    saida_.reset();
    enviadas_ = 0;
    try {
        // This thread's session for the label; the counter adds its statements to idas_.
        kapro::db::ThreadSessionScope sessao(BancoPrincipal);
        ContaIdas idas(sessao, idas_);

        // An "ISENTO" box is never numbered. The first label keeps a number the window gave it and
        // is numbered only when the number is empty; every later label gets a new one. Example: a
        // job of three with "000123" prints 000123 first, then two new numbers.
        if (!CaixaIsenta(etiqueta_.numeroCaixa) && (etiqueta_.numeroCaixa.isEmpty() || indice > 1)) {
            try {
                etiqueta_.numeroCaixa = numerador.GeraNumeroCaixa(etiqueta_.codigoFabricaCodBar);
            } catch (const Excecao& e) {
                // Never a label under an empty number: refused, and so are the ones after it.
                MostraMensagemSincronizada(e.message(), 20, true);
                validouEtq = false;
                d.abortado = true;
                return d;
            }
        }

        bool fechaItem = false;
        // Every label of the job is validated as the job was built (the store below marks the
        // job's labels as production), so its first and later labels pass the same checks.
        etiqueta_.producao = producaoDoTrabalho_;
        if (etiqueta_.validaTesteira) {
            const ResultadoValidacao r = ValidaEtiqueta(
                etiqueta_, [this](const QString& t, int f, bool s) { MostraMensagemSincronizada(t, f, s); });
            validouEtq = r.valida;
            fechaItem = r.fechaItem;
            // A raw-material return takes this label's weight and one label off the remainder
            // whether or not it passed; a refused one ends the job.
            if (etiqueta_.etiquetaRetornoMateriaPrima) {
                etiqueta_.pesoRetornoMateriaPrima -= etiqueta_.pesoLiquido;
                etiqueta_.qtdeEtiquetaRetorno -= 1;
                if (!validouEtq) {
                    d.encerra = true;
                    return d;
                }
            }
        }
        // A refused label is neither stored nor printed, and the job goes on.
        if (!validouEtq) return d;

        if (etiqueta_.geraLoteEntrada) {
            etiqueta_.producao = 1;
            OpcoesGravacao op;
            // Only a job whose earlier labels have not yet replaced the previous box asks
            // GravaEtiqueta to replace it.
            op.reprocessaAnterior = !anteriorReprocessado_;
            op.fechaItem = fechaItem;
            // Read before GravaEtiqueta, which spends the list of internal labels.
            const bool internas = !etiqueta_.etiquetasInternas.isEmpty();
            const Gravacao g = GravaEtiqueta(etiqueta_, estado_, op);
            switch (g.resultado) {
            case ResultadoGravacao::Falhou:
                // Nothing of the label stays stored; the whole job stops.
                MostraMensagemSincronizada(g.mensagem, 12, true);
                d.abortado = true;
                return d;
            case ResultadoGravacao::DevolvidaPrateleira:
                // Taken back by the shelf: not printed; the next label goes on.
                if (etiqueta_.reprocessamento == 1) anteriorReprocessado_ = true;
                return d;
            case ResultadoGravacao::Gravada:
                if (etiqueta_.reprocessamento == 1) anteriorReprocessado_ = true;
                d.vinculouInternas = internas;
                break;
            }
        }

        if (etiqueta_.imprimeTesteira) {
            Imprime(d);
        } else {
            // Without printing, a stored (or validated) label counts as done.
            d.sucesso = true;
            d.conta = true;
        }
    } catch (const Abort&) {
        // The layout engine has shown why (and taken the label back when it was not printed).
        d.abortado = true;
    } catch (const std::exception& e) {
        // The same text becomes the "05-" reason of the take-back below.
        const QString texto = "Problemas ao gerar Etiqueta Testeira! \r" + textoExcecao(e);
        // A lost connection is told in the station's own words (the server's text is in the log).
        const auto* erroBanco = dynamic_cast<const kapro::db::DbError*>(&e);
        if (erroBanco && erroBanco->connectionLost())
            MostraMensagemSincronizada(kapro::db::mensagemConexaoPerdida, 12, true);
        else
            MostraMensagemSincronizada(texto, 12, true);
        // The stored row is taken back only when this label stored one and nothing reached the
        // printer; once a send went through, the row stays. A new session is opened because the
        // first one was closed while the exception unwound.
        if (enviadas_ == 0 && !nulo(estado_.idLoteEntrada)) {
            try {
                kapro::db::ThreadSessionScope sessao(BancoPrincipal);
                CancelaImpressao("05-" + texto);
            } catch (const std::exception& e2) {
                // The row is left stored, and the operator is told the box number.
                MostraMensagemSincronizada("A etiqueta " + etiqueta_.numeroCaixa +
                                               " ficou gravada sem impressão e não pôde ser retirada!\r" + textoExcecao(e2),
                                           12, true);
            }
        }
        d.abortado = true;
    }
    return d;
}

void TGeraEtiquetaTesteira::Imprime(Desfecho& d) {
    // Made fresh for each label; cfg_.criaSaida replaces the station's outputs. It is kept in
    // saida_ so CancelaImpressao can cancel this label's spooler jobs.
    saida_ = cfg_.criaSaida
                 ? cfg_.criaSaida([this](const QString& t, int f, bool s) { MostraMensagemSincronizada(t, f, s); })
                 : std::make_unique<SaidaEstacao>(
                       [this](const QString& t, int f, bool s) { MostraMensagemSincronizada(t, f, s); }, cfg_.limites,
                       mapa_, etiqueta_.usaSpoolImpressora);
    SaidaContada saida(*saida_, enviadas_);
    const PedidoLayout pedido = Pedido();

    QVariant idSegundaVia;
    // The second copy is marked and recorded before printing; if the primary does not print, the
    // record is marked not printed below.
    if (etiqueta_.seta2ViaImpressa) {
        MarcaSegundaVia(etiqueta_, true);
        idSegundaVia = RegistraSegundaVia(etiqueta_);
    }
    const ResultadoLayout primaria = ImprimeLayout(false, pedido, *this, saida);
    etiquetaImpressa = primaria.impressa;
    // The secondary layout prints only after the primary did; when it fails, etiquetaImpressa ends
    // false.
    if (primaria.impressa) etiquetaImpressa = ImprimeLayout(true, pedido, *this, saida).impressa;
    // A copy that did not come out does not count against the label's limit of copies.
    if (!primaria.impressa && etiqueta_.seta2ViaImpressa) SegundaViaNaoImpressa(etiqueta_, idSegundaVia);

    // The box has its label when the primary printed; a failed secondary is reported (and the
    // label's outcome is a failure) but the printed label is never taken back.
    d.conta = primaria.impressa;
    d.sucesso = etiquetaImpressa;
}

// The layout's request: its layouts, port, session and work folder, plus the label's values as
// named parameters with their types.
PedidoLayout TGeraEtiquetaTesteira::Pedido() const {
    const TEtiqueta& e = etiqueta_;
    PedidoLayout p;
    p.idLayoutImpressao = e.idLayoutImpressao;
    p.idLayoutImpressaoSecundaria = e.idLayoutImpressaoSecundaria;
    p.sqlFixaImpressao = e.sqlFixaImpressao;
    p.portaImpressora = e.portaImpressora;
    p.idLinhaProducao = e.idLinhaProducao;
    p.codigoEmpresa = e.codigoEmpresa;
    p.baseDados = BancoPrincipal;
    p.pastaTrabalho = cfg_.pastaTrabalho;
    using T = TipoDados;
    TParametrosEtiquetaList& l = p.parametros;
    // A job of new labels offers the label it stored, so a layout can read it by its id even
    // when box numbers repeat ("ISENTO").
    l.Add("ID_LOTE_ENTRADA", nulo(e.idLoteEntrada) ? estado_.idLoteEntrada : e.idLoteEntrada, T::Real);
    l.Add("NUMERO_CAIXA", e.numeroCaixa, T::Texto);
    l.Add("ID_IDIOMA", e.idIdioma, T::Real);
    l.Add("DATA_IMPRESSA", dataOuNulo(e.dataImpressa), T::DataHora);
    l.Add("DATA_PRODUCAO", dataOuNulo(e.dataProducao), T::DataHora);
    l.Add("PESO", e.pesoLiquido, T::Real);
    l.Add("NUMERO_LOTE", e.numeroLote, T::Real);
    l.Add("DATA_VALIDADE", dataOuNulo(e.dataValidade), T::DataHora);
    // The piece count goes as a real, like the other numbers.
    l.Add("QUANTIDADE", double(e.qtdPC), T::Real);
    l.Add("CODIGO_PRODUTO", e.codigoProduto, T::Texto);
    l.Add("TARA_CAIXA", e.taraCaixa, T::Real);
    l.Add("TARA_EMBALAGEM", e.taraEmbalagem, T::Real);
    l.Add("PESO_BRUTO", e.pesoBruto, T::Real);
    l.Add("PESO_LIQUIDO", e.pesoLiquido, T::Real);
    l.Add("SEQUENCIAL_PRODUTO", e.sequencialProduto, T::Real);
    l.Add("CLIENTE", e.codigoCliente, T::Real);
    l.Add("CODIGO_FABRICA", e.codigoFabricaCodBar, T::Texto);
    l.Add("PRODUTO_SIMILAR", e.codigoProdutoSimilar, T::Texto);
    l.Add("SEQUENCIAL_PRODUTO_SIMILAR", e.sequencialProdutoSimilar, T::Real);
    l.Add("ID_CARCACA_PESAGEM", e.idCarcacaPesagem, T::Real);
    l.Add("CRACHA", e.cracha, T::Texto);
    l.Add("DATA_ABATE", e.dataAbate, T::DataHora);
    l.Add("ID_PALLET", e.idPallet, T::Real);
    l.Add("ID_GANCHEIRA", e.idGancheira, T::Real);
    l.Add("BANDA", e.banda, T::Inteiro);
    l.Add("RASTREABILIDADE", e.rastreabilidade, T::Texto);
    l.Add("ID_TABELA_PCP", e.idTabelaPcp, T::Real);
    l.Add("ID_ITEM_TABELA_PCP", e.idItemTabelaPcp, T::Real);
    return p;
}

// Writes one line to the station log for each label.
void TGeraEtiquetaTesteira::RegistraDesfecho(const Desfecho& d) const {
    const TEtiqueta& e = etiqueta_;
    QString desfecho;
    // Checked in order: success, then refusal, then abort, otherwise "não impressa". Example: a
    // label taken back by its shelf is valid and not aborted, so it logs "não impressa".
    if (d.sucesso) desfecho = e.imprimeTesteira ? "impressa" : "gravada (sem impressão)";
    else if (!validouEtq) desfecho = "recusada";
    else if (d.abortado) desfecho = "interrompida";
    else desfecho = "não impressa";
    // The reason the operator saw, if any: the last message of the label in hand.
    const QString porque = mensagens_.empty() ? QString() : ": " + QString(mensagens_.back().texto).replace('\r', ' ');
    // The road the port name takes on this machine, as the printer outputs read it.
    QString via = "sem impressora";
    if (!e.portaImpressora.isEmpty()) {
        const QString p = e.portaImpressora.trimmed();
        QString estrada;
        // These names, or the job's spooler switch, go to the spooler; any other name is resolved
        // through the port map.
        if (e.usaSpoolImpressora || p == "TSPRN" || p == "PRN" || p.compare("GENERIC", Qt::CaseInsensitive) == 0) {
            estrada = "spooler";
        } else {
            using T = kapro::io::DestinoPorta::Tipo;
            const kapro::io::DestinoPorta d = mapa_.resolve(p);
            estrada = d.tipo == T::Rede          ? "rede " + d.host + ":" + QString::number(d.portaTcp)
                      : d.tipo == T::Dispositivo ? "dispositivo " + d.caminho
                      : d.tipo == T::Arquivo     ? "arquivo " + d.caminho
                                                 : QString("desconhecida");
        }
        via = p + " (" + estrada + ")";
    }
    // Layout ids are written as integers, and the secondary is added when it is above zero, e.g.
    // "12+13".
    QString layouts = QString::number(qint64(e.idLayoutImpressao));
    if (e.idLayoutImpressaoSecundaria > 0) layouts += "+" + QString::number(qint64(e.idLayoutImpressaoSecundaria));
    // Jobs other than a new box say what they are.
    QString tipo;
    QString produto = e.codigoProduto;
    double peso = e.pesoLiquido;
    // Reprocessing wins over second copy, then reprint, then an exempt box, which is logged as a
    // pallet.
    if (e.reprocessamento == 1) tipo = "reprocesso, ";
    else if (e.seta2ViaImpressa) {
        tipo = e.reimpressaoUltimaEtiqueta ? "reimpressão, " : "segunda via, ";
        // A reprint names the box it printed again, not the job's empty product and weight.
        produto = e.produtoReimpresso;
        peso = e.pesoReimpresso;
    } else if (e.reimpressao) tipo = "reimpressão, ";
    else if (CaixaIsenta(e.numeroCaixa)) tipo = "pallet, ";
    // One call: a value holding "%2" stays as it is.
    kapro::env::registra("etiqueta", QString("%10caixa %1 %2/%3, produto %4, %5 kg, layout %6, porta %7: %8%9")
                                         .arg(e.numeroCaixa, QString::number(e.iteracaoEtiquetas),
                                              QString::number(e.qtdEtiquetas), produto,
                                              QString::number(peso, 'f', 3), layouts, via, desfecho, porque, tipo));
}
