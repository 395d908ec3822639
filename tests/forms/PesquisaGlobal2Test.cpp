/*
 * Tests TF_PesquisaGlobal2, a search window over an SQL statement, against the demo database. Each
 * test registers an answer for the modal dialog that inspects or drives the window while it is
 * open, then checks what Open returns. Unlike TF_PesquisaGlobal5, this window lists "Contendo"
 * first, still offers ROWID as a search field, has no Localizar button, and does not choose a
 * single found row by itself.
 */
#include "PesquisaTestes.h"

#include "forms/TF_PesquisaGlobal2.h"

#include <QComboBox>
#include <QPushButton>

using kapro::ui::mrCancel;
using kapro::ui::mrOk;
using kapro::ui::ScriptedDialogs;

class PesquisaGlobal2Test : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        janela = std::make_unique<TF_PesquisaGlobal2>();
    }
    void TearDown() override {
        // The window is destroyed before the database fixture's teardown runs.
        janela.reset();
        DbFixture::TearDown();
    }
    ScriptedDialogs dialogos;
    std::unique_ptr<TF_PesquisaGlobal2> janela;
};

TEST_F(PesquisaGlobal2Test, ContendoFirstAndRowIdStillOffered) {
    const QString sql = "SELECT CAST(ctid AS varchar) AS rowid, codigo_produto, descricao FROM kapro_ven.produto";
    dialogos.answer([&](QDialog*) {
        QStringList operadores, oferecidas;
        for (int i = 0; i < janela->ComboBox2->count(); ++i) operadores << janela->ComboBox2->itemText(i);
        for (int i = 0; i < janela->ComboBox1->count(); ++i) oferecidas << janela->ComboBox1->itemText(i);
        EXPECT_EQ(operadores, (QStringList{"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"}));
        EXPECT_EQ(janela->ComboBox2->currentText(), "Contendo");
        EXPECT_EQ(oferecidas, (QStringList{"ROWID", "CODIGO_PRODUTO", "DESCRICAO"}));
        EXPECT_EQ(janela->ComboBox1->currentText(), "DESCRICAO");
        EXPECT_EQ(pt::titulos(*janela), (QStringList{"CODIGO_PRODUTO", "DESCRICAO"}));
        EXPECT_EQ(janela->B_Pesquisa->text(), "&Pesquisar");
        EXPECT_FALSE(janela->findChild<QPushButton*>("B_Localiza"));
        // Ending with mrCancel makes Open return a null QVariant.
        return mrCancel;
    });
    // Result column 2, search column 3 (DESCRICAO, counted with ROWID), operator 1, which is
    // "Contendo" in this window's list.
    EXPECT_TRUE(janela->Open(sql, 2, 3, 1, pgWordSearch).isNull());
}

TEST_F(PesquisaGlobal2Test, OneRowFoundIsNotChosenByItself) {
    dialogos.answer([&](QDialog* d) {
        EXPECT_TRUE(pt::mostra(d));
        pt::procura(janela->Word_Search, "toscana");
        EXPECT_EQ(janela->Query.recordCount(), 1);
        EXPECT_TRUE(d->isVisible());
        // One row found, yet the result is still 0: the window waits for the operator.
        EXPECT_EQ(d->result(), 0);
        EXPECT_EQ(pt::clausulaWhere(janela->Query.sql()), QStringList{"WHERE Upper(\"descricao\") LIKE :VALOR_PESQUISA"});
        // The operator chooses it.
        QTest::keyClick(janela->DBGrid1, Qt::Key_Return);
        return d->result();
    });
    // Result column 3 of the product statement is the product code, so the chosen row gives 2001.
    EXPECT_EQ(janela->Open(pt::Produtos, 3, 2, 1, pgWordSearch), QVariant(2001.0));
}
