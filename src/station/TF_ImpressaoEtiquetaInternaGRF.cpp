/*
 * Lists the GRF packages with a checkbox each and the layouts read through clause key 99 on a
 * second tab, checking at show every package that Q_ExpGRF returns for those layouts. Confirming
 * writes the id of each checked package into clause key 1, runs Q_GrfItem over those packages,
 * rebuilds `arquivos` from its rows and opens the sending dialog on that same list with the port
 * read from the port setting. FormShow must run before any selection work, because it creates the
 * grid rows and their check items. Leaving clears clause key 99.
 */
#include "TF_ImpressaoEtiquetaInternaGRF.h"

#include "TF_ImpressaoEtiquetaInternaGRF_Enviar.h"
#include "TF_PortaImpressao.h"
#include "common/U_KAPRO.h"
#include "platform/io/PortaImpressao.h"
#include "platform/ui/Dialogs.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

// Read-only grid with whole-row selection, no row numbers and the last column stretched; the
// column count comes from the titles, and rows are added later with setRowCount.
QTableWidget* tabela(const QString& nome, const QStringList& titulos, QWidget* pai) {
    auto* t = new QTableWidget(0, int(titulos.size()), pai);
    t->setObjectName(nome);
    t->setHorizontalHeaderLabels(titulos);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return t;
}

QTableWidgetItem* texto(const QString& valor) { return new QTableWidgetItem(valor); }

} // namespace

TF_ImpressaoEtiquetaInternaGRF::TF_ImpressaoEtiquetaInternaGRF(QWidget* parent)
    : TF_Single_Form5(parent), Q_Grf(BancoPrincipal), Q_Layout(BancoPrincipal), Q_ExpGRF(BancoPrincipal),
      Q_GrfItem(BancoPrincipal) {
    setObjectName("F_ImpressaoEtiquetaInternaGRF");
    setWindowTitle("Selecionar Pacotes GRF");
    // The constant SELECIONADO column is not read here; each row's check state comes from Q_ExpGRF
    // in FormShow.
    Q_Grf.setSql("SELECT /*PRG# 4902*/ 0 SELECIONADO, P.* FROM KAPRO_PCP.PACOTE_GRF P ORDER BY P.ID_PACOTE_GRF");
    // Both this query and Q_ExpGRF read their layout ids from clause key 99, which this form only
    // clears (B_SairClick).
    Q_Layout.setSql(QStringList{"SELECT /*PRG# 4902*/ LE.ID_LAYOUT_EXP, LE.DESCRICAO FROM KAPRO_VEN.LAYOUT_EXP LE",
                                " WHERE LE.ID_LAYOUT_EXP IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 99)",
                                " ORDER BY LE.ID_LAYOUT_EXP ASC"});
    Q_ExpGRF.setSql(QStringList{"SELECT /*PRG# 4902*/ EXG.ID_PACOTE_GRF FROM KAPRO_VEN.LAYOUT_EXP_GRF EXG",
                                " WHERE EXG.ID_LAYOUT_EXP IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 99)",
                                " ORDER BY EXG.ID_PACOTE_GRF"});
    // Reads clause key 1, which btnConfirmarClick rewrites just before opening; rows come by
    // package and then by file, and `arquivos` keeps that order.
    Q_GrfItem.setSql(QStringList{
        "SELECT /*PRG# 4902*/ 1 SELECIONADO, G.ID_ARQUIVOS_GRF, G.NOME_ARQUIVO, P.DESCRICAO DESCRICAO_PACOTE",
        "  FROM KAPRO_PCP.ARQUIVOS_GRF G", "  JOIN KAPRO_PCP.PACOTE_GRF P ON P.ID_PACOTE_GRF = G.ID_PACOTE_GRF",
        " WHERE G.ID_PACOTE_GRF IN (SELECT NUMERO FROM KAPRO.CLAUSULA_IN WHERE CHAVE = 1)",
        " ORDER BY P.ID_PACOTE_GRF, G.ID_ARQUIVOS_GRF"});

    btnConfirmar = adicionaBotao("btnConfirmar", "&Arquivos", "Envia .GRF para a Impressora");
    btnPorta = adicionaBotao("btnPorta", "&Porta", "Porta Impressora");
    // The exit button goes last, after the two actions.
    ToolBar1->layout()->removeWidget(B_Sair);
    ToolBar1->layout()->addWidget(B_Sair);
    // Drops every connection from B_Sair to this form, so a click runs only B_SairClick and clause
    // key 99 is always cleared on the way out.
    disconnect(B_Sair, nullptr, this, nullptr);
    connect(B_Sair, &QPushButton::clicked, this, &TF_ImpressaoEtiquetaInternaGRF::B_SairClick);

    auto* raiz = new QVBoxLayout(Corpo);
    PageControl1 = new QTabWidget(Corpo);
    PageControl1->setObjectName("PageControl1");
    auto* pacotes = new QWidget;
    auto* colunaPacotes = new QVBoxLayout(pacotes);
    grdPacotes = tabela("grdPacotes", {"", "Código Pacote", "Descrição Pacote"}, pacotes);
    colunaPacotes->addWidget(grdPacotes, 1);
    auto* selecao = new QHBoxLayout;
    b_SelecionarTodos = new QPushButton("Todos", pacotes);
    b_SelecionarTodos->setToolTip("Selecionar Todos");
    b_DesmarcarTodos = new QPushButton("Nenhum", pacotes);
    b_DesmarcarTodos->setToolTip("Desmarcar Todos");
    b_InverterSelecao = new QPushButton("Inverter", pacotes);
    b_InverterSelecao->setToolTip("Inverter Seleção");
    for (QPushButton* b : {b_SelecionarTodos, b_DesmarcarTodos, b_InverterSelecao}) selecao->addWidget(b);
    selecao->addStretch(1);
    colunaPacotes->addLayout(selecao);
    PageControl1->addTab(pacotes, "Pacotes");
    // Created without a parent; addTab makes the tab widget its parent.
    grdLayouts = tabela("grdLayouts", {"Código", "Descrição"}, nullptr);
    PageControl1->addTab(grdLayouts, "Layouts Utilizados");
    raiz->addWidget(PageControl1);
    resize(520, 380);

    connect(btnConfirmar, &QPushButton::clicked, this, &TF_ImpressaoEtiquetaInternaGRF::btnConfirmarClick);
    connect(btnPorta, &QPushButton::clicked, this, &TF_ImpressaoEtiquetaInternaGRF::btnPortaClick);
    connect(b_SelecionarTodos, &QPushButton::clicked, this, [this] { MarcaTodos(true); });
    connect(b_DesmarcarTodos, &QPushButton::clicked, this, [this] { MarcaTodos(false); });
    connect(b_InverterSelecao, &QPushButton::clicked, this, &TF_ImpressaoEtiquetaInternaGRF::InverteSelecao);
}

void TF_ImpressaoEtiquetaInternaGRF::FormShow() {
    TF_Single_Form5::FormShow();
    Q_Grf.close();
    Q_Grf.open();
    Q_Layout.close();
    Q_Layout.open();
    // Every package a layout of the order needs is marked (a package two layouts share, too).
    Q_ExpGRF.close();
    Q_ExpGRF.open();
    // A set, so a package id returned for several layouts is kept once.
    QSet<double> usados;
    for (; !Q_ExpGRF.eof(); Q_ExpGRF.next()) usados.insert(Q_ExpGRF.fieldByName("ID_PACOTE_GRF").asFloat());

    grdPacotes->setRowCount(Q_Grf.recordCount());
    for (int i = 0; !Q_Grf.eof(); Q_Grf.next(), ++i) {
        const double id = Q_Grf.fieldByName("ID_PACOTE_GRF").asFloat();
        auto* marca = new QTableWidgetItem;
        marca->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        marca->setCheckState(usados.contains(id) ? Qt::Checked : Qt::Unchecked);
        // The package id rides on the check item, so confirming reads it from there rather than
        // parsing the text of column 1.
        marca->setData(Qt::UserRole, id);
        grdPacotes->setItem(i, 0, marca);
        // Shown with no decimals: an id of 12.0 becomes "12".
        grdPacotes->setItem(i, 1, texto(QString::number(id, 'f', 0)));
        grdPacotes->setItem(i, 2, texto(Q_Grf.fieldByName("DESCRICAO").asString()));
    }
    // Rewinds Q_Grf, which the loop left at its end.
    Q_Grf.first();
    grdLayouts->setRowCount(Q_Layout.recordCount());
    for (int i = 0; !Q_Layout.eof(); Q_Layout.next(), ++i) {
        grdLayouts->setItem(i, 0, texto(Q_Layout.fieldByName("ID_LAYOUT_EXP").asString()));
        grdLayouts->setItem(i, 1, texto(Q_Layout.fieldByName("DESCRICAO").asString()));
    }
    // Confirming needs at least one package row.
    btnConfirmar->setEnabled(grdPacotes->rowCount() > 0);
    PageControl1->setCurrentIndex(0);
}

// Reads the checkbox that FormShow put in column 0 of the row.
bool TF_ImpressaoEtiquetaInternaGRF::marcado(int linha) const {
    return grdPacotes->item(linha, 0)->checkState() == Qt::Checked;
}

void TF_ImpressaoEtiquetaInternaGRF::MarcaTodos(bool Marca) {
    for (int i = 0; i < grdPacotes->rowCount(); ++i)
        grdPacotes->item(i, 0)->setCheckState(Marca ? Qt::Checked : Qt::Unchecked);
}

void TF_ImpressaoEtiquetaInternaGRF::InverteSelecao() {
    for (int i = 0; i < grdPacotes->rowCount(); ++i)
        grdPacotes->item(i, 0)->setCheckState(marcado(i) ? Qt::Unchecked : Qt::Checked);
}

// The port dialog is modal and owned here, deleted as soon as it closes.
void TF_ImpressaoEtiquetaInternaGRF::btnPortaClick() {
    std::unique_ptr<TF_PortaImpressao> porta(Cria<TF_PortaImpressao>(this));
    kapro::ui::Shown s;
    s.kind = "janela";
    s.title = porta->windowTitle();
    kapro::ui::execModal(porta.get(), s);
}

void TF_ImpressaoEtiquetaInternaGRF::B_SairClick() {
    LimpaClausulaIn(99);
    close();
}

void TF_ImpressaoEtiquetaInternaGRF::btnConfirmarClick() {
    // Cleared first so ids from an earlier confirm never mix with the current marks; this happens
    // even when the port check below fails.
    LimpaClausulaIn(1);
    const std::optional<QString> porta = kapro::io::LePortaImpressao();
    if (!porta) {
        kapro::ui::messageBox("A porta de impressão não foi selecionada!", windowTitle(), {"OK"}, "erro", this);
        return;
    }
    // One clause row per checked package: with packages 3 and 7 checked, key 1 holds 3 and 7, and
    // Q_GrfItem returns the files of both.
    for (int i = 0; i < grdPacotes->rowCount(); ++i)
        if (marcado(i)) InsereClausulaIn(1, grdPacotes->item(i, 0)->data(Qt::UserRole).toDouble());
    Q_GrfItem.close();
    Q_GrfItem.open();
    // Empty both when nothing is checked and when the checked packages have no files.
    if (Q_GrfItem.isEmpty()) {
        kapro::ui::messageBox("É Necessário selecionar ao menos um pacote com arquivo!", windowTitle(), {"OK"},
                              "aviso", this);
        return;
    }
    // Each file starts selected, with an empty status; the sending dialog holds this list by
    // reference, so its marks and results land here.
    arquivos.clear();
    for (; !Q_GrfItem.eof(); Q_GrfItem.next())
        arquivos.append({Q_GrfItem.fieldByName("ID_ARQUIVOS_GRF").asFloat(),
                         Q_GrfItem.fieldByName("NOME_ARQUIVO").asString(),
                         Q_GrfItem.fieldByName("DESCRICAO_PACOTE").asString(), true, {}});
    std::unique_ptr<TF_ImpressaoEtiquetaInternaGRF_Enviar> envio(
        Cria<TF_ImpressaoEtiquetaInternaGRF_Enviar>(arquivos, this));
    // The port must be set before the dialog is shown, since sending reads sPorta.
    envio->sPorta = *porta;
    kapro::ui::Shown s;
    s.kind = "janela";
    s.title = envio->windowTitle();
    kapro::ui::execModal(envio.get(), s);
}
