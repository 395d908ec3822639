#include "FormatSettings.h"

#include <QRegularExpression>

#include <cmath>

namespace kapro::env {

FormatSettings& formatSettings() {
    static FormatSettings settings;
    return settings;
}

double textToFloat(const QString& text, bool* ok) {
    QString s = text.trimmed();
    const QChar sep = formatSettings().decimalSeparator;
    // Only the current separator makes a decimal point, as the operator's format says.
    const QChar other = sep == '.' ? QChar(',') : QChar('.');
    bool good = !s.isEmpty() && !s.contains(other);
    double v = 0;
    if (good) v = QString(s).replace(sep, '.').toDouble(&good);
    if (ok) *ok = good;
    return good ? v : 0;
}

QString floatToText(double value, int decimals, bool thousands) {
    const FormatSettings& f = formatSettings();
    QString s = QString::number(std::fabs(value), 'f', decimals);
    QString inteira = s.section('.', 0, 0);
    const QString fracao = decimals > 0 ? s.section('.', 1, 1) : QString();
    if (thousands)
        for (int i = int(inteira.size()) - 3; i > 0; i -= 3) inteira.insert(i, f.thousandSeparator);
    QString out = inteira;
    if (decimals > 0) out += f.decimalSeparator + fracao;
    const bool negative = value < 0 && QString::number(std::fabs(value), 'f', decimals).contains(QRegularExpression("[1-9]"));
    return negative ? '-' + out : out;
}

} // namespace kapro::env
