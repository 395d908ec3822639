#pragma once

#include <QString>

#include <memory>

class QPrinter;

namespace kapro::ui {

// A printer for reports on paper (A4): the default destination of the print system (CUPS),
// or a PDF file when one has been named for reports (previews and tests). Raises when there
// is neither.
std::unique_ptr<QPrinter> impressoraRelatorio();
void defineSaidaPdf(const QString& arquivo);
QString saidaPdf();

} // namespace kapro::ui
