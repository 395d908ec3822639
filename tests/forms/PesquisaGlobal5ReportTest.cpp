/*
 * Tests TF_PesquisaGlobal5Report, which takes its statement and options from TParametrosPesquisa
 * set before Open and returns the chosen rows' result-field values as strings. Helpers read the
 * grid's check marks, tick a row with Space, and open the layout table with one extra inactive row
 * to exercise the active/inactive filter. The tests cover marks that survive a search, single
 * selection, the WHERE lines the two filter boxes produce, and hidden filter boxes.
 */
#include "PesquisaTestes.h"

#include "forms/SelecaoPesquisaModel.h"
#include "forms/TF_PesquisaGlobal5Report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

using kapro::ui::mrCancel;
using kapro::ui::mrOk;
using kapro::ui::ScriptedDialogs;

class PesquisaGlobal5ReportTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        janela = std::make_unique<TF_PesquisaGlobal5Report>();
    }
    void TearDown() override {
        janela.reset();
        DbFixture::TearDown();
    }
    // Check marks of the grid's rows, as "codigo:1" / "codigo:0", top to bottom.
    QStringList marcas() {
        QStringList m;
        const QAbstractItemModel* grade = janela->DBGrid1->model();
        // Columns are looked up by field name on the window's own model; the check mark is read
        // from the SEL cell's CheckStateRole.
        const int sel = janela->modelo()->columnOfField("SEL");
        const int codigo = janela->modelo()->columnOfField("codigo_produto");
        for (int linha = 0; linha < grade->rowCount(); ++linha)
            m << grade->index(linha, codigo).data().toString() + ':' +
                     (grade->index(linha, sel).data(Qt::CheckStateRole).toInt() == Qt::Checked ? "1" : "0");
        return m;
    }
    // Space on the check box of a row, as the operator marks it.
    void marcaComEspaco(int linha) {
        const int sel = janela->modelo()->columnOfField("SEL");
        janela->DBGrid1->setFocus();
        // The current cell must be in the SEL column for Space to toggle that row's mark.
        janela->DBGrid1->setCurrentIndex(janela->DBGrid1->model()->index(linha, sel));
        QTest::keyClick(janela->DBGrid1, Qt::Key_Space);
    }
    QStringList abreLayouts(TParametrosPesquisa p, std::function<void()> conduz) {
        // Adds layout 3 with ativo 0, next to whatever layouts the demo data holds.
        exec("INSERT INTO kapro_ven.layout_exp (id_layout_exp, descricao, ativo) VALUES (3, 'Etiqueta antiga', 0)");
        p.Sql = "SELECT id_layout_exp, descricao, ativo FROM kapro_ven.layout_exp";
        janela->parametrosPesquisa = p;
        dialogos.answer([&, conduz](QDialog* d) {
            conduz();
            // The window's own ending decides the answer: OK gives mrOk, anything else mrCancel.
            return d->result() == mrOk ? mrOk : mrCancel;
        });
        return janela->Open();
    }

    ScriptedDialogs dialogos;
    std::unique_ptr<TF_PesquisaGlobal5Report> janela;
};

TEST_F(PesquisaGlobal5ReportTest, MultipleSelectionReturnsEveryCheckedRow) {
    TParametrosPesquisa p;
    // SEL is 1 only for product 2001, so that row starts checked; the subquery limits the products
    // to four demo codes plus any at 9000 and above.
    p.Sql = "SELECT CASE WHEN codigo_produto = 2001 THEN 1 ELSE 0 END AS SEL, codigo_produto, descricao "
            "FROM (SELECT * FROM kapro_ven.produto WHERE codigo_produto IN (1001, 1002, 2001, 3001) OR codigo_produto >= 9000) produto";
    // Result field 2 is codigo_produto; default search field 3 is descricao.
    p.ResultField = 2;
    p.DefaultField = 3;
    p.utilizaMultiplasSelecao = true;
    janela->parametrosPesquisa = p;
    dialogos.answer([&](QDialog* d) {
        EXPECT_TRUE(pt::mostra(d));
        EXPECT_TRUE(janela->b_SelecionarTodos->isVisible());
        EXPECT_FALSE(janela->chkAtivos->isVisible()) << "the statement has no ATIVO column";
        // Rows marked 1 in SEL start checked.
        EXPECT_EQ(janela->selecao()->selecionados(), QStringList{"2001"});

        pt::procura(janela->Word_Search, "bovin");
        // Sorting by code gives the fixed order the mark lists below rely on.
        pt::clicaTitulo(*janela, "codigo_produto");
        // Every mark is 0 because product 2001, the one checked row, is not among the search's
        // three rows.
        EXPECT_EQ(marcas(), (QStringList{"1001:0", "1002:0", "3001:0"}));
        EXPECT_TRUE(d->isVisible()) << "a search does not end a selection under way";

        marcaComEspaco(1);
        EXPECT_EQ(marcas(), (QStringList{"1001:0", "1002:1", "3001:0"}));
        // Inverting flips each shown row: 0,1,0 becomes 1,0,1.
        janela->b_InverterSelecao->click();
        EXPECT_EQ(marcas(), (QStringList{"1001:1", "1002:0", "3001:1"}));
        janela->b_SelecionarTodos->click();
        EXPECT_EQ(marcas(), (QStringList{"1001:1", "1002:1", "3001:1"}));
        // These buttons act on the rows shown; 2001, hidden by the search, keeps its mark, which
        // is why it is still in the result.
        janela->b_DesmarcarTodos->click();
        EXPECT_EQ(marcas(), (QStringList{"1001:0", "1002:0", "3001:0"}));
        marcaComEspaco(2);
        // The row chosen before the search is still chosen.
        janela->B_OK->click();
        return d->result();
    });
    EXPECT_EQ(janela->Open(), (QStringList{"2001", "3001"}));
}

TEST_F(PesquisaGlobal5ReportTest, SingleSelectionChoosesOneRowAndCancelReturnsNothing) {
    TParametrosPesquisa p;
    p.Sql = pt::Produtos;
    p.ResultField = 3;
    janela->parametrosPesquisa = p;
    dialogos.answer([&](QDialog* d) {
        // isVisibleTo checks the panel against the window itself, whether or not the window is on
        // screen.
        EXPECT_FALSE(janela->Panel2->isVisibleTo(janela.get()));
        // One row found ends the window with OK, so the callback returns mrOk; result field 3
        // gives 2001.
        pt::procura(janela->Word_Search, "toscana");
        return d->result();
    });
    EXPECT_EQ(janela->Open(), QStringList{"2001"});
    // An Open that ends without a choice returns an empty list, not the previous one.
    EXPECT_EQ(janela->Open(), QStringList{});
}

TEST_F(PesquisaGlobal5ReportTest, ActiveFilterOnTheStatementsAtivoColumn) {
    TParametrosPesquisa p;
    // Field 2 of the layout statement is descricao.
    p.DefaultField = 2;
    // The demo plant's layouts are active; the one inserted here is not.
    const int ativos = scalar("SELECT count(*) FROM kapro_ven.layout_exp WHERE ativo = 1").toInt();
    const QStringList escolhidos = abreLayouts(p, [&] {
        EXPECT_TRUE(pt::mostra(janela.get()));
        // The window finds the ativo column in the statement by its name.
        EXPECT_EQ(janela->campoAtivo(), "ativo");
        EXPECT_TRUE(janela->chkAtivos->isVisible());
        EXPECT_TRUE(janela->chkAtivos->isChecked());
        EXPECT_FALSE(janela->chkInativos->isChecked());
        // By default only active rows are shown.
        EXPECT_EQ(pt::clausulaWhere(janela->Query.sql()), QStringList{"WHERE \"ativo\" = 1"});
        EXPECT_EQ(janela->Query.recordCount(), ativos);

        // Both boxes checked: no filter, so the inserted inactive row is added to the count.
        QTest::mouseClick(janela->chkInativos, Qt::LeftButton);
        EXPECT_EQ(pt::clausulaWhere(janela->Query.sql()), QStringList{});
        EXPECT_EQ(janela->Query.recordCount(), ativos + 1);

        QTest::mouseClick(janela->chkAtivos, Qt::LeftButton);
        // Only inactive: COALESCE counts a null ativo as inactive.
        EXPECT_EQ(pt::clausulaWhere(janela->Query.sql()), QStringList{"WHERE COALESCE(\"ativo\", 0) <> 1"});
        EXPECT_EQ(pt::coluna(*janela, "descricao"), QStringList{"Etiqueta antiga"});

        QTest::mouseClick(janela->chkInativos, Qt::LeftButton);
        // Neither box checked: the condition matches no row.
        EXPECT_EQ(pt::clausulaWhere(janela->Query.sql()), QStringList{"WHERE 1 = 0"});
        EXPECT_EQ(janela->Query.recordCount(), 0);

        // A search and the filter together; the one inactive row found is chosen.
        QTest::mouseClick(janela->chkAtivos, Qt::LeftButton);
        pt::procura(janela->Word_Search, "etiqueta");
        // The filter goes on an AND line after the search's condition.
        EXPECT_EQ(pt::clausulaWhere(janela->Query.sql()),
                  (QStringList{"WHERE Upper(\"descricao\") LIKE :VALOR_PESQUISA", "AND \"ativo\" = 1"}));
        EXPECT_EQ(janela->Query.recordCount(), 2);
        QTest::mouseClick(janela->chkAtivos, Qt::LeftButton);
        EXPECT_EQ(pt::clausulaWhere(janela->Query.sql()),
                  (QStringList{"WHERE Upper(\"descricao\") LIKE :VALOR_PESQUISA", "AND 1 = 0"}));
        EXPECT_EQ(janela->Query.recordCount(), 0);
        QTest::mouseClick(janela->chkInativos, Qt::LeftButton);
        EXPECT_EQ(janela->Query.recordCount(), 1);
        // A filter click that leaves one row does not choose it; the Enter below re-runs the
        // search, and the search does.
        EXPECT_EQ(janela->result(), 0) << "only a search chooses by itself";
        QTest::keyClick(janela->Word_Search, Qt::Key_Return);
        EXPECT_EQ(janela->result(), mrOk);
    });
    EXPECT_EQ(escolhidos, QStringList{"3"});
}

TEST_F(PesquisaGlobal5ReportTest, HiddenFilterBoxesFilterNothing) {
    TParametrosPesquisa p;
    p.EscondeCheckAtivoInativo = true;
    // The +1 is the inactive row abreLayouts inserts.
    const int todos = scalar("SELECT count(*) FROM kapro_ven.layout_exp").toInt() + 1;
    abreLayouts(p, [&] {
        EXPECT_TRUE(pt::mostra(janela.get()));
        EXPECT_FALSE(janela->chkAtivos->isVisible());
        EXPECT_FALSE(janela->chkInativos->isVisible());
        // With the boxes hidden, no filter applies and every row is listed.
        EXPECT_EQ(janela->Query.recordCount(), todos);
    });
}
