/*
 * Builds the dialog every search window shares: a white tool bar, a read-only single-row grid over
 * a QueryTableModel that reads the member Query, and a pop-up menu whose actions also act as
 * window short cuts (F3, Return/Enter, Escape). Subclasses add widgets above the grid and register
 * search texts whose Enter runs their own action. They then call ligaBanco, reabre and escolhe in
 * that order to bind, open and run the query modally. escolhe closes the query after every run
 * through a local guard's destructor, so a reused window starts each use with the query closed.
 */
#include "PesquisaBase.h"

#include "EstiloGrade.h"
#include "platform/db/DbError.h"
#include "platform/db/Session.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/QueryTableModel.h"
#include "common/U_KAPRO.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TF_PesquisaBase::TF_PesquisaBase(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Pesquisa ");
    resize(540, 438);

    corpo_ = new QVBoxLayout(this);
    corpo_->setContentsMargins(0, 0, 0, 0);
    corpo_->setSpacing(0);

    ToolBar1 = new QWidget(this);
    ToolBar1->setObjectName("ToolBar1");
    ToolBar1->setAutoFillBackground(true);
    QPalette branco = ToolBar1->palette();
    branco.setColor(QPalette::Window, Qt::white);
    ToolBar1->setPalette(branco);
    botoes_ = new QHBoxLayout(ToolBar1);
    botoes_->setContentsMargins(4, 4, 4, 4);
    botoes_->setSpacing(2);
    B_OK = novoBotao("B_OK", "&OK");
    B_Cancela = novoBotao("B_Cancela", "&Cancela");
    botoes_->addStretch(1);
    corpo_->addWidget(ToolBar1);

    // The model reads the Query member directly, so every reopen must be followed by
    // modelo_->refresh() for the grid to see the new rows.
    modelo_ = new kapro::ui::QueryTableModel(&Query, this);
    modelo_->setColumnHidden("ROWID");
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setModel(modelo_);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setTabKeyNavigation(false);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    DBGrid1->horizontalHeader()->setHighlightSections(false);
    // The row height follows the font: its line height plus 6 pixels.
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
    AplicaEstiloGrade(DBGrid1);
    corpo_->addWidget(DBGrid1, 1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    // Each action goes both into the menu and onto the dialog itself. With
    // WidgetWithChildrenShortcut its key then works anywhere in the window without the menu being
    // open.
    auto acao = [this](const char* nome, const QString& texto, const QKeySequence& atalho) {
        auto* a = new QAction(texto, this);
        a->setObjectName(nome);
        a->setShortcut(atalho);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        PopupMenu1->addAction(a);
        addAction(a);
        return a;
    };
    Pesquisar1 = acao("Pesquisar1", "&Localizar", QKeySequence(Qt::Key_F3));
    OK1 = acao("OK1", "OK", QKeySequence(Qt::Key_Return));
    // The keypad's Enter is the same key for the operator.
    OK1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    Cancela1 = acao("Cancela1", "Cancela", QKeySequence(Qt::Key_Escape));
    // F3 stays off until a subclass enables it for a window that has a search bar.
    Pesquisar1->setEnabled(false);
    // The dialog and the grid open the same menu, each mapping the click point from its own
    // coordinates to the screen.
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(DBGrid1)}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this, [this, w](const QPoint& p) { PopupMenu1->popup(w->mapToGlobal(p)); });
    }

    connect(B_OK, &QPushButton::clicked, this, &TF_PesquisaBase::B_OKClick);
    connect(B_Cancela, &QPushButton::clicked, this, &TF_PesquisaBase::B_CancelaClick);
    connect(DBGrid1, &QTableView::doubleClicked, this, &TF_PesquisaBase::DBGrid1DblClick);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { DBGrid1TitleClick(c); });
    connect(OK1, &QAction::triggered, this, &TF_PesquisaBase::OK1Click);
    connect(Cancela1, &QAction::triggered, this, &TF_PesquisaBase::Cancela1Click);
    connect(Pesquisar1, &QAction::triggered, this, &TF_PesquisaBase::Pesquisar1Click);
}

TF_PesquisaBase::~TF_PesquisaBase() {
    // The grid must not read the query while it goes.
    DBGrid1->setModel(nullptr);
}

QPushButton* TF_PesquisaBase::novoBotao(const QString& nome, const QString& texto) {
    auto* b = new QPushButton(texto, ToolBar1);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    b->setDefault(false);
    b->setMinimumSize(70, 26);
    b->setFocusPolicy(Qt::TabFocus);
    // A new button goes before the trailing stretch when a stretch is last, so buttons added after
    // the constructor stay packed to the left. With OK, Cancela and the stretch (count 3), the
    // next button lands at index 2.
    const int antesDoFim = botoes_->count() > 0 && botoes_->itemAt(botoes_->count() - 1)->spacerItem()
                               ? botoes_->count() - 1 : botoes_->count();
    botoes_->insertWidget(antesDoFim, b);
    return b;
}

// Inserting at the grid's current index puts the widget right above the grid, so each later call
// lands under the widgets added before it.
void TF_PesquisaBase::insereAcimaDaGrade(QWidget* w) { corpo_->insertWidget(corpo_->indexOf(DBGrid1), w); }

void TF_PesquisaBase::tomaEnter(QLineEdit* texto, std::function<void()> acao) {
    // A second call for the same text replaces its action, since QHash::insert overwrites the key.
    enter_.insert(texto, std::move(acao));
    texto->installEventFilter(this);
}

bool TF_PesquisaBase::eventFilter(QObject* objeto, QEvent* evento) {
    if (enter_.contains(objeto) && (evento->type() == QEvent::ShortcutOverride || evento->type() == QEvent::KeyPress)) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        // Keypad Enter carries KeypadModifier, which is masked off here. Any other modifier, such
        // as Shift+Return, leaves the key to the window's short cuts.
        const bool enter = (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) &&
                           (tecla->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (enter) {
            // Claim Enter before the window's OK short cut sees it, then act on the key itself.
            evento->accept();
            // The action runs only on the KeyPress, so one press runs it once even though both
            // event types are swallowed.
            if (evento->type() == QEvent::KeyPress) enter_.value(objeto)();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TF_PesquisaBase::ligaBanco() {
    // The database is looked up by name on every call. On a missing name this throws before the
    // query's database is touched.
    kapro::db::Database* banco = kapro::db::Session::defaultSession().findDatabase(BancoPrincipal);
    if (!banco) throw kapro::db::DbError(QString("Banco de dados '%1' não existe").arg(BancoPrincipal));
    Query.setDatabase(banco);
}

void TF_PesquisaBase::reabre() {
    try {
        Query.close();
        Query.open();
    } catch (...) {
        // The grid is refreshed before the error goes on, so it never keeps showing rows of a
        // query that failed to open.
        modelo_->refresh();
        throw;
    }
    modelo_->refresh();
    DBGrid1->resizeColumnsToContents();
    // The first row becomes current in both the query and the grid, so OK without a click chooses
    // that row. With no rows or no columns the grid keeps no current index.
    Query.first();
    if (modelo_->rowCount() > 0 && modelo_->columnCount() > 0)
        DBGrid1->setCurrentIndex(DBGrid1->model()->index(0, 0));
}

void TF_PesquisaBase::fechaConsulta() {
    Query.close();
    modelo_->refresh();
}

int TF_PesquisaBase::linhaAtual() const {
    if (!Query.active() || Query.recordCount() == 0) return -1;
    const QModelIndex atual = DBGrid1->currentIndex();
    // The current index can point past the rows after a reopen that returned fewer of them; in
    // that case, as with no current index, row 0 is used.
    return atual.isValid() && atual.row() < Query.recordCount() ? atual.row() : 0;
}

QVariant TF_PesquisaBase::valorDaLinhaAtual(int campo) {
    const int linha = linhaAtual();
    if (linha < 0) return {};
    // The query's cursor is left on the chosen row after the read.
    Query.setRecNo(linha);
    return Query.field(campo).value();
}

QVariantList TF_PesquisaBase::linhaAtualInteira() {
    QVariantList valores;
    const int linha = linhaAtual();
    if (linha < 0) return valores;
    Query.setRecNo(linha);
    for (int i = 0; i < Query.fieldCount(); ++i) valores << Query.field(i).value();
    return valores;
}

int TF_PesquisaBase::executa() {
    // The result is reset so that a result from an earlier use of the reused window cannot leak
    // into this run.
    setResult(0);
    const int resultado = kapro::ui::execModal(this);
    hide();
    return resultado;
}

bool TF_PesquisaBase::escolhe(const std::function<void()>& aoConfirmar) {
    struct Fecha {
        TF_PesquisaBase* janela;
        ~Fecha() { janela->fechaConsulta(); }
    } fecha{this};
    if (executa() != kapro::ui::mrOk) return false;
    aoConfirmar();
    return true;
}

void TF_PesquisaBase::usaModeloNaGrade(QAbstractItemModel* m) { DBGrid1->setModel(m); }

// The button, the grid's double click and the OK action all end the modal run here with mrOk.
void TF_PesquisaBase::B_OKClick() { done(kapro::ui::mrOk); }

void TF_PesquisaBase::B_CancelaClick() { done(kapro::ui::mrCancel); }

void TF_PesquisaBase::DBGrid1DblClick() { B_OKClick(); }

void TF_PesquisaBase::OK1Click() { B_OKClick(); }

void TF_PesquisaBase::Cancela1Click() { B_CancelaClick(); }

void TF_PesquisaBase::Pesquisar1Click() {
    // Without a registered button, F3 does nothing.
    if (botaoPesquisa_) botaoPesquisa_->click();
}
