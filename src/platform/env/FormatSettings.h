#pragma once

#include <QChar>
#include <QString>

namespace kapro::env {

// The library's process-wide number and date formats. The station window switches the
// decimal separator to "." while it is open and back to "," when it closes. Only windows
// read it; everything below them takes the separators it needs as arguments.
struct FormatSettings {
    QChar decimalSeparator = ',';
    QChar thousandSeparator = '.';
    QString shortDateFormat = "dd/MM/yyyy";
};

FormatSettings& formatSettings();

} // namespace kapro::env
