// The station window's confirmation of a weighing (F5, the confirm button, automatic weighing
// and the answer of a request/response scale): the checks on internal labels, slaughter lots,
// the order item, the order, the print date, the weights, the pre-label and the pieces, and the
// hand-off of the weighing as shown to the print flow.

#include "TF_ImpressaoEtiquetas.h"

#include "TF_ControleParadaProducao.h"
#include "TF_ImpressaoEtiquetasLogin.h"
#include "station/TF_ImpressaoEtiquetaQuantidade.h"
#include "forms/Lampada.h"
#include "forms/NumEdit.h"
#include "forms/TF_MensagemPadrao.h"
#include "common/Excecoes.h"
#include "common/Numeros.h"
#include "common/U_KAPRO.h"
#include "platform/ui/Dialogs.h"
#include "weighing/ComandosPesagem.h"
#include "weighing/MensagensPesagem.h"
#include "weighing/PesagemBalanca.h"
#include "weighing/RegrasPesagem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

using kapro::db::Query;

namespace {

bool PodeTerFoco(QWidget* w) { return w->isEnabled() && w->isVisible(); }

// The number a weight label shows; 0 when it shows none.
double NumeroMostrado(const QLabel* l) {
    bool ok = false;
    const double v = TextoParaReal(l->text().trimmed(), '.', &ok);
    return ok ? v : 0;
}

// Runs at the end of a scope whatever happened in it.
template <typename F> struct AoFinal {
    F f;
    ~AoFinal() { f(); }
};
template <typename F> AoFinal(F) -> AoFinal<F>;

} // namespace

void TF_ImpressaoEtiquetas::BitBtn3Click() {
    registra("BitBtn3Click");
    BitBtn31Click(BitBtn3);
}

void TF_ImpressaoEtiquetas::BitBtn31Click(QObject* sender) {
    const bool respostaBalanca = sender == pesagem;
    const bool prix = parametroPeriferico.protocoloBalancaPrix == 1;
    const bool confirmandoAntes = confirmando_;
    confirmando_ = true;
    AoFinal fim{[this, confirmandoAntes] { confirmando_ = confirmandoAntes; }};

    // 0. A weight of the scale is confirmed (or asked for) only while the scale is heard at
    //    this moment: a fault its timer has not told yet withdraws the offer now.
    if (!respostaBalanca && (BitBtn3->isEnabled() || prix) && !Edit2->text().trimmed().isEmpty() &&
        pesoDaBalanca() && !pesagem->ofertaViva()) {
        registra("ConfirmacaoSemBalanca");
        pesagem->confereAgora();
        BitBtn3->setEnabled(false);
        LedConfirma->setAcesa(false);
        vContinuar = true;
        return;
    }

    // 1. A request/response scale is asked for its weight; the answer confirms.
    if (prix && !respostaBalanca && !CheckBox5->isChecked()) {
        Nova_Pesagem = true;
        pesagem->solicitaPeso();
        vContinuar = true;
        return;
    }

    // 2. Weighing is activity for the stop control; lots being confirmed print nothing.
    if (!pnlParar->isHidden()) TF_ControleParadaProducao::sinalizaAtividade();
    vPesoPadraoReal = 0;
    if (PodeTerFoco(b_confirmaLote)) BitBtn3->setEnabled(false);

    // What every refusal does: its standard message, then the station ready again.
    bool recusada = false;
    bool multiplas = false;
    auto recusa = [this, &recusada](const QString& texto) {
        MostraMensagemPadrao(texto, 18, true);
        validou = false;
        recusada = true;
        if (PodeTerFoco(Edit2)) Edit2->setFocus();
    };

    // 3. - 10. Only an offered weight of a product in force is confirmed (a refused code in
    // the field is none).
    if (BitBtn3->isEnabled() && !Edit2->text().trimmed().isEmpty() && produtoEmVigor()) [&] {
        // 4. The order and the product as they are now.
        reabreOrdemProducao(codigo_produto_new);
        if (!Q_OrdemProducao.isEmpty()) {
            const QVariant item = itemAtual();
            id_item_tabela_pcp_new = item.isNull() ? QString() : QString::number(qint64(item.toDouble()));
        }
        reabreDetalhesProduto(id_item_tabela_pcp_new.isEmpty() ? QVariant() : QVariant(id_item_tabela_pcp_new),
                              codigo_produto_new);

        // 5. Internal labels.
        if (detalhe("EXIGE_ETIQUETA_INTERNA").toInt() == 1 && etiquetaInterna.isEmpty())
            return recusa(MensagensPesagem::EtiquetasInternas());
        // 6. Slaughter lots: the rows with pieces go with the box.
        if (detalhe("LOTE_ABATE_ETIQUETA").toInt() == 1 && !pnlLoteAbate->isHidden()) {
            if (Q_LoteAbate.aberta() && !Q_LoteAbate.vazia()) Q_LoteAbate.vaiPara(0);
            DravikSpinEdit1->setValue(0);
            if (!Q_LoteAbate.aberta() || Q_LoteAbate.vazia()) return recusa(MensagensPesagem::LotesAbate());
            for (int i = Q_LoteAbate.quantidade() - 1; i >= 0; --i) {
                if (Q_LoteAbate.linha(i).quantidade_peca != 0) continue;
                Q_LoteAbate.vaiPara(i);
                Q_LoteAbate.exclui();
            }
        }
        // 7. The order item concluded meanwhile.
        if (id_item_tabela_pcp_new.isEmpty() || id_item_tabela_pcp_old.isEmpty()) {
            Query q(BancoPrincipal);
            q.setSql(comandos::SituacaoItem());
            q.paramByName("id_item_tabela_pcp").setValue(id_item_tabela_pcp_old.isEmpty() ? QVariant()
                                                                                          : QVariant(id_item_tabela_pcp_old));
            q.open();
            if (!q.eof() && q.fieldByName("SITUACAO").asString() == "C") return recusa(MensagensPesagem::ItemConcluido());
        }
        // 8. The order.
        if (vIdTabelaPcP <= 0) return recusa(MensagensPesagem::OrdemInvalida());

        // 9. Shelves and the print date's window around today.
        validou = true;
        BitBtn3->setEnabled(false);
        VerificaPrateleira();
        int dias = 0;
        {
            Query q(BancoPrincipal);
            q.setSql(comandos::DiasLimiteProducao());
            q.paramByName("CODIGO_EMPRESA").setAsInteger(empresa());
            q.open();
            dias = q.eof() ? 0 : int(q.fieldByName("DIAS_LIMITE_PRODUCAO").asInteger());
        }
        if (dias == 0) {
            kapro::ui::messageBox(TextoDiasLimiteSemParametro, windowTitle(), {"OK", "Cancel"}, "aviso", this);
            if (PodeTerFoco(DravikDateTimeEdit1)) DravikDateTimeEdit1->setFocus();
            validou = false;
            throw Abort();
        }
        if (const auto fora = RecusaDataImpressao(DravikDateTimeEdit1->date(), DataHoraServidor().date(), dias)) {
            kapro::ui::messageBox(*fora, windowTitle(), {"OK", "Cancel"}, "aviso", this);
            if (PodeTerFoco(DravikDateTimeEdit1)) DravikDateTimeEdit1->setFocus();
            validou = false;
        }

        // 10. The weights as shown.
        p_data = DravikDateTimeEdit1->date();
        p_quantidade = DravikSpinEdit1->value();
        Peso_Gravar = NumeroMostrado(lblPesoLiquido);
        if (Peso_Gravar < 0) return recusa(MensagensPesagem::PesoLiquidoNegativo());
        if (vUtilizaPrePesagem && vPreEtiquetasID == 0) return recusa(MensagensPesagem::PreEtiqueta());
        p_tara = NumeroMostrado(lblTara);
        // A label never carries a tare below zero.
        if (p_tara < 0) return recusa(TextoTaraNegativa);
        if (cbPesoPadraoVariavel->isChecked()) {
            const auto fora = RecusaPesoPadraoVariavel(Peso_Gravar, detalhe("PESO_LIQUIDO").toDouble(),
                                                       detalhe("VARIACAO_PESO_PADRAO_MINIMO").toDouble(),
                                                       detalhe("VARIACAO_PESO_PADRAO_MAXIMO").toDouble(), {'.', ','});
            if (fora) {
                MostraMensagemPadrao(*fora, 20, true);
                validou = false;
                if (CheckBox5->isEnabled() && CheckBox5->isVisible() && CheckBox5->isChecked() &&
                    PodeTerFoco(ndtPesoPadrao))
                    ndtPesoPadrao->setFocus();
            } else {
                // The label carries the product's nominal net weight; the scale's is kept beside it.
                vPesoPadraoReal = Peso_Gravar;
                Peso_Gravar = BuscaPesoLiquidoProduto(codigo_produto_new);
            }
        }
        if (validou) {
            // 10.1 The pieces, against the tare shown (it is not recomputed now).
            if (!VerificaPecas(false)) {
                validou = false;
                throw Abort();
            }
            // 10.2 A new weighing needs the scale relieved first.
            if (parametrizado) {
                pesagem->decodificador().PesagemConfirmada();
                nPeso1 = nPeso2 = nPeso3 = 0;
                Nova_Pesagem = false;
            }
            // 10.3 A bone-in weight may be printed again.
            if (tipoLinha() == "T") {
                BitBtn3->setEnabled(true);
                LedConfirma->setAcesa(true);
            }
            const PesagemConfirmada confirmada = pesagemMostrada();
            // 10.4 Several labels for one weighing: the quantity dialog prints them.
            if (replicar == 1) {
                multiplas = true;
                b_Liga->setChecked(false);
                b_Liga->setEnabled(false);
                LedConfirma->setAcesa(false);
                Timer2->stop();
                const bool ativa = pesagemAtiva;
                pesagemAtiva = false;
                peso_bruto_repl = confirmada.pesoBruto;
                peso_liq_repl = confirmada.pesoLiquido;
                tara_repl = confirmada.tara;
                ultimaPesagemConfirmada = confirmada;
                kapro::ui::Shown s;
                s.kind = "janela";
                s.title = F_ImpressaoEtiquetaQuantidade->windowTitle();
                kapro::ui::execModal(F_ImpressaoEtiquetaQuantidade, s);
                BitBtn3->setEnabled(false);
                LedConfirma->setAcesa(false);
                replicar = 0;
                peso_bruto_repl = peso_liq_repl = tara_repl = 0;
                CheckBox1->setChecked(false);
                pesagemAtiva = ativa;
                if (!CheckBox2->isChecked() && !login()->arquivo_balanca.isEmpty()) {
                    b_Liga->setEnabled(true);
                    b_Liga->setChecked(false);
                    b_Liga->setChecked(true);
                }
                if (CheckBox5->isChecked() && parametrizado) {
                    b_Liga->setChecked(true);
                    ndtPesoPadraoExit();
                }
                return;
            }
            // 10.5 A full pallet is closed before the next box.
            if (ordemProducao("IMPRIME_ETIQUETA_PALLET").toInt() == 1) EncerraPalletCompleto();
            // 10.6 The labels.
            const int pecas = DravikSpinEdit1->value();
            const int etiquetas = detalhe("RETORNO_MP_ETIQUETA_POR_PECA").toInt() == 1 && pecas > 1 ? pecas : 1;
            ImprimeEtiqueta(etiquetas, confirmada);
            // What was handed over, for whoever watches the station (the host's autopilot).
            setProperty("pesagemConfirmada",
                        QStringLiteral("%1 etiqueta(s), bruto %2 kg, tara %3 kg, líquido %4 kg, %5 peça(s)")
                            .arg(etiquetas)
                            .arg(confirmada.pesoBruto, 0, 'f', 3)
                            .arg(confirmada.tara, 0, 'f', 3)
                            .arg(confirmada.pesoLiquido, 0, 'f', 3)
                            .arg(confirmada.pecas));
            // 10.7 The scale file is read afresh.
            if (!CheckBox2->isChecked() && !CheckBox5->isChecked()) {
                b_Liga->setChecked(false);
                b_Liga->setChecked(true);
            }
            // 10.8 A Lider scale starts from an empty buffer.
            if (pesagem->decodificador().RotinaEscolhida() == DecodificadorBalanca::Rotina::Lider &&
                login()->arquivo_balanca.isEmpty() && !CheckBox5->isChecked()) {
                if (!CheckBox2->isChecked()) LimpaBuffersBalanca();
                BitBtn3->setEnabled(false);
                LedConfirma->setAcesa(false);
            }
            // 10.9 The standard weight is offered again at once.
            if (CheckBox5->isChecked() && parametrizado) {
                b_Liga->setChecked(true);
                const PassosPesagemAutomatica passos =
                    ConfirmaPesagemAutomatica(CheckBox2->isChecked(), tipoLinha(), int(generica), parametrizado);
                if (passos.desligaLiga) b_Liga->setChecked(false);
                if (passos.verificaQuantidadeProduzida) VerificaQuantidadeProduzida();
                if (passos.confirma) BitBtn3Click();
                if (passos.religaLiga) b_Liga->setChecked(true);
                LedConfirma->setAcesa(true);
                BitBtn3->setEnabled(true);
                ndtPesoPadraoExit();
            } else if (PodeTerFoco(Edit2)) {
                Edit2->setFocus();
            }
        }
        // After the checks of the weights: the lot again, and a portioned label's box is done.
        BuscaLote();
        if (leituraEtiquetaPorcionado) {
            Edit2->clear();
            DravikSpinEdit1->setValue(0);
            codigo_produto_new.clear();
            codigo_produto_old.clear();
            id_item_tabela_pcp_new.clear();
            id_item_tabela_pcp_old.clear();
            DravikSpinEdit1->setReadOnly(false);
            PintaFundo(DravikSpinEdit1, DravikSpinEdit1->isEnabled() ? corBranca : corCinza);
            Checkbox_Data->setEnabled(true);
            Checkbox_Data->setChecked(false);
            lblPesoBruto->setText("0.000");
            lblTara->setText("0.000");
            lblPesoLiquido->setText("0.000");
            BuscaResumoProducao(UsuarioAtual(), idOrdemAtual());
            cbDataFixa->setChecked(false);
        }
    }();

    // 11. Ready for the next weighing.
    LimpaBuffersBalanca();
    RearmaBalancaPrix();
    pesagemAtiva = true;

    // 12.
    if (!recusada && !multiplas && Q_Parametros.active() && !Q_Parametros.eof() &&
        Q_Parametros.fieldByName("CONFIRMAR_PRODUTO_SAIDA_PROD").asInteger() == 1)
        Edit2->clear();
    vContinuar = true;
    if (vAumomatizarLeituraPreEtiquetaSaidaProducao) btnLerPreEtiquetaClick();
}

PesagemConfirmada TF_ImpressaoEtiquetas::pesagemMostrada() const {
    PesagemConfirmada p;
    p.pesoBruto = NumeroMostrado(lblPesoBruto);
    p.pesoLiquido = Peso_Gravar;
    p.pesoPadraoReal = vPesoPadraoReal;
    p.tara = p_tara;
    p.taraCarretilha = p_pesoCarretilha;
    p.taraGancheira = p_pesoGancheira;
    p.pesoEmbalagemAgregado = peso_embalagem_agregado;
    p.taraAgregada = taraAgregada;
    p.taraEmbalagem = tara_embalagem;
    p.pesoEmbalagemExterna = peso_embalagem_externa;
    p.pecas = int(p_quantidade);
    p.usaRecipiente = !pnlTaraRecipienteIndustrial->isHidden() && Q_RecipienteIndustrial.active();
    const int recipiente = cmbRecipienteIndustrial->currentIndex();
    if (p.usaRecipiente && recipiente >= 0 && recipiente < Q_RecipienteIndustrial.recordCount()) {
        auto& q = const_cast<kapro::db::Query&>(Q_RecipienteIndustrial);
        q.setRecNo(recipiente);
        p.idRecipienteIndustrial = q.fieldByName("ID_RECIPIENTE_INDUSTRIAL").value();
        p.pesoRecipiente = q.fieldByName("PESO").asFloat();
    }
    p.quantidadeVaras = p.usaRecipiente ? edtVaras->text().toInt() : 0;
    p.taraTotalVara = vTaraTotalVara;
    p.dataImpressa = p_data;
    p.dataProducao = data_producao;
    p.codigoProduto = codigo_produto_new;
    p.idTabelaPcp = detalhe("ID_TABELA_PCP");
    p.idItemTabelaPcp = detalhe("ID_ITEM_TABELA_PCP");
    p.numeroLote = Label22->text();
    p.controlaPrateleira = controla_prateleira;
    p.tipoPrateleira = tipo_prateleira;
    return p;
}

void TF_ImpressaoEtiquetas::VerificaPrateleira() {
    controla_prateleira = false;
    if (!Q_Parametros.active() || Q_Parametros.eof()) return;
    const QString origem = tipoLinha();
    const bool estoca = ((origem == "D" || origem == "E") &&
                         Q_Parametros.fieldByName("UTILIZA_ESTOCAGEM_PRODUCAO").asInteger() == 1) ||
                        (origem == "M" && Q_Parametros.fieldByName("UTILIZA_ESTOCAGEM_MIUDOS").asInteger() == 1);
    if (!estoca) return;
    const QVariant sequencial =
        BuscaValor("KAPRO_VEN.PRODUTO", "SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "", codigo_produto_new);
    Query q(BancoPrincipal);
    q.setSql(comandos::PrateleirasProduto(false));
    q.paramByName("sequencial_produto").setValue(sequencial);
    q.open();
    if (q.eof()) return;
    controla_prateleira = true;
    q.setSql(comandos::PrateleirasProduto(true));
    q.paramByName("sequencial_produto").setValue(sequencial);
    q.open();
    tipo_prateleira = q.eof() ? "A" : "P";
}
