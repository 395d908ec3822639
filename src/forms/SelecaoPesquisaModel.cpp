/*
 * Passes the grid's QueryTableModel through row for row and adds a check box in the selection
 * column. Chosen rows are kept as the key field's string in escolhidos_, read by moving the source
 * query's cursor to the row and back. Because the choice lives outside the query, it survives
 * reopening the query. marcaIniciais, selecionaTodos, desmarcaTodos and inverteSelecao change many
 * rows, then send one dataChanged covering the whole column; alterna sends it for its one cell.
 */
#include "SelecaoPesquisaModel.h"

#include "platform/db/Query.h"
#include "platform/ui/QueryTableModel.h"

SelecaoPesquisaModel::SelecaoPesquisaModel(kapro::ui::QueryTableModel* fonte, QObject* parent)
    : QIdentityProxyModel(parent), fonte_(fonte) {
    setSourceModel(fonte);
}

void SelecaoPesquisaModel::configura(const QString& campoSelecao, int campoChave) {
    // A reset is needed because the checkable column and its flags change, and views must drop
    // what they cached.
    beginResetModel();
    campoSelecao_ = campoSelecao;
    campoChave_ = campoChave;
    escolhidos_.clear();
    endResetModel();
}

int SelecaoPesquisaModel::colunaSelecao() const {
    // An empty selection name means no column shows check boxes.
    return campoSelecao_.isEmpty() ? -1 : fonte_->columnOfField(campoSelecao_);
}

QString SelecaoPesquisaModel::chave(int linha) const {
    kapro::db::Query* q = fonte_->query();
    // A null string marks an invalid row or a closed query; callers test isNull to skip such rows.
    if (!q || !q->active() || linha < 0 || linha >= q->recordCount()) return {};
    const int atual = q->recNo();
    q->setRecNo(linha);
    const QString valor = q->field(campoChave_).asString();
    // The cursor is put back so the query's current record is not moved as a side effect.
    q->setRecNo(atual);
    return valor;
}

void SelecaoPesquisaModel::marcaIniciais() {
    kapro::db::Query* q = fonte_->query();
    if (colunaSelecao() < 0 || !q || !q->active()) return;
    // The grid column of SEL is turned into its query field index.
    const int sel = fonte_->fieldIndex(colunaSelecao());
    for (int linha = 0; linha < rowCount(); ++linha) {
        const int atual = q->recNo();
        q->setRecNo(linha);
        // A Null value counts as unmarked, and only the integer 1 marks a row. Rows marked earlier
        // are kept, not cleared.
        const bool marcado = !q->field(sel).isNull() && q->field(sel).asInteger() == 1;
        q->setRecNo(atual);
        if (marcado) marca(linha, true);
    }
    avisaMudanca();
}

bool SelecaoPesquisaModel::selecionado(int linha) const {
    const QString c = chave(linha);
    return !c.isNull() && escolhidos_.contains(c);
}

void SelecaoPesquisaModel::marca(int linha, bool marcado) {
    const QString c = chave(linha);
    if (c.isNull()) return;
    // A key is never stored twice, and the order of first choice is kept.
    if (marcado && !escolhidos_.contains(c)) escolhidos_ << c;
    if (!marcado) escolhidos_.removeAll(c);
}

void SelecaoPesquisaModel::alterna(int linha) {
    marca(linha, !selecionado(linha));
    const int coluna = colunaSelecao();
    if (coluna >= 0) emit dataChanged(index(linha, coluna), index(linha, coluna), {Qt::CheckStateRole});
}

void SelecaoPesquisaModel::selecionaTodos() {
    for (int linha = 0; linha < rowCount(); ++linha) marca(linha, true);
    avisaMudanca();
}

void SelecaoPesquisaModel::desmarcaTodos() {
    for (int linha = 0; linha < rowCount(); ++linha) marca(linha, false);
    avisaMudanca();
}

void SelecaoPesquisaModel::inverteSelecao() {
    for (int linha = 0; linha < rowCount(); ++linha) marca(linha, !selecionado(linha));
    avisaMudanca();
}

void SelecaoPesquisaModel::avisaMudanca() {
    const int coluna = colunaSelecao();
    if (coluna >= 0 && rowCount() > 0) emit dataChanged(index(0, coluna), index(rowCount() - 1, coluna), {Qt::CheckStateRole});
}

QVariant SelecaoPesquisaModel::data(const QModelIndex& index, int role) const {
    if (index.isValid() && index.column() == colunaSelecao()) {
        if (role == Qt::CheckStateRole) return int(selecionado(index.row()) ? Qt::Checked : Qt::Unchecked);
        // The display text is blanked so the raw SEL value does not show beside the box.
        if (role == Qt::DisplayRole) return QString();
    }
    return QIdentityProxyModel::data(index, role);
}

bool SelecaoPesquisaModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != colunaSelecao() || role != Qt::CheckStateRole) return false;
    // Only Checked marks the row; any other state, such as PartiallyChecked, unmarks it. The call
    // returns true even when nothing changed.
    const bool marcado = value.toInt() == Qt::Checked;
    if (marcado != selecionado(index.row())) alterna(index.row());
    return true;
}

Qt::ItemFlags SelecaoPesquisaModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QIdentityProxyModel::flags(index);
    if (index.isValid() && index.column() == colunaSelecao()) f |= Qt::ItemIsUserCheckable;
    return f;
}
