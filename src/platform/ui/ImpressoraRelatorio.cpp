/*
 * Builds the report printer from one file-level setting: a PDF path that defineSaidaPdf sets and
 * saidaPdf reads back. impressoraRelatorio consults it each time it builds a printer, and every
 * printer it returns is A4 portrait, full page.
 */
#include "ImpressoraRelatorio.h"

#include <QPrinter>
#include <QPrinterInfo>

#include <stdexcept>

namespace kapro::ui {

namespace {
QString pdf;
}

void defineSaidaPdf(const QString& arquivo) { pdf = arquivo; }

QString saidaPdf() { return pdf; }

std::unique_ptr<QPrinter> impressoraRelatorio() {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!pdf.isEmpty()) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
    } else {
        const QPrinterInfo padrao = QPrinterInfo::defaultPrinter();
        // With no PDF path named and no default print destination, the caller gets a runtime_error
        // instead of a printer.
        if (padrao.isNull()) throw std::runtime_error("Nenhuma impressora padrão configurada.");
        printer->setPrinterName(padrao.printerName());
    }
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageOrientation(QPageLayout::Portrait);
    printer->setFullPage(true);
    return printer;
}

} // namespace kapro::ui
