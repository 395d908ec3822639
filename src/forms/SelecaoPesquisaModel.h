#pragma once

#include <QIdentityProxyModel>
#include <QStringList>

namespace kapro::ui {
class QueryTableModel;
}

// The rows of a search with a check box in the selection column (the statement's column SEL).
// The choice is kept by the value of the key column, so rows chosen before a new search stay
// chosen when the search no longer shows them.
class SelecaoPesquisaModel : public QIdentityProxyModel {
    Q_OBJECT
public:
    explicit SelecaoPesquisaModel(kapro::ui::QueryTableModel* fonte, QObject* parent = nullptr);

    // The selection column (empty: no check boxes) and the query field (0-based) whose value
    // identifies a row. Forgets the previous choice.
    void configura(const QString& campoSelecao, int campoChave);
    // Takes as chosen the rows whose selection column holds 1.
    void marcaIniciais();

    // The chosen values, in the order they were chosen.
    QStringList selecionados() const { return escolhidos_; }
    bool selecionado(int linha) const;
    void alterna(int linha);
    // On the rows shown.
    void selecionaTodos();
    void desmarcaTodos();
    void inverteSelecao();

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    int colunaSelecao() const;
    QString chave(int linha) const;
    void marca(int linha, bool marcado);
    void avisaMudanca();

    kapro::ui::QueryTableModel* fonte_;
    QString campoSelecao_;
    int campoChave_ = 0;
    QStringList escolhidos_;
};
