/*
 * Tests the global product search window against a statement limited to the demo products. Each
 * test sets a scripted answer in ScriptedDialogs that stands in for the modal run: it acts on the
 * window and its return value becomes the dialog result. The tests then check what Open and
 * GetResults give back. SetUp builds a fresh window for each test, and TearDown destroys it before
 * the database fixture is torn down. The window gets a three-line statement whose last line is the
 * ORDER BY, and the sort test expects that line to be replaced.
 */
#include "PesquisaTestes.h"

#include "forms/TF_PesquisaGlobal.h"

#include <QComboBox>
#include <QPushButton>

using kapro::ui::mrCancel;
using kapro::ui::mrOk;
using kapro::ui::ScriptedDialogs;

class PesquisaGlobalTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        janela = std::make_unique<TF_PesquisaGlobal>();
        // The SELECT, WHERE and ORDER BY stay as separate lines. The sorting test reads
        // sql().last(), so the ORDER BY must remain the last line. The inner filter keeps only the
        // demo products, as pt::Produtos does.
        janela->Query.setSql(QStringList{"SELECT sequencial_produto, descricao, codigo_produto FROM (SELECT * FROM kapro_ven.produto WHERE codigo_produto IN (1001, 1002, 2001, 3001) OR codigo_produto >= 9000) produto",
                                         "WHERE descricao LIKE :WordSearch", "ORDER BY sequencial_produto"});
    }
    void TearDown() override {
        janela.reset();
        DbFixture::TearDown();
    }
    // Reads the value actually bound to :WordSearch, after the mode's wildcards and upper-casing
    // have been applied.
    QString ligado() { return janela->Query.paramByName("WordSearch").value().toString(); }

    ScriptedDialogs dialogos;
    std::unique_ptr<TF_PesquisaGlobal> janela;
};

TEST_F(PesquisaGlobalTest, SearchBindsWordSearchByMode) {
    struct Caso {
        const char* modo;
        const char* texto;
        const char* ligado;
        QStringList codigos;
    };
    // The mode decides where the % goes: Conteúdo wraps both sides, Iniciado por appends and
    // Finalizado por prepends. The text is trimmed and upper-cased, so "  bovin " binds "%BOVIN%".
    // A search that matches nothing leaves an empty column.
    const Caso casos[] = {
        {"Conteúdo", "  bovin ", "%BOVIN%", {"1001", "1002", "3001"}},
        {"Iniciado por", "picanha", "PICANHA%", {"1001"}},
        {"Finalizado por", "osso", "%OSSO", {"3001"}},
        {"Iniciado por", "osso", "OSSO%", {}},
    };
    dialogos.answer([&](QDialog* d) {
        // Shown once with everything: the text starts as "%".
        EXPECT_EQ(janela->Word_Search->text(), "%");
        // The starting "%" in Conteúdo mode binds "%" + "%" + "%", which matches all four
        // products.
        EXPECT_EQ(ligado(), "%%%");
        EXPECT_EQ(janela->Query.recordCount(), 4);
        EXPECT_EQ(janela->B_Pesquisa->text(), "&Pesquisar");
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.ligado);
            janela->cmbModo->setCurrentText(c.modo);
            janela->Word_Search->setText(c.texto);
            // Pressing Enter in the search text runs the search, just as the button does.
            QTest::keyClick(janela->Word_Search, Qt::Key_Return);
            EXPECT_EQ(ligado(), c.ligado);
            EXPECT_EQ(pt::coluna(*janela, "codigo_produto"), c.codigos);
        }
        // One row found is not chosen by itself here.
        return d->result() == mrOk ? mrOk : mrCancel;
    });
    // The answer returns mrCancel unless the dialog already holds mrOk, so Open gives null and
    // leaves the query closed.
    EXPECT_TRUE(janela->Open().isNull());
    EXPECT_FALSE(janela->Query.active());
}

TEST_F(PesquisaGlobalTest, TitleClickAlternatesAscendingAndDescendingKeepingTheSearch) {
    dialogos.answer([&](QDialog* d) {
        EXPECT_TRUE(pt::mostra(d));
        pt::procura(janela->Word_Search, "bovin");
        EXPECT_EQ(janela->Query.recordCount(), 3);

        pt::clicaTitulo(*janela, "descricao");
        // The first click on a title replaces the last line with a quoted ASC ORDER BY that
        // carries a marker comment. A second click on the same title flips it to DESC, and a click
        // on another title starts again at ASC.
        EXPECT_EQ(janela->Query.sql().last(), "ORDER BY \"descricao\" ASC /* ORDER ASC */");
        EXPECT_EQ(pt::coluna(*janela, "codigo_produto"), (QStringList{"1002", "1001", "3001"}));

        pt::clicaTitulo(*janela, "descricao");
        EXPECT_EQ(janela->Query.sql().last(), "ORDER BY \"descricao\" DESC /* ORDER DESC */");
        EXPECT_EQ(pt::coluna(*janela, "codigo_produto"), (QStringList{"3001", "1001", "1002"}));

        pt::clicaTitulo(*janela, "codigo_produto");
        EXPECT_EQ(janela->Query.sql().last(), "ORDER BY \"codigo_produto\" ASC /* ORDER ASC */");
        EXPECT_EQ(pt::coluna(*janela, "codigo_produto"), (QStringList{"1001", "1002", "3001"}));
        // The caller's WHERE and its bound value are still in force.
        EXPECT_TRUE(janela->Query.sql().contains("WHERE descricao LIKE :WordSearch"));
        EXPECT_EQ(ligado(), "%BOVIN%");
        // The marker appears only once, so each click replaces the ORDER BY instead of adding
        // another.
        EXPECT_EQ(janela->Query.sql().count(pesquisa::MarcadorOrderBy), 1);
        return mrCancel;
    });
    janela->Open();
}

TEST_F(PesquisaGlobalTest, OkKeepsTheWholeRow) {
    // GetResults counts from 1 over the SELECT columns: 1 is sequencial_produto, 2 is descricao
    // and 3 is codigo_produto. So ResultField 2 makes Open return the description, and indexes 0
    // and 4 give null. Numbers come back as doubles.
    janela->ResultField = 2;
    dialogos.answer([&](QDialog* d) {
        janela->Word_Search->setText("linguiça");
        janela->B_PesquisaClick();
        janela->B_OK->click();
        return d->result();
    });
    EXPECT_EQ(janela->Open(), QVariant("LINGUIÇA TOSCANA 5 KG"));
    EXPECT_EQ(janela->GetResults(1), QVariant(3.0));
    EXPECT_EQ(janela->GetResults(3), QVariant(2001.0));
    EXPECT_TRUE(janela->GetResults(0).isNull());
    EXPECT_TRUE(janela->GetResults(4).isNull());

    // A cancelled look-up leaves nothing of the last row behind.
    EXPECT_TRUE(janela->Open().isNull());
    EXPECT_TRUE(janela->GetResults(1).isNull());
}

TEST_F(PesquisaGlobalTest, WithoutTheSearchBarTheListIsShownWhole) {
    // With the search bar off, the panel is hidden, the search action is disabled and the grid
    // takes focus. Open then returns the top row's only column, which is 3001 under the DESC
    // order.
    janela->WordSearch = false;
    janela->Query.setSql("SELECT codigo_produto FROM (SELECT * FROM kapro_ven.produto WHERE codigo_produto IN (1001, 1002, 2001, 3001) OR codigo_produto >= 9000) produto ORDER BY codigo_produto DESC");
    dialogos.answer([&](QDialog* d) {
        EXPECT_TRUE(pt::mostra(d));
        EXPECT_FALSE(janela->Panel1->isVisible());
        EXPECT_FALSE(janela->Pesquisar1->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), janela->DBGrid1);
        return mrOk;
    });
    EXPECT_EQ(janela->Open(), QVariant(3001.0));
}
