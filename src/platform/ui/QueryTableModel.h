#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVector>

namespace kapro::db {
class Query;
}

namespace kapro::ui {

// The rows of an open query as a read-only table for grids and combo boxes. Columns are the
// query's fields in their order; a column can be hidden by field name. The model keeps the
// shape it had at the last refresh(): call refresh() whenever the query was opened, reopened
// or closed, so views never read rows the query no longer has.
class QueryTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The field's typed value (Field::value()) under this role; DisplayRole shows asString().
    static constexpr int ValueRole = Qt::UserRole;

    explicit QueryTableModel(QObject* parent = nullptr);
    explicit QueryTableModel(kapro::db::Query* query, QObject* parent = nullptr);

    // Not owned; the query must outlive the model or be replaced before it goes.
    void setQuery(kapro::db::Query* query);
    kapro::db::Query* query() const { return query_; }

    // Takes the query's current rows and columns (none while it is closed).
    void refresh();

    // Field names compare in any case ("ROWID" hides "rowid").
    void setColumnHidden(const QString& fieldName, bool hidden = true);
    bool isColumnHidden(const QString& fieldName) const;
    // Header text for a field instead of its upper-case name; an empty caption restores it.
    void setCaption(const QString& fieldName, const QString& caption);

    // The field behind a model column, named exactly as the server returned it.
    QString fieldName(int column) const;
    // The query's 0-based field index behind a model column, -1 when out of range.
    int fieldIndex(int column) const;
    // The model column showing a field (any case), -1 when hidden or absent.
    int columnOfField(const QString& fieldName) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void takeShape();

    kapro::db::Query* query_ = nullptr;
    QSet<QString> hidden_;              // upper case
    QHash<QString, QString> captions_;  // upper-case field name -> caption
    QVector<int> fields_;               // query field index per visible column
    QStringList names_;                 // field name per visible column
    int rows_ = 0;
};

} // namespace kapro::ui
