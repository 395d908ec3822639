/*
 * Extends the column search with an optional active/inactive filter and optional multiple
 * selection. `Open` reads `parametrosPesquisa`, picks the filter column and the controls to show,
 * and configures `selecao_` before opening the statement. `antesDeAbrir` matches the filter column
 * against the statement's column names. `linhasWhere` appends the filter to the search conditions.
 * The check boxes rebuild the WHERE, and the three buttons act on `selecao_`.
 */
#include "TF_PesquisaGlobal5Report.h"

#include "Ampulheta.h"
#include "SelecaoPesquisaModel.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRegularExpression>

TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* parent)
    : TF_PesquisaColunas({pesquisa::OperadoresIniciadoPrimeiro(), "B_Localiza", "&Localizar", "Localiza um registro", true},
                         parent) {
    setObjectName("F_PesquisaGlobal5Report");
    B_Localiza = botaoPesquisa();
    B_Tabela = novoBotao("B_Tabela", "&Tabela");
    B_Tabela->hide();

    Panel2 = new QFrame(this);
    Panel2->setObjectName("Panel2");
    auto* linha = new QHBoxLayout(Panel2);
    linha->setContentsMargins(4, 2, 4, 2);
    chkAtivos = new QCheckBox("Ativos", Panel2);
    chkAtivos->setObjectName("chkAtivos");
    chkInativos = new QCheckBox("Inativos", Panel2);
    chkInativos->setObjectName("chkInativos");
    auto botao = [&](const char* nome, const QString& texto) {
        auto* b = new QPushButton(texto, Panel2);
        b->setObjectName(nome);
        b->setAutoDefault(false);
        return b;
    };
    b_SelecionarTodos = botao("b_SelecionarTodos", "Selecionar todos");
    b_DesmarcarTodos = botao("b_DesmarcarTodos", "Desmarcar todos");
    b_InverterSelecao = botao("b_InverterSelecao", "Inverter seleção");
    linha->addWidget(chkAtivos);
    linha->addWidget(chkInativos);
    linha->addStretch(1);
    linha->addWidget(b_SelecionarTodos);
    linha->addWidget(b_DesmarcarTodos);
    linha->addWidget(b_InverterSelecao);
    insereAcimaDaGrade(Panel2);

    // The grid shows `selecao_`, which sits over `modelo_`, instead of `modelo_` directly.
    selecao_ = new SelecaoPesquisaModel(modelo_, this);
    usaModeloNaGrade(selecao_);

    connect(b_SelecionarTodos, &QPushButton::clicked, this, &TF_PesquisaGlobal5Report::b_SelecionarTodosClick);
    connect(b_DesmarcarTodos, &QPushButton::clicked, this, &TF_PesquisaGlobal5Report::b_DesmarcarTodosClick);
    connect(b_InverterSelecao, &QPushButton::clicked, this, &TF_PesquisaGlobal5Report::b_InverterSelecaoClick);
    connect(chkAtivos, &QCheckBox::clicked, this, &TF_PesquisaGlobal5Report::chkAtivoInativoClick);
    connect(chkInativos, &QCheckBox::clicked, this, &TF_PesquisaGlobal5Report::chkAtivoInativoClick);
}

QStringList TF_PesquisaGlobal5Report::Open() {
    const TParametrosPesquisa& p = parametrosPesquisa;
    campoAtivo_ = p.nomeCampoAtivo.trimmed();
    // With no column named, a whole-word ATIVO anywhere in the SQL, in any case, turns the filter
    // on. "SELECT ID, Ativo FROM T" matches, but INATIVO alone does not.
    if (campoAtivo_.isEmpty() && p.Sql.contains(QRegularExpression("\\bATIVO\\b", QRegularExpression::CaseInsensitiveOption)))
        campoAtivo_ = "ATIVO";
    // The filter needs a column and must not be switched off by `EscondeCheckAtivoInativo`.
    usaFiltro_ = !campoAtivo_.isEmpty() && !p.EscondeCheckAtivoInativo;
    // Each `Open` starts by showing only active rows.
    chkAtivos->setChecked(true);
    chkInativos->setChecked(false);
    chkAtivos->setVisible(usaFiltro_);
    chkInativos->setVisible(usaFiltro_);
    for (QPushButton* b : {b_SelecionarTodos, b_DesmarcarTodos, b_InverterSelecao}) b->setVisible(p.utilizaMultiplasSelecao);
    // The row of controls shows when either feature is on.
    Panel2->setVisible(usaFiltro_ || p.utilizaMultiplasSelecao);
    // SEL is passed only with multiple selection, and the result column is passed 0-based.
    selecao_->configura(p.utilizaMultiplasSelecao ? "SEL" : QString(), p.ResultField - 1);

    abre(p.Sql, p.DefaultField, p.DefaultOperator, p.Style, {});
    // This is called after `abre`, once the rows are loaded.
    selecao_->marcaIniciais();

    QStringList escolhidos;
    escolhe([&] {
        if (p.utilizaMultiplasSelecao) {
            // With multiple selection the current row plays no part; the result is the checked
            // rows.
            escolhidos = selecao_->selecionados();
            return;
        }
        const int linha = linhaAtual();
        // No current row (-1) gives an empty list.
        if (linha < 0) return;
        // The query is moved to the grid's current row before its field is read.
        Query.setRecNo(linha);
        escolhidos << Query.field(p.ResultField - 1).asString();
    });
    return escolhidos;
}

void TF_PesquisaGlobal5Report::antesDeAbrir(const QStringList& nomes) {
    // Runs only with the filter on, so the base supplies column names only then.
    if (usaFiltro_) campoAtivo_ = pesquisa::ResolveCampo(nomes, campoAtivo_);
}

QString TF_PesquisaGlobal5Report::filtroAtivo() const {
    if (!usaFiltro_) return {};
    const bool ativos = chkAtivos->isChecked();
    const bool inativos = chkInativos->isChecked();
    // With both boxes checked, no filter is added.
    if (ativos && inativos) return {};
    // Active is the number 1; anything else, empty included, is inactive.
    if (ativos) return pesquisa::Aspas(campoAtivo_) + " = 1";
    // COALESCE brings NULL rows in, since NULL <> 1 on its own is never true.
    if (inativos) return "COALESCE(" + pesquisa::Aspas(campoAtivo_) + ", 0) <> 1";
    // With neither box checked, no row meets the condition and the grid empties.
    return "1 = 0";
}

QStringList TF_PesquisaGlobal5Report::linhasWhere() const {
    const QStringList pesquisaLinhas = TF_PesquisaColunas::linhasWhere();
    const QString filtro = filtroAtivo();
    if (filtro.isEmpty()) return pesquisaLinhas;
    // Without search conditions the filter opens the WHERE itself; otherwise it is joined with
    // AND. For example, `{"WHERE NOME LIKE :X"}` gains a second line, "AND" followed by the quoted
    // column and " = 1".
    if (pesquisaLinhas.isEmpty()) return {"WHERE " + filtro};
    return pesquisaLinhas + QStringList{"AND " + filtro};
}

void TF_PesquisaGlobal5Report::chkAtivoInativoClick() {
    // Before the first opening there is nothing to filter again.
    if (!Query.active()) return;
    Ampulheta ampulheta;
    refazWhere();
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick() { selecao_->selecionaTodos(); }

void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick() { selecao_->desmarcaTodos(); }

void TF_PesquisaGlobal5Report::b_InverterSelecaoClick() { selecao_->inverteSelecao(); }
