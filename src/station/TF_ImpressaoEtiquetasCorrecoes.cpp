// The station window's work on labels already stored: reversal of a chosen label and of the
// last label, second copy and last-label reprint. The rules live in corrections/; here the
// commands read the window, ask the operator and apply the result. Each command acts on the one
// label it identified (by its id) and runs its end steps whatever happened.

#include "TF_ImpressaoEtiquetas.h"

#include "TF_ImpressaoEtiquetasDetalhe.h"
#include "TF_ImpressaoEtiquetasLogin.h"
#include "TF_ImpressaoEtiquetasMensagem.h"
#include "corrections/EstornoEtiqueta.h"
#include "corrections/ImpressaoCorrecao.h"
#include "corrections/SegundaVia.h"
#include "common/Excecoes.h"
#include "common/U_KAPRO.h"
#include "forms/Lampada.h"
#include "forms/TF_MensagemPadrao.h"
#include "forms/TF_VerificaSenha.h"
#include "labels/EfeitosGeraEtiqueta.h"
#include "labels/EtiquetasEmCurso.h"
#include "labels/TarefaSincronizada.h"
#include "platform/ui/Dialogs.h"
#include "weighing/PesagemBalanca.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QCheckBox>
#include <QSpinBox>

#include <memory>

namespace {

// Runs at the end of a scope whatever happened in it.
template <typename F> struct AoFinal {
    F f;
    ~AoFinal() { f(); }
};
template <typename F> AoFinal(F) -> AoFinal<F>;

// The window's effects for the corrections' print jobs: their messages as standard messages,
// the summary and pallet panel refreshed when a job asks. The jobs themselves run under the
// window's own job host, so closing the station waits for them as for every label job.
class EfeitosCorrecoes : public QObject, public EfeitosGeraEtiqueta {
public:
    explicit EfeitosCorrecoes(TF_ImpressaoEtiquetas* janela) : QObject(janela), janela_(janela) {
        setObjectName("efeitosCorrecoes");
    }
    void MostraMensagemSincronizada(const QString& texto, int tamanhoFonte, bool som) override {
        MostraMensagemPadrao(texto, tamanhoFonte, som);
    }
    void IniciaStatusImpressao(int) override {}
    void IniciaBarraProgresso(int) override {}
    void AvancaBarraProgresso() override {}
    void AtualizaStatusImpressao(int, int) override {}
    void AtualizaRastreabilidade() override {}
    void AtualizaResumo() override { janela_->BuscaResumoProducao(UsuarioAtual(), janela_->idOrdemAtual()); }
    void AtualizaPallet() override { janela_->habilitarPallet(janela_->ordemProducao("IMPRIME_ETIQUETA_PALLET").toInt() == 1); }
    void AtualizaSaldoProducao() override {}
    void MostraConfirmacaoPesagem() override {}
    void OcultaConfirmacaoPesagem() override {}
    void AtualizaEtiquetaInterna() override {}
    void EtiquetaConcluida(const QString& numeroCaixa) override {
        // For whoever watches the station (the host's autopilot): corrections printed.
        janela_->setProperty("correcoesImpressas", janela_->property("correcoesImpressas").toInt() + 1);
        janela_->setProperty("ultimaCorrecaoImpressa", numeroCaixa);
    }

private:
    TF_ImpressaoEtiquetas* janela_;
};

EfeitosCorrecoes* efeitosCorrecoes(TF_ImpressaoEtiquetas* w) {
    auto* e = dynamic_cast<EfeitosCorrecoes*>(w->findChild<QObject*>("efeitosCorrecoes", Qt::FindDirectChildrenOnly));
    return e ? e : new EfeitosCorrecoes(w);
}

void mostra(TF_ImpressaoEtiquetas* w, const AvisoCorrecao& a) {
    using F = AvisoCorrecao::Forma;
    switch (a.forma) {
    case F::Nenhuma: return;
    case F::Caixa: kapro::ui::messageBox(a.texto, a.titulo, {"OK"}, "aviso", w); return;
    case F::Padrao: MostraMensagemPadrao(a.texto, a.fonte, a.som); return;
    case F::Estacao:
        w->mensagem(a.texto, a.fonte, a.azul ? QColor(Qt::blue) : TF_ImpressaoEtiquetas::corMensagem);
        return;
    }
}

// Weighing pauses while a correction runs (a serial scale as well as a network one).
void pausaPesagem(TF_ImpressaoEtiquetas* w) {
    if (w->pesagem && w->pesagem->conectada()) w->pesagemAtiva = false;
}

// Every mode flag cleared; the reversal sets its own.
void limpaModos(TF_ImpressaoEtiquetas* w) {
    w->producao = w->segunda_via = w->reimpressao = w->reprocessa = w->reclassifica = w->ultima_etiqueta = false;
    w->Estorno = false;
}

// The entry choices of the identification dialog by the user's FORMA_LEITURA.
void aplicaFormaLeitura(TF_ImpressaoEtiquetasDetalhe* d, const QString& forma) {
    d->DravikRadioButton1->setEnabled(forma != "M");
    d->DravikRadioButton2->setEnabled(forma != "L");
    (forma == "M" ? d->DravikRadioButton2 : d->DravikRadioButton1)->setChecked(true);
}

ContextoEstorno contextoEstorno(TF_ImpressaoEtiquetas* w, TipoEstorno tipo) {
    ContextoEstorno c;
    c.tipo = tipo;
    const DireitosEstorno d = LeDireitosEstorno(w->empresa(), UsuarioAtual());
    c.formaLeitura = d.formaLeitura;
    c.origemEstacao = w->Origem;
    c.limiteTempo = int(w->Q_Parametros.fieldByName("LIMITE_TEMPO_ESTORNO_ETIQUETA").asInteger());
    if (tipo == TipoEstorno::Ultima) c.idMotivo = w->Q_Parametros.fieldByName("ID_MOTIVO_ESTORNO").value();
    c.utilizaEsteiraAutomatizada = w->linha("UTILIZA_ESTEIRA_AUTOMATIZADA").toInt() == 1;
    return c;
}

ContextoReimpressao contextoReimpressao(TF_ImpressaoEtiquetas* w) {
    ContextoReimpressao c;
    c.portaImpressora = w->login()->ComboBox1->currentText();
    c.layoutPadrao = w->layout_padrao;
    c.layoutImpressao = w->layout_impressao.toDouble();
    c.idioma = w->idioma;
    c.nomeTerminal = w->nomeTerminal;
    c.processoImprime = w->pnlProcesso->isHidden() || w->login()->processo("IMPRIMIR_ETIQUETA").toInt() == 1;
    c.codigoEmpresa = w->empresa();
    return c;
}

} // namespace

// The end steps every reversal runs, also after a refusal or a failure.
static void fimEstorno(TF_ImpressaoEtiquetas* w) {
    w->Estorno = false;
    w->producao = true;
    w->Habilita_Desabilita_Botoes(true);
    w->Edit2->setEnabled(false);
    w->SpeedButton1->setEnabled(false);
    w->DravikSpinEdit1->setEnabled(false);
    PintaFundo(w->Edit2, corCinza);
    PintaFundo(w->DravikSpinEdit1, corCinza);
    const QString origem = w->login()->v_origem;
    if (w->replicar == 0 && origem != "D" && origem != "E") {
        w->BitBtn3->setEnabled(false);
        w->LedConfirma->setAcesa(false);
    }
    w->ConfiguraDataImpressao();
}

// The effects of a checked reversal, the new pallet label when the operator agreed, the result
// and the refreshes.
static void estorna(TF_ImpressaoEtiquetas* w, const VerificacaoEstorno& v, const ContextoEstorno& c) {
    const ResultadoEstorno r = ExecutaEstorno(*v.etiqueta, c);
    // The pallet changed only when the box really left it.
    if (v.pallet && r.efetivado) w->ImprimeEtiquetaPallet(v.pallet->idPallet);
    mostra(w, r.aviso);
    w->BuscaResumoProducao(UsuarioAtual(), w->idOrdemAtual());
    if (!w->pnlProcesso->isHidden()) w->atualizarGridProdutosProcessos();
    // The label's own item: its pallet panel, when it is the station's item.
    w->habilitarPallet(w->ordemProducao("IMPRIME_ETIQUETA_PALLET").toInt() == 1);
}

// The reversal mode: weighing paused, the scale port closed, every other mode off.
static void iniciaEstorno(TF_ImpressaoEtiquetas* w) {
    pausaPesagem(w);
    w->FechaPortaComunicacao();
    limpaModos(w);
    w->Estorno = true;
    w->Habilita_Desabilita_Botoes(false);
}

// The identification dialog of a reversal.
static TF_ImpressaoEtiquetasDetalhe* dialogoEstorno(TF_ImpressaoEtiquetas* w) {
    auto* d = Cria<TF_ImpressaoEtiquetasDetalhe>(w);
    d->setWindowTitle("Estorno de Etiqueta");
    d->origemChamada = "ESTORNO_PRODUCAO";
    d->empresaLinha = w->empresa();
    return d;
}

void TF_ImpressaoEtiquetas::B_EstornoClick() {
    registra("B_EstornoClick");
    // F11 comes here whatever the button's state: a disabled button only re-applies the print date.
    if (!B_Estorno->isEnabled()) {
        ConfiguraDataImpressao();
        return;
    }
    ContextoEstorno c = contextoEstorno(this, TipoEstorno::Escolhida);
    if (auto recusa = RecusaInicioEstorno(c)) return mostra(this, *recusa);

    iniciaEstorno(this);
    std::unique_ptr<TF_ImpressaoEtiquetasDetalhe> d;
    AoFinal fim{[&] {
        d.reset();
        fimEstorno(this);
    }};
    d.reset(dialogoEstorno(this));
    aplicaFormaLeitura(d.get(), c.formaLeitura);
    if (d->Mostra() != kapro::ui::mrOk || !d->etiquetaEncontrada()) return;

    // The label the dialog found and checked, by its id: never again by a number typed since.
    numero_caixa = d->numeroCaixa();
    const double id = d->Q_Etiqueta.fieldByName("ID_LOTE_ENTRADA").asFloat();
    c.idMotivo = d->edtMotivoEstorno->text().trimmed().toDouble();
    const VerificacaoEstorno v = VerificaEstorno(id, numero_caixa, c);
    if (v.etiqueta) vUtilizaPrePesagem = v.etiqueta->prePesagem;
    if (v.recusa) return mostra(this, *v.recusa);
    if (v.pallet && !pergunta(PerguntaPalletEstorno(v.pallet->idPallet))) return;
    estorna(this, v, c);
}

void TF_ImpressaoEtiquetas::b_EstornaUltimaEtiquetaClick() {
    registra("b_EstornaUltimaEtiquetaClick");
    if (!b_EstornaUltimaEtiqueta->isEnabled()) {
        ConfiguraDataImpressao();
        return;
    }
    // The last label is the first box of the list, which leaves out a box still at the printer:
    // while a box's job runs, the box the operator means is not known to be that one.
    if ((v_gera_etiqueta && !v_gera_etiqueta->processoTerminado()) || !EtiquetasEmCurso().isEmpty()) {
        mostra(this, AvisoUltimaEtiquetaEmImpressao());
        ConfiguraDataImpressao();
        return;
    }
    if (!pergunta("Deseja estornar a última pesagem?")) {
        ConfiguraDataImpressao();
        return;
    }
    ContextoEstorno c = contextoEstorno(this, TipoEstorno::Ultima);
    if (auto recusa = RecusaInicioEstorno(c)) return mostra(this, *recusa);

    iniciaEstorno(this);
    std::unique_ptr<TF_ImpressaoEtiquetasDetalhe> d;
    AoFinal fim{[&] {
        d.reset();
        fimEstorno(this);
    }};
    d.reset(dialogoEstorno(this));
    d->DravikRadioButton2->setChecked(true);
    d->CheckBox1->setChecked(true);

    if (!Q_Resumo.active() || Q_Resumo.isEmpty()) return mostra(this, AvisoSemUltimaEtiqueta());
    Q_Resumo.first();
    numero_caixa = Q_Resumo.fieldByName("NUMERO_CAIXA").asString().trimmed();
    const double id = Q_Resumo.fieldByName("ID_LOTE_ENTRADA").asFloat();
    d->Edit1->setText(numero_caixa);
    d->v_OrigemEstorno = "ULTIMA_ETIQUETA";
    d->Edit1Exit();  // the time limit (raises Abort after its warning), not found, closed order
    if (!d->etiquetaEncontrada()) return;

    const VerificacaoEstorno v = VerificaEstorno(id, numero_caixa, c);
    if (v.recusa) return mostra(this, *v.recusa);
    // Its pallet is guarded as in the chosen-label reversal: a pallet label must not keep
    // counting a box that left.
    if (v.pallet && !pergunta(PerguntaPalletEstorno(v.pallet->idPallet))) return;
    estorna(this, v, c);
}

void TF_ImpressaoEtiquetas::B_SegundaViaClick() {
    registra("B_SegundaViaClick");
    if (!B_SegundaVia->isEnabled()) return;
    leitorPacoteAnexado = false;
    limpaModos(this);
    segunda_via = true;
    pausaPesagem(this);
    FechaPortaComunicacao();
    std::unique_ptr<TF_VerificaSenha> senha;
    std::unique_ptr<TF_ImpressaoEtiquetasDetalhe> d;
    bool botoesDesabilitados = false;
    AoFinal fim{[&] {
        d.reset();
        if (botoesDesabilitados) {
            Habilita_Desabilita_Botoes(true);
            Edit2->setEnabled(false);
            SpeedButton1->setEnabled(false);
            DravikSpinEdit1->setEnabled(false);
            const QString origem = login()->v_origem;
            if (replicar == 0 && origem != "D" && origem != "E") LedConfirma->setAcesa(false);
        }
        senha.reset();
        if (login()->arquivo_balanca.isEmpty()) {
            pesagemAtiva = true;
            LimpaBuffersBalanca();
        }
        producao = true;
        leitorPacoteAnexado = true;
        BitBtn3->setEnabled(false);
    }};
    senha.reset(Cria<TF_VerificaSenha>(this));
    kapro::ui::execModal(senha.get(), {"janela", senha->windowTitle()});
    if (!senha->Conectou) return;
    if (!PermiteSegundaVia(senha->Usuario->text())) {
        mensagem({}, 0, corMensagem, MensagemSemPermissaoSegundaVia());
        return;
    }
    Habilita_Desabilita_Botoes(false);
    botoesDesabilitados = true;
    d.reset(Cria<TF_ImpressaoEtiquetasDetalhe>(this));
    d->setWindowTitle("Segunda Via");
    d->origemChamada = "NORMAL";
    d->empresaLinha = empresa();
    if (d->Mostra() != kapro::ui::mrOk || !d->etiquetaEncontrada()) return;
    numero_caixa = d->numeroCaixa();
    if (numero_caixa.isEmpty()) return;

    // The label the dialog found, by its id (it may have been shipped since).
    const double id = d->Q_Etiqueta.fieldByName("ID_LOTE_ENTRADA").asFloat();
    const VerificacaoSegundaVia v = VerificaSegundaVia(id, numero_caixa, Q_Parametros.fieldByName("QUANTIDADE_SEGUNDA_VIA").value());
    if (v.avisoLimite) mostra(this, *v.avisoLimite);
    if (v.recusa) return mostra(this, *v.recusa);
    ImprimeTrabalhoCorrecao(TrabalhoReimpressao(*v.etiqueta, contextoReimpressao(this), d->Edit3->text().trimmed().toDouble()),
                            efeitosCorrecoes(this), anfitriaoTarefas.get());
}

void TF_ImpressaoEtiquetas::B_UltimaEtiquetaClick() {
    registra("B_UltimaEtiquetaClick");
    if (!B_UltimaEtiqueta->isEnabled()) return;
    leitorPacoteAnexado = false;
    std::unique_ptr<TF_VerificaSenha> senha;
    AoFinal fim{[&] {
        senha.reset();
        leitorPacoteAnexado = true;
        BitBtn3->setEnabled(false);
    }};
    senha.reset(Cria<TF_VerificaSenha>(this));
    kapro::ui::execModal(senha.get(), {"janela", senha->windowTitle()});
    if (!senha->Conectou) return;
    if (!PermiteReimpressao(senha->Usuario->text())) {
        MostraMensagemPadrao(MensagemSemPermissaoReimpressao(), 24, true);
        throw Abort();
    }
    pausaPesagem(this);
    FechaPortaComunicacao();
    limpaModos(this);
    ultima_etiqueta = true;
    Habilita_Desabilita_Botoes(false);
    const auto retomaPesagem = [this] {
        if (login()->arquivo_balanca.isEmpty()) {
            pesagemAtiva = true;
            LimpaBuffersBalanca();
        }
    };

    const auto ultima = BuscaUltimaEtiqueta(empresa(), idOrdemAtual(), nomeTerminal, Origem);
    if (!ultima) {
        // No last label (or a reversed one): nothing is printed, not even the label handled before.
        mensagem("Etiqueta Inexistente!", 0);
        B_Producao->setEnabled(true);
        return retomaPesagem();
    }
    numero_caixa = ultima->numeroCaixa;
    const auto e = LeEtiquetaCorrecao(ultima->idLoteEntrada);
    bool aborta = false;
    if (auto recusa = RecusaReimpressao(e, numero_caixa, aborta)) {
        mostra(this, *recusa);
        if (aborta) throw Abort();
        return retomaPesagem();
    }
    ImprimeTrabalhoCorrecao(TrabalhoReimpressao(*e, contextoReimpressao(this), {}), efeitosCorrecoes(this),
                            anfitriaoTarefas.get());
    Habilita_Desabilita_Botoes(true);
    Edit2->setEnabled(false);
    SpeedButton1->setEnabled(false);
    DravikSpinEdit1->setEnabled(false);
    retomaPesagem();
}

// The effects of the corrections' print jobs, for the pallet code beside this file.
EfeitosGeraEtiqueta* EfeitosCorrecoesDe(TF_ImpressaoEtiquetas* w) { return efeitosCorrecoes(w); }
