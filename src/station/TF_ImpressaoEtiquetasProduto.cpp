// The station window's product field: what it takes (typed codes, readers, QR codes, internal
// and portioned-product labels), the confirmation of a product with everything it sets up, the
// product search, and the check that concludes an order item once it is produced.

#include "TF_ImpressaoEtiquetas.h"

#include "TF_ControleParadaProducao.h"
#include "TF_ImpressaoEtiquetasLogin.h"
#include "TF_ImpressaoEtiquetasMensagem.h"
#include "forms/Lampada.h"
#include "forms/TF_MensagemPadrao.h"
#include "forms/TF_PesquisaGlobal5.h"
#include "platform/ui/Dialogs.h"
#include "common/ComandosOrdem.h"
#include "common/EntradaProduto.h"
#include "common/RegrasProduto.h"
#include "common/U_KAPRO.h"
#include "weighing/PesagemBalanca.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPort>
#include <QSpinBox>
#include <QTimer>

using kapro::db::Query;

namespace {

QString textoCodigo(const QVariant& v) {
    if (v.isNull()) return {};
    bool numero = false;
    const double d = v.toDouble(&numero);
    return numero ? QString::number(qint64(d)) : v.toString().trimmed();
}

bool podeTerFoco(QWidget* w) { return w->isEnabled() && w->isVisible() && (w->focusPolicy() & Qt::TabFocus); }

} // namespace

// ------------------------------------------------------------------ entering, typing, reading

void TF_ImpressaoEtiquetas::btnProdutoClick() {
    registra("btnProdutoClick");
    if (Edit2->hasFocus()) return SpeedButton1Click();
    if (podeTerFoco(Edit2)) Edit2->setFocus();
}

void TF_ImpressaoEtiquetas::Edit2Enter() {
    codigoEAN13Lido.clear();
    v_utilizaQRCODE = false;
    const QString texto = Edit2->text().trimmed();
    codigo_produto_old = texto.isEmpty() ? QString("0") : texto;
    codigo_produto_old_pecas = codigo_produto_old;
    if (detalhesComProduto() && tipoLinha() != "T") LocalizaOrdemProducao(textoCodigo(detalhe("CODIGO_PRODUTO")));
}

void TF_ImpressaoEtiquetas::Edit2Change() {
    pesagemAtiva = false;
    cbDataFixa->setChecked(false);
    if (parametroPeriferico.trocarProdBalancaZerada == 1) {
        BitBtn3->setEnabled(false);
        LedConfirma->setAcesa(false);
        Nova_Pesagem = false;
        pesagem->decodificador().ProdutoTrocadoComBalancaZerada();
    }
    LimpaBuffersBalanca();
    if (ProdutoIdentificadoPorCodigoBarras()) TimerLeitorUSB->start();
}

void TF_ImpressaoEtiquetas::TimerLeitorUSBTimer() {
    // A reader delivers the whole code and Enter within the interval; typing by hand is not
    // accepted in bar-code mode.
    if (ProdutoIdentificadoPorCodigoBarras()) {
        codigo_produto_old.clear();
        codigoEAN13LidoOld.clear();
        Edit2->clear();
    }
    TimerLeitorUSB->stop();
}

void TF_ImpressaoEtiquetas::Edit2KeyDown(QKeyEvent* e) {
    teclaPressionada = e->key();
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && ProdutoIdentificadoPorCodigoBarras()) {
        LocalizaProdutoGTIN();
        TimerLeitorUSB->stop();
    }
}

bool TF_ImpressaoEtiquetas::Edit2KeyPress(QChar Key) {
    const produto::TeclaCampoProduto r = produto::TeclaProduto(
        Key, ProdutoIdentificadoPorCodigoBarras(),
        {codigoEAN13Lido, v_lerQRCODE, v_utilizaQRCODE, codigoProtudoEtiquetaInterna});
    if (r.descarta) return false;
    if (!r.enter) return true;
    if (r.produtoEtiquetaInterna) {
        const qint64 codigo = *r.produtoEtiquetaInterna;
        if (!etiquetaInterna.isEmpty() && double(codigo) != etiquetaInterna.first().CODIGO_PRODUTO) {
            MostraMensagemPadrao("Etiqueta pertence ao produto (" + QString::number(codigo) +
                                     "), diferente do produto da produção!",
                                 20, false);
            Edit2->setText(QString::number(qint64(etiquetaInterna.first().CODIGO_PRODUTO)));
            return false;
        }
        Edit2->setText(QString::number(codigo));
        // The label itself goes to the internal-label reading of the product's confirmation.
        codigoProtudoEtiquetaInterna = r.etiquetaInterna;
        Edit2Exit();
        codigoProtudoEtiquetaInterna.clear();
        return false;
    }
    if (podeTerFoco(DravikSpinEdit1))
        DravikSpinEdit1->setFocus();
    else
        Edit2Exit();
    return false;
}

void TF_ImpressaoEtiquetas::DataPacketLeitorPacket(const QString& Data) {
    b_Liga->setChecked(false);
    Edit2->clear();
    Label5->clear();
    DravikSpinEdit1->setValue(0);
    DadosEntrada = Data.trimmed();
    if (DadosEntrada.isEmpty()) return;
    DescartaNulosBalanca();
    ProcessaDadosLeitor();
    LimpaBufferLeitor();
    DadosEntrada.clear();
}

// ------------------------------------------------------------------ the product search

void TF_ImpressaoEtiquetas::SpeedButton1Click() {
    registra("SpeedButton1Click");
    if (vPreEtiquetasID > 0) {
        MostraMensagemPadrao("Produto informado pelo processo de Pré-Etiqueta", 15, false);
        return;
    }
    Edit2->setFocus();
    // Company, line and process are the login's, never typed; they travel bound.
    const bool porProcesso = !pnlProcesso->isHidden();
    ParametrosConsulta parametros{{"CODIGO_EMPRESA", empresa()}, {"ID_LINHA_PRODUCAO", linha("ID_LINHA_PRODUCAO")}};
    if (porProcesso) parametros.push_back({"ID_PROCESSO", login()->processo("ID_PROCESSO")});
    const QVariant escolhido =
        F_PesquisaGlobal5->Open(comandos::PesquisaProduto(porProcesso), 1, 2, 3, pgWordSearch, {}, parametros);
    if (escolhido.isNull()) return;
    Edit2->setText(textoCodigo(escolhido));
    if (TimerLeitorUSB->isActive()) TimerLeitorUSB->stop();
    Edit2Exit();
}

// ------------------------------------------------------------------ confirming the product

void TF_ImpressaoEtiquetas::Edit2Exit() {
    registra("Edit2Exit");
    QString N = Edit2->text().trimmed();
    codigo_produto_new = N;
    codigo_produto_new_pecas = N;

    // A refused product: none in force, the field focused, the next confirmation in full.
    auto recusa = [this](const QString& texto, int fonte, bool zeraChave) {
        confirmacaoCompleta_ = true;
        Desliga();
        semProduto();
        mensagem(texto, fonte);
        retomaCampoProduto();
        codigo_produto_old.clear();
        if (zeraChave) defineChaveOrdem(0);
    };
    // The last steps, which every confirmation that got that far runs.
    auto finaliza = [this] {
        if (!Edit2->text().isEmpty() && detalhe("LOTE_ABATE_ETIQUETA").toInt() == 1 && !pnlLoteAbate->isHidden()) {
            if (!Q_LoteAbate.aberta()) Q_LoteAbate.abre();
            dbeNumeroLote->setFocus();
        }
        if (parametroPeriferico.protocoloBalancaPrix == 1 && !CheckBox5->isChecked() && !Edit2->text().isEmpty()) {
            BitBtn3->setEnabled(true);
            LedConfirma->setAcesa(true);
            lblPesoBruto->setText("Aguardando pesagem...");
            lblPesoLiquido->setText("0.000");
        }
        codigoProtudoEtiquetaInterna.clear();
        AbreQ_GRF();
        if (!Q_OrdemProducao.isEmpty() && chaveOrdem_.isNull()) {
            defineChaveOrdem(ordemProducao("ID_TABELA_PCP"));
            Atualiza_Tara();
            AtualizaPesoPadrao();
        }
        AtualizaBotaoPreEtiqueta();
    };

    // 1. No product.
    if (N.isEmpty() || N == "0") {
        Label5->clear();
        DravikSpinEdit1->setValue(0);
        B_SaldoProducao->setEnabled(false);
        CheckBox5->setEnabled(false);
        return finaliza();
    }

    // A portioned-product label is read first: its product is what the order is looked for, and
    // each label brings its own weights and pieces.
    leituraEtiquetaPorcionado = false;
    if (produto::EEtiquetaPorcionado(N)) {
        const auto etiqueta = produto::LeEtiquetaPorcionado(N);
        if (!etiqueta) return recusa("Código de Barras de Porcionados inválido!", 15, true);
        leituraEtiquetaPorcionado = true;
        etiquetaPorcionado = *etiqueta;
        N = QString::number(etiqueta->codigoProduto);
        codigo_produto_new = N;
    }

    // 2. Internal labels already read for another product.
    if (N != codigo_produto_old && codigoProtudoEtiquetaInterna.size() != produto::TamanhoEtiquetaInterna &&
        !etiquetaInterna.isEmpty()) {
        const int r = kapro::ui::messageBox("Essa operação cancela todas as etiqueta lidas, deseja continuar?",
                                            windowTitle(), {"&Sim", "&Não"}, "pergunta", this);
        if (r != kapro::ui::mrYes) {
            codigo_produto_new = codigo_produto_old;
            Edit2->setText(codigo_produto_old);
            return;
        }
        DravikSpinEdit1->setValue(0);
        etiquetaInterna.clear();
        registra("qEtq");
    }

    // 3. - 4. The order of the product.
    LocalizaOrdemProducao(N);
    id_tabela_pcp_new = textoCodigo(ordemProducao("ID_TABELA_PCP"));
    F_ControleParadaProducao->setIdTabelaPCP(idOrdemAtual());
    if (idOrdemAtual() == 0) {
        confirmacaoCompleta_ = true;
        semProduto();
        if (!AbortaProcesso)
            kapro::ui::messageBox("Não existe OP ativa ou usuário não tem permissão no turno da linha de produção ! "
                                  "Por Favor verifique!",
                                  windowTitle(), {"OK"}, "erro", this);
        return;
    }
    if (!pnlProcesso->isHidden()) atualizarGridProdutosProcessos();

    // 5. Only a changed product (or item, or reading) is set up again.
    if (codigoEAN13Lido.isEmpty()) codigoEAN13Lido = codigoEAN13LidoOld;
    const bool mudou = codigo_produto_new != codigo_produto_old || id_item_tabela_pcp_new != id_item_tabela_pcp_old ||
                       codigoEAN13Lido != codigoEAN13LidoOld ||
                       codigoProtudoEtiquetaInterna.size() == produto::TamanhoEtiquetaInterna ||
                       leituraEtiquetaPorcionado || confirmacaoCompleta_;
    if (mudou && Edit2->isEnabled()) {
        // After a refusal the next product is set up in full, even when it is the same again.
        confirmacaoCompleta_ = false;
        // 6. Preparation.
        VerificaRecipienteIndustrial(codigo_produto_new);
        codigoProtudoEtiquetaInternaOLD = codigoProtudoEtiquetaInterna;
        SugereRecipienteIndustrial();
        CalculaTaraRecipiente();
        qtdePecaLoteOld = 0;
        if (CheckBox2->isChecked() && parametrizado && !login()->arquivo_balanca.isEmpty()) {
            b_Liga->setEnabled(true);
            b_Liga->setChecked(true);
        }
        B_SaldoProducao->setEnabled(tipoLinha() != "T");

        {
            Query q(BancoPrincipal);
            q.setSql(comandos::CodigoEanProduto());
            comandos::LigaCodigoProduto(q.paramByName("CODIGO_PRODUTO"), codigo_produto_new);
            q.open();
            if (q.eof()) return recusa("É necessário configurar o código EAN no Cadastro de Produto!", 15, true);
            vUtilizaPrePesagem = q.fieldByName("UTILIZA_PRE_PESAGEM").asInteger() == 1;
        }
        {
            Query q(BancoPrincipal);
            q.setSql(comandos::ProdutoBloqueado());
            comandos::LigaCodigoProduto(q.paramByName("CODIGO_PRODUTO"), codigo_produto_new);
            q.open();
            if (!q.eof()) return recusa("O Produto informado está bloqueado. Verifique!", 15, false);
        }

        // 7. The product as produced for the order item.
        LocalizaOrdemProducao(codigo_produto_new);
        reabreDetalhesProduto(itemAtual(), codigo_produto_new);
        ConfiguraPainelLoteAbate();
        CarregaLotesAbateOrdem(detalhe("ID_TABELA_PCP").toDouble());
        ConfiguraPesoPadrao(true);
        idioma_padrao = detalhe("ID_IDIOMA").toDouble();
        if (parametroPeriferico.TerminalSemPortaSerial == 1 && detalhesComProduto() &&
            detalhe("PERMITE_PESO_PADRAO").toInt() == 0)
            recusa("Este terminal está configurado para não usar porta serial. É necessário informar um produto que "
                   "permita peso padrão!!!",
                   10, false);

        const QString tipo = tipoLinha();
        if (detalhesComProduto()) {
            // 8. The product's description, pieces, lot and limits.
            if (QStringList{"D", "E", "M", "I"}.contains(tipo) && detalhe("ID_EMBALAGEM").isNull()) {
                if (!login()->arquivo_balanca.isEmpty() && parametrizado) Desliga();
                mensagem("Este produto não possui embalagem! Favor rever o cadastro!", 13);
                confirmacaoCompleta_ = true;
                Label17->clear();
                Label22->clear();
                Label16->clear();
                retomaCampoProduto();
            }
            produto::DadosPecas pecas;
            pecas.exigeEtiquetaInterna = detalhe("EXIGE_ETIQUETA_INTERNA").toInt() == 1;
            pecas.etiquetaPorcionado = leituraEtiquetaPorcionado;
            pecas.pecasPorcionado = etiquetaPorcionado.quantidadePeca;
            pecas.loteAbateNaEtiqueta = detalhe("LOTE_ABATE_ETIQUETA").toInt() == 1 && !pnlLoteAbate->isHidden();
            pecas.linhaInformaPecas = linha("INFORMAR_QTDE_PECAS").toInt() != 0;
            pecas.qtdMinimaPecas = detalhe("QTD_MINIMA_PECAS").toInt();
            pecas.qtdMaximaPecas = detalhe("QTD_MAXIMA_PECAS").toInt();
            pecas.quantidadeEmbalagem = detalhe("QUANTIDADE_EMBALAGEM").toInt();
            auto aplicaPecas = [this](const produto::PecasPadrao& p) {
                DravikSpinEdit1->setValue(p.pecas);
                DravikSpinEdit1->setReadOnly(!p.editavel);
                PintaFundo(DravikSpinEdit1, p.editavel ? corBranca : palette().color(QPalette::Button));
            };
            const double bruto = detalhe("PESO_BRUTO").toDouble();
            if (tipo != "T") {
                const QString descricao = detalhe("DESCRICAO").toString();
                Label5->setText(descricao);
                QFont f = Label5->font();
                f.setPointSize(produto::TamanhoFonteDescricao(descricao));
                Label5->setFont(f);
                if (codigo_produto_new_pecas != codigo_produto_old_pecas)
                    aplicaPecas(produto::PecasPadraoProduto(tipo, pecas));
                if (!detalhe("ID_PARAMETRO_LOTE").isNull() && !gerandoCaixaEmLoteEspecificadoPeloUsuario) {
                    parametro_lote = detalhe("ID_PARAMETRO_LOTE");
                    operacao_lote = detalhe("OPERACAO_LOTE").toString();
                    Label22->setText(textoCodigo(detalhe("NUMERO_LOTE")));
                    // The company is the line's, a number read from the database.
                    const QVariant descricaoLote =
                        BuscaValor("KAPRO_PCP.PARAMETRO_LOTE", "DESCRICAO", "NUMERO_LOTE",
                                   " codigo_empresa = " + QString::number(empresa()), detalhe("NUMERO_LOTE"));
                    if (descricaoLote.isNull()) {
                        MostraMensagemPadrao("Parametro Lote Inválido!\rVerifique se a Descrição esta informada no Lote: " +
                                                 Label22->text(),
                                             18, true);
                        return;
                    }
                    Label16->setText(descricaoLote.toString());
                }
                const produto::LimitesPeso limites = produto::LimitesPesoProduto(
                    tipo, bruto, detalhe("LIMITE_MINIMO_PESO").toDouble(), detalhe("LIMITE_MAXIMO_PESO").toDouble());
                peso_maximo = limites.maximo;
                peso_minimo = limites.minimo;
                DefineDataProducao();
            } else if (detalhe("ORIGEM").toString() != "T") {
                semProduto();
                mensagem("Este Produto não pertence à Linha de Produto Carne com Osso!", 11);
                confirmacaoCompleta_ = true;
                retomaCampoProduto();
            } else {
                Label5->setText(detalhe("DESCRICAO").toString());
                aplicaPecas(produto::PecasPadraoProduto(tipo, pecas));
                const produto::LimitesPeso limites = produto::LimitesPesoProduto(tipo, bruto, 0, 0);
                peso_maximo = limites.maximo;
                peso_minimo = limites.minimo;
            }
            vProdutoExigeLeituraEtiqueta = LeEtiquetasInternas();
        } else {
            // 9. The product is not in this order item.
            if (!login()->arquivo_balanca.isEmpty() && parametrizado) Desliga();
            semProduto();
            DravikSpinEdit1->setValue(0);
            B_SaldoProducao->setEnabled(false);
            CheckBox5->setEnabled(false);
            if (!F_ImpressaoEtiquetasMensagem) F_ImpressaoEtiquetasMensagem = Cria<TF_ImpressaoEtiquetasMensagem>();
            F_ImpressaoEtiquetasMensagem->defineFonte(13, corMensagem);
            F_ImpressaoEtiquetasMensagem->Pergunta("Produto Inexistente nesta Ordem de Produção! Deseja substituí-la?");
            Q_Prioridade_OP.close();
            Q_OrdemProducaoDefault.close();
            confirmacaoCompleta_ = true;
            if (F_ImpressaoEtiquetasMensagem->resultado == 6)
                LocalizaProximaOrdem();
            else
                retomaCampoProduto();
        }
        // A product refused here (not in the order item, another origin) has no lot either.
        if (produtoEmVigor()) BuscaLote();
    }

    // 10. Tare and standard weight; what the slaughter destination says about pieces and dates.
    Atualiza_Tara();
    AtualizaPesoPadrao();
    utilizaControlePC = false;
    DataProducaoDataAbate = false;
    if (detalhe("OPERACAO").toString() == "P") {
        try {
            Query q(BancoPrincipal);
            const QVariant ordemVenda = detalhe("ID_ORDEM_VENDA");
            if (ordemVenda.isNull()) {
                q.setSql(comandos::DestinoPadrao());
            } else {
                q.setSql(comandos::DestinoOrdemVenda());
                q.paramByName("ID_ORDEM_VENDA").setValue(ordemVenda);
            }
            q.open();
            if (!q.eof()) {
                utilizaControlePC = q.fieldByName("UTILIZA_CONTROLE_PECA").asInteger() == 1 &&
                                    linha("DESATIVAR_CONTROLE_PC_PRODUZ").toInt() == 0;
                DataProducaoDataAbate = q.fieldByName("DATA_PRODUCAO_DATA_ABATE").asInteger() == 1;
            }
        } catch (const std::exception&) {
            // The destination only refines the print date; without it both stay off.
            utilizaControlePC = false;
            DataProducaoDataAbate = false;
        }
    }

    // 11. The print date; a portioned label confirms its box at once with automatic weighing.
    ConfiguraDataImpressao();
    if (leituraEtiquetaPorcionado) {
        ndtPesoPadraoExit();
        if (CheckBox2->isChecked()) BitBtn3Click();
    }
    if (login()->arquivo_balanca.isEmpty()) pesagemAtiva = true;
    finaliza();
}

bool TF_ImpressaoEtiquetas::produtoEmVigor() const {
    return detalhesComProduto() && !Label5->text().trimmed().isEmpty();
}

void TF_ImpressaoEtiquetas::semProduto() {
    registra("semProduto");
    // Nothing of the previous product may be weighed or labelled under the code now refused:
    // its details go, and with them its tare, limits and lot. The operator's own lot stays.
    Q_DetalhesProduto.close();
    Label5->clear();
    Label17->clear();
    if (!gerandoCaixaEmLoteEspecificadoPeloUsuario) semLote();
    peso_maximo = peso_minimo = 0;
    BitBtn3->setEnabled(false);
    LedConfirma->setAcesa(false);
    // No recipient either (the refused product's own may have been set up): the tare falls to
    // nothing, and the weights shown follow it.
    VerificaRecipienteIndustrial({});
    CalculaTaraRecipiente();
}

void TF_ImpressaoEtiquetas::retomaCampoProduto() {
    // Back to the product field as the operator left it, the refused code ready to be typed
    // over. The selection waits for the focus move under way to end (leaving a field clears it).
    if (!Edit2->isEnabled()) return;
    Edit2->setFocus();
    QMetaObject::invokeMethod(Edit2, &QLineEdit::selectAll, Qt::QueuedConnection);
}

// ------------------------------------------------------------------ concluding an order item

void TF_ImpressaoEtiquetas::VerificaQuantidadeProduzida() {
    registra("VerificaQuantidadeProduzida");
    if (Edit2->text().trimmed().isEmpty()) return;
    const QVariant item = detalhe("ID_ITEM_TABELA_PCP");
    Query q(BancoPrincipal);
    q.setSql(detalhe("TIPO_UNIDADE_MEDIDA").toString() == "U" ? comandos::CaixasProduzidasItem()
                                                               : comandos::PesoProduzidoItem());
    q.paramByName("id_item_tabela_pcp").setValue(item);
    q.open();
    const double produzido = q.eof() ? 0 : q.field(0).asFloat();
    q.setSql(comandos::QuantidadePlanejadaItem());
    q.paramByName("id_item_tabela_pcp").setValue(item);
    comandos::LigaCodigoProduto(q.paramByName("codigo_produto"), textoCodigo(detalhe("CODIGO_PRODUTO")));
    q.open();
    const double planejado = q.eof() ? 0 : q.field(0).asFloat();
    if (planejado <= produzido) {
        q.setSql(comandos::ConcluiItem());
        q.paramByName("id_item_tabela_pcp").setValue(item);
        q.paramByName("sequencial_produto").setValue(detalhe("SEQUENCIAL_PRODUTO"));
        q.execSql();
    }
    // The database decides whether the whole order can close.
    if (idOrdemAtual() != 0) {
        q.setSql(comandos::EncerraOrdem());
        q.paramByName("id_tabela_pcp").setAsFloat(idOrdemAtual());
        q.execSql();
    }
}
