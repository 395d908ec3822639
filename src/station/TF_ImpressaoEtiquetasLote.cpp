// The station window's production lot: the automatic lot of the order item or of the operation,
// its parameters, and the operator's own lot chosen in the lot-change dialog (for a while, or
// for good on the order item).

#include "TF_ImpressaoEtiquetas.h"

#include "TF_ImpressaoEtiquetasAlteraLote.h"
#include "TF_ImpressaoEtiquetasLogin.h"
#include "TF_ImpressaoEtiquetasMensagem.h"
#include "forms/TF_LoginLiberacaoPesagemDesossa.h"
#include "platform/ui/Dialogs.h"
#include "common/ComandosLote.h"
#include "common/U_KAPRO.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPort>

#include <memory>

using kapro::db::Query;

namespace {

// Copies the widget's palette, changes one colour role on the copy and sets it back, so the
// widget's other colours stay as they were.
void pinta(QWidget* w, QPalette::ColorRole papel, const QColor& cor) {
    QPalette p = w->palette();
    p.setColor(papel, cor);
    w->setPalette(p);
}

// A value that reads as a number is cut to its integer part and printed without decimals, e.g.
// 1234.0 gives "1234" and 12.7 gives "12"; a Null value or text that is not a number goes through
// toString unchanged.
QString numeroLote(const QVariant& v) {
    bool numero = false;
    const double d = v.toDouble(&numero);
    return numero && !v.isNull() ? QString::number(qint64(d)) : v.toString();
}

} // namespace

// Clears the lot parameter, the three lot checks and both labels, so no setting of the previous
// lot stays in force.
void TF_ImpressaoEtiquetas::semLote() {
    parametro_lote = QVariant();
    valida_qtde_peca = false;
    validaPesoMinimoMaximo = false;
    loteSobra = false;
    Label22->clear();
    Label16->clear();
}

// While the operator's own lot is in force, only the colours change and the labels keep that lot;
// otherwise the lot is looked up again and its parameters are loaded through CarregaParametroLote.
void TF_ImpressaoEtiquetas::BuscaLote() {
    registra("BuscaLote");
    if (gerandoCaixaEmLoteEspecificadoPeloUsuario) {
        // The operator's lot is in force: only its colour says so.
        for (QWidget* w : {static_cast<QWidget*>(Label22), static_cast<QWidget*>(Label16)})
            pinta(w, QPalette::WindowText, Qt::red);
        pinta(B_Lote, QPalette::ButtonText, Qt::red);
        return;
    }
    for (QWidget* w : {static_cast<QWidget*>(Label22), static_cast<QWidget*>(Label16)})
        pinta(w, QPalette::WindowText, Qt::blue);
    pinta(B_Lote, QPalette::ButtonText, QColor(0, 0, 128));

    // A Null date (the order has none, or there is no order) makes the lookup below use the
    // operation's lot instead of the order item's.
    const QVariant programacao =
        BuscaValor("KAPRO_PCP.TABELA_PCP", "DATA_PROGRAMACAO", "ID_TABELA_PCP", "", ordemProducao("ID_TABELA_PCP"));
    // Closed before setSql so the statement can be swapped and its parameters bound again on each
    // call.
    Q_BuscaLote.close();
    if (!programacao.isNull() && Q_DetalhesProduto.active() && !Edit2->text().trimmed().isEmpty()) {
        // The lot the order item names.
        Q_BuscaLote.setSql(sqlBuscaLoteOP);
        Q_BuscaLote.paramByName("id_tabela_pcp").setValue(detalhe("ID_TABELA_PCP"));
        Q_BuscaLote.paramByName("id_item_tabela_pcp").setValue(detalhe("ID_ITEM_TABELA_PCP"));
    } else {
        Q_BuscaLote.setSql(sqlBuscaLote);
        Q_BuscaLote.paramByName("operacao").setAsString(Operacao);
    }
    // These three parameters are bound for either statement, after setSql has chosen which one
    // runs.
    Q_BuscaLote.paramByName("codigo_empresa").setAsInteger(empresa());
    Q_BuscaLote.paramByName("origem").setAsString(Origem);
    Q_BuscaLote.paramByName("username").setAsString(UsuarioAtual());
    Q_BuscaLote.open();

    // Taken upper-case from the lookup; CarregaParametroLote may then replace it with the lot
    // parameter's OPERACAO_LOTE as stored, without upper-casing.
    operacao_lote = Q_BuscaLote.eof() ? QString() : Q_BuscaLote.fieldByName("Operação").asString().toUpper();
    if (Q_BuscaLote.eof()) {
        // No lot found is no lot in force: the next box must not carry another lot's id.
        semLote();
        mensagem({}, 0, corMensagem,
                 "Lote não cadastrado nos lotes de produção para este tipo de operação ou usuário sem permissão para o "
                 "mesmo!");
        return;
    }
    // Set before CarregaParametroLote, which reads the lot number back from this label.
    Label22->setText(numeroLote(Q_BuscaLote.fieldByName("Número do Lote").value()));
    Label16->setText(Q_BuscaLote.fieldByName("Descrição").asString());
    CarregaParametroLote();
}

void TF_ImpressaoEtiquetas::CarregaParametroLote() {
    registra("CarregaParametroLote");
    const QString numero = Label22->text().trimmed();
    // An empty or "0" number leaves the lot parameter and the checks as they were.
    if (numero.isEmpty() || numero == "0") return;
    Q_ParametroLote.close();
    Q_ParametroLote.paramByName("codigo_empresa").setAsInteger(empresa());
    // The label text is bound as a number, e.g. "1234" becomes 1234.0; text that is not a number
    // binds 0.
    Q_ParametroLote.paramByName("numero_lote").setAsFloat(numero.toDouble());
    Q_ParametroLote.open();
    // No parameter row for that lot: the message is shown and the earlier lot settings are kept.
    if (Q_ParametroLote.eof()) {
        mensagem("Lote inválido!", 0, Qt::red);
        return;
    }
    parametro_lote = Q_ParametroLote.fieldByName("ID_PARAMETRO_LOTE").value();
    valida_qtde_peca = Q_ParametroLote.fieldByName("VALIDA_QTDE_PECA").asInteger() == 1;
    validaPesoMinimoMaximo = Q_ParametroLote.fieldByName("VALIDA_PESO").asInteger() == 1;
    operacao_lote = Q_ParametroLote.fieldByName("OPERACAO_LOTE").asString();
    Label16->setText(Q_ParametroLote.fieldByName("DESCRICAO").asString());
    loteSobra = Q_ParametroLote.fieldByName("SOBRA_PRODUCAO").asInteger() == 1;
    // Only "RC" touches reclassifica, and only ever sets it; no other lot operation clears it
    // here.
    if (operacao_lote == "RC") reclassifica = true;
    ConfiguraPesoPadrao(false);
}

// The button toggles between two modes. With the operator's lot in force, a click returns to the
// automatic lot. Otherwise it checks the operator's right to change the lot, shows the lot-change
// dialog and applies the lot that was chosen.
void TF_ImpressaoEtiquetas::B_LoteClick() {
    registra("B_LoteClick");
    // A call while the button is disabled does nothing.
    if (!B_Lote->isEnabled()) return;
    if (gerandoCaixaEmLoteEspecificadoPeloUsuario) {
        B_Lote->setText("<F9>&Lote");
        gerandoCaixaEmLoteEspecificadoPeloUsuario = false;
        BuscaLote();
        return;
    }

    // May this operator change the lot, or someone who releases it with a password?
    bool permitido = false;
    auto recusa = [this](const QString& usuario) {
        mensagem("O usuário \"" + usuario + "\" não possui permissão para alterar o lote!", 13);
    };
    // Reopened on each click, so the rights read are the current ones.
    Q_Funcionario.close();
    Q_Funcionario.open();
    // No employee row shows no message and allows nothing. A zero right refuses the current user.
    // A right without the password flag set to 1 allows the change. The password flag opens the
    // release dialog.
    if (!Q_Funcionario.eof() && Q_Funcionario.fieldByName("PERMITE_ALTERAR_LOTE_IMP_EQTA").asInteger() != 0) {
        if (Q_Funcionario.fieldByName("SOLICITA_SENHA_ALTERA_LOTE").asInteger() != 1) {
            permitido = true;
        } else {
            std::unique_ptr<TF_LoginLiberacaoPesagemDesossa> liberacao(Cria<TF_LoginLiberacaoPesagemDesossa>(this));
            kapro::ui::Shown s;
            s.kind = "janela";
            s.title = liberacao->windowTitle();
            kapro::ui::execModal(liberacao.get(), s);
            // A release that is not confirmed allows nothing and shows no message.
            if (liberacao->Conected) {
                // The person who released the change is the one whose right counts.
                Query q(BancoPrincipal);
                q.setSql(comandos::FuncionarioAlteraLote());
                q.paramByName("USERNAME").setAsString(liberacao->Username);
                q.open();
                permitido = !q.eof();
                if (!permitido) recusa(liberacao->Username);
            }
        }
    } else if (!Q_Funcionario.eof()) {
        recusa(UsuarioAtual());
    }

    if (permitido) {
        // Weighing stops and the scale buffers are emptied while the dialog is open; afterwards
        // weighing resumes only when the login form names no scale file.
        pesagemAtiva = false;
        LimpaBuffersBalanca();
        std::unique_ptr<TF_ImpressaoEtiquetasAlteraLote> dialogo(Cria<TF_ImpressaoEtiquetasAlteraLote>(this));
        dialogo->Mostra();
        // Only the dialog's exit button 1, with a lot marked valid, applies anything.
        if (dialogo->botaoSaida == 1 && dialogo->loteInformado.valido) {
            const TF_ImpressaoEtiquetasAlteraLote::LoteInformado& lote = dialogo->loteInformado;
            // A row here means the current user may use that lot parameter; no row shows the
            // refusal message.
            Q_ValidaLote.close();
            Q_ValidaLote.paramByName("usuario").setAsString(UsuarioAtual());
            Q_ValidaLote.paramByName("id_parametro_lote").setValue(lote.idParametroLote);
            Q_ValidaLote.open();
            if (!Q_ValidaLote.eof()) {
                const bool definitivo = dialogo->CheckBox1->isChecked();
                const bool comOrdem = idOrdemAtual() != 0;
                // The order item keeps the lot for good before the station takes it: a change
                // the database refuses leaves the station's lot as it was.
                if (definitivo && comOrdem) {
                    Query q(BancoPrincipal);
                    q.setSql(comandos::AlteraLoteItem());
                    q.paramByName("id_parametro_lote").setValue(lote.idParametroLote);
                    q.paramByName("id_tabela_pcp").setAsFloat(idOrdemAtual());
                    q.paramByName("sequencial_produto").setValue(detalhe("SEQUENCIAL_PRODUTO"));
                    q.execSql();
                }
                // The dialog's values go in first; CarregaParametroLote then reloads them from the
                // lot number. If that lot is not found, it shows "Lote inválido!" and the dialog's
                // values stay.
                parametro_lote = lote.idParametroLote;
                valida_qtde_peca = lote.validaQtdePeca;
                validaPesoMinimoMaximo = lote.validaPeso;
                Label22->setText(dialogo->Edit1->text().trimmed());
                Label16->setText(lote.descricao);
                CarregaParametroLote();
                if (Edit2->isEnabled() && Edit2->isVisible()) Edit2->setFocus();
                // A permanent lot on an order item leaves the flag false, so the next BuscaLote
                // finds the item's lot. A temporary lot, or a permanent one without an order,
                // becomes the operator's lot.
                if (definitivo && !comOrdem) {
                    mensagem("O Lote não pode ser definitivo porque ainda não foi localizada a Ordem de Produção!", 15);
                    // It still applies to the following boxes, as the operator's lot.
                    gerandoCaixaEmLoteEspecificadoPeloUsuario = true;
                }
                if (!definitivo) gerandoCaixaEmLoteEspecificadoPeloUsuario = true;
            } else {
                mensagem({}, 0, corMensagem,
                         "Lote inexistente ou não permitido para o usuário! Verifique se está cadastrado nos lotes de "
                         "produção ou se o usuário possui permissão para o mesmo!");
            }
        }
        // The dialog is destroyed before weighing is allowed again.
        dialogo.reset();
        pesagemAtiva = login()->arquivo_balanca.isEmpty();
    }
    // This also runs after a refused or cancelled change while the flag is false, and then does
    // nothing.
    if (gerandoCaixaEmLoteEspecificadoPeloUsuario) {
        B_Lote->setText("<F9>&Voltar Lote");
        BuscaLote();
    }
}
