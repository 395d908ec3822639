/*
 * Paints the inconsistency report with a QPainter, turning millimetre measures into device pixels
 * through the device's logical DPI. The paged overload passes the device's newPage to the generic
 * one. The generic one draws a header at the start of each page and measures each row to see
 * whether it fits above the footer band. When a row does not fit, it draws the footer before
 * asking for another page.
 */
#include "RelatorioInconsistencias.h"

#include <QPagedPaintDevice>
#include <QPainter>

namespace {

constexpr double mmPorPolegada = 25.4;

struct Coluna {
    const char* titulo;
    // The six widths sum to 197.3 mm (16+24+30+20+27+80.3), which is A4's 210 mm less two 6.35 mm
    // margins.
    double larguraMm;
};

// Widths in millimetres across the 197.3 mm between the side margins.
const Coluna colunas[] = {{"Empresa", 16}, {"Data", 24}, {"Chave", 30}, {"Espécie", 20}, {"Documento", 27},
                          {"Descrição", 80.3}};

} // namespace

int RelatorioInconsistencias::imprime(QPagedPaintDevice& dispositivo) const {
    return imprime(static_cast<QPaintDevice&>(dispositivo), [&dispositivo] { return dispositivo.newPage(); });
}

int RelatorioInconsistencias::imprime(QPaintDevice& dispositivo, const std::function<bool()>& novaPagina) const {
    QPainter p(&dispositivo);
    const double dpi = dispositivo.logicalDpiX();
    // The conversion truncates toward zero and uses the horizontal DPI for vertical measures too.
    // For example, at 96 dpi, mm(6.35) is 6.35*96/25.4 = 24 pixels.
    auto mm = [dpi](double v) { return int(v * dpi / mmPorPolegada); };
    const QRect pagina(0, 0, dispositivo.width(), dispositivo.height());
    const int esquerda = mm(6.35), direita = pagina.width() - mm(6.35), topo = mm(6.35);
    // base is the lowest y a row may reach. The footer line sits 4 mm below it, inside the 19.05
    // mm bottom margin.
    const int base = pagina.height() - mm(19.05);

    QFont normal("Verdana");
    normal.setPointSizeF(8);
    QFont negrito = normal;
    negrito.setBold(true);
    QFont titulo = negrito;
    titulo.setPointSizeF(12);
    // Without an emission time, the moment painting starts is printed, and that same text goes on
    // every page.
    const QString emitido = (emissao.isValid() ? emissao : QDateTime::currentDateTime()).toString("dd/MM/yyyy HH:mm");

    int paginaAtual = 0;
    int y = 0;
    // The footer's three texts share one strip, aligned left, centre and right. It prints
    // paginaAtual as it stands when the footer is drawn.
    auto rodape = [&] {
        p.setFont(normal);
        const int yr = base + mm(4);
        p.drawLine(esquerda, yr, direita, yr);
        const QRect faixa(esquerda, yr + mm(1), direita - esquerda, mm(5));
        p.drawText(faixa, Qt::AlignLeft | Qt::AlignVCenter, nomeSistema);
        p.drawText(faixa, Qt::AlignHCenter | Qt::AlignVCenter, "Emissão: " + emitido);
        p.drawText(faixa, Qt::AlignRight | Qt::AlignVCenter, "Pag.: " + QString::number(paginaAtual));
    };
    auto cabecalho = [&] {
        // Because only the header counts pages, the returned count equals the number of headers
        // drawn.
        ++paginaAtual;
        y = topo;
        p.setFont(titulo);
        p.drawText(QRect(esquerda, y, direita - esquerda, mm(7)), Qt::AlignCenter,
                   "Relação Inconsistências Contabilização");
        y += mm(9);
        p.setFont(negrito);
        p.drawText(QRect(esquerda, y, mm(20), mm(5)), Qt::AlignLeft | Qt::AlignVCenter, "Empresa:");
        p.setFont(normal);
        p.drawText(QRect(esquerda + mm(20), y, mm(110), mm(5)), Qt::AlignLeft | Qt::AlignVCenter, pplbEmpresa);
        p.setFont(negrito);
        p.drawText(QRect(esquerda + mm(132), y, mm(18), mm(5)), Qt::AlignLeft | Qt::AlignVCenter, "Período:");
        p.setFont(normal);
        p.drawText(QRect(esquerda + mm(150), y, direita - esquerda - mm(150), mm(5)), Qt::AlignLeft | Qt::AlignVCenter,
                   pplbPeriodo);
        y += mm(8);
        p.setFont(negrito);
        int x = esquerda;
        // Header x positions add the same rounded widths the rows use, so titles and cells line
        // up.
        for (const Coluna& c : colunas) {
            p.drawText(QRect(x, y, mm(c.larguraMm), mm(5)), Qt::AlignLeft | Qt::AlignVCenter,
                       QString::fromUtf8(c.titulo));
            x += mm(c.larguraMm);
        }
        y += mm(5);
        p.drawLine(esquerda, y, direita, y);
        y += mm(1.5);
        p.setFont(normal);
    };

    cabecalho();
    for (const LinhaInconsistencia& l : linhas) {
        const QString valores[] = {l.empresa, l.data, l.chave, l.especie, l.documento, l.descricao};
        // The tallest cell sets the line's height.
        int altura = mm(4.5);
        // Each cell is measured with word wrap in an almost unbounded box 1 mm narrower than its
        // column. The 1 mm is left as a gap, and 4.5 mm is the minimum row height.
        for (int i = 0; i < 6; ++i) {
            const QRect medida =
                p.boundingRect(QRect(0, 0, mm(colunas[i].larguraMm) - mm(1), 100000), Qt::TextWordWrap, valores[i]);
            altura = std::max(altura, medida.height() + mm(1));
        }
        // When the row would cross base, the page is closed with its footer. If novaPagina
        // refuses, painting stops and the pages so far are returned without that row.
        if (y + altura > base) {
            rodape();
            if (!novaPagina()) return paginaAtual;
            cabecalho();
        }
        int x = esquerda;
        for (int i = 0; i < 6; ++i) {
            const int largura = mm(colunas[i].larguraMm);
            p.drawText(QRect(x, y, largura - mm(1), altura), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, valores[i]);
            x += largura;
        }
        y += altura;
    }
    // The last page gets its footer here, including when there are no rows.
    rodape();
    return paginaAtual;
}
