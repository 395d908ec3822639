/*
 * Dialog that reads one pre-label code and its piece count, checks both through `leitura`, and
 * closes with mrOk only when an accepted pre-label and a positive count are held. Enter in a
 * field, or leaving it, runs that field's exit handler. The label handler clears the previous
 * reading, asks leitura.Le for a verdict and, on acceptance, calls aoAceitar and fills the public
 * fields. The quantity handler checks a typed count and re-evaluates the Confirm button. A refusal
 * shows the standard message and throws Abort, which the event filter and the Confirm button
 * handler catch, so the dialog stays open.
 */
#include "TF_LeituraPreEtiqueta.h"

#include "common/Excecoes.h"
#include "forms/NavegacaoEnter.h"
#include "forms/Saida.h"
#include "forms/TF_MensagemPadrao.h"
#include "platform/ui/Dialogs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Parses the trimmed text as a decimal; text that does not parse gives 0, so HabilitaConfirmar
// treats an empty or non-numeric field as missing. For example, " 12 " gives 12 and "abc" gives 0.
double numero(const QString& texto) {
    bool ok = false;
    const double n = texto.trimmed().toDouble(&ok);
    return ok ? n : 0;
}

// A refusal: the standard message (no error sound), then the handler stops.
[[noreturn]] void recusa(const QString& texto) {
    MostraMensagemPadrao(texto, 15, false);
    throw Abort();
}

} // namespace

TF_LeituraPreEtiqueta::TF_LeituraPreEtiqueta(QWidget* parent) : TF_Global_Form5(parent) {
    setObjectName("F_LeituraPreEtiqueta");
    setWindowTitle("Leitura de Pré-Etiqueta");
    setKeyPreview(true);
    btnConfirmar = adicionaBotao("btnConfirmar", "&Confirmar", "Confirma a pré-etiqueta lida");
    btnCancelar = adicionaBotao("btnCancelar", "Cancela&r", "Cancela a leitura");
    btnConfirmar->setFixedWidth(90);
    btnCancelar->setFixedWidth(90);

    auto* raiz = new QVBoxLayout(Corpo);
    raiz->setContentsMargins(12, 12, 12, 12);
    auto* campos = new QFormLayout;
    QFont grande = font();
    grande.setPointSize(16);
    edtEtiqueta = new QLineEdit(Corpo);
    edtEtiqueta->setObjectName("edtEtiqueta");
    edtEtiqueta->setFont(grande);
    edtEtiqueta->setMinimumWidth(360);
    edtQtdePecas = new QLineEdit(Corpo);
    edtQtdePecas->setObjectName("edtQtdePecas");
    edtQtdePecas->setFont(grande);
    edtQtdePecas->setMaximumWidth(120);
    auto* l1 = new QLabel("Pré-Etiqueta", Corpo);
    auto* l2 = new QLabel("Quantidade Peças", Corpo);
    l1->setFont(grande);
    l2->setFont(grande);
    campos->addRow(l1, edtEtiqueta);
    campos->addRow(l2, edtQtdePecas);
    raiz->addLayout(campos);
    setTabOrder(edtEtiqueta, edtQtdePecas);

    // An Abort from a refusal ends only this click; the dialog stays open for another reading.
    connect(btnConfirmar, &QPushButton::clicked, this, [this] {
        try {
            btnConfirmarClick();
        } catch (const Abort&) {
        }
    });
    connect(btnCancelar, &QPushButton::clicked, this, &TF_LeituraPreEtiqueta::btnCancelarClick);
    // The filter takes Enter and Escape in both fields before the line edits see them.
    edtEtiqueta->installEventFilter(this);
    edtQtdePecas->installEventFilter(this);
    defineSaida(edtEtiqueta, [this] { edtEtiquetaExit(); });
    defineSaida(edtQtdePecas, [this] { edtQtdePecasExit(); });
    // Confirm starts disabled, and only HabilitaConfirmar enables it.
    btnConfirmar->setEnabled(false);
}

void TF_LeituraPreEtiqueta::quantidadeSomenteLeitura(bool somenteLeitura) {
    edtQtdePecas->setReadOnly(somenteLeitura);
    QPalette p = edtQtdePecas->palette();
    p.setColor(QPalette::Base, somenteLeitura ? QColor(0xC0, 0xC0, 0xC0) : QColor(Qt::white));
    edtQtdePecas->setPalette(p);
}

void TF_LeituraPreEtiqueta::FormShow() {
    // Applies the flags the station set before showing: the count is read-only under pre-weighing
    // and disabled when the line uses no quantity label.
    quantidadeSomenteLeitura(utilizaPrePesagem);
    edtQtdePecas->setEnabled(utilizaQuantidade);
    edtEtiqueta->setFocus();
}

int TF_LeituraPreEtiqueta::Mostra() {
    kapro::ui::Shown s;
    s.kind = "janela";
    s.title = windowTitle();
    return kapro::ui::execModal(this, s);
}

void TF_LeituraPreEtiqueta::FormKeyPress(QChar& Key) {
    // When enterNaJanela takes the Enter, the key is blanked so it goes no further.
    if (Key == QChar(13) && enterNaJanela(this)) Key = QChar(0);
}

bool TF_LeituraPreEtiqueta::eventFilter(QObject* o, QEvent* e) {
    // Enter in a field reads what it holds (a scanner ends every code with it), then moves on.
    if ((o == edtEtiqueta || o == edtQtdePecas) && e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            try {
                if (o == edtEtiqueta) {
                    // Clearing the remembered code makes edtEtiquetaExit check again, even when
                    // the same code is scanned twice.
                    codigoVerificado_.clear();
                    edtEtiquetaExit();
                    // Focus moves on only after an accepted pre-label (vID_PreEtiqueta > 0), and
                    // only if an immediate confirm has not already closed the dialog.
                    if (isVisible() && edtQtdePecas->isEnabled() && vID_PreEtiqueta > 0) edtQtdePecas->setFocus();
                } else {
                    edtQtdePecasExit();
                    if (isVisible() && btnConfirmar->isEnabled()) btnConfirmar->setFocus();
                }
            } catch (const Abort&) {
            }
            // Enter is consumed even after a refusal.
            return true;
        }
        if (tecla == Qt::Key_Escape) {
            // Escape in either field closes with mrCancel.
            btnCancelarClick();
            return true;
        }
    }
    return TF_Global_Form5::eventFilter(o, e);
}

// Returns to the empty reading and disables Confirm, so a refused label leaves nothing that could
// be confirmed.
void TF_LeituraPreEtiqueta::limpaLeitura() {
    FNumeroCaixa.clear();
    FProduto.clear();
    FQtdePecas.clear();
    vID_PreEtiqueta = 0;
    idTabelaPcp = 0;
    btnConfirmar->setEnabled(false);
}

void TF_LeituraPreEtiqueta::edtEtiquetaExit() {
    // With an empty field, any earlier reading is kept untouched.
    if (edtEtiqueta->text().trimmed().isEmpty()) return;
    // An unchanged code is not read again, so leaving the field twice neither re-runs Le nor calls
    // aoAceitar again.
    if (edtEtiqueta->text() == codigoVerificado_) return;
    // The code is remembered before Le runs, so a refused code is not re-checked on the next exit
    // either; only Enter forces a retry.
    codigoVerificado_ = edtEtiqueta->text();
    // Whatever was read before is gone: only the pre-label now in the field can be confirmed.
    limpaLeitura();
    edtQtdePecas->clear();
    const ResultadoPreEtiqueta r = leitura.Le(edtEtiqueta->text());
    // A Vazia result ends quietly, with the reading already cleared.
    if (r.situacao == SituacaoPreEtiqueta::Vazia) return;
    if (r.situacao == SituacaoPreEtiqueta::Recusada) {
        // Selecting the text lets the next scan replace the refused code.
        edtEtiqueta->selectAll();
        recusa(r.mensagem);
    }

    // Accepted: the station takes its product, then the pre-label counts.
    utilizaPrePesagem = r.dados.utilizaPrePesagem;
    quantidadeSomenteLeitura(utilizaPrePesagem);
    if (aoAceitar) aoAceitar(r);
    FProduto = QString::number(r.dados.codigoProduto);
    // The cast drops any fraction, so an id of 1234.0 is stored as "1234".
    FNumeroCaixa = QString::number(qint64(r.dados.idPreEtiqueta));
    vID_PreEtiqueta = r.dados.idPreEtiqueta;
    idTabelaPcp = r.dados.idTabelaPcp;
    // When no separate quantity label is awaited, the pre-label's own count fills the field;
    // otherwise the count stays empty until it is read.
    if (!r.aguardaQuantidade) {
        edtQtdePecas->setText(r.qtdePecas);
        FQtdePecas = r.qtdePecas;
    }
    if (!utilizaQuantidade) {
        // Without quantity labels an accepted pre-label confirms at once, and a failed check there
        // throws Abort like any other refusal.
        btnConfirmarClick();
        return;
    }
    edtQtdePecas->setFocus();
    HabilitaConfirmar();
}

void TF_LeituraPreEtiqueta::edtQtdePecasExit() {
    // Only a count the operator can type is checked here; a read-only or disabled field keeps what
    // the pre-label gave.
    if (!edtQtdePecas->isReadOnly() && edtQtdePecas->isEnabled()) {
        if (const auto m = LeituraPreEtiqueta::RecusaQuantidade(edtQtdePecas->text())) recusa(*m);
    }
    FQtdePecas = edtQtdePecas->text().trimmed();
    HabilitaConfirmar();
    // Under pre-weighing, a valid count confirms without the button being pressed.
    if (utilizaPrePesagem && btnConfirmar->isEnabled()) btnConfirmarClick();
}

void TF_LeituraPreEtiqueta::HabilitaConfirmar() {
    // All four conditions must hold, so a count of "0" or "x" keeps Confirm off.
    btnConfirmar->setEnabled(vID_PreEtiqueta > 0 && !FNumeroCaixa.isEmpty() && numero(FProduto) > 0 &&
                             numero(FQtdePecas) > 0);
}

void TF_LeituraPreEtiqueta::btnConfirmarClick() {
    // The checks are repeated here because this handler is also called directly from both exit
    // handlers, not only from the button.
    if (FNumeroCaixa.isEmpty() || vID_PreEtiqueta <= 0) recusa(LeituraPreEtiqueta::MensagemSemLeitura());
    if (FQtdePecas.isEmpty()) recusa(LeituraPreEtiqueta::MensagemSemQuantidade());
    // A count that came from the pre-label itself is checked here too, since edtQtdePecasExit
    // skips read-only fields.
    if (const auto m = LeituraPreEtiqueta::RecusaQuantidade(FQtdePecas)) recusa(*m);
    done(kapro::ui::mrOk);
}

void TF_LeituraPreEtiqueta::btnCancelarClick() { done(kapro::ui::mrCancel); }
