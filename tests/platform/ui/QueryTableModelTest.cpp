/*
 * Tests QueryTableModel over a Query on four kapro_ven.produto rows. The model shows nothing until
 * a query is open and refresh() is called. The tests cover hiding a column and captions by name in
 * any case, shown columns mapped back to query fields, cell text, read-only cells, and a current
 * record that reading leaves untouched. AvisosDoTestador routes Qt warnings into a static list, so
 * QAbstractItemModelTester complaints become test failures.
 */
#include "support/DbFixture.h"

#include "platform/ui/QueryTableModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

using kapro::db::Query;
using kapro::ui::QueryTableModel;

namespace {

// Collects what QAbstractItemModelTester reports, so a broken model contract fails the test.
class AvisosDoTestador {
public:
    // Clears the shared static list so that only warnings from this test are counted, and saves
    // the previous handler for the destructor to restore.
    AvisosDoTestador() { anterior_ = qInstallMessageHandler(&AvisosDoTestador::guarda); avisos().clear(); }
    ~AvisosDoTestador() { qInstallMessageHandler(anterior_); }
    static QStringList& avisos() {
        static QStringList lista;
        return lista;
    }

private:
    static void guarda(QtMsgType tipo, const QMessageLogContext&, const QString& texto) {
        // Debug and info messages are dropped; warnings, critical and fatal messages are kept.
        if (tipo != QtDebugMsg && tipo != QtInfoMsg) avisos() << texto;
    }
    QtMessageHandler anterior_;
};

} // namespace

class QueryTableModelTest : public DbFixture {
protected:
    // The base query already has a WHERE, so the filter's "WHERE " becomes "AND ". For example,
    // "WHERE codigo_produto > 2000" keeps 2001 and 3001, which is 2 rows. An empty filter adds an
    // empty line.
    void abreProdutos(Query& q, const QString& filtro = "") {
        q.setSql(QStringList{"SELECT CAST(ctid AS varchar) AS rowid, codigo_produto, descricao AS \"Descrição\", peso_liquido",
                             // The four products these tests were written for (the demo plant has more).
                             "FROM kapro_ven.produto", "WHERE codigo_produto IN (1001, 1002, 2001, 3001)",
                             QString(filtro).replace("WHERE ", "AND "), "ORDER BY codigo_produto"});
        q.open();
    }
};

TEST_F(QueryTableModelTest, PassesTheModelTesterThroughOpenReopenHideAndClose) {
    AvisosDoTestador avisos;
    Query q(db.get());
    QueryTableModel modelo;
    // Warning mode makes the tester report through qWarning instead of aborting, so
    // AvisosDoTestador catches the report.
    QAbstractItemModelTester testador(&modelo, QAbstractItemModelTester::FailureReportingMode::Warning);

    // The query is not open yet, so the model is 0 by 0.
    modelo.setQuery(&q);
    EXPECT_EQ(modelo.rowCount(), 0);
    EXPECT_EQ(modelo.columnCount(), 0);

    abreProdutos(q);
    // The model picks up the opened query only on refresh().
    modelo.refresh();
    ASSERT_EQ(modelo.rowCount(), 4);
    ASSERT_EQ(modelo.columnCount(), 4);

    // "ROWID" hides the field named rowid, so the name match ignores case; 4 columns become 3.
    modelo.setColumnHidden("ROWID");
    EXPECT_EQ(modelo.columnCount(), 3);

    // The query is opened, closed and reopened with no refresh in between, and the tester must see
    // no broken state.
    abreProdutos(q, "WHERE codigo_produto > 2000");
    q.close();
    abreProdutos(q, "WHERE codigo_produto > 2000");
    modelo.refresh();
    EXPECT_EQ(modelo.rowCount(), 2);

    // Closing the query and refreshing empties the model.
    q.close();
    modelo.refresh();
    EXPECT_EQ(modelo.rowCount(), 0);
    EXPECT_TRUE(avisos.avisos().isEmpty()) << avisos.avisos().join('\n').toStdString();
}

TEST_F(QueryTableModelTest, ShowsFieldsAsTextUnderUpperCaseNamesOrCaptions) {
    Query q(db.get());
    abreProdutos(q);
    QueryTableModel modelo(&q);
    modelo.setColumnHidden("rowId");

    ASSERT_EQ(modelo.columnCount(), 3);
    // Headers are field names or aliases in upper case. fieldName keeps the alias as written.
    // fieldIndex(1) is 2 because the hidden rowid is field 0. A hidden field has no column, which
    // gives -1.
    EXPECT_EQ(modelo.headerData(0, Qt::Horizontal).toString(), "CODIGO_PRODUTO");
    EXPECT_EQ(modelo.headerData(1, Qt::Horizontal).toString(), "DESCRIÇÃO");
    EXPECT_EQ(modelo.fieldName(1), "Descrição");
    EXPECT_EQ(modelo.fieldIndex(1), 2);
    EXPECT_EQ(modelo.columnOfField("DESCRIÇÃO"), 1);
    EXPECT_EQ(modelo.columnOfField("rowid"), -1);

    QSignalSpy cabecalho(&modelo, &QAbstractItemModel::headerDataChanged);
    // A caption change emits exactly one headerDataChanged. An empty caption brings back the
    // upper-case name, and the field name here is given in lower case.
    modelo.setCaption("PESO_LIQUIDO", "Peso líq.");
    EXPECT_EQ(cabecalho.count(), 1);
    EXPECT_EQ(modelo.headerData(2, Qt::Horizontal).toString(), "Peso líq.");
    modelo.setCaption("peso_liquido", "");
    EXPECT_EQ(modelo.headerData(2, Qt::Horizontal).toString(), "PESO_LIQUIDO");

    // Field::asString(): numbers without trailing zeros.
    EXPECT_EQ(modelo.index(0, 0).data().toString(), "1001");
    EXPECT_EQ(modelo.index(0, 1).data().toString(), "PICANHA BOVINA RESFRIADA A VÁCUO");
    EXPECT_EQ(modelo.index(0, 2).data().toString(), "18");
    // ValueRole gives the raw value rather than the display text.
    EXPECT_EQ(modelo.index(3, 0).data(QueryTableModel::ValueRole).toDouble(), 3001.0);
    EXPECT_FALSE(modelo.flags(modelo.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(modelo.setData(modelo.index(0, 1), "outro"));
}

TEST_F(QueryTableModelTest, ReadingCellsLeavesTheQueryOnItsRow) {
    Query q(db.get());
    abreProdutos(q);
    QueryTableModel modelo(&q);
    // Reading row 0 must not move the query off record 2.
    q.setRecNo(2);
    EXPECT_EQ(modelo.index(0, 1).data().toString(), "1001");
    EXPECT_EQ(q.recNo(), 2);
}

TEST_F(QueryTableModelTest, AQueryClosedBeforeTheRefreshShowsNoStaleRows) {
    Query q(db.get());
    abreProdutos(q);
    QueryTableModel modelo(&q);
    ASSERT_EQ(modelo.rowCount(), 4);
    q.close();
    // After the query closes, cells read as invalid even though rowCount still says 4 until
    // refresh.
    EXPECT_FALSE(modelo.index(0, 1).data().isValid());
    abreProdutos(q, "WHERE codigo_produto = 3001");
    // Row 3 no longer exists until the model is told; it must not be read.
    EXPECT_FALSE(modelo.index(3, 1).data().isValid());
    modelo.refresh();
    EXPECT_EQ(modelo.rowCount(), 1);
}
