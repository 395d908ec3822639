// The station window's short cuts and its resizing.

#include "TF_ImpressaoEtiquetas.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

bool TF_ImpressaoEtiquetas::teclaPrevia(QKeyEvent* e) {
    if (FormKeyDown(e)) return true;
    return TF_Single_Form5::teclaPrevia(e);
}

bool TF_ImpressaoEtiquetas::FormKeyDown(QKeyEvent* e) {
    const int tecla = e->key();
    teclaPressionada = tecla;
    // Alt+F6, Alt+F9 and Alt+F11 need Alt alone; any other combination is the plain key.
    const bool soAlt = (e->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier;
    auto pode = [this](QWidget* w) { return w->isVisibleTo(this) && w->isEnabled(); };

    switch (tecla) {
    case Qt::Key_F1: B_ProducaoClick(); return false;
    case Qt::Key_F2: btnProdutoClick(); return true;
    case Qt::Key_F4:
        if (pnlPallet->isVisibleTo(this) && b_pallet->isVisibleTo(this)) b_palletClick();
        return false;
    case Qt::Key_F5:
        if (pode(b_confirmaLote))
            b_confirmaLoteClick();
        else
            BitBtn3Click();
        // Used up: once the label-quantity dialog it opened is gone the standard weight is
        // offered again, and this same key reaching the controls must not confirm it as a
        // weighing nobody made.
        return true;
    default: break;
    }
    if (soAlt && tecla == Qt::Key_F6) {
        if (B_Tara->isEnabled()) B_TaraClick();
        return false;
    }
    if (soAlt && tecla == Qt::Key_F11) {
        if (b_EstornaUltimaEtiqueta->isEnabled()) b_EstornaUltimaEtiquetaClick();
        return false;
    }
    switch (tecla) {
    case Qt::Key_F6:
        if (pnlPallet->isVisibleTo(this) && b_reabrirpallet->isVisibleTo(this)) b_reabrirpalletClick();
        return false;
    case Qt::Key_F7:
        // The label panel takes the key for its code; otherwise F7 is reprocessing.
        if (pnlEtiqueta->isVisibleTo(this))
            edtEtiqueta->setFocus();
        else
            B_ReprocessamentoClick();
        return false;
    case Qt::Key_F10: B_SegundaViaClick(); return false;
    case Qt::Key_F11: B_EstornoClick(); return false;
    case Qt::Key_F8: B_UltimaEtiquetaClick(); return false;
    case Qt::Key_F3:
        if (pnlLoteAbate->isVisibleTo(this)) {
            CarregaUltimosLotesAbate();
            if (dbeQuantidadePecas->hasFocus())
                dbeNumeroLote->setFocus();
            else if (dbeNumeroLote->hasFocus())
                dbeQuantidadePecas->setFocus();
            else
                dbeNumeroLote->setFocus();
        } else if (!LeituraEtiquetaTomaF3() && pode(DravikSpinEdit1)) {
            DravikSpinEdit1->setFocus();
        }
        // Used up: the key must not climb to the parents and open a reading again once the
        // dialog it opened is gone.
        return true;
    case Qt::Key_F9:
        if (soAlt) {
            B_LoteClick();
            return false;
        }
        btnLerPreEtiquetaClick();
        return true;
    default: break;
    }

    const bool campoLote = dbeNumeroLote->hasFocus() || dbeQuantidadePecas->hasFocus();
    if (!campoLote) {
        if (tecla == Qt::Key_F12 && pnlParar->isVisibleTo(this)) b_pararClick();
        return false;
    }
    switch (tecla) {
    case Qt::Key_Left:
        if (dbeQuantidadePecas->hasFocus()) dbeNumeroLote->setFocus();
        return false;
    case Qt::Key_Right:
        if (dbeNumeroLote->hasFocus()) dbeQuantidadePecas->setFocus();
        return false;
    case Qt::Key_Up:
    case Qt::Key_Down:
        moveLoteAbate(tecla == Qt::Key_Up ? -1 : 1);
        return true;
    default: return false;
    }
}

void TF_ImpressaoEtiquetas::resizeEvent(QResizeEvent* e) {
    TF_Single_Form5::resizeEvent(e);
    FormResize();
}

void TF_ImpressaoEtiquetas::FormResize() {
    linhasProdutosProcessos = std::max(0, pnlProdutosProcessos->height() / 50 - 1);
}
