/*
 * Drives the label station through product entry: which order, item, lot and summary a code finds,
 * refused codes and what they leave behind, portioned labels, weight limits and pieces per line
 * type, the process product list, item conclusion, line changes and the product search. Each test
 * opens the station through abreEstacao with a user and an optional line. It presses keys with
 * tecla, types codes with digitaProduto, and checks widgets, the calls recorded in chamadas, and
 * the dialogs captured in dialogos. The dialog count taken before an action lets mostrados()
 * return just that action's messages. Tests that loop over lines call TearDown and SetUp so each
 * pass starts from a fresh station.
 */
#include "DialogosReais.h"
#include "EstacaoAberta.h"

#include "forms/Lampada.h"
#include "station/TF_ControleParadaProducao.h"
#include "station/TF_ImpressaoEtiquetasLogin.h"
#include "platform/ui/QueryTableModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

using ProdutoTest = EstacaoAberta;

TEST_F(ProdutoTest, AProductFindsItsOrderItemDetailsLotAndSummary) {
    abreEstacao("OPERADOR", [this](TF_ImpressaoEtiquetas* e) {
        tecla(e, Qt::Key_F1);
        // Cleared so the list of calls checked below comes only from this product entry.
        e->chamadas.clear();
        const size_t antes = dialogos.shown.size();
        digitaProduto(e, "1001");
        EXPECT_TRUE(mostrados(antes).isEmpty()) << mostrados(antes).join(" / ").toStdString();

        EXPECT_EQ(e->idOrdemAtual(), 1001);
        EXPECT_EQ(e->itemAtual().toInt(), 10011);
        EXPECT_EQ(e->cmbPrioridadeOP->currentText(), "1001 - Desossa traseiro - picanha e contrafilé");
        EXPECT_TRUE(e->cmbPrioridadeOP->isEnabled()) << "the line lets the operator choose the order";
        EXPECT_EQ(e->cmbPrioridadeOP->count(), 3) << "two items of 1001 and the order 1008";
        EXPECT_EQ(e->F_ControleParadaProducao->IdTabelaPCP(), 1001) << "the stop window knows the order";
        EXPECT_EQ(e->generica, 0);
        EXPECT_EQ(e->Label5->text(), "PICANHA BOVINA RESFRIADA A VÁCUO");
        EXPECT_EQ(e->Label5->font().pointSize(), 21) << "32 characters";
        // The item has no limits of its own, so the limits come from a base of 19.05: maximum
        // 32.385 and minimum 13.335.
        EXPECT_DOUBLE_EQ(e->peso_maximo, 19.05 * 1.7);
        EXPECT_DOUBLE_EQ(e->peso_minimo, 19.05 * 0.7);
        EXPECT_EQ(e->DravikSpinEdit1->value(), 10) << "no range on the item: the packaging quantity";
        EXPECT_FALSE(e->DravikSpinEdit1->isReadOnly());
        EXPECT_EQ(e->Label22->text(), "1");
        EXPECT_EQ(e->Label16->text(), "DESOSSA");
        EXPECT_EQ(e->parametro_lote.toInt(), 1);
        EXPECT_TRUE(e->validaPesoMinimoMaximo);
        EXPECT_TRUE(e->B_SaldoProducao->isEnabled());
        EXPECT_TRUE(e->pesagemAtiva);
        // Q_Resumo holds this terminal's 7 labels of order 1001.
        EXPECT_EQ(e->Q_Resumo.recordCount(), 7) << "this terminal's labels of the order";
        for (const char* c : {"LocalizaOrdemProducao", "ConfiguraPesoPadrao", "BuscaLote", "Atualiza_Tara",
                              "AtualizaPesoPadrao", "DefineDataProducao", "ConfiguraDataImpressao",
                              "LeEtiquetasInternas", "Q_GRF"})
            EXPECT_TRUE(e->chamadas.contains(c)) << c;

        // The same product again is not set up again; another order of the selector is.
        e->chamadas.clear();
        e->Edit2->setFocus();
        // Confirming the same product again skips the lot lookup, so BuscaLote is not recorded.
        e->Edit2Exit();
        EXPECT_FALSE(e->chamadas.contains("BuscaLote"));
        // Index 2 is order 1008. Activating it sets up its item 10081 and calls habilitarPallet.
        e->cmbPrioridadeOP->setCurrentIndex(2);
        emit e->cmbPrioridadeOP->activated(2);
        EXPECT_EQ(e->idOrdemAtual(), 1008);
        EXPECT_EQ(e->detalhe("ID_ITEM_TABELA_PCP").toInt(), 10081);
        EXPECT_TRUE(e->chamadas.contains("habilitarPallet"));
    });
}

TEST_F(ProdutoTest, RefusedProducts) {
    abreEstacao("OPERADOR", [this](TF_ImpressaoEtiquetas* e) {
        struct Caso {
            const char* nome;
            const char* codigo;
            const char* mensagem;
            bool trava;   // the station locks until F1
        } casos[] = {
            {"no bar code", "1006", "É necessário configurar o código EAN no Cadastro de Produto!", false},
            {"blocked", "1004", "O Produto informado está bloqueado. Verifique!", false},
            {"portioned label of 31 characters", "F000010010190500180000101503202",
             "Código de Barras de Porcionados inválido!", false},
            {"portioned label with a date that does not exist", "F0000100101905001800001031022024",
             "Código de Barras de Porcionados inválido!", false},
            {"no order", "9999", "Não existe Ordem de Produção ativa para o Produto 9999!", true},
            {"bone-in product on a deboning line", "3001", "Não existe Ordem de Produção ativa para o Produto 3001!", true},
            {"no product code at all", "12AB", "Não existe Ordem de Produção ativa para o Produto 12AB!", true},
        };
        // Each case starts from 1001 in force, so every refusal is checked against a product
        // already set up.
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nome);
            // After a refusal the same product is set up in full again.
            tecla(e, Qt::Key_F1);
            // The lot "1" in Label22 shows that 1001 is in force before the refused code is typed.
            digitaProduto(e, "1001");
            ASSERT_EQ(e->Label22->text(), "1");
            const size_t antes = dialogos.shown.size();
            digitaProduto(e, c.codigo);
            ASSERT_FALSE(mostrados(antes).isEmpty());
            EXPECT_EQ(mostrados(antes).first(), c.mensagem);
            // Exactly one message per refused code, with no error box after it.
            EXPECT_EQ(mostrados(antes).size(), 1) << "one message, no error box: " << mostrados(antes).join(" / ").toStdString();
            // AbortaProcesso is true only for the three "no order" cases, which lock the station
            // until F1.
            EXPECT_EQ(e->AbortaProcesso, c.trava);
            if (!c.trava) {
                // The previous product's code is cleared, so retyping it runs the whole setup
                // instead of being taken as the same product.
                EXPECT_TRUE(e->codigo_produto_old.isEmpty()) << "the next confirmation runs in full";
                EXPECT_TRUE(e->Label22->text().isEmpty());
                EXPECT_TRUE(e->Label16->text().isEmpty());
                EXPECT_EQ(QApplication::focusWidget(), e->Edit2);
            }
        }
        // Released after a block: produced again; minimum and maximum 10 make the pieces 10.
        tecla(e, Qt::Key_F1);
        const size_t antes = dialogos.shown.size();
        // 1005 was blocked and released. Its item has minimum and maximum 10, so the pieces are
        // 10.
        digitaProduto(e, "1005");
        EXPECT_TRUE(mostrados(antes).isEmpty());
        EXPECT_EQ(e->Label5->text(), "FRALDINHA BOVINA RESFRIADA");
        EXPECT_EQ(e->DravikSpinEdit1->value(), 10);
    });
}

TEST_F(ProdutoTest, PortionedLabelConfirmsItsBoxAtOnce) {
    abreEstacao("OPERADOR", [this](TF_ImpressaoEtiquetas* e) {
        tecla(e, Qt::Key_F1);
        // Automatic weighing is switched on before the label is read, so the label's box is
        // confirmed at once.
        e->CheckBox2->setChecked(true);
        e->chamadas.clear();
        // Product 1001, gross 19,050 g, net 18,000 g, 10 pieces, produced on 15/03/2024.
        digitaProduto(e, "F0000100101905001800001015032024");
        EXPECT_TRUE(e->leituraEtiquetaPorcionado);
        EXPECT_EQ(e->codigo_produto_new, "1001");
        EXPECT_EQ(e->etiquetaPorcionado.codigoProduto, 1001);
        EXPECT_DOUBLE_EQ(e->etiquetaPorcionado.pesoBruto, 19.05);
        EXPECT_DOUBLE_EQ(e->etiquetaPorcionado.pesoLiquido, 18.0);
        EXPECT_EQ(e->etiquetaPorcionado.quantidadePeca, 10);
        EXPECT_EQ(e->etiquetaPorcionado.dataProducao.date(), QDate(2024, 3, 15));
        EXPECT_EQ(e->Label5->text(), "PICANHA BOVINA RESFRIADA A VÁCUO");
        EXPECT_EQ(e->DravikSpinEdit1->value(), 10);
        // The pieces are read-only because they come from the label.
        EXPECT_TRUE(e->DravikSpinEdit1->isReadOnly());
        // Automatic weighing confirms the box from the label, without the scale.
        const int pesoPadrao = int(e->chamadas.indexOf("ndtPesoPadraoExit"));
        ASSERT_GE(pesoPadrao, 0);
        EXPECT_GT(e->chamadas.indexOf("BitBtn3Click"), pesoPadrao);
    });
}

TEST_F(ProdutoTest, AProductAbsentFromTheOrderItemOffersAnotherOrder) {
    abreEstacao("OPERADOR", [this](TF_ImpressaoEtiquetas* e) {
        // The question is answered No in the first pass and Yes in the second. dialogos.answer
        // presets the reply before the code is typed.
        for (int resposta : {kapro::ui::mrNo, kapro::ui::mrYes}) {
            SCOPED_TRACE(resposta == kapro::ui::mrYes ? "Sim" : "Não");
            tecla(e, Qt::Key_F1);
            e->chamadas.clear();
            dialogos.answer(resposta);
            const size_t antes = dialogos.shown.size();
            // The liver's sales line is the offal's; its order on this line names no origin.
            digitaProduto(e, "4001");
            ASSERT_GT(dialogos.shown.size(), antes) << mostrados(antes).join(" / ").toStdString();
            const kapro::ui::Shown& pergunta = dialogos.shown[antes];
            EXPECT_EQ(pergunta.text, "Produto Inexistente nesta Ordem de Produção! Deseja substituí-la?");
            EXPECT_EQ(pergunta.buttons, (QStringList{"&Sim", "&Não"}));
            EXPECT_TRUE(e->Label5->text().isEmpty());
            EXPECT_EQ(e->DravikSpinEdit1->value(), 0);
            EXPECT_FALSE(e->B_SaldoProducao->isEnabled());
            // LocalizaProximaOrdem is called only when the operator accepts another order.
            EXPECT_EQ(e->chamadas.contains("LocalizaProximaOrdem"), resposta == kapro::ui::mrYes);
            // After No, focus goes back to the product field.
            if (resposta == kapro::ui::mrNo) {
                EXPECT_EQ(QApplication::focusWidget(), e->Edit2);
            }
        }
    });
}

TEST_F(ProdutoTest, WeightLimitsAndPiecesByLineType) {
    struct Caso {
        const char* linha;
        const char* codigo;
        double maximo, minimo;
        int pecas;
        bool leituraSomente;
    } casos[] = {
        {"Desossa Bovina", "1001", 19.05 * 1.7, 19.05 * 0.7, 10, false},  // no limits on the item
        {"Desossa Bovina", "1003", 24, 18, 10, true},  // the item's limits; the pieces of the proposed slaughter lots
        {"Tendal Carne com Osso", "3001", 81.2 * 1.9, 81.2 * 0.9, 1, false},
    };
    // Each case opens a station on its own line. For 3001 the base is 81.2: maximum 154.28,
    // minimum 73.08, and 1 piece.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        abreEstacao(
            "OPERADOR",
            [&](TF_ImpressaoEtiquetas* e) {
                tecla(e, Qt::Key_F1);
                digitaProduto(e, c.codigo);
                EXPECT_NEAR(e->peso_maximo, c.maximo, 1e-9);
                EXPECT_NEAR(e->peso_minimo, c.minimo, 1e-9);
                EXPECT_EQ(e->DravikSpinEdit1->value(), c.pecas);
                EXPECT_EQ(e->DravikSpinEdit1->isReadOnly(), c.leituraSomente);
            },
            c.linha);
        // Closes the station so the next case opens a fresh one on its own line.
        TearDown();
        SetUp();
    }
    // A product of another origin on the bone-in line.
    abreEstacao(
        "OPERADOR",
        [this](TF_ImpressaoEtiquetas* e) {
            // The active item of order 1004 is inserted before 1001 is typed on the bone-in line,
            // so 1001 is refused for the line type.
            exec("INSERT INTO kapro_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto,"
                 " situacao, prioridade_producao, quantidade_produzir, tipo_unidade_medida, id_parametro_lote)"
                 " VALUES (10049, 1004, 1, 'A', 9, 10, 'U', 5)");
            tecla(e, Qt::Key_F1);
            const size_t antes = dialogos.shown.size();
            digitaProduto(e, "1001");
            EXPECT_TRUE(mostrados(antes).contains("Este Produto não pertence à Linha de Produto Carne com Osso!"))
                << mostrados(antes).join(" / ").toStdString();
            EXPECT_TRUE(e->Label5->text().isEmpty());
        },
        "Tendal Carne com Osso");
}

TEST_F(ProdutoTest, ProcessProductListKeepsTheSelectedProductAcrossSortOrders) {
    abreEstacao(
        "SUPERVISOR",
        [this](TF_ImpressaoEtiquetas* e) {
            // produtos walks the query with setRecNo, which moves its current record, so callers
            // set the record again when they need it.
            auto produtos = [e] {
                QStringList codigos;
                for (int i = 0; i < e->Q_SaldoProducao.recordCount(); ++i) {
                    e->Q_SaldoProducao.setRecNo(i);
                    codigos << e->Q_SaldoProducao.fieldByName("CODIGO_PRODUTO").asString();
                }
                return codigos;
            };
            EXPECT_TRUE(produtos().isEmpty()) << "no order before a product";
            tecla(e, Qt::Key_F1);
            digitaProduto(e, "2001");
            EXPECT_EQ(produtos(), QStringList{"2001"}) << "this station's products of the order";
            // Index 0 of cmbItens lists every product of the process, sorted by description.
            e->cmbItens->setCurrentIndex(0);
            emit e->cmbItens->activated(0);
            EXPECT_EQ(produtos(), (QStringList{"2002", "2001", "2003"})) << "all of the process, by description";

            // Row 2 is product 2003. Each sort order below must keep the selection on 2003
            // wherever it moves.
            e->ctrlProdutos->setCurrentIndex(e->DS_SaldoProducao->index(2, 0));
            for (int ordem : {1, 2, 0}) {
                SCOPED_TRACE(ordem);
                e->cmbClassificar->setCurrentIndex(ordem);
                emit e->cmbClassificar->activated(ordem);
                const int linha = e->ctrlProdutos->currentIndex().row();
                ASSERT_GE(linha, 0);
                // The selection's row is used to move the query's record, so the check reads the
                // same row the view shows.
                e->Q_SaldoProducao.setRecNo(linha);
                EXPECT_EQ(e->Q_SaldoProducao.fieldByName("CODIGO_PRODUTO").asString(), "2003");
            }
            EXPECT_EQ(produtos(), (QStringList{"2002", "2001", "2003"}));

            // A click on a product confirms it.
            e->ctrlProdutos->setCurrentIndex(e->DS_SaldoProducao->index(0, 0));
            // Clicking row 0 (2002) confirms it: Edit2, the description and order 1003 follow.
            e->ctrlProdutosClick();
            EXPECT_EQ(e->Edit2->text(), "2002");
            EXPECT_EQ(e->Label5->text(), "LINGUIÇA CALABRESA 5 KG");
            EXPECT_EQ(e->idOrdemAtual(), 1003);
            // Not while the product field is locked.
            e->Habilita_Desabilita_Botoes(false);
            e->chamadas.clear();
            e->ctrlProdutosClick();
            EXPECT_FALSE(e->chamadas.contains("Edit2Exit"));
        },
        "Embutidos");
}

TEST_F(ProdutoTest, AnItemIsConcludedOnceItsQuantityIsProduced) {
    abreEstacao("OPERADOR", [this](TF_ImpressaoEtiquetas* e) {
        tecla(e, Qt::Key_F1);
        digitaProduto(e, "1002");   // contrafilé, 2 boxes produced of 100 planned
        ASSERT_EQ(e->detalhe("ID_ITEM_TABELA_PCP").toInt(), 10012);
        auto situacao = [this] {
            return scalar("SELECT situacao FROM kapro_pcp.item_tabela_pcp WHERE id_item_tabela_pcp = 10012");
        };
        // Only 2 of the 100 planned units are produced, so the item stays 'A'.
        e->VerificaQuantidadeProduzida();
        EXPECT_EQ(situacao(), "A");
        // The last unit: 100 units planned, 100 production labels.
        exec("INSERT INTO kapro_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, peso, producao,"
             " id_tabela_pcp, id_item_tabela_pcp) SELECT 950000 + g, 'C' || g, 2, 20, 1, 1001, 10012"
             " FROM generate_series(1, 98) g");
        // 98 more production rows make 100 of 100, so the item becomes 'C' while order 1001 stays
        // open.
        e->VerificaQuantidadeProduzida();
        EXPECT_EQ(situacao(), "C");
        EXPECT_EQ(scalar("SELECT count(*) FROM kapro_pcp.tabela_pcp WHERE id_tabela_pcp = 1001"
                         " AND data_encerramento IS NULL"),
                  "1")
            << "other items are still open";
        // The database closes the order when its last item is concluded.
        exec("UPDATE kapro_pcp.item_tabela_pcp SET situacao = 'C' WHERE id_tabela_pcp = 1001"
             " AND id_item_tabela_pcp <> 10012");
        // With every item of 1001 concluded, the order's situacao becomes 'I'.
        e->VerificaQuantidadeProduzida();
        EXPECT_EQ(scalar("SELECT situacao FROM kapro_pcp.tabela_pcp WHERE id_tabela_pcp = 1001"), "I");
    });
}

TEST_F(ProdutoTest, LineChangeAndTheProductSearch) {
    abreEstacao("OPERADOR", [this](TF_ImpressaoEtiquetas* e) {
        tecla(e, Qt::Key_F1);
        // The search lists this line's products, with the company and line bound.
        dialogos.answer([this](QDialog* d) {
            auto* p = static_cast<TF_PesquisaGlobal5*>(d);
            // Checks that the company code is bound as a parameter instead of being written into
            // the text.
            EXPECT_FALSE(p->Query.text().contains("1 ")) << "no value written into the statement";
            EXPECT_EQ(p->Query.paramByName("CODIGO_EMPRESA").value().toInt(), 1);
            QStringList codigos;
            for (p->Query.first(); !p->Query.eof(); p->Query.next()) codigos << p->Query.field(0).asString();
            EXPECT_TRUE(codigos.contains("1002"));
            EXPECT_FALSE(codigos.contains("1004")) << "blocked";
            EXPECT_FALSE(codigos.contains("1006")) << "no bar code";
            p->Query.first();
            while (p->Query.field(0).asString() != "1002") p->Query.next();
            // The grid's current index is set from the query's record number, so the dialog
            // returns 1002.
            p->DBGrid1->setCurrentIndex(p->modelo()->index(p->Query.recNo(), 0));
            return int(kapro::ui::mrOk);
        });
        e->Edit2->setFocus();
        tecla(e, Qt::Key_F2);
        EXPECT_EQ(e->Edit2->text(), "1002");
        EXPECT_EQ(e->Label5->text(), "CONTRAFILÉ BOVINO RESFRIADO");

        // Another line: its type, a station to start again, and no order chosen.
        const int tendal = login->DBLookupComboBox2->findText("Tendal Carne com Osso");
        e->DBLookupComboBox2->setCurrentIndex(tendal);
        // setCurrentIndex does not emit activated, so the signal is emitted to run the line
        // change.
        emit e->DBLookupComboBox2->activated(tendal);
        EXPECT_EQ(login->v_origem, "T");
        EXPECT_EQ(e->Origem, "T");
        EXPECT_EQ(e->lblProcesso->text(), "Tendal");
        EXPECT_TRUE(e->Edit2->text().isEmpty());
        EXPECT_FALSE(e->Edit2->isEnabled());
        EXPECT_FALSE(e->B_SaldoProducao->isEnabled());
        EXPECT_FALSE(e->cmbPrioridadeOP->isEnabled());
        EXPECT_EQ(e->cmbPrioridadeOP->currentIndex(), -1);
        EXPECT_TRUE(e->chamadas.contains("ConfiguraPainelLoteAbate"));

        // The stop button hands the order to the stop window, which starts a stop (none here:
        // the line has no order with labels of this station).
        e->pnlParar->show();
        // F12 with the stop panel shown runs b_pararClick. There is no active order, so the last
        // message says so.
        tecla(e, Qt::Key_F12);
        EXPECT_TRUE(e->chamadas.contains("b_pararClick"));
        EXPECT_EQ(dialogos.lastText(), QString("ATENÇÃO! Não existe Ordem de Produção Ativa."));
    });
}

TEST_F(ProdutoTest, ARefusedProductLeavesNoProductInForce) {
    abreEstacao("OPERADOR", [this](TF_ImpressaoEtiquetas* e) {
        struct Caso {
            const char* nome;
            const char* codigo;
            const char* mensagem;  // the first thing shown
            int resposta;          // the answer to a question, when one is asked
        } casos[] = {
            {"blocked", "1004", "O Produto informado está bloqueado. Verifique!", kapro::ui::mrNone},
            {"only a generic order", "1007",
             "Não existe OP ativa ou usuário não tem permissão no turno da linha de produção ! Por Favor verifique!",
             kapro::ui::mrNone},
            {"a product of another line", "2001", "Não existe Ordem de Produção ativa para o Produto 2001!",
             kapro::ui::mrNone},
            {"unknown", "9999", "Não existe Ordem de Produção ativa para o Produto 9999!", kapro::ui::mrNone},
            {"not in the order item", "4001", "Produto Inexistente nesta Ordem de Produção! Deseja substituí-la?",
             kapro::ui::mrNo},
            {"no bar code", "1006", "É necessário configurar o código EAN no Cadastro de Produto!", kapro::ui::mrNone},
            {"portioned label of 31 characters", "F000010010190500180000101503202",
             "Código de Barras de Porcionados inválido!", kapro::ui::mrNone},
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nome);
            tecla(e, Qt::Key_F1);
            digitaProduto(e, "1001");
            ASSERT_TRUE(e->produtoEmVigor());
            ASSERT_EQ(e->Label5->text(), "PICANHA BOVINA RESFRIADA A VÁCUO");
            // The tare is kept only to show it in the failure message below.
            const double taraPicanha = e->p_tara;
            ASSERT_GT(taraPicanha, 0) << "the packaging's tare of 1001";
            // A weight on offer, as the scale gives it.
            e->BitBtn3->setEnabled(true);

            const size_t antes = dialogos.shown.size();
            // A reply is preset only for the case that asks a question.
            if (c.resposta != kapro::ui::mrNone) dialogos.answer(c.resposta);
            digitaProduto(e, c.codigo);
            ASSERT_FALSE(mostrados(antes).isEmpty());
            EXPECT_EQ(mostrados(antes).first(), c.mensagem);

            // Every trace of 1001 must be gone: description, lot, limits, tare and the offer.
            EXPECT_FALSE(e->produtoEmVigor());
            EXPECT_TRUE(e->Label5->text().isEmpty()) << "the previous description stayed";
            EXPECT_TRUE(e->Label22->text().isEmpty()) << "the previous product's lot stayed";
            EXPECT_TRUE(e->Label16->text().isEmpty());
            EXPECT_TRUE(e->parametro_lote.isNull());
            EXPECT_EQ(e->peso_maximo, 0);
            EXPECT_EQ(e->peso_minimo, 0);
            EXPECT_EQ(e->p_tara, 0) << "the tare was " << taraPicanha << " for 1001";
            EXPECT_EQ(e->lblTara->text(), "0.000");
            EXPECT_FALSE(e->BitBtn3->isEnabled()) << "F5 stays offered";
            EXPECT_FALSE(e->LedConfirma->acesa());

            // F5 starts nothing and draws no box number, even with the button enabled again (F1).
            const QString sequencia = scalar("SELECT last_value || '/' || is_called FROM kapro_pcp.sq_numero_caixa");
            e->BitBtn3->setEnabled(true);
            const size_t antesF5 = dialogos.shown.size();
            tecla(e, Qt::Key_F5);
            // No print jobs are queued and no dialog is shown.
            EXPECT_TRUE(trabalhos.empty());
            EXPECT_EQ(dialogos.shown.size(), antesF5) << mostrados(antesF5).join(" / ").toStdString();
            EXPECT_EQ(scalar("SELECT last_value || '/' || is_called FROM kapro_pcp.sq_numero_caixa"), sequencia);
            // Pieces typed meanwhile never bring the refused product's details back.
            e->DravikSpinEdit1->setValue(e->DravikSpinEdit1->value() + 1);
            EXPECT_FALSE(e->produtoEmVigor());
            EXPECT_EQ(e->p_tara, 0);
        }
        // A product confirmed again is in force with its tare.
        tecla(e, Qt::Key_F1);
        // After F1 and 1001, the product is back in force with its lot and limits.
        digitaProduto(e, "1001");
        EXPECT_TRUE(e->produtoEmVigor());
        EXPECT_EQ(e->Label22->text(), "1");
        EXPECT_GT(e->peso_maximo, 0);
    });
}

TEST_F(ProdutoTest, EnterOnTheStationMessageClosesItOnceAndKeepsTheField) {
    abreEstacao("OPERADOR", [this](TF_ImpressaoEtiquetas* e) {
        tecla(e, Qt::Key_F1);
        digitaProduto(e, "1001");
        ASSERT_TRUE(e->produtoEmVigor());
        // Messages are shown in real modal windows from here on, recorded in reais, which also
        // counts the answered ones.
        DialogosReais reais(&dialogos);
        e->chamadas.clear();
        // Enter leaves the field, its check shows the message in a real modal window, Enter
        // answers it and is held a moment: the message comes once.
        e->Edit2->setFocus();
        e->Edit2->clear();
        QTest::keyClicks(e->Edit2, "1004");
        // keyPress without a release: the same Enter is still down when the modal window opens.
        // The check is that it answers the window once and opens no second one.
        QTest::keyPress(e->Edit2, Qt::Key_Return);
        // Waits until no modal window is open and every shown message has been answered.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !QApplication::activeModalWidget() && reais.respondidas() == reais.shown.size(); }));
        // Processes any pending events, so a second message queued by the held Enter would be
        // counted below.
        QTest::qWait(0);
        ASSERT_EQ(reais.shown.size(), 1u);
        EXPECT_EQ(reais.shown[0].text, "O Produto informado está bloqueado. Verifique!");
        EXPECT_EQ(reais.shown[0].kind, "estacao");
        EXPECT_EQ(QApplication::focusWidget(), e->Edit2);
        // The refused code is left selected, so the next typing replaces it.
        EXPECT_EQ(e->Edit2->selectedText(), "1004") << "ready to be typed over";
        EXPECT_FALSE(e->produtoEmVigor());

        // The operator types the right code over it.
        QTest::keyClicks(e->Edit2, "1002");
        QTest::keyClick(e->Edit2, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !e->Label5->text().isEmpty(); }));
        // Confirming 1002 shows no new message, so the count stays at the single earlier refusal.
        ASSERT_TRUE(QTest::qWaitFor([&] { return reais.respondidas() == reais.shown.size(); }));
        EXPECT_EQ(reais.shown.size(), 1u);
        EXPECT_EQ(e->Label5->text(), "CONTRAFILÉ BOVINO RESFRIADO");
    });
}
