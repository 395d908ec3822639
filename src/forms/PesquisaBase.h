#pragma once

#include "platform/db/Query.h"

#include <QDialog>
#include <QHash>
#include <QVariant>

#include <functional>

class QAbstractItemModel;
class QAction;
class QHBoxLayout;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QVBoxLayout;

// Values the caller's statement takes as bound parameters (":NAME"), never as text.
using ParametrosConsulta = QList<QPair<QString, QVariant>>;

namespace kapro::ui {
class QueryTableModel;
}

// What every search window has: the query on "Data_Base" shown in a read-only grid (ROWID
// columns never shown), the tool bar with OK and Cancel, the window's pop-up menu with its
// short cuts, and the modal run through the dialogs seam. The windows are created once and
// reused, so each Open starts from the query closed.
class TF_PesquisaBase : public QDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaBase(QWidget* parent = nullptr);
    ~TF_PesquisaBase() override;

    kapro::db::Query Query;

    QWidget* ToolBar1;
    QPushButton* B_OK;
    QPushButton* B_Cancela;
    QTableView* DBGrid1;
    QMenu* PopupMenu1;
    QAction* Pesquisar1;
    QAction* OK1;
    QAction* Cancela1;

    kapro::ui::QueryTableModel* modelo() const { return modelo_; }

    void B_OKClick();
    void B_CancelaClick();
    void DBGrid1DblClick();
    void OK1Click();
    void Cancela1Click();
    void Pesquisar1Click();
    virtual void DBGrid1TitleClick(int coluna) = 0;

protected:
    // A tool-bar button in the plant's size, never taking Enter for itself.
    QPushButton* novoBotao(const QString& nome, const QString& texto);
    // The button F3 clicks.
    void defineBotaoPesquisa(QPushButton* botao) { botaoPesquisa_ = botao; }
    // Widgets between the tool bar and the grid (the search bar).
    void insereAcimaDaGrade(QWidget* w);
    // Enter in a search text runs `acao` instead of the window's OK short cut.
    void tomaEnter(QLineEdit* texto, std::function<void()> acao);

    // Puts the query on the current "Data_Base" component.
    void ligaBanco();
    // Opens the query and shows its rows from the first; the grid follows also on errors.
    void reabre();
    // Closes the query and empties the grid.
    void fechaConsulta();
    // The grid's current row, the first when none is current, -1 without rows.
    int linhaAtual() const;
    // A column of the current row (0-based query field), Null without rows.
    QVariant valorDaLinhaAtual(int campo);
    // Every column of the current row.
    QVariantList linhaAtualInteira();
    // Runs the window modally through the dialogs seam; the modal result.
    int executa();
    // Runs the window modally; on OK `aoConfirmar` reads the chosen row while the query is still
    // open. The query is closed afterwards, also when reading raises. True on OK.
    bool escolhe(const std::function<void()>& aoConfirmar);
    // The grid goes through a different model (a proxy over modelo()).
    void usaModeloNaGrade(QAbstractItemModel* m);

    bool eventFilter(QObject* objeto, QEvent* evento) override;

    QVBoxLayout* corpo_;
    QHBoxLayout* botoes_;
    kapro::ui::QueryTableModel* modelo_;

private:
    QPushButton* botaoPesquisa_ = nullptr;
    QHash<QObject*, std::function<void()>> enter_;
};
