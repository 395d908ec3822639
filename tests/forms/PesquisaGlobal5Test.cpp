/*
 * Tests TF_PesquisaGlobal5, whose Open takes a statement, result column, search column, operator,
 * style, optional order field and optional bound values, runs the statement wrapped in "SELECT *
 * FROM (...) pesquisa" with marker lines for WHERE and ORDER BY, and returns the result column of
 * the chosen row or a null QVariant. Each test scripts the modal dialog through ScriptedDialogs to
 * type, click and inspect the query's SQL lines, the value bound to :VALOR_PESQUISA and the row
 * count. Covered are the window's look, search text kept out of the statement, automatic choice of
 * a single row, how letter case and operator build the WHERE line, sorting, cancelling, keys, the
 * list-only style, state between openings and database errors.
 */
#include "PesquisaTestes.h"

#include "forms/TF_PesquisaGlobal5.h"
#include "platform/db/DbError.h"
#include "common/Excecoes.h"

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>

using kapro::ui::mrCancel;
using kapro::ui::mrOk;
using kapro::ui::ScriptedDialogs;

class PesquisaGlobal5Test : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        janela = std::make_unique<TF_PesquisaGlobal5>();
    }
    void TearDown() override {
        janela.reset();
        DbFixture::TearDown();
    }
    // The station's call: result column 1, search column 2, "Contendo".
    QVariant abre(const QString& sql = pt::Produtos) { return janela->Open(sql, 1, 2, 3, pgWordSearch); }
    // The value bound to the search's own parameter, named :VALOR_PESQUISA in the WHERE lines.
    QString valorLigado() { return janela->Query.paramByName(pesquisa::ParametroValor).value().toString(); }

    ScriptedDialogs dialogos;
    std::unique_ptr<TF_PesquisaGlobal5> janela;
};

TEST_F(PesquisaGlobal5Test, WindowAsTheStationSeesIt) {
    EXPECT_EQ(janela->windowTitle(), "Pesquisa ");
    EXPECT_EQ(janela->size(), QSize(540, 438));
    EXPECT_EQ(janela->B_OK->text(), "&OK");
    EXPECT_EQ(janela->B_Cancela->text(), "&Cancela");
    EXPECT_EQ(janela->B_Localiza->text(), "&Localizar");
    EXPECT_EQ(janela->B_Localiza->toolTip(), "Localiza um registro");
    EXPECT_EQ(janela->B_Tabela->text(), "&Tabela");
    // isHidden, not isVisible, because the window has not been shown.
    EXPECT_TRUE(janela->B_Tabela->isHidden());
    QStringList operadores;
    for (int i = 0; i < janela->ComboBox2->count(); ++i) operadores << janela->ComboBox2->itemText(i);
    EXPECT_EQ(operadores, (QStringList{"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"}));
    EXPECT_EQ(janela->RadioMaiuscula->text(), "&Maiúsculas");
    EXPECT_EQ(janela->RadioMinuscula->text(), "Mi&núsculas");
    EXPECT_EQ(janela->RadioIdentico->text(), "&Idêntico");
    EXPECT_TRUE(janela->RadioMaiuscula->isChecked());
    EXPECT_EQ(janela->Pesquisar1->shortcut(), QKeySequence(Qt::Key_F3));
    EXPECT_EQ(janela->OK1->shortcut(), QKeySequence(Qt::Key_Return));
    EXPECT_EQ(janela->Cancela1->shortcut(), QKeySequence(Qt::Key_Escape));
    // Return is the shortcut of both OK1 and Localizar1.
    EXPECT_EQ(janela->Localizar1->shortcut(), QKeySequence(Qt::Key_Return));
    EXPECT_EQ(janela->DBGrid1->editTriggers(), QAbstractItemView::NoEditTriggers);
    // The plant's grid look.
    EXPECT_EQ(janela->DBGrid1->font().family(), "Verdana");
    EXPECT_EQ(janela->DBGrid1->font().pointSize(), 8);
    EXPECT_EQ(janela->DBGrid1->palette().color(QPalette::Active, QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(janela->DBGrid1->palette().color(QPalette::Active, QPalette::Text), QColor(Qt::black));
    EXPECT_TRUE(janela->findChild<QLineEdit*>("Word_Search"));
}

TEST_F(PesquisaGlobal5Test, OpenBuildsTheShapeAndSetsUpTheSearchBar) {
    dialogos.answer([&](QDialog*) {
        // The caller's statement sits unchanged inside the wrapper; the two marker comments are
        // where the WHERE and ORDER BY lines go.
        EXPECT_EQ(janela->Query.sql(), (QStringList{"SELECT * FROM (", pt::Produtos, ") pesquisa", "/* Clausula WHERE */",
                                                    "/* Clausula ORDER BY */"}));
        EXPECT_EQ(pt::titulos(*janela), (QStringList{"SEQUENCIAL_PRODUTO", "DESCRICAO", "CODIGO_PRODUTO"}));
        EXPECT_EQ(janela->ComboBox1->currentText(), "DESCRICAO");
        EXPECT_EQ(janela->ComboBox2->currentText(), "Contendo");
        EXPECT_FALSE(janela->Panel1->isHidden());
        EXPECT_TRUE(janela->Pesquisar1->isEnabled());
        // Nothing to search for yet.
        EXPECT_FALSE(janela->B_Localiza->isEnabled());
        QTest::keyClicks(janela->Word_Search, "x");
        EXPECT_TRUE(janela->B_Localiza->isEnabled());
        janela->Word_Search->clear();
        EXPECT_FALSE(janela->B_Localiza->isEnabled());
        return mrCancel;
    });
    EXPECT_TRUE(abre().isNull());
    EXPECT_EQ(dialogos.shown.back().title, "Pesquisa ");
    // After a cancel the query is closed.
    EXPECT_FALSE(janela->Query.active());
}

TEST_F(PesquisaGlobal5Test, QuoteInTheSearchTextFindsTheRowAndNeverReachesTheStatement) {
    // The doubled quote is SQL's escape, so the stored description holds one quote.
    exec("INSERT INTO kapro_ven.produto (sequencial_produto, codigo_produto, descricao) "
         "VALUES (90, 9001, 'PEIXE D''AGUA DOCE')");
    dialogos.answer([&](QDialog* d) {
        pt::procura(janela->Word_Search, "d'agua");
        return d->result();
    });
    EXPECT_EQ(abre(), QVariant(90.0));
    EXPECT_EQ(pt::clausulaWhere(janela->Query.sql()), QStringList{"WHERE Upper(\"descricao\") LIKE :VALOR_PESQUISA"});
    // The text reaches the database only as the bound value: "d'agua" under "Contendo" in upper
    // case becomes "%D'AGUA%".
    EXPECT_FALSE(janela->Query.text().contains("AGUA", Qt::CaseInsensitive));
    EXPECT_EQ(valorLigado(), "%D'AGUA%");
}

TEST_F(PesquisaGlobal5Test, ExactlyOneRowIsChosenWithoutAFurtherClick) {
    int resultadoAoVoltar = -1;
    dialogos.answer([&](QDialog* d) {
        EXPECT_TRUE(pt::mostra(d));
        pt::procura(janela->Word_Search, "toscana");
        // Read inside the callback, after the search: a single found row has already ended the
        // window with mrOk and hidden it.
        resultadoAoVoltar = d->result();
        EXPECT_FALSE(d->isVisible());
        return d->result();
    });
    EXPECT_EQ(abre(), QVariant(3.0));
    EXPECT_EQ(resultadoAoVoltar, mrOk);
}

TEST_F(PesquisaGlobal5Test, ASecondSearchReplacesTheFirstCondition) {
    dialogos.answer([&](QDialog* d) {
        pt::procura(janela->Word_Search, "bovin");
        EXPECT_EQ(janela->Query.recordCount(), 3);
        const QStringList primeira = janela->Query.sql();
        EXPECT_EQ(d->result(), 0) << "three rows: nothing chosen yet";

        janela->ComboBox2->setCurrentText("Iniciado");
        // The surrounding spaces are trimmed: " contrafil " under "Iniciado" binds "CONTRAFIL%".
        pt::procura(janela->Word_Search, " contrafil ");
        EXPECT_EQ(janela->Query.recordCount(), 1);
        EXPECT_EQ(pt::clausulaWhere(janela->Query.sql()), QStringList{"WHERE Upper(\"descricao\") LIKE :VALOR_PESQUISA"});
        // Same line count as after the first search: the new condition replaces the old one rather
        // than being added.
        EXPECT_EQ(janela->Query.sql().size(), primeira.size());
        EXPECT_EQ(valorLigado(), "CONTRAFIL%");
        return d->result();
    });
    EXPECT_EQ(abre(), QVariant(2.0));
}

TEST_F(PesquisaGlobal5Test, LetterCaseAndOperatorsBuildTheWhereLine) {
    exec("INSERT INTO kapro_ven.produto (sequencial_produto, codigo_produto, descricao) VALUES (91, 9002, 'Costela Mista')");
    struct Caso {
        // Member pointer to the radio button each case checks.
        QRadioButton* TF_PesquisaGlobal5::*caixa;
        const char* campo;
        const char* operador;
        const char* texto;
        const char* where;
        const char* valor;
        int linhas;
    };
    const Caso casos[] = {
        {&TF_PesquisaGlobal5::RadioMaiuscula, "DESCRICAO", "Contendo", "mista", "WHERE Upper(\"descricao\") LIKE :VALOR_PESQUISA", "%MISTA%", 1},
        {&TF_PesquisaGlobal5::RadioMinuscula, "DESCRICAO", "Iniciado", "COSTELA", "WHERE Lower(\"descricao\") LIKE :VALOR_PESQUISA", "costela%", 1},
        {&TF_PesquisaGlobal5::RadioIdentico, "DESCRICAO", "Finalizado", "mista", "WHERE \"descricao\" LIKE :VALOR_PESQUISA", "%mista", 0},
        {&TF_PesquisaGlobal5::RadioIdentico, "DESCRICAO", "Finalizado", "Mista", "WHERE \"descricao\" LIKE :VALOR_PESQUISA", "%Mista", 1},
        {&TF_PesquisaGlobal5::RadioMaiuscula, "DESCRICAO", "=", " costela mista ", "WHERE Upper(\"descricao\") = :VALOR_PESQUISA", "COSTELA MISTA", 1},
        {&TF_PesquisaGlobal5::RadioIdentico, "DESCRICAO", "=", "costela mista", "WHERE \"descricao\" = :VALOR_PESQUISA", "costela mista", 0},
        {&TF_PesquisaGlobal5::RadioMaiuscula, "DESCRICAO", "<>", "costela mista", "WHERE Upper(\"descricao\") <> :VALOR_PESQUISA", "COSTELA MISTA", 4},
        {&TF_PesquisaGlobal5::RadioMaiuscula, "CODIGO_PRODUTO", "Contendo", "100", "WHERE Upper(CAST(\"codigo_produto\" AS VARCHAR)) LIKE :VALOR_PESQUISA", "%100%", 2},
        {&TF_PesquisaGlobal5::RadioIdentico, "CODIGO_PRODUTO", ">=", "3001", "WHERE \"codigo_produto\" >= :VALOR_PESQUISA", "3001", 2},
        {&TF_PesquisaGlobal5::RadioIdentico, "CODIGO_PRODUTO", "<", "2001", "WHERE \"codigo_produto\" < :VALOR_PESQUISA", "2001", 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.where + std::string(" / ") + c.texto);
        dialogos.answer([&](QDialog*) {
            (janela.get()->*c.caixa)->setChecked(true);
            janela->ComboBox1->setCurrentText(c.campo);
            janela->ComboBox2->setCurrentText(c.operador);
            janela->Word_Search->setText(c.texto);
            janela->B_LocalizaClick();
            EXPECT_EQ(pt::clausulaWhere(janela->Query.sql()), QStringList{c.where});
            EXPECT_EQ(valorLigado(), c.valor);
            EXPECT_EQ(janela->Query.recordCount(), c.linhas);
            // Only a search that finds exactly one row ends the window with mrOk.
            EXPECT_EQ(janela->result(), c.linhas == 1 ? mrOk : 0);
            // Ending each opening lets the next case start from a fresh Open.
            return mrCancel;
        });
        abre();
    }
}

TEST_F(PesquisaGlobal5Test, RowIdIsNeitherShownNorOffered) {
    const QString sql = "SELECT CAST(ctid AS varchar) AS rowid, codigo_produto, descricao FROM kapro_ven.produto";
    dialogos.answer([&](QDialog*) {
        // The ROWID column is neither a grid title nor a search field.
        EXPECT_EQ(pt::titulos(*janela), (QStringList{"CODIGO_PRODUTO", "DESCRICAO"}));
        QStringList oferecidas;
        for (int i = 0; i < janela->ComboBox1->count(); ++i) oferecidas << janela->ComboBox1->itemText(i);
        EXPECT_EQ(oferecidas, (QStringList{"CODIGO_PRODUTO", "DESCRICAO"}));
        // DefaultField 3 counted with ROWID still in the list.
        EXPECT_EQ(janela->ComboBox1->currentData().toString(), "descricao");
        return mrOk;
    });
    // ResultField 2 counts the statement's columns, ROWID included.
    EXPECT_EQ(janela->Open(sql + " WHERE codigo_produto = 2001", 2, 3, 3, pgWordSearch), QVariant(2001.0));
}

TEST_F(PesquisaGlobal5Test, TitleClickAfterASearchKeepsTheConditionAndSorts) {
    dialogos.answer([&](QDialog* d) {
        EXPECT_TRUE(pt::mostra(d));
        pt::procura(janela->Word_Search, "bovin");
        EXPECT_EQ(janela->Query.recordCount(), 3);

        pt::clicaTitulo(*janela, "descricao");
        EXPECT_EQ(pt::coluna(*janela, "descricao"),
                  (QStringList{"CONTRAFILÉ BOVINO RESFRIADO", "PICANHA BOVINA RESFRIADA A VÁCUO", "TRASEIRO BOVINO COM OSSO"}));
        EXPECT_EQ(pt::clausulaWhere(janela->Query.sql()), QStringList{"WHERE Upper(\"descricao\") LIKE :VALOR_PESQUISA"});
        // The ORDER BY line follows its marker; a second title click replaces it, leaving one
        // marker and one ORDER BY.
        EXPECT_EQ(janela->Query.sql().mid(janela->Query.sql().size() - 2),
                  (QStringList{"/* Clausula ORDER BY */", "ORDER BY \"descricao\""}));

        pt::clicaTitulo(*janela, "codigo_produto");
        EXPECT_EQ(pt::coluna(*janela, "codigo_produto"), (QStringList{"1001", "1002", "3001"}));
        EXPECT_EQ(janela->Query.sql().last(), "ORDER BY \"codigo_produto\"");
        EXPECT_EQ(janela->Query.sql().count("/* Clausula ORDER BY */"), 1);
        // The first row is the current one: OK chooses it.
        return mrOk;
    });
    // Sorted by code, the first row is 1001, whose sequencial_produto is 1.
    EXPECT_EQ(abre(), QVariant(1.0));
}

TEST_F(PesquisaGlobal5Test, OrderFieldIsTheStatementsOwnColumnName) {
    dialogos.answer([&](QDialog*) {
        EXPECT_EQ(janela->Query.sql().last(), "ORDER BY \"descricao\"");
        return mrOk;
    });
    // The order field " DESCRICAO " is trimmed and matched to the statement's column, quoted in
    // its own case; the first row by description has sequencial 2.
    EXPECT_EQ(janela->Open(pt::Produtos, 1, 2, 3, pgWordSearch, " DESCRICAO "), QVariant(2.0));
}

TEST_F(PesquisaGlobal5Test, CancelReturnsNullByButtonAndByEsc) {
    dialogos.answer([&](QDialog* d) {
        janela->B_Cancela->click();
        return d->result();
    });
    EXPECT_TRUE(abre().isNull());

    dialogos.answer([&](QDialog* d) {
        EXPECT_TRUE(pt::mostra(d));
        QTest::keyClick(janela->Word_Search, Qt::Key_Escape);
        return d->result();
    });
    EXPECT_TRUE(abre().isNull());
    // Esc ends the window as a cancel, and the query is closed.
    EXPECT_FALSE(janela->Query.active());
}

TEST_F(PesquisaGlobal5Test, KeysOfTheMenus) {
    // F3 searches; Enter in the grid and a double click choose the current row.
    dialogos.answer([&](QDialog* d) {
        EXPECT_TRUE(pt::mostra(d));
        EXPECT_EQ(QApplication::focusWidget(), janela->Word_Search);
        QTest::keyClicks(janela->Word_Search, "bovin");
        // F3 is the Pesquisar1 shortcut and runs the search from the text field.
        QTest::keyClick(janela->Word_Search, Qt::Key_F3);
        EXPECT_EQ(janela->Query.recordCount(), 3);
        janela->DBGrid1->setFocus();
        QTest::keyClick(janela->DBGrid1, Qt::Key_Down);
        // Down moves to the second row in sequencial order, so Enter returns 2.
        QTest::keyClick(janela->DBGrid1, Qt::Key_Enter);
        return d->result();
    });
    EXPECT_EQ(janela->Open(pt::Produtos, 1, 2, 3, pgWordSearch, "sequencial_produto"), QVariant(2.0));

    dialogos.answer([&](QDialog* d) {
        EXPECT_TRUE(pt::mostra(d));
        // Third row, second column; a double click there chooses sequencial 3.
        const QModelIndex terceira = janela->DBGrid1->model()->index(2, 1);
        const QPoint ponto = janela->DBGrid1->visualRect(terceira).center();
        // A platform's double click: press, release, then the double-click press and release.
        QTest::mouseClick(janela->DBGrid1->viewport(), Qt::LeftButton, {}, ponto);
        QTest::mouseDClick(janela->DBGrid1->viewport(), Qt::LeftButton, {}, ponto);
        return d->result();
    });
    EXPECT_EQ(janela->Open("SELECT sequencial_produto, descricao FROM (SELECT * FROM kapro_ven.produto WHERE codigo_produto IN (1001, 1002, 2001, 3001) OR codigo_produto >= 9000) produto", 1, 2, 3, pgWordSearch, "SEQUENCIAL_PRODUTO"),
              QVariant(3.0));
}

TEST_F(PesquisaGlobal5Test, ListOnlyStyleHidesTheSearch) {
    dialogos.answer([&](QDialog* d) {
        EXPECT_TRUE(pt::mostra(d));
        // pgSingle hides the search bar and disables F3, leaving focus in the grid.
        EXPECT_FALSE(janela->Panel1->isVisible());
        EXPECT_FALSE(janela->B_Localiza->isVisible());
        EXPECT_FALSE(janela->Pesquisar1->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), janela->DBGrid1);
        return mrOk;
    });
    // Sorted by code, OK chooses the first row, and result column 3 gives its code, 1001.
    EXPECT_EQ(janela->Open(pt::Produtos, 3, 2, 3, pgSingle, "codigo_produto"), QVariant(1001.0));
}

TEST_F(PesquisaGlobal5Test, NothingOfThePreviousSearchSurvivesTheNextOpen) {
    dialogos.answer([&](QDialog*) {
        janela->RadioIdentico->setChecked(true);
        janela->Word_Search->setText("BOVIN");
        janela->B_LocalizaClick();
        return mrCancel;
    });
    abre();
    dialogos.answer([&](QDialog*) {
        EXPECT_EQ(pt::clausulaWhere(janela->Query.sql()), QStringList{});
        // No condition and all 4 demo rows: the earlier search is gone, though the letter-case
        // choice stays.
        EXPECT_EQ(janela->Query.recordCount(), 4);
        EXPECT_TRUE(janela->Word_Search->text().isEmpty());
        EXPECT_TRUE(janela->RadioIdentico->isChecked()) << "the letter case stays";
        return mrCancel;
    });
    abre();
}

TEST_F(PesquisaGlobal5Test, StatementErrorsRaiseAndTheCursorComesBack) {
    // A failed statement spoils the test's transaction up to the savepoint.
    exec("SAVEPOINT antes");
    EXPECT_THROW(abre("SELECT nada FROM kapro_ven.nao_existe"), kapro::db::DbError);
    // No wait cursor is left behind after the error.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    exec("ROLLBACK TO SAVEPOINT antes");

    dialogos.answer([&](QDialog*) {
        janela->RadioIdentico->setChecked(true);
        janela->ComboBox1->setCurrentText("CODIGO_PRODUTO");
        janela->ComboBox2->setCurrentText("<");
        janela->Word_Search->setText("abc");
        // "abc" bound against the numeric code makes the database refuse the statement, raising
        // DbError and leaving the grid empty.
        EXPECT_THROW(janela->B_LocalizaClick(), kapro::db::DbError);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(janela->modelo()->rowCount(), 0);
        // Rolls back so later statements in this transaction can run.
        exec("ROLLBACK TO SAVEPOINT antes");
        // The window stays usable: the next search replaces the failed condition.
        janela->ComboBox2->setCurrentText("=");
        janela->Word_Search->setText("2001");
        // "= 2001" finds one row, which ends the window with mrOk; its sequencial is 3.
        janela->B_LocalizaClick();
        return janela->result();
    });
    EXPECT_EQ(abre(), QVariant(3.0));
}

TEST_F(PesquisaGlobal5Test, TheCallersValuesTravelBound) {
    // A value with a quote stays a value, in the first opening and in every search after it.
    exec("INSERT INTO kapro_ven.produto (sequencial_produto, codigo_produto, descricao) "
         "VALUES (92, 9003, 'LOMBO D''ANTA')");
    const QString sql = "SELECT sequencial_produto, descricao FROM kapro_ven.produto WHERE descricao LIKE :PADRAO";
    dialogos.answer([&](QDialog* d) {
        EXPECT_EQ(janela->Query.recordCount(), 1);
        EXPECT_FALSE(janela->Query.text().contains("ANTA"));
        pt::procura(janela->Word_Search, "lombo");
        // The caller's :PADRAO value stays bound after the search re-runs the statement.
        EXPECT_EQ(janela->Query.paramByName("PADRAO").value().toString(), "%D'ANTA%");
        return d->result();
    });
    // The caller's values travel as bound parameters, never pasted into the text.
    EXPECT_EQ(janela->Open(sql, 1, 2, 3, pgWordSearch, "DESCRICAO", {{"PADRAO", "%D'ANTA%"}}), QVariant(92.0));

    // The window is used again for another statement: nothing of the earlier values is left.
    dialogos.answer(mrCancel);
    // A second Open with no values leaves :PADRAO unbound, so the database raises DbError.
    EXPECT_THROW(janela->Open(sql, 1, 2, 3, pgWordSearch), kapro::db::DbError) << "no value for :PADRAO";
    // The caller may not pass a value for the search's own parameter, even in lower case; the
    // window raises Excecao.
    EXPECT_THROW(janela->Open(pt::Produtos, 1, 2, 3, pgWordSearch, {}, {{"valor_pesquisa", "x"}}), Excecao)
        << "the search's own parameter is not the caller's";
}
