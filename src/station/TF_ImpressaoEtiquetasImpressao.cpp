// The station window's print flow: a confirmed weighing (or a number of labels of one) becomes
// one label job on its own thread; the window learns what was printed from the job itself.
// Also the layouts and the print flag of the product, the traceability of its pieces, and the
// reprocessing of a stored box.

#include "TF_ImpressaoEtiquetas.h"

#include "EfeitosEstacao.h"
#include "TF_ImpressaoEtiquetasDetalhe.h"
#include "TF_ImpressaoEtiquetaQuantidade.h"
#include "TF_ImpressaoEtiquetasLogin.h"
#include "TF_ImpressaoEtiquetasMensagem.h"
#include "forms/Lampada.h"
#include "forms/TF_MensagemPadrao.h"
#include "common/ComandosOrdem.h"
#include "common/Excecoes.h"
#include "common/U_KAPRO.h"
#include "labels/ComandosImpressao.h"
#include "labels/MontagemEtiqueta.h"
#include "labels/TGeraEtiquetaTesteira.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Session.h"
#include "platform/db/ThreadSession.h"
#include "platform/env/Settings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/QueryTableModel.h"
#include "weighing/PesagemBalanca.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPort>
#include <QSpinBox>
#include <QTableView>
#include <QTcpSocket>
#include <QTimer>

using kapro::db::Query;

namespace {

bool nulo(const QVariant& v) { return !v.isValid() || v.isNull(); }

// Label22's text as a number; 0 when it is not one.
double numeroDoTexto(const QString& t) {
    bool ok = false;
    const double v = t.trimmed().toDouble(&ok);
    return ok ? v : 0;
}

} // namespace

// ------------------------------------------------------------------ settings of the jobs

ConfiguracaoGeraEtiqueta TF_ImpressaoEtiquetas::configuracaoEtiquetas() const {
    ConfiguracaoGeraEtiqueta c;
    c.pausaConfirmacaoMs = pausaConfirmacaoMs_;
    return c;
}

void TF_ImpressaoEtiquetas::carregaConfiguracaoEtiquetas() {
    bool ok = false;
    const int pausa = kapro::env::setting("Etiquetas/PausaConfirmacaoMs", 800).toInt(&ok);
    pausaConfirmacaoMs_ = ok && pausa >= 0 ? pausa : 800;
}

// ------------------------------------------------------------------ the product's layouts

LayoutsProduto TF_ImpressaoEtiquetas::consultaLayouts() {
    Q_Layout_Ordem.close();
    const bool reprocesso = Q_Parametros.active() && !Q_Parametros.eof() &&
                            Q_Parametros.fieldByName("INFORMAR_LAYOUT_REPROCESSO").asInteger() == 1 &&
                            Operacao == "RP";
    Q_Layout_Ordem.paramByName("layout_reprocesso").setAsString(reprocesso ? "S" : "N");
    const QVariant codigo = detalhe("CODIGO_PRODUTO");
    comandos::LigaCodigoProduto(Q_Layout_Ordem.paramByName("codigo_produto"),
                                nulo(codigo) ? Edit2->text() : QString::number(qint64(codigo.toDouble())));
    Q_Layout_Ordem.paramByName("id_tabela_pcp").setValue(detalhe("ID_TABELA_PCP"));
    Q_Layout_Ordem.open();
    return LeLayoutsProduto(Q_Layout_Ordem);
}

double TF_ImpressaoEtiquetas::BuscaLayoutImpressao() {
    if (!layout_padrao) return numeroDoTexto(layout_impressao);
    const LayoutsProduto l = consultaLayouts();
    bool inativo = false;
    const double id = LayoutPrimario(l, &inativo);
    if (inativo) {
        if (!F_ImpressaoEtiquetasMensagem) F_ImpressaoEtiquetasMensagem = Cria<TF_ImpressaoEtiquetasMensagem>();
        F_ImpressaoEtiquetasMensagem->defineFonte(13, Qt::red);
        F_ImpressaoEtiquetasMensagem->Informa(MensagemLayoutInativo(l.idLayoutMaterial, "no Produto Origem"), {});
    }
    return id;
}

double TF_ImpressaoEtiquetas::buscaLayoutImpressaoSecundario() {
    Q_Layout_Secundario.close();
    const QVariant codigo = detalhe("CODIGO_PRODUTO");
    comandos::LigaCodigoProduto(Q_Layout_Secundario.paramByName("codigo_produto"),
                                nulo(codigo) ? Edit2->text() : QString::number(qint64(codigo.toDouble())));
    Q_Layout_Secundario.paramByName("id_tabela_pcp").setValue(detalhe("ID_TABELA_PCP"));
    Q_Layout_Secundario.open();
    if (Q_Layout_Secundario.eof() || Q_Layout_Secundario.fieldByName("ATIVO").isNull() ||
        Q_Layout_Secundario.fieldByName("ATIVO").asInteger() != 1)
        return 0;
    return Q_Layout_Secundario.fieldByName("ID_LAYOUT_EXP_SECUNDARIO").asFloat();
}

void TF_ImpressaoEtiquetas::reabreProcesso() {
    Q_Processo.close();
    Q_Processo.paramByName("ID_PROCESSO").setValue(login()->processo("ID_PROCESSO"));
    Q_Processo.paramByName("ID_LINHA_PRODUCAO").setValue(linha("ID_LINHA_PRODUCAO"));
    Q_Processo.open();
}

bool TF_ImpressaoEtiquetas::ImprimirEtiqueta(const QString& codigo_produto) {
    Query q(BancoPrincipal);
    q.setSql(comandos::ImprimirEtiquetaProduto());
    comandos::LigaCodigoProduto(q.paramByName("CODIGO_PRODUTO"), codigo_produto);
    q.open();
    if (q.eof() || q.fieldByName("IMPRIMIR_ETIQUETA_PRODUCAO").isNull() ||
        q.fieldByName("IMPRIMIR_ETIQUETA_PRODUCAO").asInteger() != 1)
        return false;
    if (pnlProcesso->isHidden()) return true;
    reabreProcesso();
    return Q_Processo.eof() || Q_Processo.fieldByName("IMPRIMIR_ETIQUETA").asInteger() == 1;
}

// ------------------------------------------------------------------ traceability of the pieces

void TF_ImpressaoEtiquetas::AtualizaRastreabilidadeProduto(const QString& codigo_produto, double id_item_tabela_pcp) {
    try {
        Q_Rastreabilidade.close();
        Q_Rastreabilidade.paramByName("id_item_tabela_pcp").setAsFloat(id_item_tabela_pcp);
        comandos::LigaCodigoProduto(Q_Rastreabilidade.paramByName("codigo_produto"), codigo_produto);
        Q_Rastreabilidade.open();
    } catch (const std::exception&) {
        Q_Rastreabilidade.close();
    }
    MostraRastreabilidade();
}

void TF_ImpressaoEtiquetas::ReabreRastreabilidade() {
    // Only what the operator sees is read again: the group shows with piece traceability.
    if (!utilizaControlePC || !Q_Rastreabilidade.active()) return;
    try {
        Q_Rastreabilidade.close();
        Q_Rastreabilidade.open();
    } catch (const std::exception&) {
        Q_Rastreabilidade.close();
    }
    MostraRastreabilidade();
}

void TF_ImpressaoEtiquetas::MostraRastreabilidade() {
    if (!Q_Rastreabilidade.active() || Q_Rastreabilidade.eof() || Q_Rastreabilidade.field(0).isNull()) {
        lblRastreabilidade->setText("Sem rastreabilidade para o item");
        return;
    }
    lblRastreabilidade->setText("Peças restantes: " + QString::number(Q_Rastreabilidade.field(0).asFloat(), 'g', 15));
}

// ------------------------------------------------------------------ what the jobs report

void TF_ImpressaoEtiquetas::EtiquetaConcluida(const QString& numeroCaixa) {
    ++etiquetasImpressas;
    ultimaCaixaImpressa = numeroCaixa;
    // For whoever watches the station (the host's autopilot).
    setProperty("etiquetasImpressas", etiquetasImpressas);
    setProperty("ultimaEtiquetaImpressa", numeroCaixa);
}

void TF_ImpressaoEtiquetas::ReabreResumo() {
    try {
        // The labels still at the printer, this job's next ones or another job's, stay out.
        abreResumoSemEmCurso();
    } catch (const std::exception&) {
        Q_Resumo.close();
    }
    DS_Resumo->refresh();
    // A new box may carry a longer number than the list was sized for.
    DBCtrlGrid1->resizeColumnsToContents();
    if (Q_Resumo.active() && !Q_Resumo.isEmpty()) DBCtrlGrid1->setCurrentIndex(DS_Resumo->index(0, 0));
    Q_ResumoAfterScroll();
}

void TF_ImpressaoEtiquetas::AtualizaPalletImpressao() {
    registra("AtualizaPalletImpressao");
    if (pnlPallet->isHidden()) return;
    // The pallet's handlers close a full pallet and print its label; the box is already stored.
    try {
        Q_BuscaPalletAfterOpen();
    } catch (const std::exception&) {
        MostraMensagemPadrao("Problemas com a impressão da Etiqueta Pallet!", 20, true);
    }
}

// ------------------------------------------------------------------ the job

void TF_ImpressaoEtiquetas::reabreParametroLote(double numeroLote) {
    // The lot shown was read by the lot lookup at the end of the last confirmation: read again
    // only when it is another one.
    const int emp = empresa();
    if (Q_ParametroLote.active() && Q_ParametroLote.paramByName("codigo_empresa").value().toInt() == emp &&
        Q_ParametroLote.paramByName("numero_lote").value().toDouble() == numeroLote)
        return;
    Q_ParametroLote.close();
    Q_ParametroLote.paramByName("codigo_empresa").setAsInteger(emp);
    Q_ParametroLote.paramByName("numero_lote").setAsFloat(numeroLote);
    Q_ParametroLote.open();
}

EstacaoImpressao TF_ImpressaoEtiquetas::estacaoImpressao(int quantidade, const PesagemConfirmada& pesagem,
                                                        bool somenteImpressao) {
    EstacaoImpressao s;
    s.qtdEtiquetas = quantidade;
    s.somenteImpressao = somenteImpressao;

    // Yield control, once per station.
    if (nulo(utiliza_rendimento) || utiliza_rendimento.toString().isEmpty()) {
        const QVariant v = BuscaConfiguracao("utiliza_rendimento");
        utiliza_rendimento = nulo(v) ? QVariant(0) : v;
    }
    s.utilizaRendimento = utiliza_rendimento.toInt() == 1;

    s.preEtiquetaId = vPreEtiquetasID;
    s.preEtiquetaLeitura = vPreEtiquetasEtiqueta;
    s.preEtiquetaQtdePecas = vPreEtiquetasQtdePecas;

    // The product's print flag and layouts, read together; the process when the line has one.
    const bool comProcesso = !pnlProcesso->isHidden();
    const LayoutsProduto layouts = consultaLayouts();
    if (comProcesso) reabreProcesso();
    s.imprimeTesteira = layouts.imprimeEtiquetaProducao &&
                        (!comProcesso || Q_Processo.eof() || Q_Processo.fieldByName("IMPRIMIR_ETIQUETA").asInteger() == 1);

    // Product and order item.
    s.detalhesAbertos = detalhesComProduto();
    s.codigoProduto = s.detalhesAbertos ? QString::number(qint64(detalhe("CODIGO_PRODUTO").toDouble())) : Edit2->text().trimmed();
    s.sequencialProduto = detalhe("SEQUENCIAL_PRODUTO").toDouble();
    s.idTabelaPcp = detalhe("ID_TABELA_PCP");
    s.idItemTabelaPcp = detalhe("ID_ITEM_TABELA_PCP");
    s.idOrdemVenda = detalhe("ID_ORDEM_VENDA");
    s.sequencialPedido = detalhe("SEQUENCIAL_PEDIDO");
    s.qtdMinimaPecas = detalhe("QTD_MINIMA_PECAS").toInt();
    s.qtdMaximaPecas = detalhe("QTD_MAXIMA_PECAS").toInt();
    s.tipoUnidadeMedida = detalhe("TIPO_UNIDADE_MEDIDA").toString();
    s.dataValidade = detalhe("DATA_VALIDADE");
    s.diasValidade = detalhe("DIAS_VALIDADE").toDouble();
    s.dataAbate = detalhe("DATA_ABATE");
    s.diasCongelamento = detalhe("DIAS_CONGELAMENTO").toDouble();
    s.sexo = detalhe("SEXO");
    s.retornoMpEtiquetaPorPeca = detalhe("RETORNO_MP_ETIQUETA_POR_PECA").toInt() == 1;
    const QString codigo = s.codigoProduto;
    s.diasValidadeProduto = [codigo] {
        return BuscaValor("KAPRO_VEN.PRODUTO", "DIAS_VALIDADE", "CODIGO_PRODUTO", "", codigo).toDouble();
    };

    // The lot shown and its parameters.
    s.numeroLote = numeroDoTexto(Label22->text());
    reabreParametroLote(s.numeroLote);
    const bool comLote = Q_ParametroLote.active() && !Q_ParametroLote.eof();
    s.retornoMateriaPrima = comLote && Q_ParametroLote.fieldByName("RETORNO_MATERIA_PRIMA").asInteger() == 1;
    validaPesoMinimoMaximo = comLote && Q_ParametroLote.fieldByName("VALIDA_PESO").asInteger() == 1;
    s.validaPeso = validaPesoMinimoMaximo;
    s.validaQtdePeca = valida_qtde_peca;
    s.pesoMinimo = peso_minimo;
    s.pesoMaximo = peso_maximo;
    s.idParametroLote = parametro_lote.toDouble();
    s.operacaoLote = operacao_lote;
    s.tipoMovimento = tipo_movimento;

    // The box number: the company's format, the line's factory code.
    if (!Q_ParametroNumeroEtiqueta.active() ||
        Q_ParametroNumeroEtiqueta.paramByName("CODIGO_EMPRESA").value().toInt() != empresa()) {
        Q_ParametroNumeroEtiqueta.close();
        Q_ParametroNumeroEtiqueta.paramByName("CODIGO_EMPRESA").setAsInteger(empresa());
        Q_ParametroNumeroEtiqueta.open();
    }
    const bool comNumeracao = !Q_ParametroNumeroEtiqueta.eof();
    s.imprimeEmpresa = comNumeracao && Q_ParametroNumeroEtiqueta.fieldByName("IMPRIME_EMPRESA").asInteger() == 1;
    s.codigoSif = comNumeracao ? Q_ParametroNumeroEtiqueta.fieldByName("SIF").asString() : QString();
    s.codigoFabrica = linha("CODIGO_FABRICA").toString();

    // Station fields and the login.
    s.operacao = Operacao;
    s.origem = Origem;
    s.tipoLinha = tipoLinha();
    s.producao = producao;
    s.reimpressao = reimpressao;
    s.reprocessa = reprocessa;
    s.reclassifica = reclassifica;
    s.idLoteAnterior = id_lote_anterior;
    s.generica = generica;
    s.idioma = idioma;
    s.idiomaPadrao = idioma_padrao;
    s.portaImpressora = login()->ComboBox1->currentText();
    s.idLinhaProducao = linha("ID_LINHA_PRODUCAO").toDouble();
    s.codigoEmpresa = empresa();
    s.nomeTerminal = nomeTerminal;
    if (login()->UsandoLocalProducao) s.idLocalProducao = login()->ID_Local_Producao;
    const bool comParametros = Q_Parametros.active() && !Q_Parametros.eof();
    auto parametro = [&](const char* c) { return comParametros ? Q_Parametros.fieldByName(c).value() : QVariant(); };
    s.estocagemProducao = parametro("UTILIZA_ESTOCAGEM_PRODUCAO").toInt() == 1;
    s.estocagemMiudos = parametro("UTILIZA_ESTOCAGEM_MIUDOS").toInt() == 1;
    s.especieMovimento = v_especieMovimento;
    s.especieReprocessamento = v_especieReprocessamento;
    s.especieReclassificacao = v_especieReclassificacao;
    auto movimento = [&](const char* c) {
        const QVariant v = parametro(c);
        return nulo(v) || v.toString().trimmed().isEmpty() ? QVariant() : v;
    };
    s.movimentoReprocessamento = movimento("REPROCESSAMENTO");
    s.movimentoReclassificacao = movimento("RECLASSIFICACAO");

    // Layouts.
    s.idLayoutImpressao = layout_padrao ? LayoutPrimario(layouts) : numeroDoTexto(layout_impressao);
    s.idLayoutImpressaoSecundaria = LayoutSecundarioAtivo(layouts);

    // What the job reports to.
    s.utilizaControlePC = utilizaControlePC;
    s.imprimeEtiquetaPallet = ordemProducao("IMPRIME_ETIQUETA_PALLET").toInt() == 1;
    s.idPallet = nId_Pallet;
    s.barraProgresso = replicar == 1 && F_ImpressaoEtiquetaQuantidade;
    s.etiquetasInternas = !etiquetaInterna.isEmpty();
    for (const TEtiquetaInterna& i : etiquetaInterna) s.idsEtiquetasInternas << i.ID;

    // Slaughter lots of the box.
    if (detalhe("LOTE_ABATE_ETIQUETA").toInt() == 1 && !pnlLoteAbate->isHidden()) {
        s.loteAbateNaEtiqueta = true;
        for (const LinhaLoteAbate& l : Q_LoteAbate.gravadas())
            if (l.quantidade_peca != 0) s.lotesAbate << TLoteAbate{double(l.id_lote_abate), l.quantidade_peca};
    }

    // The line's process.
    if (comProcesso && !Q_Processo.eof()) {
        s.comProcesso = true;
        s.agruparProcesso = Q_Processo.fieldByName("AGRUPAR").asString();
        s.idProcesso = Q_Processo.fieldByName("ID_PROCESSO").asFloat();
        s.utilizaProcessoProducao = Q_Processo.fieldByName("POSSUI_PROCESSO_IRMAO").asInteger() > 1;
    } else if (comProcesso) {
        s.comProcesso = true;
        s.idProcesso = login()->processo("ID_PROCESSO").toDouble();
    }

    // The receipt the product comes from, when the line asks for it.
    if (linha("OBRIGA_ORDEM_RECEBIMENTO_OP").toInt() == 1) {
        Query q(BancoPrincipal);
        q.setSql(comandos::OrigemRecepcao());
        q.paramByName("ID_TABELA_PCP").setValue(s.idTabelaPcp);
        q.open();
        if (!q.eof()) {
            s.idRecepcaoOrigem = q.fieldByName("ID_RECEPCAO_PRODUTO").value();
            const QVariant rastreio = q.fieldByName("ID_RECEPCAO_ITEM_RASTREADO").value();
            if (!nulo(rastreio) && rastreio.toDouble() != 0) s.idRastreioOrigem = rastreio;
        }
    }
    (void)pesagem;
    return s;
}

QString TF_ImpressaoEtiquetas::ImprimeEtiqueta(int quantidade, const PesagemConfirmada& pesagem,
                                              const QString& numeroCaixa, bool somenteImpressao) {
    registra("ImprimeEtiqueta");
    ultimaPesagemConfirmada = pesagem;
    if (Edit2->text().trimmed().isEmpty()) return {};

    // What is read for the box must come from a connection that stayed up all along: a loss
    // seen on the way (by a refresh that goes on without its rows) leaves the box unnumbered.
    kapro::db::DbHandle* conexao = nullptr;
    if (kapro::db::Database* db = kapro::db::resolveDatabase(BancoPrincipal)) conexao = db->handleOrNull();
    const std::uint64_t geracao = conexao ? conexao->geracao() : 0;
    EstacaoImpressao s = estacaoImpressao(quantidade, pesagem, somenteImpressao);
    if (conexao && (conexao->perdida() || conexao->geracao() != geracao))
        throw kapro::db::DbError("A conexão com o banco de dados caiu enquanto a caixa era preparada")
            .markConnectionLost();
    // No box number for a box the label could never carry: a product and, where the label
    // needs one, its order in force.
    const bool semOrdem = nulo(s.idTabelaPcp) && s.tipoLinha != "T" && s.operacao != "RP";
    if (!s.detalhesAbertos || semOrdem) {
        MostraMensagemPadrao("Ordem de Produção não informada!\rÉ necessário Informar!", 24, true);
        return {};
    }
    if (!numeroCaixa.isEmpty()) {
        s.numeroCaixa = numeroCaixa;
    } else {
        const double n = ProximoSequencial("KAPRO_PCP.SQ_NUMERO_CAIXA");
        s.numeroCaixa = NumeroCaixaEstacao(
            n, Q_ParametroNumeroEtiqueta.eof() ? QString() : Q_ParametroNumeroEtiqueta.fieldByName("FORMATO_NUMERO_CAIXA").asString(),
            s.imprimeEmpresa, vEmpresaEtiqueta);
    }
    // The production day of this box.
    DefineDataProducao();
    s.dataProducao = data_producao;

    if (s.loteAbateNaEtiqueta) DravikSpinEdit1->setValue(0);
    if (!pnlProcesso->isHidden()) edtEtiqueta->clear();
    if (vPreEtiquetasID > 0) Edit2->setReadOnly(false);

    // The job starts; its outcome reaches the window only through the job's window side.
    const TEtiqueta job = MontaTrabalhoEtiqueta(s, pesagem);
    v_gera_etiqueta = iniciaTrabalhoEtiqueta ? iniciaTrabalhoEtiqueta(job)
                                             : TGeraEtiquetaTesteira::CriarEtq(job, efeitosEstacao.get(),
                                                                               anfitriaoTarefas.get(),
                                                                               configuracaoEtiquetas());
    validou = false;
    vProdutoExigeLeituraEtiqueta = detalhe("EXIGE_ETIQUETA_INTERNA").toInt() == 1;
    if (vProdutoExigeLeituraEtiqueta) {
        etiquetaInterna.clear();
        codigoProtudoEtiquetaInterna.clear();
        codigoProtudoEtiquetaInternaOLD.clear();
    }

    // The station is ready for the next box.
    segunda_via = false;
    numero_caixa.clear();
    habilita_botao = 0;
    LedConfirma->setAcesa(false);
    if (isVisible()) {
        if (reprocessa)
            // Once this confirmation is over, the next box to reprocess is asked for.
            QTimer::singleShot(0, this, [this] {
                if (reprocessa && isVisible()) B_ReprocessamentoClick();
            });
        else if (Edit2->isEnabled())
            Edit2->setFocus();
    }
    ConfiguraDataImpressao();
    vPreEtiquetasID = 0;
    return s.numeroCaixa;
}

// ------------------------------------------------------------------ reprocessing

std::optional<QString> TF_ImpressaoEtiquetas::IdentificaEtiquetaReprocesso() {
    // Created for this command with the station as owner, released when it ends.
    std::unique_ptr<TF_ImpressaoEtiquetasDetalhe> d(Cria<TF_ImpressaoEtiquetasDetalhe>(this));
    d->empresaLinha = empresa();
    if (d->Mostra() != kapro::ui::mrOk) return std::nullopt;
    // The label chosen in the pre-label list, else the number typed.
    return d->numeroCaixa();
}

void TF_ImpressaoEtiquetas::B_ReprocessamentoClick() {
    registra("B_ReprocessamentoClick");
    const bool conectada = ComPortBalanca->isOpen() || ssClientBalanca->state() == QAbstractSocket::ConnectedState;
    if (conectada) pesagemAtiva = false;
    auto retomaPesagem = [this] {
        if (!login()->arquivo_balanca.isEmpty()) return;
        pesagemAtiva = true;
        LimpaBuffersBalanca();
    };
    if (!B_Reprocessamento->isEnabled()) return retomaPesagem();

    Operacao = "RP";
    BuscaLote();
    producao = segunda_via = reimpressao = reclassifica = ultima_etiqueta = false;
    reprocessa = true;
    Estorno = false;
    for (QPushButton* b : {B_SegundaVia, B_Estorno, b_EstornaUltimaEtiqueta, B_UltimaEtiqueta}) b->setEnabled(false);

    auto desiste = [this] {
        id_lote_anterior = 0;
        // No box to reprocess: the station is back at production, so the next weighing is a
        // new box and never the reprocessing of none (which the store would refuse).
        Operacao = "PR";
        producao = true;
        segunda_via = reimpressao = reprocessa = reclassifica = ultima_etiqueta = Estorno = false;
        BuscaLote();
        if (Edit2->isEnabled()) {
            B_SegundaVia->setEnabled(true);
            B_UltimaEtiqueta->setEnabled(true);
            AplicaPermissaoEstorno();
            Habilita_Desabilita_Botoes(true);
        }
    };
    const std::optional<QString> etiqueta = IdentificaEtiquetaReprocesso();
    if (!etiqueta) {
        desiste();
        return retomaPesagem();
    }

    numero_caixa = etiqueta->trimmed();
    Q_Produto.close();
    Q_Produto.paramByName("numero_caixa").setAsString(numero_caixa);
    Q_Produto.open();
    if (Q_Produto.eof()) {
        MostraMensagemPadrao("Etiqueta \"" + numero_caixa + "\" não localizada/disponível !", 24, true);
        desiste();
        return retomaPesagem();
    }
    // The same checks whatever road found the box (typed, pre-label or scanned).
    const EtiquetaCaixa caixa = LeEtiquetaCaixa(Q_Produto);
    if (const auto recusa = RecusaReprocessamento(caixa)) {
        MostraMensagemPadrao(*recusa, 24, true);
        desiste();
        return retomaPesagem();
    }
    if (!nulo(caixa.ativo) && caixa.ativo.toDouble() == 0) {
        kapro::ui::messageBox(MensagemLayoutInativo(caixa.idLayout, "do Produto Origem"), windowTitle(), {"OK"},
                              "aviso", this);
        return;
    }

    id_lote_anterior = caixa.idLoteEntrada.toDouble();
    for (QWidget* w : std::initializer_list<QWidget*>{SpeedButton1, BitBtn3, B_Producao, B_Lote, Edit2})
        w->setEnabled(true);
    if (!vProdutoExigeLeituraEtiqueta) {
        DravikSpinEdit1->setEnabled(true);
        PintaFundo(DravikSpinEdit1, corBranca);
    }
    PintaFundo(Edit2, CorPorCondicao(ProdutoIdentificadoPorCodigoBarras(), corCinza, corBranca));
    Edit2->setText(caixa.codigoProduto);
    Edit2Exit();
    retomaPesagem();
}
