#pragma once

#include "forms/TF_Single_Form5.h"
#include "labels/EnvioGrf.h"
#include "platform/db/Query.h"

class QTabWidget;
class QTableWidget;

// The GRF package dialog ("Selecionar Pacotes GRF"): the packages of graphic files, those the
// current order's layouts need already marked, and the port the chosen files go to.
class TF_ImpressaoEtiquetaInternaGRF : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ImpressaoEtiquetaInternaGRF(QWidget* parent = nullptr);

    kapro::db::Query Q_Grf;
    kapro::db::Query Q_Layout;
    kapro::db::Query Q_ExpGRF;
    kapro::db::Query Q_GrfItem;
    // The files of the chosen packages (Q_GrfItem), as the sending dialog works on them.
    QList<ArquivoGrf> arquivos;

    QTabWidget* PageControl1;
    QTableWidget* grdPacotes;
    QTableWidget* grdLayouts;
    QPushButton* btnConfirmar;
    QPushButton* btnPorta;
    QPushButton* b_SelecionarTodos;
    QPushButton* b_DesmarcarTodos;
    QPushButton* b_InverterSelecao;

    void FormShow() override;
    void btnConfirmarClick();
    void btnPortaClick();
    void B_SairClick();
    void MarcaTodos(bool Marca);
    void InverteSelecao();
    bool marcado(int linha) const;
};
