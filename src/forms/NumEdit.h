#pragma once

#include <QLineEdit>

#include <functional>

class QFocusEvent;
class QKeyEvent;
class QMouseEvent;
class QPaintEvent;

// One-line edit for numbers. While it has the focus it shows the plain number for typing;
// without it, it paints the number with a fixed count of decimals and, optionally, thousands
// separators. Keys are filtered so that only a number can be typed, the minus key toggles the
// sign, and the control keeps the focus while its value lies outside [MinValue, MaxValue].
// Separators are always the library's current ones (kapro::env::formatSettings()).
class TNumEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(double Value READ Value WRITE setValue)
    Q_PROPERTY(int Decimals READ Decimals WRITE setDecimals)
    Q_PROPERTY(double MinValue READ MinValue WRITE setMinValue)
    Q_PROPERTY(double MaxValue READ MaxValue WRITE setMaxValue)
    Q_PROPERTY(bool ShowSeparator READ ShowSeparator WRITE setShowSeparator)
    Q_PROPERTY(Qt::Alignment Alignment READ Alignment WRITE setAlignment)

public:
    explicit TNumEdit(QWidget* parent = nullptr);

    // The number in the text: its digits and first decimal separator, negative when the text
    // starts with "-". Any other character is ignored; the control's own name reads as 0.
    double Value() const;
    // Writes the number in fixed notation with Decimals decimals.
    void setValue(double value);

    int Decimals() const { return FDecimals; }
    void setDecimals(int decimals);   // 0..18, re-formats the current value

    // Both bounds 0: no range check.
    double MinValue() const { return FMinValue; }
    void setMinValue(double value) { FMinValue = value; }
    double MaxValue() const { return FMaxValue; }
    void setMaxValue(double value) { FMaxValue = value; }

    bool ShowSeparator() const { return FShowSeparator; }
    void setShowSeparator(bool show);

    // Qt::AlignLeft, Qt::AlignRight or Qt::AlignHCenter; applies to typing and painting.
    Qt::Alignment Alignment() const { return FAlignment; }
    void setAlignment(Qt::Alignment alignment);

    // Called when the control is left with a value out of range. With no function assigned
    // and nothing connected to outOfRange(), the control beeps.
    const std::function<void()>& OnOutOfRange() const { return FOnOutOfRange; }
    void setOnOutOfRange(std::function<void()> handler) { FOnOutOfRange = std::move(handler); }

    // The text as the operator sees it: the typing text while focused, else the formatted value.
    QString displayedText() const;

signals:
    void outOfRange();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    bool inRange() const;
    bool showsFormatted() const;
    void writeText(const QString& text);
    void reportOutOfRange();
    void refuse();
    // The filter for one typed character; false when it was refused or dropped.
    bool filterChar(QChar c);
    void toggleSign();

    Qt::Alignment FAlignment = Qt::AlignRight;
    int FDecimals = 2;
    double FMaxValue = 0;
    double FMinValue = 0;
    bool FShowSeparator = true;
    std::function<void()> FOnOutOfRange;

    // Between a real enter and a real leave; a popup or another window taking the focus
    // for a while does not end it.
    bool editing_ = false;
    // Entered by a mouse click: the click places the caret, then all is selected.
    bool selectAfterClick_ = false;
    // The decimal separator in force when the text last changed, so that a later switch of
    // the library's separator does not change the number the text holds.
    QChar textSeparator_;
};
