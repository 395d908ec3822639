/*
 * A window that lists the rows of the accounting inconsistency table in a grid through a query
 * model, shows their count and prints them. The constructor sets the query but does not open it.
 * The caller opens it, then calls atualizaGrade to refresh the model, name, hide and order the
 * columns, and fill the count. Relatorio walks the same open query to build the printable rows,
 * with the company and period that FormCreate computed.
 */
#include "TF_ProcessarContabilizacaoInconsistencia.h"

#include "common/U_KAPRO.h"
#include "forms/EstiloGrade.h"
#include "forms/FormatoAtual.h"
#include "platform/ui/ImpressoraRelatorio.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/QueryTableModel.h"

#include <QHeaderView>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// The grid's columns, in order: field and caption.
const std::pair<const char*, const char*> colunasGrade[] = {
    {"CODIGO_EMPRESA", "Empresa"}, {"DATA", "Data"},           {"CHAVE", "Chave"},
    {"ESPECIE", "Espécie"},        {"DOCUMENTO", "Documento"}, {"DESCRICAO", "Descrição"},
};
} // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* parent)
    : TF_Single_Form5(parent), Q_Inconsistencia(BancoPrincipal) {
    setWindowTitle("Inconsistências Contábeis");
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    resize(860, 460);
    // The grid's DESCRICAO is cut to 250 characters, while the report reads the full
    // DESCRICAO_ERRO column.
    Q_Inconsistencia.setSql(QStringList{"select i.*,", "       substr(i.descricao_erro, 1, 250) descricao",
                                        "  from kapro_fis.inconsistencia_contabilizacao i", "order by i.data,",
                                        "         i.especie"});
    // The model reads from Q_Inconsistencia and is owned by the window.
    DS_Inconsistencia = new kapro::ui::QueryTableModel(&Q_Inconsistencia, this);

    B_Imprime = adicionaBotao("B_Imprime", "&Imprime", "Imprimir o relatório");
    connect(B_Imprime, &QPushButton::clicked, this, &TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick);

    auto* layout = new QVBoxLayout(Corpo);
    cxGrid1 = new QTableView(Corpo);
    cxGrid1->setObjectName("cxGrid1");
    cxGrid1->setModel(DS_Inconsistencia);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    cxGrid1->horizontalHeader()->setStretchLastSection(true);
    AplicaEstiloGrade(cxGrid1);
    layout->addWidget(cxGrid1, 1);
    lblTotal = new QLabel(Corpo);
    lblTotal->setObjectName("lblTotal");
    layout->addWidget(lblTotal);
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate() {
    TF_Single_Form5::FormCreate();
    const QVariant empresa = EmpresaPacote();
    // A null company is looked up as company 0.
    sEmpresaContabil = NomeEmpresa(empresa.isNull() ? 0 : empresa.toDouble());
    const QString hoje = DataHoraServidor().toString("dd/MM/yyyy");
    // The period is a single day: the server's date on both sides of "a".
    sPeriodoContabil = hoje + " a " + hoje;
}

void TF_ProcessarContabilizacaoInconsistencia::atualizaGrade() {
    DS_Inconsistencia->refresh();
    QStringList mostradas;
    for (const auto& [campo, titulo] : colunasGrade) {
        mostradas << campo;
        DS_Inconsistencia->setCaption(campo, QString::fromUtf8(titulo));
    }
    // Any field not in colunasGrade is hidden. Names are compared in upper case, so a field the
    // query reports in lower case still matches.
    for (const QString& campo : Q_Inconsistencia.fieldNames())
        DS_Inconsistencia->setColumnHidden(campo, !mostradas.contains(campo.toUpper()));
    // The grid shows the columns in its own order, whatever order the table has.
    QHeaderView* cabecalho = cxGrid1->horizontalHeader();
    // moveSection works on visual positions, so each wanted column is found by its logical index
    // and moved to slot i. Going from 0 to 5 leaves the earlier moves in place.
    for (int i = 0; i < mostradas.size(); ++i) {
        const int coluna = DS_Inconsistencia->columnOfField(mostradas[i]);
        // A field missing from the query has no column and is skipped.
        if (coluna >= 0) cabecalho->moveSection(cabecalho->visualIndex(coluna), i);
    }
    lblTotal->setText("Total:" + realParaTextoAtual(Q_Inconsistencia.recordCount(), 0, true));
}

RelatorioInconsistencias TF_ProcessarContabilizacaoInconsistencia::Relatorio() {
    RelatorioInconsistencias r;
    // Company and period come from the strings FormCreate prepared; the emission time is the
    // server's.
    RelatorioBeforePrint(r);
    r.emissao = DataHoraServidor();
    // The loop moves the query's current record through every row, so the report holds what the
    // query holds, not only the visible columns.
    for (int i = 0; i < Q_Inconsistencia.recordCount(); ++i) {
        Q_Inconsistencia.setRecNo(i);
        // The report takes the whole DESCRICAO_ERRO, not the grid's 250-character cut.
        r.linhas.push_back({Q_Inconsistencia.fieldByName("CODIGO_EMPRESA").asString(),
                            Q_Inconsistencia.fieldByName("DATA").asString(),
                            Q_Inconsistencia.fieldByName("CHAVE").asString(),
                            Q_Inconsistencia.fieldByName("ESPECIE").asString(),
                            Q_Inconsistencia.fieldByName("DOCUMENTO").asString(),
                            Q_Inconsistencia.fieldByName("DESCRICAO_ERRO").asString()});
    }
    // The query is left on its first record rather than its last.
    Q_Inconsistencia.first();
    return r;
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint(RelatorioInconsistencias& relatorio) const {
    relatorio.pplbEmpresa = sEmpresaContabil;
    relatorio.pplbPeriodo = sPeriodoContabil;
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick() {
    const RelatorioInconsistencias relatorio = Relatorio();
    // The printer lives only for this click, and the returned page count is not used.
    std::unique_ptr<QPrinter> impressora = kapro::ui::impressoraRelatorio();
    relatorio.imprime(*impressora);
}

int TF_ProcessarContabilizacaoInconsistencia::Mostra() {
    kapro::ui::Shown s;
    s.kind = "janela";
    s.title = windowTitle();
    s.text = lblTotal->text();
    // The result of execModal is returned as is.
    return kapro::ui::execModal(this, s);
}
