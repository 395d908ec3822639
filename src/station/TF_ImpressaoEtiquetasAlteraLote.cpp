/*
 * Reads a lot number, looks it up for the station's company, origin and operation, and on a match
 * fills loteInformado and shows the lot's description. Leaving the field, choosing from the search
 * (button or F3) and closing with OK all run the same lookup, ValidaLoteInformado. botaoSaida
 * records how the dialog ends: 2 for Cancel, Esc or the close box, which lets FormClose skip the
 * lookup.
 */
#include "TF_ImpressaoEtiquetasAlteraLote.h"

#include "TF_ImpressaoEtiquetas.h"
#include "TF_ImpressaoEtiquetasMensagem.h"
#include "forms/Saida.h"
#include "forms/TF_PesquisaGlobal5.h"
#include "platform/ui/Dialogs.h"
#include "common/ComandosLote.h"
#include "common/Excecoes.h"
#include "common/U_KAPRO.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TF_ImpressaoEtiquetasAlteraLote::TF_ImpressaoEtiquetasAlteraLote(TF_ImpressaoEtiquetas* estacao)
    : TFilter5(estacao), estacao_(estacao) {
    setObjectName("F_ImpressaoEtiquetasAlteraLote");
    setWindowTitle("Informe o Lote");
    auto* grade = new QGridLayout(Corpo);
    grade->setContentsMargins(16, 12, 16, 12);
    grade->addWidget(new QLabel("Lote", Corpo), 0, 0);
    Edit1 = new QLineEdit(Corpo);
    Edit1->setObjectName("Edit1");
    // Accepts digits from 0 to 999999999 only; an empty field is allowed here and becomes "0" at
    // the lookup.
    Edit1->setValidator(new QIntValidator(0, 999999999, Edit1));
    grade->addWidget(Edit1, 0, 1);
    SpeedButton3 = new QPushButton("...", Corpo);
    SpeedButton3->setObjectName("SpeedButton3");
    SpeedButton3->setToolTip("Pesquisa Produto");
    SpeedButton3->setFixedWidth(30);
    SpeedButton3->setFocusPolicy(Qt::NoFocus);
    grade->addWidget(SpeedButton3, 0, 2);
    Label16 = new QLabel("-", Corpo);
    Label16->setObjectName("Label16");
    grade->addWidget(Label16, 1, 0, 1, 3);
    CheckBox1 = new QCheckBox("Alterar Definitivo", Corpo);
    CheckBox1->setObjectName("CheckBox1");
    grade->addWidget(CheckBox1, 2, 0, 1, 3);
    resize(380, 170);
    connect(SpeedButton3, &QPushButton::clicked, this, &TF_ImpressaoEtiquetasAlteraLote::SpeedButton3Click);
    // Leaving the lot field runs the lookup through Edit1Exit.
    defineSaida(Edit1, [this] { Edit1Exit(); });
}

void TF_ImpressaoEtiquetasAlteraLote::FormShow() {
    Edit1->setFocus();
    // The answer OK until Cancel says otherwise; closing the window is Cancel.
    botaoSaida = 1;
}

int TF_ImpressaoEtiquetasAlteraLote::Mostra() {
    kapro::ui::Shown s;
    s.kind = "janela";
    s.title = windowTitle();
    return kapro::ui::execModal(this, s);
}

bool TF_ImpressaoEtiquetasAlteraLote::ValidaLoteInformado() {
    // A blank field is sent as lot 0, so the query always gets a number.
    if (Edit1->text().trimmed().isEmpty()) Edit1->setText("0");
    kapro::db::Query q(BancoPrincipal);
    q.setSql(comandos::ParametroLoteDialogo());
    q.paramByName("codigo_empresa").setValue(EmpresaPacote());
    q.paramByName("numero_lote").setAsFloat(Edit1->text().trimmed().toDouble());
    q.paramByName("origem").setAsString(estacao_->Origem);
    q.paramByName("operacao").setAsString(estacao_->Operacao);
    q.open();
    // Cleared before the eof test, so a refused lot leaves valido false and no data of an earlier
    // lot.
    loteInformado = {};
    if (q.eof()) {
        estacao_->mensagem("Lote inválido ou não permitido para o usuário!", 0, Qt::red);
        Edit1->setFocus();
        return false;
    }
    loteInformado.valido = true;
    loteInformado.idParametroLote = q.fieldByName("ID_PARAMETRO_LOTE").value();
    // Each flag is true only when its column holds exactly 1.
    loteInformado.validaQtdePeca = q.fieldByName("VALIDA_QTDE_PECA").asInteger() == 1;
    loteInformado.validaPeso = q.fieldByName("VALIDA_PESO").asInteger() == 1;
    loteInformado.descricao = q.fieldByName("DESCRICAO").asString();
    Label16->setText(loteInformado.descricao);
    return true;
}

void TF_ImpressaoEtiquetasAlteraLote::Edit1Exit() {
    // A refused lot keeps the focus in the field.
    if (!ValidaLoteInformado()) throw Abort();
}

void TF_ImpressaoEtiquetasAlteraLote::SpeedButton2Click() {
    // When limpaControleAtivo returns false the dialog stays open and botaoSaida is unchanged.
    if (!limpaControleAtivo(this)) return;
    botaoSaida = 1;
    done(kapro::ui::mrOk);
}

void TF_ImpressaoEtiquetasAlteraLote::SpeedButton1Click() {
    botaoSaida = 2;
    done(kapro::ui::mrCancel);
}

void TF_ImpressaoEtiquetasAlteraLote::reject() {
    // Esc is recorded as Cancel before the base class closes the dialog.
    botaoSaida = 2;
    TFilter5::reject();
}

void TF_ImpressaoEtiquetasAlteraLote::closeEvent(QCloseEvent* e) {
    // The close box counts as Cancel, so FormClose lets it close without a lookup.
    botaoSaida = 2;
    TFilter5::closeEvent(e);
}

void TF_ImpressaoEtiquetasAlteraLote::FormClose(bool& podeFechar) {
    // Cancel closes at once; any other answer closes only if the lookup finds the lot. For
    // example, with botaoSaida 1 and no matching row, podeFechar is false and the dialog stays
    // open.
    podeFechar = botaoSaida == 2 || ValidaLoteInformado();
}

void TF_ImpressaoEtiquetasAlteraLote::SpeedButton3Click() {
    // Company, origin, operation and user are the station's, never typed: they travel bound.
    const QVariant escolhido = F_PesquisaGlobal5->Open(
        comandos::PesquisaLote(), 1, 2, 3, pgWordSearch, {},
        {{"CODIGO_EMPRESA", EmpresaPacote()}, {"ORIGEM", estacao_->Origem}, {"OPERACAO", estacao_->Operacao},
         {"USUARIO", UsuarioAtual()}});
    if (escolhido.isNull()) return;
    bool numero = false;
    const double d = escolhido.toDouble(&numero);
    // A numeric choice is shown as a whole number, so 1234.0 becomes "1234"; anything else is
    // shown as its text.
    Edit1->setText(numero ? QString::number(qint64(d)) : escolhido.toString());
    try {
        Edit1Exit();
    } catch (const Abort&) {
        // Refused with its message; the focus stays in the field.
    }
}

bool TF_ImpressaoEtiquetasAlteraLote::teclaPrevia(QKeyEvent* e) {
    if (e->key() == Qt::Key_F3 && Edit1->hasFocus()) {
        // F3 in the lot field is consumed even when the search button is disabled, so the base
        // class never sees it.
        if (SpeedButton3->isEnabled()) SpeedButton3Click();
        return true;
    }
    return TFilter5::teclaPrevia(e);
}
