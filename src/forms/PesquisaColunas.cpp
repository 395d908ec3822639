/*
 * Searches one column of the caller's SQL. abre builds the statement through the pesquisa helpers,
 * binds the caller's parameters, opens it and fills the column and operator lists. Pesquisa turns
 * the text, column, operator and letter case into a WHERE condition plus one bound value, then
 * reopens through refazWhere. A click on a column title rewrites only the ORDER BY part with the
 * quoted name. Column names and their text flags come from the open query, and subclasses steer
 * the opening through precisaNomesAntes, antesDeAbrir, linhasWhere and escolheSozinho.
 */
#include "PesquisaColunas.h"

#include "Ampulheta.h"
#include "common/Excecoes.h"
#include "platform/ui/QueryTableModel.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

TF_PesquisaColunas::TF_PesquisaColunas(const Configuracao& configuracao, QWidget* parent)
    : TF_PesquisaBase(parent), configuracao_(configuracao) {
    // The button is created after the base added OK and Cancela, so it sits to their right. It
    // stays disabled until the text holds something.
    botaoPesquisa_ = novoBotao(configuracao_.nomeBotao, configuracao_.textoBotao);
    if (!configuracao_.dicaBotao.isEmpty()) botaoPesquisa_->setToolTip(configuracao_.dicaBotao);
    botaoPesquisa_->setEnabled(false);
    defineBotaoPesquisa(botaoPesquisa_);

    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    auto* barra = new QVBoxLayout(Panel1);
    barra->setContentsMargins(4, 4, 4, 4);

    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName("Word_Search");
    PopupMenu2 = new QMenu(Word_Search);
    PopupMenu2->setObjectName("PopupMenu2");
    Localizar1 = new QAction("Localizar", Word_Search);
    Localizar1->setObjectName("Localizar1");
    // Shown in the menu; the key itself is claimed by the search text (tomaEnter below).
    Localizar1->setShortcut(QKeySequence(Qt::Key_Return));
    Localizar1->setShortcutContext(Qt::WidgetShortcut);
    PopupMenu2->addAction(Localizar1);
    Word_Search->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Word_Search, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu2->popup(Word_Search->mapToGlobal(p)); });

    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName("ComboBox2");
    ComboBox2->addItems(configuracao_.operadores);
    RadioMaiuscula = new QRadioButton("&Maiúsculas", Panel1);
    RadioMaiuscula->setObjectName("RadioMaiuscula");
    RadioMinuscula = new QRadioButton("Mi&núsculas", Panel1);
    RadioMinuscula->setObjectName("RadioMinuscula");
    RadioIdentico = new QRadioButton("&Idêntico", Panel1);
    RadioIdentico->setObjectName("RadioIdentico");
    // Maiúsculas is the default, which caixa() also returns when no other option is checked.
    RadioMaiuscula->setChecked(true);

    // Text and lists on the first row, the letter-case options under them.
    Word_Search->setMinimumWidth(180);
    auto* linha1 = new QHBoxLayout;
    linha1->addWidget(Word_Search, 1);
    linha1->addWidget(ComboBox1);
    linha1->addWidget(ComboBox2);
    auto* linha2 = new QHBoxLayout;
    linha2->addWidget(RadioMaiuscula);
    linha2->addWidget(RadioMinuscula);
    linha2->addWidget(RadioIdentico);
    linha2->addStretch(1);
    barra->addLayout(linha1);
    barra->addLayout(linha2);
    insereAcimaDaGrade(Panel1);

    connect(botaoPesquisa_, &QPushButton::clicked, this, &TF_PesquisaColunas::Pesquisa);
    connect(Word_Search, &QLineEdit::textChanged, this, &TF_PesquisaColunas::Word_SearchChange);
    connect(Localizar1, &QAction::triggered, this, &TF_PesquisaColunas::Localizar1Click);
    // Enter in the text clicks the search button and then focuses the grid, so a second Enter
    // reaches OK1 and chooses the current row.
    tomaEnter(Word_Search, [this] { Localizar1Click(); });
}

CaixaPesquisa TF_PesquisaColunas::caixa() const {
    if (RadioMinuscula->isChecked()) return CaixaPesquisa::Minusculas;
    if (RadioIdentico->isChecked()) return CaixaPesquisa::Identico;
    return CaixaPesquisa::Maiusculas;
}

void TF_PesquisaColunas::liga(kapro::db::Query& q, const ParametrosConsulta& parametros) {
    for (const auto& [nome, valor] : parametros) {
        // The search's own value has its own name; a caller's parameter never takes it.
        if (nome.compare(QLatin1String(pesquisa::ParametroValor), Qt::CaseInsensitive) == 0)
            throw Excecao(QString("Parâmetro reservado da pesquisa: %1").arg(nome));
        // A reserved name throws before it is bound, but parameters earlier in the list remain
        // bound.
        q.paramByName(nome).setValue(valor);
    }
}

QStringList TF_PesquisaColunas::nomesDasColunas(const QString& sql, const ParametrosConsulta& parametros) {
    // Names only: the server plans a constant-false filter without reading any row.
    kapro::db::Query descreve(Query.database());
    QStringList linhas = pesquisa::MontaComando(sql);
    pesquisa::TrocaClausulaWhere(linhas, {"WHERE 1 = 0"});
    descreve.setSql(linhas);
    // The caller's parameters are bound here too, since the statement can still refer to them
    // under the false filter.
    liga(descreve, parametros);
    descreve.open();
    return descreve.fieldNames();
}

void TF_PesquisaColunas::lembraTipos() {
    colunaTexto_.clear();
    // Pesquisa treats a name missing from this map as text.
    for (int i = 0; i < Query.fieldCount(); ++i) colunaTexto_.insert(Query.field(i).fieldName(), Query.field(i).isText());
}

void TF_PesquisaColunas::abre(const QString& sql, int defaultField, int defaultOperator, pgStyle style,
                              const QString& orderField, const ParametrosConsulta& parametros) {
    // Binding to the database comes first, so a missing database throws before any state of the
    // window changes.
    ligaBanco();
    Ampulheta ampulheta;
    // Clearing these keeps the base linhasWhere empty, so no condition of an earlier search
    // reaches the new statement.
    condicao_.clear();
    valor_.clear();
    fechaConsulta();

    const bool ordena = !orderField.trimmed().isEmpty();
    // The extra round trip for names is made only when an order is asked for or a subclass needs
    // them.
    const QStringList nomes = ordena || precisaNomesAntes() ? nomesDasColunas(sql, parametros) : QStringList();
    antesDeAbrir(nomes);
    // The server names unquoted columns in lower case; the quoted name must be its own.
    QStringList linhas = pesquisa::MontaComando(sql, ordena ? pesquisa::ResolveCampo(nomes, orderField) : QString());
    const QStringList where = linhasWhere();
    // An empty list leaves the WHERE part exactly as MontaComando built it.
    if (!where.isEmpty()) pesquisa::TrocaClausulaWhere(linhas, where);
    // No value of the window's earlier use survives into this statement.
    Query.setSql(QStringList{});
    Query.paramCount();
    Query.setSql(linhas);
    liga(Query, parametros);
    reabre();
    lembraTipos();

    Word_Search->clear();
    if (style == pgWordSearch) {
        Panel1->show();
        botaoPesquisa_->show();
        Pesquisar1->setEnabled(true);
        ComboBox1->clear();
        // Items show the name in upper case but carry the name as returned, which Pesquisa puts in
        // the condition.
        for (const QString& nome : Query.fieldNames()) ComboBox1->addItem(nome.toUpper(), nome);
        // defaultField is 1-based and falls back to the first entry. With 5 columns, 2 selects
        // index 1 and 9 selects index 0.
        ComboBox1->setCurrentIndex(defaultField - 1 >= 0 && defaultField - 1 < ComboBox1->count() ? defaultField - 1 : 0);
        if (configuracao_.removeRowIdDaLista) {
            const int rowid = ComboBox1->findText("ROWID", Qt::MatchFixedString);
            if (rowid >= 0) ComboBox1->removeItem(rowid);
        }
        ComboBox2->setCurrentIndex(defaultOperator - 1 >= 0 && defaultOperator - 1 < ComboBox2->count() ? defaultOperator - 1 : 0);
        usaBarra_ = true;
    } else {
        Panel1->hide();
        botaoPesquisa_->hide();
        Pesquisar1->setEnabled(false);
        usaBarra_ = false;
    }
}

QStringList TF_PesquisaColunas::linhasWhere() const {
    // The whole condition goes on one line after the WHERE keyword.
    return condicao_.isEmpty() ? QStringList() : QStringList{"WHERE " + condicao_};
}

void TF_PesquisaColunas::refazWhere() {
    QStringList linhas = Query.sql();
    pesquisa::TrocaClausulaWhere(linhas, linhasWhere());
    Query.setSql(linhas);
    // The value is bound only when the rebuilt statement has the reserved parameter; a condition
    // without a value leaves nothing to bind.
    if (kapro::db::Param* p = Query.findParam(pesquisa::ParametroValor)) p->setAsString(valor_);
    reabre();
}

void TF_PesquisaColunas::Pesquisa() {
    Ampulheta ampulheta;
    // Only a name the statement returned reaches the text, and always in quotes.
    const QString campo = ComboBox1->currentData().toString();
    if (campo.isEmpty()) return;
    const QString operador = ComboBox2->currentText();
    const CaixaPesquisa c = caixa();
    // The text is first brought to the chosen letter case. The operator then yields both the
    // condition text and the value to bind.
    const TPredicado p = Predicado(operador, pesquisa::ValorNaCaixa(Word_Search->text(), c));
    // The column expression depends on the case option and on whether the column is text.
    condicao_ = pesquisa::ExpressaoColuna(campo, c, operador, colunaTexto_.value(campo, true)) + ' ' + p.condicao;
    valor_ = p.valor;
    refazWhere();
    // A search that finds exactly one row closes the window with OK, unless a subclass's
    // escolheSozinho declines.
    if (Query.recordCount() == 1 && escolheSozinho()) B_OKClick();
}

void TF_PesquisaColunas::DBGrid1TitleClick(int coluna) {
    // The column number is turned into a field name by the model, which accounts for the hidden
    // ROWID column.
    const QString campo = modelo_->fieldName(coluna);
    if (campo.isEmpty() || !Query.active()) return;
    Ampulheta ampulheta;
    QStringList linhas = Query.sql();
    pesquisa::TrocaClausulaOrderBy(linhas, "ORDER BY " + pesquisa::Aspas(campo));
    Query.setSql(linhas);
    reabre();
}

// While the text is empty, the disabled button ignores click(), so F3 and Enter run no search.
void TF_PesquisaColunas::Word_SearchChange() { botaoPesquisa_->setEnabled(!Word_Search->text().isEmpty()); }

void TF_PesquisaColunas::Localizar1Click() {
    botaoPesquisa_->click();
    // Pesquisa may already have closed the window with OK after finding one row; focus is moved
    // only while the window is still shown.
    if (isVisible()) DBGrid1->setFocus();
}

void TF_PesquisaColunas::showEvent(QShowEvent* evento) {
    TF_PesquisaBase::showEvent(evento);
    if (usaBarra_) {
        Word_Search->setFocus();
        // Selecting all lets typing replace the text. Without a search bar the grid takes the
        // focus, so Enter chooses the current row.
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}
