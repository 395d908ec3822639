/*
 * Asks how many identical labels to print for the station's last confirmed weighing and starts
 * that job through the station's ImprimeEtiqueta; the job is the station's v_gera_etiqueta thread.
 * Showing loads the company's maximum and sets the station's multiplas_etiquetas; closing waits
 * for any job, drops it and clears the flag. The quantity is checked against the maximum when its
 * field is left and again before printing. "&Cancela" is enabled only while a job started here may
 * still be running.
 */
#include "TF_ImpressaoEtiquetaQuantidade.h"

#include "TF_ImpressaoEtiquetas.h"
#include "forms/NumEdit.h"
#include "forms/Saida.h"
#include "forms/TF_MensagemPadrao.h"
#include "common/Excecoes.h"
#include "common/U_KAPRO.h"
#include "labels/TGeraEtiquetaTesteira.h"
#include "platform/ui/Dialogs.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

TF_ImpressaoEtiquetaQuantidade::TF_ImpressaoEtiquetaQuantidade(TF_ImpressaoEtiquetas* estacao)
    : TFilter5(estacao), Q_Parametros(BancoPrincipal), estacao_(estacao) {
    setObjectName("F_ImpressaoEtiquetaQuantidade");
    setWindowTitle("Informe a Quantidade de Etiquetas.....");
    SpeedButton2->setText("&Imprimir");
    SpeedButton1->setText("&Cancela");
    // An extra button: it returns mrOk through done, which leads to FormClose.
    B_Sair = adicionaBotao("B_Sair", "&Sair", "Sair do programa");
    B_Sair->setFlat(true);
    connect(B_Sair, &QPushButton::clicked, this, [this] { B_SairClick(); });

    auto* grade = new QGridLayout(Corpo);
    grade->setContentsMargins(16, 12, 16, 4);
    grade->addWidget(new QLabel("Quantidade", Corpo), 0, 0);
    nedQtdEtq = new TNumEdit(Corpo);
    nedQtdEtq->setObjectName("nedQtdEtq");
    nedQtdEtq->setDecimals(0);
    nedQtdEtq->setShowSeparator(false);
    QFont grande = nedQtdEtq->font();
    grande.setPointSize(18);
    nedQtdEtq->setFont(grande);
    grade->addWidget(nedQtdEtq, 0, 1);
    Gauge1 = new QProgressBar(Corpo);
    Gauge1->setObjectName("Gauge1");
    Gauge1->setRange(0, 1);
    Gauge1->setValue(0);
    grade->addWidget(Gauge1, 1, 0, 1, 2);
    Label2 = new QLabel(Corpo);
    Label2->setObjectName("Label2");
    grade->addWidget(Label2, 2, 0, 1, 2);
    BarEtiquetas = new QStatusBar(Corpo);
    BarEtiquetas->setObjectName("BarEtiquetas");
    BarEtiquetas->setSizeGripEnabled(false);
    grade->addWidget(BarEtiquetas, 3, 0, 1, 2);
    resize(360, 200);

    Q_Parametros.setSql(QStringList{"SELECT /* 6447 */ P.QUANTIDADE_MAX_ETIQ_MULTIPLA",
                                    "  FROM KAPRO_PCP.PARAMETROS P", " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA"});
    defineSaida(nedQtdEtq, [this] { nedQtdEtqExit(); });
}

int TF_ImpressaoEtiquetaQuantidade::Mostra() {
    kapro::ui::Shown s;
    s.kind = "janela";
    s.title = windowTitle();
    return kapro::ui::execModal(this, s);
}

// Zero when the parameters are not open or have no row for the company, and zero means no limit
// everywhere it is used.
double TF_ImpressaoEtiquetaQuantidade::limite() const {
    if (!Q_Parametros.active() || Q_Parametros.eof()) return 0;
    return Q_Parametros.fieldByName("QUANTIDADE_MAX_ETIQ_MULTIPLA").asFloat();
}

void TF_ImpressaoEtiquetaQuantidade::FormShow() {
    Gauge1->setValue(0);
    B_Sair->setEnabled(true);
    SpeedButton1->setEnabled(false);
    Label2->clear();
    BarEtiquetas->clearMessage();
    // Set on each show and cleared in FormClose.
    estacao_->multiplas_etiquetas = true;
    // The company of the station's own parameters.
    Q_Parametros.close();
    Q_Parametros.paramByName("CODIGO_EMPRESA").setAsInteger(estacao_->empresa());
    Q_Parametros.open();
    // Prefills the field with a nonzero limit: a limit of 50 shows 50.
    if (limite() != 0) nedQtdEtq->setValue(limite());
    nedQtdEtq->setFocus();
}

bool TF_ImpressaoEtiquetaQuantidade::quantidadePermitida() {
    const double max = limite();
    // With a limit of 50, a value of 60 is refused and 50 passes; 'g' with 15 digits prints the
    // limit with no trailing zeros.
    if (max != 0 && nedQtdEtq->Value() > max) {
        MostraMensagemPadrao("A quantidade máxima de etiquetas múltiplas não pode exceder o valor de " +
                                 QString::number(max, 'g', 15) +
                                 "!\rEste parâmetro está definido na guia Etiquetas.",
                             15, true);
        return false;
    }
    return true;
}

void TF_ImpressaoEtiquetaQuantidade::nedQtdEtqExit() {
    // After the message, a refused quantity throws Abort out of the field's exit handler instead
    // of returning.
    if (!quantidadePermitida()) throw Abort();
}

void TF_ImpressaoEtiquetaQuantidade::SpeedButton2Click() {
    if (!quantidadePermitida()) return;
    // Held so the pointer comparison below can tell whether ImprimeEtiqueta started a new job.
    const std::shared_ptr<TGeraEtiquetaTesteira> anterior = estacao_->v_gera_etiqueta;
    if (anterior && !anterior->processoTerminado()) {
        MostraMensagemPadrao("Processo em andamento !!!\r\rAguarde o encerramento", 25, true);
        return;
    }
    const double quantidade = nedQtdEtq->Value();
    // Zero or negative is refused; the field has no decimals, so int() drops nothing.
    if (quantidade <= 0) {
        MostraMensagemPadrao("Informe a quantidade de Etiquetas!", 25, true);
        return;
    }
    Label2->setText("Processando Impressão de Etiquetas...");
    qtde_etiquetas = int(quantidade);
    B_Sair->setEnabled(true);
    SpeedButton1->setEnabled(true);
    estacao_->ImprimeEtiqueta(qtde_etiquetas, estacao_->ultimaPesagemConfirmada);
    const std::shared_ptr<TGeraEtiquetaTesteira> job = estacao_->v_gera_etiqueta;
    // Null or the same job as before means nothing was started.
    if (!job || job == anterior) {
        // No job was started (nothing to print): idle.
        SpeedButton1->setEnabled(false);
        return;
    }
    // Queued, and holding only a weak_ptr so the lambda does not keep the job alive; a finished
    // signal from a job the station has since replaced leaves the dialog alone.
    connect(job.get(), &QThread::finished, this, [this, j = std::weak_ptr<TGeraEtiquetaTesteira>(job)] {
        if (j.lock() == estacao_->v_gera_etiqueta) ProcessoEncerrado();
    }, Qt::QueuedConnection);
    // The job may end before the connect; this covers that case, and a second call does no harm.
    if (job->processoTerminado()) ProcessoEncerrado();
}

void TF_ImpressaoEtiquetaQuantidade::ProcessoEncerrado() { SpeedButton1->setEnabled(false); }

void TF_ImpressaoEtiquetaQuantidade::SpeedButton1Click() {
    B_Sair->setEnabled(true);
    SpeedButton1->setEnabled(false);
    // Terminate asks the job to stop; the label text only changes when there is a job.
    if (estacao_->v_gera_etiqueta) {
        estacao_->v_gera_etiqueta->Terminate();
        Label2->setText("Processo Cancelado");
    }
}

void TF_ImpressaoEtiquetaQuantidade::B_SairClick() { done(kapro::ui::mrOk); }

void TF_ImpressaoEtiquetaQuantidade::FormClose(bool& podeFechar) {
    (void)podeFechar;
    // Exceptions from waiting are swallowed so the job is still dropped and the flag cleared.
    if (const std::shared_ptr<TGeraEtiquetaTesteira> job = estacao_->v_gera_etiqueta) {
        try {
            // Its calls to the window keep being answered while the dialog waits.
            estacao_->anfitriaoTarefas->aguarda(*job, true);
        } catch (const std::exception&) {
        }
    }
    estacao_->v_gera_etiqueta.reset();
    estacao_->multiplas_etiquetas = false;
}

// Both keys are consumed here, so Esc cancels the job rather than closing the dialog.
bool TF_ImpressaoEtiquetaQuantidade::teclaPrevia(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        SpeedButton1Click();
        return true;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // "&Imprimir" checks the quantity itself.
        SpeedButton2Click();
        return true;
    }
    return TFilter5::teclaPrevia(e);
}
