/*
 * Shows the GRF files it is given by reference, lets the operator uncheck some, and sends the
 * checked ones to sPorta through EnviaArquivosGrf. The list belongs to the caller: checkbox
 * changes are written straight into it through itemChanged, and after each send the grid is
 * rebuilt from it, so whatever the send wrote into the entries appears. sPorta must be set before
 * "&Enviar" is pressed.
 */
#include "TF_ImpressaoEtiquetaInternaGRF_Enviar.h"

#include "common/U_KAPRO.h"
#include "platform/io/SaidaImpressora.h"
#include "platform/ui/Dialogs.h"

#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// Keeps a reference, so the caller's list must outlive this dialog.
TF_ImpressaoEtiquetaInternaGRF_Enviar::TF_ImpressaoEtiquetaInternaGRF_Enviar(QList<ArquivoGrf>& arquivos,
                                                                             QWidget* parent)
    : TF_Single_Form5(parent), arquivos_(arquivos) {
    setObjectName("F_ImpressaoEtiquetaInternaGRF_Enviar");
    setWindowTitle("Selecionar Arquivos");
    btnConfirmar = adicionaBotao("btnConfirmar", "&Enviar", "Envia os arquivos para a impressora");
    ToolBar1->layout()->removeWidget(B_Sair);
    ToolBar1->layout()->addWidget(B_Sair);

    auto* raiz = new QVBoxLayout(Corpo);
    grdArquivos = new QTableWidget(0, 5, Corpo);
    grdArquivos->setObjectName("grdArquivos");
    grdArquivos->setHorizontalHeaderLabels({"", "Arquivo GRF", "ID", "Pacote", "Status"});
    grdArquivos->verticalHeader()->hide();
    grdArquivos->horizontalHeader()->setStretchLastSection(true);
    grdArquivos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Memo1 = new QPlainTextEdit(Corpo);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    raiz->addWidget(grdArquivos, 2);
    raiz->addWidget(Memo1, 1);
    resize(620, 420);
    connect(btnConfirmar, &QPushButton::clicked, this, &TF_ImpressaoEtiquetaInternaGRF_Enviar::btnConfirmarClick);
    // The operator's marks go back to the list.
    connect(grdArquivos, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // Only column 0 carries a mark, and the row is checked against the list size before
        // indexing.
        if (item->column() == 0 && item->row() < arquivos_.size())
            arquivos_[item->row()].selecionado = item->checkState() == Qt::Checked;
    });
}

void TF_ImpressaoEtiquetaInternaGRF_Enviar::FormShow() {
    TF_Single_Form5::FormShow();
    mostraArquivos();
}

void TF_ImpressaoEtiquetaInternaGRF_Enviar::mostraArquivos() {
    // Blocks itemChanged while the grid is rebuilt, so filling cells never writes back into the
    // list.
    const QSignalBlocker bloqueio(grdArquivos);
    grdArquivos->setRowCount(int(arquivos_.size()));
    for (int i = 0; i < arquivos_.size(); ++i) {
        const ArquivoGrf& a = arquivos_[i];
        auto* marca = new QTableWidgetItem;
        marca->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        marca->setCheckState(a.selecionado ? Qt::Checked : Qt::Unchecked);
        grdArquivos->setItem(i, 0, marca);
        grdArquivos->setItem(i, 1, new QTableWidgetItem(a.nomeArquivo));
        grdArquivos->setItem(i, 2, new QTableWidgetItem(QString::number(a.idArquivosGrf, 'f', 0)));
        grdArquivos->setItem(i, 3, new QTableWidgetItem(a.descricaoPacote));
        grdArquivos->setItem(i, 4, new QTableWidgetItem(a.status));
    }
}

void TF_ImpressaoEtiquetaInternaGRF_Enviar::btnConfirmarClick() {
    Memo1->clear();
    // With nothing selected nothing is sent and the memo stays empty.
    if (std::none_of(arquivos_.begin(), arquivos_.end(), [](const ArquivoGrf& a) { return a.selecionado; })) {
        kapro::ui::messageBox("É Necessário selecionar ao menos um arquivo!", windowTitle(), {"OK"}, "aviso", this);
        return;
    }
    kapro::io::SaidaImpressora saida;
    const ResultadoEnvioGrf r = EnviaArquivosGrf(arquivos_, sPorta, NomeEstacao(), saida);
    // Redrawn before the port check, so the grid reflects the list even when the port is refused.
    mostraArquivos();
    // On an invalid port the memo stays cleared and the result lines are not shown.
    if (r.portaInvalida) {
        kapro::ui::messageBox("Porta inválida! (" + sPorta + ")", windowTitle(), {"OK"}, "erro", this);
        return;
    }
    Memo1->setPlainText(r.linhas.join('\n'));
    // One failed file is enough for the warning instead of the completion message.
    if (r.falhas > 0)
        kapro::ui::messageBox("Procedimento de Envio concluído com falhas, verifique e tente novamente!",
                              windowTitle(), {"OK"}, "aviso", this);
    else
        kapro::ui::messageBox("Procedimento de Envio concluído!", windowTitle(), {"OK"}, "informacao", this);
}
