#include "NumEdit.h"

#include "FormatoAtual.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace {

QChar decimalSeparator() { return kapro::env::formatSettings().decimalSeparator; }

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The edit's own gap between the contents rectangle and the text.
constexpr int kHorizontalMargin = 2;

} // namespace

TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent) {
    QLineEdit::setAlignment(FAlignment | Qt::AlignVCenter);
    // Every change of the text, ours, typed or set from outside, is in the separator of the moment.
    connect(this, &QLineEdit::textChanged, this, [this] { textSeparator_ = decimalSeparator(); });
    writeText(realParaTextoAtual(0, FDecimals));
}

double TNumEdit::Value() const {
    const QString t = text();
    if (!objectName().isEmpty() && t == objectName()) return 0;
    const QChar sep = textSeparator_.isNull() ? decimalSeparator() : textSeparator_;
    QByteArray number = "0";
    bool haveSeparator = false;
    for (const QChar c : t) {
        if (isDigit(c)) {
            number += char(c.unicode());
        } else if (c == sep && !haveSeparator) {
            number += '.';
            haveSeparator = true;
        }
    }
    const double v = number.toDouble();
    // "-0" stays 0: only a number with a non-zero digit takes the sign.
    return (v != 0 && t.startsWith(QLatin1Char('-'))) ? -v : v;
}

void TNumEdit::setValue(double value) {
    writeText(realParaTextoAtual(value, FDecimals));
    if (hasFocus()) selectAll();
    update();
}

void TNumEdit::setDecimals(int decimals) {
    const double v = Value();
    FDecimals = std::clamp(decimals, 0, 18);
    writeText(realParaTextoAtual(v, FDecimals));
    if (hasFocus()) selectAll();
    update();
}

void TNumEdit::setShowSeparator(bool show) {
    FShowSeparator = show;
    update();
}

void TNumEdit::setAlignment(Qt::Alignment alignment) {
    FAlignment = alignment & Qt::AlignHorizontal_Mask;
    if (!FAlignment) FAlignment = Qt::AlignLeft;
    QLineEdit::setAlignment(FAlignment | Qt::AlignVCenter);
    if (hasFocus()) selectAll();
    update();
}

QString TNumEdit::displayedText() const {
    return showsFormatted() ? realParaTextoAtual(Value(), FDecimals, FShowSeparator) : text();
}

bool TNumEdit::inRange() const {
    if (FMinValue == 0 && FMaxValue == 0) return true;
    const double v = Value();
    return FMinValue <= v && v <= FMaxValue;
}

bool TNumEdit::showsFormatted() const {
    // A context menu of our own keeps the typing text on screen.
    return !hasFocus() && !(editing_ && QApplication::activePopupWidget());
}

void TNumEdit::writeText(const QString& text) {
    setText(text);
    textSeparator_ = decimalSeparator();
}

void TNumEdit::refuse() { kapro::ui::dialogs().beep(); }

void TNumEdit::reportOutOfRange() {
    const bool connected = isSignalConnected(QMetaMethod::fromSignal(&TNumEdit::outOfRange));
    if (!FOnOutOfRange && !connected) {
        kapro::ui::dialogs().beep();
        return;
    }
    if (FOnOutOfRange) FOnOutOfRange();
    if (connected) emit outOfRange();
}

void TNumEdit::focusInEvent(QFocusEvent* e) {
    // Coming back from a popup or another window resumes the typing as it was.
    const bool entering = !editing_;
    if (entering) {
        editing_ = true;
        writeText(realParaTextoAtual(Value(), FDecimals));
    }
    QLineEdit::focusInEvent(e);
    if (entering) {
        selectAll();
        selectAfterClick_ = e->reason() == Qt::MouseFocusReason;
    }
}

void TNumEdit::focusOutEvent(QFocusEvent* e) {
    selectAfterClick_ = false;
    const Qt::FocusReason reason = e->reason();
    // A popup or another window taking the focus is not leaving the control.
    const bool leaving = editing_ && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
    QWidget* next = QApplication::focusWidget();
    // Only a move to another control of this window is refused; hiding, disabling or closing
    // lets the focus go.
    if (leaving && !inRange() && next && next != this && next->window() == window() && isVisible() &&
        isEnabled()) {
        // Taken back at once, inside the focus change, so the other control is never entered.
        const QPointer<TNumEdit> self(this);
        const auto takeBack = [self] {
            if (!self) return;
            self->setFocus(Qt::OtherFocusReason);
            self->selectAll();
        };
        try {
            reportOutOfRange();
        } catch (...) {
            // A handler that shows its message and aborts still keeps the operator here.
            takeBack();
            throw;
        }
        takeBack();
        if (!self || self->hasFocus()) return;
    }
    if (leaving) editing_ = false;
    QLineEdit::focusOutEvent(e);
    update();
}

void TNumEdit::mousePressEvent(QMouseEvent* e) {
    QLineEdit::mousePressEvent(e);
    if (selectAfterClick_) {
        selectAfterClick_ = false;
        selectAll();
    }
}

void TNumEdit::keyPressEvent(QKeyEvent* e) {
    selectAfterClick_ = false;
    const bool clipboardKey =
        e->matches(QKeySequence::Copy) || e->matches(QKeySequence::Cut) || e->matches(QKeySequence::Paste);
    const Qt::KeyboardModifiers mods = e->modifiers();
    const bool control = mods & (Qt::ControlModifier | Qt::MetaModifier);

    if (clipboardKey || e->key() == Qt::Key_Backspace) {
        // Nothing goes in front of the sign of a negative value.
        if (Value() < 0 && cursorPosition() == 0 && !hasSelectedText()) {
            if (e->key() != Qt::Key_Backspace) refuse();
            return;
        }
        QLineEdit::keyPressEvent(e);
        return;
    }
    if (control && !(mods & Qt::AltModifier) && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z) {
        // Control characters other than copy, cut and paste.
        refuse();
        return;
    }
    const QString typed = e->text();
    if (control || (mods & Qt::AltModifier) || typed.isEmpty() || !typed.front().isPrint()) {
        // Caret movement, Delete, Enter, Esc, Tab and short cuts behave as in any edit.
        QLineEdit::keyPressEvent(e);
        return;
    }
    for (const QChar c : typed)
        if (!filterChar(c)) break;
    e->accept();
}

bool TNumEdit::filterChar(QChar c) {
    const QChar sep = decimalSeparator();
    if (c == QLatin1Char(',') || c == QLatin1Char('.')) c = sep;
    const bool digit = isDigit(c);
    const bool minus = c == QLatin1Char('-');
    if (!digit && !minus && c != sep) {
        refuse();
        return false;
    }
    if (!minus && Value() < 0 && cursorPosition() == 0 && !hasSelectedText()) {
        refuse();
        return false;
    }
    if (c == sep && FDecimals == 0) {
        refuse();
        return false;
    }
    const QString t = text();
    const bool allSelected = selectionLength() == t.size();

    if (minus) {
        if (allSelected)
            insert(QString(c));
        else
            toggleSign();
        return true;
    }

    const int sepAt = t.indexOf(sep);
    if (c == sep) {
        if (sepAt >= 0 && !allSelected) {
            setCursorPosition(sepAt + 1);
            return false;
        }
        if (hasSelectedText()) del();
        const int caret = cursorPosition();
        const int after = int(text().size()) - caret;
        if (after > FDecimals) {
            // Keep only as many characters after the separator as there are decimals.
            setSelection(caret + FDecimals, after - FDecimals);
            del();
            setCursorPosition(caret);
        }
        insert(QString(c));
        return true;
    }

    // A digit typed among full decimals pushes the last one out, or is refused at the end.
    const int caret = cursorPosition();
    if (sepAt >= 0 && !hasSelectedText() && caret > sepAt && t.size() - sepAt - 1 >= FDecimals) {
        if (caret >= t.size()) {
            refuse();
            return false;
        }
        setSelection(int(t.size()) - 1, 1);
        del();
        setCursorPosition(caret);
    }
    insert(QString(c));
    return true;
}

void TNumEdit::toggleSign() {
    const double v = Value();
    if (v == 0) return;
    const int start = selectionStart();
    const int length = selectionLength();
    const int caret = cursorPosition();
    int shift;
    if (v < 0) {
        setSelection(0, 1);
        del();
        shift = -1;
    } else {
        setCursorPosition(0);
        insert(QStringLiteral("-"));
        shift = 1;
    }
    // The caret and selection keep their places among the digits.
    const auto moved = [shift](int p) { return std::max(0, p + shift); };
    if (length > 0) {
        const int from = moved(start), to = moved(start + length);
        if (caret == start)
            setSelection(to, from - to);
        else
            setSelection(from, to - from);
    } else {
        setCursorPosition(moved(caret));
    }
}

void TNumEdit::paintEvent(QPaintEvent* e) {
    if (!showsFormatted()) {
        QLineEdit::paintEvent(e);
        return;
    }
    QPainter p(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &p, this);
    QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    r = r.marginsRemoved(textMargins()).adjusted(kHorizontalMargin, 0, -kHorizontalMargin, 0);
    p.setClipRect(r);
    p.setFont(font());
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    p.drawText(r, int(FAlignment | Qt::AlignVCenter) | Qt::TextSingleLine, displayedText());
}
