#pragma once

#include "forms/TF_Single_Form5.h"
#include "labels/EnvioGrf.h"

class QPlainTextEdit;
class QTableWidget;

// The GRF sending dialog ("Selecionar Arquivos"): the files of the chosen packages, each sent to
// the port with its outcome.
class TF_ImpressaoEtiquetaInternaGRF_Enviar : public TF_Single_Form5 {
    Q_OBJECT
public:
    TF_ImpressaoEtiquetaInternaGRF_Enviar(QList<ArquivoGrf>& arquivos, QWidget* parent = nullptr);

    QString sPorta;
    QTableWidget* grdArquivos;
    QPlainTextEdit* Memo1;
    QPushButton* btnConfirmar;

    void FormShow() override;
    void btnConfirmarClick();

private:
    void mostraArquivos();
    QList<ArquivoGrf>& arquivos_;
};
