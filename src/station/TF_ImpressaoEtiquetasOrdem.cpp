// The station window's line and process selectors and the production order of a product: the
// candidate orders (default, by priority, through a product bar code), the order selector and
// the hand-over to the production stop window.

#include "TF_ImpressaoEtiquetas.h"

#include "TF_ControleParadaProducao.h"
#include "TF_ImpressaoEtiquetaQuantidade.h"
#include "TF_ImpressaoEtiquetasLogin.h"
#include "forms/HabilitaControles.h"
#include "forms/Lampada.h"
#include "forms/NumEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/QueryTableModel.h"
#include "common/ComandosOrdem.h"
#include "common/Excecoes.h"
#include "common/RegrasProduto.h"
#include "common/U_KAPRO.h"
#include "weighing/PesagemBalanca.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPort>
#include <QSpinBox>
#include <QTcpSocket>

using kapro::db::Query;

namespace {

// Line types for which the line close-up takes the labels' movement type from the PRODUCAO
// parameter.
const QStringList cincoTipos{"D", "E", "M", "I", "T"};

// An id column as the station keeps it in text fields ("1001", never "1001.0").
QString textoId(const QVariant& v) {
    // A null value gives an empty string, so an empty text means that no id is set.
    if (v.isNull()) return {};
    bool numero = false;
    const double d = v.toDouble(&numero);
    // The id is truncated through qint64: 1001.0 gives "1001" and 1001.7 also gives "1001"; a
    // value that is not numeric is kept as its own text.
    return numero ? QString::number(qint64(d)) : v.toString();
}

} // namespace

// ------------------------------------------------------------------ the order selector's key

void TF_ImpressaoEtiquetas::defineChaveOrdem(const QVariant& chave) {
    // A key that does not change finds nothing again (the selector keeps its row).
    if (chave.isNull() == chaveOrdem_.isNull() && (chave.isNull() || chave.toDouble() == chaveOrdem_.toDouble()))
        return;
    // The key is stored before the search, so a later call with the same key returns early even
    // when no row matched.
    chaveOrdem_ = chave;
    int linhaOrdem = -1;
    // A null key or a key of 0 is not searched: linhaOrdem stays -1, so the selector shows no row
    // and the query returns to its first record.
    if (!chave.isNull() && chave.toDouble() != 0 && Q_OrdemProducao.active())
        for (int i = 0; i < Q_OrdemProducao.recordCount(); ++i) {
            Q_OrdemProducao.setRecNo(i);
            if (Q_OrdemProducao.fieldByName("ID_TABELA_PCP").asFloat() == chave.toDouble()) {
                linhaOrdem = i;
                break;
            }
        }
    if (Q_OrdemProducao.active() && linhaOrdem < 0) Q_OrdemProducao.first();
    // Signals are blocked so that the index change does not reach the selector's handlers.
    const QSignalBlocker bloqueio(cmbPrioridadeOP);
    cmbPrioridadeOP->setCurrentIndex(linhaOrdem);
}

// Binds the product code, reopens Q_OrdemProducao, refreshes the selector's model and selects the
// row that holds chaveOrdem_.
void TF_ImpressaoEtiquetas::reabreOrdemProducao(const QString& codigo_produto) {
    // Read again before the old list goes: a lost connection leaves the selector as it was.
    comandos::LigaCodigoProduto(Q_OrdemProducao.paramByName("codigo_produto"), codigo_produto);
    Q_OrdemProducao.reopen();
    DS_OrdemProducao->refresh();
    const QSignalBlocker bloqueio(cmbPrioridadeOP);
    // Falls back to column 0 when the model has no DESCRICAO column and columnOfField gives a
    // negative value.
    cmbPrioridadeOP->setModelColumn(std::max(0, DS_OrdemProducao->columnOfField("DESCRICAO")));
    // The selector shows its key's order when the new list holds it.
    int linhaChave = -1;
    // A null key ends the loop at once, so linhaChave stays -1 and the selector shows no row.
    for (int i = 0; i < Q_OrdemProducao.recordCount() && !chaveOrdem_.isNull(); ++i) {
        Q_OrdemProducao.setRecNo(i);
        if (Q_OrdemProducao.fieldByName("ID_TABELA_PCP").asFloat() == chaveOrdem_.toDouble()) {
            linhaChave = i;
            break;
        }
    }
    // The query cursor goes back to the first record even when the selector shows a later row.
    Q_OrdemProducao.first();
    cmbPrioridadeOP->setCurrentIndex(linhaChave);
}

// Reopens the orders for the product currently entered.
void TF_ImpressaoEtiquetas::AbreOrdemProducao() { reabreOrdemProducao(codigo_produto_new); }

// The order id comes from idOrdemAtual(), so the order list must already be positioned before this
// call.
void TF_ImpressaoEtiquetas::reabreDetalhesProduto(const QVariant& item, const QString& codigo_produto) {
    // The product in force stays when the connection is lost on the way.
    Q_DetalhesProduto.paramByName("ordem_producao").setAsFloat(idOrdemAtual());
    Q_DetalhesProduto.paramByName("id_item_tabela_pcp").setValue(item);
    comandos::LigaCodigoProduto(Q_DetalhesProduto.paramByName("codigo_produto"), codigo_produto);
    Q_DetalhesProduto.paramByName("origem").setAsString(Origem);
    Q_DetalhesProduto.reopen();
}

QDate TF_ImpressaoEtiquetas::diaProducao() {
    // HORA_INICIO_DIA comes from Q_Parametros, so the parameters are opened first.
    abreParametros();
    // One reading of the server's clock for both the hour and the date.
    return produto::DiaProducao(DataHoraServidor(), Q_Parametros.fieldByName("HORA_INICIO_DIA").asString());
}

// ------------------------------------------------------------------ line and process

void TF_ImpressaoEtiquetas::DBLookupComboBox2Enter() { Edit2->clear(); }

// Runs after a line is chosen: it resets the order selection when the line changed, reloads the
// parameters, checks the movement type and attaches the line company's scales.
void TF_ImpressaoEtiquetas::DBLookupComboBox2CloseUp() {
    registra("DBLookupComboBox2CloseUp");
    if (!pnlParar->isHidden()) F_ControleParadaProducao->atualizaLinhaProducao(linha("ID_LINHA_PRODUCAO").toInt());
    abreParametros();

    // A different line: no order chosen and the product's orders looked up again.
    if (DBLookupComboBox2->currentText() != textoLinhaAnterior_) {
        // Key 0 is not null, so `defineChaveOrdem` skips the search and clears the selector's row.
        defineChaveOrdem(0);
        cmbPrioridadeOP->setEnabled(false);
        LimpaClausulaIn(9);
        reabreOrdemProducao(codigo_produto_new);
        // id_item_tabela_pcp_new is replaced only when the reopened order list has rows.
        if (!Q_OrdemProducao.isEmpty()) id_item_tabela_pcp_new = textoId(itemAtual());
    }
    // Remembered so that closing the selector again on the same line keeps the chosen order.
    textoLinhaAnterior_ = DBLookupComboBox2->currentText();
    login_->v_origem = linha("TIPO_PROCESSO").toString();

    reiniciaSelecao();

    const QString tipo = tipoLinha();
    if (tipo != "D" && tipo != "E") {
        BitBtn3->setEnabled(false);
        LedConfirma->setAcesa(false);
    }
    if (CheckBox5->isChecked()) {
        b_Liga->setChecked(false);
        LedConfirma->setAcesa(false);
        BitBtn3->setEnabled(false);
        ndtPesoPadrao->clear();
        ndtPesoPadraoExit();
        lblPesoBruto->setText("0.000");
        lblTara->setText("0.000");
        lblPesoLiquido->setText("0.000");
        CheckBox5->setChecked(false);
    }
    mostraTipoLinha(true);

    // The movement type of the labels; without it the operator can only leave.
    const bool comParametros = Q_Parametros.active() && !Q_Parametros.eof();
    // The movement type is read only for the five types in cincoTipos; other types keep their
    // previous tipo_movimento.
    if (comParametros && cincoTipos.contains(tipo)) tipo_movimento = Q_Parametros.fieldByName("PRODUCAO").asFloat();
    // Missing parameters or an empty PRODUCAO disable every control, and B_Sair is then enabled
    // again so the operator can leave.
    if (!comParametros || Q_Parametros.fieldByName("PRODUCAO").isNull()) {
        mensagem("É necessário informar os Tipos de Movimento no Cadastro de Parâmetros de Produção! Complete os "
                 "dados para dar início à Pesagem",
                 9, Qt::red);
        HabilitaControles(this, false);
        B_Sair->setEnabled(true);
    }
    pesagemAtiva = false;

    // The scales belong to the line's company: a line of another company brings its own.
    const bool outraEmpresa = !qryBalanca.active() || qryBalanca.eof() ||
                              qryBalanca.fieldByName("CODIGO_EMPRESA").asInteger() != empresa();
    if (outraEmpresa) {
        // The packet reader is detached while the ports are closed and reopened, as
        // `B_ProducaoClick` does.
        leitorPacoteAnexado = false;
        pesagem->fecha();
        FListaDeBalanca.clear();
        FechaPortaComunicacao();
        configuraBalancasEstacao();
        leitorPacoteAnexado = true;
    } else {
        B_Producao->setEnabled(true);
    }
    configuraPesoPadraoFuncionario();
    verificaCodigoFabrica();
    AplicaPermissaoEstorno();
    ConfiguraPainelLoteAbate();
    // The label field stays disabled until `B_ProducaoClick` enables it again.
    edtEtiqueta->setEnabled(false);
    PintaFundo(edtEtiqueta, corCinza);
    if (!pnlProcesso->isHidden()) atualizarGridProdutosProcessos();
    AtualizaBotaoPreEtiqueta();
}

// Puts the selection state back for a new line or process: automatic printing, counters, mode
// flags, the production date and disabled, grey entry controls.
void TF_ImpressaoEtiquetas::reiniciaSelecao() {
    const QString tipo = tipoLinha();
    // Automatic printing is taken from the parameters only when protocoloBalancaPrix is 0 and the
    // parameters have a row.
    if (parametroPeriferico.protocoloBalancaPrix == 0 && Q_Parametros.active() && !Q_Parametros.eof()) {
        const char* coluna = tipo == "D" || tipo == "E"   ? "IMPRESSAO_AUTOMATICA_PRODUCAO"
                             : tipo == "M" || tipo == "I" ? "IMPRESSAO_AUTOMATICA_MIUDOS"
                             : tipo == "T"                ? "IMPRESSAO_AUTOMATICA_TENDAL"
                                                          : nullptr;
        if (coluna) CheckBox2->setChecked(Q_Parametros.fieldByName(coluna).asInteger() == 1);
    }
    idioma = 0;
    replicar = 0;
    contador_botao = 0;
    Label22->clear();
    Edit2->clear();
    B_SaldoProducao->setEnabled(false);
    DravikDateTimeEdit1->setDate(DataHoraServidor().date());
    Label5->clear();
    lblUsuario->setText(UsuarioAtual());
    Operacao = "PR";
    ler_peso = false;
    numero_caixa.clear();
    reimpressao = reprocessa = reclassifica = producao = Estorno = false;
    layout_padrao = true;
    Edit2->setEnabled(false);
    SpeedButton1->setEnabled(false);
    DravikSpinEdit1->setEnabled(false);
    PintaFundo(Edit2, corCinza);
    PintaFundo(DravikSpinEdit1, corCinza);
    // When the line does not ask for pieces, the quantity is fixed at 1.
    if (linha("INFORMAR_QTDE_PECAS").toInt() == 0) DravikSpinEdit1->setValue(1);
    pesagemAtiva = false;
    verifica_tara = false;
}

void TF_ImpressaoEtiquetas::cmbProcessoDetalheEnter() { Edit2->clear(); }

// Always clears the order selection, even when the same process is chosen again.
void TF_ImpressaoEtiquetas::cmbProcessoDetalheCloseUp() {
    registra("cmbProcessoDetalheCloseUp");
    // Always as if the line changed: no order chosen, the product's orders looked up again.
    defineChaveOrdem(0);
    cmbPrioridadeOP->setEnabled(false);
    LimpaClausulaIn(9);
    reabreOrdemProducao(codigo_produto_new);
    if (!Q_OrdemProducao.isEmpty()) id_item_tabela_pcp_new = textoId(itemAtual());
    textoLinhaAnterior_ = DBLookupComboBox2->currentText();
    login_->v_origem = linha("TIPO_PROCESSO").toString();
    reiniciaSelecao();

    // Unlike the line close-up, production can always start here and the previous product's
    // details are closed.
    B_Producao->setEnabled(true);
    Q_DetalhesProduto.close();
    edtEtiqueta->setEnabled(false);
    PintaFundo(edtEtiqueta, corCinza);
    if (!pnlProcesso->isHidden()) atualizarGridProdutosProcessos();
}

// ------------------------------------------------------------------ locating the order

void TF_ImpressaoEtiquetas::LocalizaOrdemProducao(const QString& codigo_produto) {
    // Finds the candidate orders, rebuilds the order list when the product or item changed, checks
    // the order's state and slaughter date, and sets the selector's key.
    registra("LocalizaOrdemProducao");
    // The order shown before the search; the list keeps it selected if it is still among the new
    // candidates.
    const QVariant ordemAnterior = ordemProducao("ID_TABELA_PCP");
    vIdTabelaPcP = -1;
    // Process 0 is used when the process panel is hidden.
    const QVariant processo = !pnlProcesso->isHidden() ? login_->processo("ID_PROCESSO") : QVariant(0);

    Q_Prioridade_OP.close();
    Q_OrdemProducaoDefault.close();
    Q_OrdemProducaoDefault.paramByName("codigo_empresa").setAsInteger(empresa());
    // With no text in Edit2, the default orders are looked up with product code "0".
    const bool comProduto = !codigo_produto.isEmpty() && !Edit2->text().trimmed().isEmpty();
    comandos::LigaCodigoProduto(Q_OrdemProducaoDefault.paramByName("codigo_produto"), comProduto ? codigo_produto : "0");
    Q_OrdemProducaoDefault.paramByName("data").setAsDateTime(QDateTime(diaProducao(), QTime(0, 0)));
    Q_OrdemProducaoDefault.paramByName("id_linha_producao").setValue(linha("ID_LINHA_PRODUCAO"));
    Q_OrdemProducaoDefault.paramByName("id_processo").setAsInteger(processo.toLongLong());
    Q_OrdemProducaoDefault.open();

    // The source of the candidate orders: the default orders, else the orders by priority, else
    // the next order through a product bar code.
    Query* origem = nullptr;
    bool achou = false;
    // Line type "I" never takes the default orders and always goes on to the priority query.
    if (!Q_OrdemProducaoDefault.eof() && !Q_OrdemProducaoDefault.fieldByName("id_tabela_pcp").isNull() &&
        tipoLinha() != "I") {
        origem = &Q_OrdemProducaoDefault;
        achou = true;
    } else {
        Q_Prioridade_OP.paramByName("id_linha_producao").setValue(linha("ID_LINHA_PRODUCAO"));
        comandos::LigaCodigoProduto(Q_Prioridade_OP.paramByName("codigo_produto"), codigo_produto);
        Q_Prioridade_OP.paramByName("id_processo").setAsInteger(processo.toLongLong());
        Q_Prioridade_OP.open();
        achou = !Q_Prioridade_OP.eof() && !Q_Prioridade_OP.fieldByName("id_tabela_pcp").isNull();
        // `LocalizaProximaOrdem` reopens Q_Prioridade_OP with the product found through the bar
        // code; achou stays false, so its fields are not read here, but its rows still feed the
        // order list below.
        if (!achou) LocalizaProximaOrdem();
        origem = &Q_Prioridade_OP;
    }
    if (achou) {
        origem->first();
        generica = origem->fieldByName("generica").asFloat();
        vIdTabelaPcP = origem->fieldByName("id_tabela_pcp").asFloat();
        data_etiqueta_informada_op = !origem->fieldByName("data_etiqueta").isNull();
    }

    // A new product or item: the candidates become the order list.
    if ((!codigo_produto_new.isEmpty() && codigo_produto_new != codigo_produto_old) ||
        id_item_tabela_pcp_new != id_item_tabela_pcp_old) {
        id_item_tabela_pcp_old = id_item_tabela_pcp_new;
        codigo_produto_old = codigo_produto_new;
        // Clause 9 is refilled with every candidate id, and then `reabreOrdemProducao` reads the
        // orders it allows.
        LimpaClausulaIn(9);
        if (origem && origem->active())
            for (origem->first(); !origem->eof(); origem->next())
                InsereClausulaIn(9, QVariant(origem->fieldByName("id_tabela_pcp").asFloat()));
        reabreOrdemProducao(codigo_produto_new);
        if (!Q_OrdemProducao.isEmpty()) id_item_tabela_pcp_new = textoId(itemAtual());
        bool ficou = false;
        // The previous order is kept only while the selector is enabled; otherwise the list starts
        // at its first order.
        if (cmbPrioridadeOP->isEnabled() && !ordemAnterior.isNull())
            for (int i = 0; i < Q_OrdemProducao.recordCount() && !ficou; ++i) {
                Q_OrdemProducao.setRecNo(i);
                ficou = Q_OrdemProducao.fieldByName("ID_TABELA_PCP").asFloat() == ordemAnterior.toDouble();
            }
        if (!ficou) Q_OrdemProducao.first();
    }

    // The order's state for the product, and the slaughter date it may print.
    v_imprime_data_abate_reprocesso = false;
    // Order id 0 skips the state check and the production summary.
    if (idOrdemAtual() != 0) {
        Query q(BancoPrincipal);
        q.setSql(comandos::SituacaoOrdemProduto());
        q.paramByName("ordem_producao").setAsFloat(idOrdemAtual());
        comandos::LigaCodigoProduto(q.paramByName("codigo_produto"), codigo_produto);
        q.open();
        if (!q.eof()) {
            // An inactive order ("I") disables production, both reversal buttons and the second
            // copy, and hides the slaughter date panel.
            if (q.fieldByName("situacao").asString() == "I") {
                mensagem("A Ordem de Produção escolhida como padrão (" + cmbPrioridadeOP->currentText() +
                             ") está Inativa! ",
                         13);
                Habilita_Desabilita_Botoes(false);
                B_SegundaVia->setEnabled(false);
                B_Estorno->setEnabled(false);
                b_EstornaUltimaEtiqueta->setEnabled(false);
                pnlDataAbate->hide();
            } else {
                const kapro::db::Field imprime = q.fieldByName("imprimir_data_abate_reprocesso");
                if (!imprime.isNull() && imprime.asInteger() == 1 && v_permite_data_abate_impres_etq) {
                    // The order's slaughter date replaces the panel's date only when
                    // codigo_produto differs from codigo_produto_old.
                    if (codigo_produto != codigo_produto_old) cxDataAbateRep->setDate(q.fieldByName("data_abate").asDateTime().date());
                    v_imprime_data_abate_reprocesso = true;
                    pnlDataAbate->show();
                } else if (imprime.isNull() || imprime.asInteger() == 0) {
                    pnlDataAbate->hide();
                }
            }
        }
        BuscaResumoProducao(UsuarioAtual(), idOrdemAtual());
    }

    defineChaveOrdem(ordemProducao("ID_TABELA_PCP"));
    // The operator may pick another order only when the line has PERMITE_SELECIONAR_OP = 1.
    cmbPrioridadeOP->setEnabled(linha("PERMITE_SELECIONAR_OP").toInt() == 1);
    ConfiguraPainelLoteAbate();
    CarregaLotesAbateOrdem(idOrdemAtual());

    const bool semDefault = !Q_OrdemProducaoDefault.active() || Q_OrdemProducaoDefault.isEmpty();
    const bool semPrioridade = !Q_Prioridade_OP.active() || Q_Prioridade_OP.isEmpty();
    // The message appears only when the default query, the priority query and the order list are
    // all empty.
    if (semDefault && Q_OrdemProducao.isEmpty() && semPrioridade) {
        mensagem("Não existe Ordem de Produção ativa para o Produto " + codigo_produto + "!", 13);
        Habilita_Desabilita_Botoes(false);
        codigoProtudoEtiquetaInterna.clear();
    } else if (!Q_OrdemProducao.isEmpty() && chaveOrdem_.isNull()) {
        Q_OrdemProducao.first();
        defineChaveOrdem(ordemProducao("ID_TABELA_PCP"));
    }
}

// Finds the next order by priority for the product behind the bar code in Edit2, and either shows
// its details or feeds the code back through `Edit2Exit`.
void TF_ImpressaoEtiquetas::LocalizaProximaOrdem() {
    registra("LocalizaProximaOrdem");
    const QString texto = Edit2->text().trimmed();
    Q_CodigoBarra.close();
    Q_CodigoBarra.paramByName("CODIGO_BARRA").setAsString(texto);
    Q_CodigoBarra.open();
    const QString doCodigoBarras = Q_CodigoBarra.eof() ? QString() : Q_CodigoBarra.fieldByName("CODIGO_PRODUTO").asString();
    // A text that is not a known bar code is used as the product code itself.
    const QString codigo = Q_CodigoBarra.eof() ? texto : doCodigoBarras;

    Q_Prioridade_OP.close();
    Q_Prioridade_OP.paramByName("id_linha_producao").setValue(linha("ID_LINHA_PRODUCAO"));
    comandos::LigaCodigoProduto(Q_Prioridade_OP.paramByName("codigo_produto"), codigo);
    Q_Prioridade_OP.paramByName("id_processo")
        .setAsInteger(!pnlProcesso->isHidden() ? login_->processo("ID_PROCESSO").toLongLong() : 0);
    Q_Prioridade_OP.open();

    if (!Q_Prioridade_OP.eof() && !Q_Prioridade_OP.fieldByName("id_tabela_pcp").isNull()) {
        generica = Q_Prioridade_OP.fieldByName("generica").asFloat();
        vIdTabelaPcP = Q_Prioridade_OP.fieldByName("id_tabela_pcp").asFloat();
        data_etiqueta_informada_op = !Q_Prioridade_OP.fieldByName("data_etiqueta").isNull();
        // With replicar set, the order's details go to Label5; a description of 30 characters or
        // fewer is enlarged to 24 points, and a longer one keeps the current font.
        if (replicar != 0) {
            reabreDetalhesProduto(Q_Prioridade_OP.fieldByName("id_item_tabela_pcp").value(), codigo);
            if (detalhesComProduto()) {
                const QString descricao = detalhe("DESCRICAO").toString();
                Label5->setText(descricao);
                if (descricao.size() <= 30) {
                    QFont f = Label5->font();
                    f.setPointSize(24);
                    Label5->setFont(f);
                }
            } else {
                LedConfirma->setAcesa(false);
                mensagem("Produto encerrado e não existente em outra Ordem de Produção!", 11);
            }
        } else {
            // Without replicar, Edit2 receives the bar code's product (empty when the bar code is
            // unknown) and its exit handler runs.
            Edit2->setText(doCodigoBarras);
            Edit2Exit();
        }
        return;
    }
    // When no order is found, the screen is cleared and the operator warned only with replicar and
    // multiplas_etiquetas set; otherwise nothing changes.
    if (replicar != 0 && multiplas_etiquetas) {
        // The label quantity dialog's run is cancelled and the dialog left.
        registra("F_ImpressaoEtiquetaQuantidade.SpeedButton1Click");
        registra("F_ImpressaoEtiquetaQuantidade.B_SairClick");
        F_ImpressaoEtiquetaQuantidade->SpeedButton1Click();
        if (F_ImpressaoEtiquetaQuantidade->isVisible()) F_ImpressaoEtiquetaQuantidade->B_SairClick();
        LedConfirma->setAcesa(false);
        Edit2->clear();
        Label5->clear();
        DravikSpinEdit1->setValue(0);
        lblPesoBruto->setText("0.000");
        lblPesoLiquido->setText("0.000");
        Edit2->setFocus();
        mensagem("Produto encerrado e não existente em outra Ordem de Produção!", 11);
    }
}

// ------------------------------------------------------------------ the order selector

void TF_ImpressaoEtiquetas::cmbPrioridadeOPEnter() { id_tabela_pcp_old = textoId(ordemProducao("ID_TABELA_PCP")); }

// Re-enters the product, reloads its details, slaughter lots and production date for the newly
// chosen order.
void TF_ImpressaoEtiquetas::cmbPrioridadeOPClick() {
    registra("cmbPrioridadeOPClick");
    Edit2Enter();
    reabreDetalhesProduto(itemAtual(), codigo_produto_new);
    CarregaLotesAbateOrdem(idOrdemAtual());
    DefineDataProducao();
}

void TF_ImpressaoEtiquetas::cmbPrioridadeOPCloseUp() {
    if (!pnlProcesso->isHidden()) atualizarGridProdutosProcessos();
    // The pallet panel follows the selected order's IMPRIME_ETIQUETA_PALLET flag.
    habilitarPallet(ordemProducao("IMPRIME_ETIQUETA_PALLET").toInt() == 1);
}

// ------------------------------------------------------------------ stops

void TF_ImpressaoEtiquetas::b_pararClick() {
    registra("b_pararClick");
    // Does nothing while the stop panel is hidden.
    if (pnlParar->isHidden()) return;
    F_ControleParadaProducao->setIdTabelaPCP(idOrdemAtual());
    F_ControleParadaProducao->ativaParadaProducao();
}
