#pragma once

#include <QChar>
#include <QString>

namespace kapro::env {

// The library's process-wide number and date formats. The station window switches the
// decimal separator to "." while it is open and back to "," when it closes.
struct FormatSettings {
    QChar decimalSeparator = ',';
    QChar thousandSeparator = '.';
    QString shortDateFormat = "dd/MM/yyyy";
};

FormatSettings& formatSettings();

// A number typed or stored with the current decimal separator; ok=false when it is not one.
double textToFloat(const QString& text, bool* ok = nullptr);
// A number with `decimals` decimals in the current format, with or without thousands separators.
QString floatToText(double value, int decimals, bool thousands = false);

} // namespace kapro::env
