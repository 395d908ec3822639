#pragma once

#include <QDateTime>
#include <QString>
#include <QVector>

#include <functional>

class QPaintDevice;
class QPagedPaintDevice;

// One accounting inconsistency as the report prints it.
struct LinhaInconsistencia {
    QString empresa;
    QString data;
    QString chave;
    QString especie;
    QString documento;
    QString descricao; // the whole error text, several lines if need be
};

// The A4 list of accounting inconsistencies: title, company and period, one block per
// inconsistency, and on each page a footer with the system's name, the print date and the
// page number. Margins 6.35 mm left, right and top, 19.05 mm bottom.
struct RelatorioInconsistencias {
    QString pplbEmpresa;
    QString pplbPeriodo;
    QString nomeSistema = "Kapro";
    QDateTime emissao;
    QVector<LinhaInconsistencia> linhas;

    // Paints on a page device (a printer or a PDF writer); returns the number of pages.
    int imprime(QPagedPaintDevice& dispositivo) const;
    // Paints on any surface; `novaPagina` starts the next page and returns false to stop
    // (a picture of the first page, say).
    int imprime(QPaintDevice& dispositivo, const std::function<bool()>& novaPagina) const;
};
