#pragma once

#include "RelatorioInconsistencias.h"
#include "forms/TF_Single_Form5.h"
#include "platform/db/Query.h"

class QLabel;
class QTableView;

namespace kapro::ui {
class QueryTableModel;
}

// The accounting inconsistencies of a failed online accounting run, in a grid with a count
// and as a printable A4 report.
class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* parent = nullptr);

    QString sEmpresaContabil;
    QString sPeriodoContabil;
    kapro::db::Query Q_Inconsistencia;
    kapro::ui::QueryTableModel* DS_Inconsistencia;
    QTableView* cxGrid1;
    QLabel* lblTotal;
    QPushButton* B_Imprime;

    void FormCreate() override;
    void B_ImprimeClick();
    // The report as it will print: company, period and every row of the grid.
    RelatorioInconsistencias Relatorio();
    void RelatorioBeforePrint(RelatorioInconsistencias& relatorio) const;

    // Takes the rows of the (re)opened query into the grid and the count.
    void atualizaGrade();
    int Mostra();
};
