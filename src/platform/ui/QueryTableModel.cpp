/*
 * Presents an open query as a read-only Qt table. takeShape records the visible field indexes,
 * their names and the row count, and refresh wraps it in a model reset so views drop what they
 * held. setQuery and setColumnHidden both end in refresh. data reads each cell straight from the
 * live query by moving its cursor and putting it back, so the recorded shape and the query can
 * differ until the next refresh.
 */
#include "QueryTableModel.h"

#include "platform/db/Query.h"

namespace kapro::ui {

QueryTableModel::QueryTableModel(QObject* parent) : QAbstractTableModel(parent) {}

QueryTableModel::QueryTableModel(kapro::db::Query* query, QObject* parent) : QAbstractTableModel(parent) {
    setQuery(query);
}

void QueryTableModel::setQuery(kapro::db::Query* query) {
    query_ = query;
    refresh();
}

void QueryTableModel::refresh() {
    beginResetModel();
    takeShape();
    endResetModel();
}

void QueryTableModel::takeShape() {
    fields_.clear();
    names_.clear();
    rows_ = 0;
    // A null or closed query leaves zero rows and zero columns.
    if (!query_ || !query_->active()) return;
    const QStringList all = query_->fieldNames();
    for (int i = 0; i < all.size(); ++i) {
        // Hidden names are kept upper-case, so hiding "rowid" stores "ROWID" and also skips a
        // field the server returns as "RowId".
        if (hidden_.contains(all[i].toUpper())) continue;
        fields_ << i;
        names_ << all[i];
    }
    rows_ = query_->recordCount();
}

void QueryTableModel::setColumnHidden(const QString& fieldName, bool hidden) {
    const QString key = fieldName.trimmed().toUpper();
    // Asking for the state a field already has does nothing, so no needless model reset reaches
    // the views.
    if (hidden_.contains(key) == hidden) return;
    if (hidden)
        hidden_.insert(key);
    else
        hidden_.remove(key);
    refresh();
}

bool QueryTableModel::isColumnHidden(const QString& fieldName) const { return hidden_.contains(fieldName.trimmed().toUpper()); }

void QueryTableModel::setCaption(const QString& fieldName, const QString& caption) {
    const QString key = fieldName.trimmed().toUpper();
    if (caption.isEmpty())
        captions_.remove(key);
    else
        captions_.insert(key, caption);
    // Only a visible column gets headerDataChanged. A caption for a hidden field is still stored,
    // and headerData shows it once the field is unhidden and refreshed.
    const int column = columnOfField(fieldName);
    if (column >= 0) emit headerDataChanged(Qt::Horizontal, column, column);
}

QString QueryTableModel::fieldName(int column) const { return column >= 0 && column < names_.size() ? names_[column] : QString(); }

int QueryTableModel::fieldIndex(int column) const { return column >= 0 && column < fields_.size() ? fields_[column] : -1; }

int QueryTableModel::columnOfField(const QString& fieldName) const {
    for (int c = 0; c < names_.size(); ++c)
        if (names_[c].compare(fieldName.trimmed(), Qt::CaseInsensitive) == 0) return c;
    return -1;
}

int QueryTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int QueryTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(fields_.size()); }

QVariant QueryTableModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole && role != ValueRole) return {};
    // Cells beyond the shape taken at the last refresh return an empty value, even if the query
    // now has more rows.
    if (!index.isValid() || index.model() != this || index.row() >= rows_ || index.column() >= fields_.size()) return {};
    // The query may have been closed or reopened since the last refresh: read only what it has.
    if (!query_ || !query_->active() || index.row() >= query_->recordCount() || fields_[index.column()] >= query_->fieldCount())
        return {};
    // Reading a row moves the query's cursor; put it back so the owner's current row stays.
    const int saved = query_->recNo();
    query_->setRecNo(index.row());
    // fields_ maps model column to query field. For example, with field 0 hidden, model column 0
    // reads query field 1.
    const kapro::db::Field f = query_->field(fields_[index.column()]);
    const QVariant v = role == ValueRole ? f.value() : QVariant(f.asString());
    query_->setRecNo(saved);
    return v;
}

QVariant QueryTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        if (section < 0 || section >= names_.size()) return {};
        const QString key = names_[section].toUpper();
        // Without a caption the header is the field name in upper case, e.g. "codigo" shows
        // "CODIGO".
        return captions_.value(key, key);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags QueryTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

} // namespace kapro::ui
