#include "NavegacaoEnter.h"

#include <QAbstractItemView>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>
#include <QWidget>

namespace {

QTableView* gradeDe(QWidget* w) {
    for (; w; w = w->parentWidget())
        if (auto* t = qobject_cast<QTableView*>(w)) return t;
    return nullptr;
}

} // namespace

bool controleUsaEnter(const QWidget* controle) {
    for (const QWidget* w = controle; w; w = w->parentWidget()) {
        if (qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w)) return true;
        // Editable grids take Enter for their cells.
        if (qobject_cast<const QTableView*>(w) && w->property("gradeEditavel").toBool()) return true;
    }
    return false;
}

bool enterNaJanela(QWidget* janela) {
    QWidget* foco = janela->focusWidget();
    if (!foco) return false;
    if (controleUsaEnter(foco)) return false;
    if (QTableView* grade = gradeDe(foco)) {
        const QModelIndex atual = grade->currentIndex();
        const int colunas = grade->model() ? grade->model()->columnCount() : 0;
        if (colunas > 0) {
            int coluna = atual.isValid() ? atual.column() : -1;
            // Hidden columns are skipped, as the grid does not show them.
            for (int i = 0; i < colunas; ++i) {
                coluna = (coluna + 1) % colunas;
                if (!grade->isColumnHidden(coluna)) break;
            }
            const int linha = atual.isValid() ? atual.row() : 0;
            grade->setCurrentIndex(grade->model()->index(linha, coluna));
        }
        return true;
    }
    // The next control in tab order that can take the focus; the chain wraps at the end.
    for (QWidget* w = foco->nextInFocusChain(); w && w != foco; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() && janela->isAncestorOf(w) &&
            !w->focusProxy()) {
            w->setFocus(Qt::TabFocusReason);
            break;
        }
    }
    return true;
}
