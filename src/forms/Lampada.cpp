/*
 * Draws a fixed 22-pixel round lamp in its lit colour, or that colour darkened when off,
 * repainting only when the state changes.
 */
#include "Lampada.h"

#include <QPainter>

Lampada::Lampada(const QColor& corAcesa, QWidget* parent) : QWidget(parent), corAcesa_(corAcesa) {
    setFixedSize(22, 22);
}

void Lampada::setAcesa(bool acesa) {
    if (acesa == acesa_) return;
    acesa_ = acesa;
    update();
}

void Lampada::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(80, 80, 80), 1));
    p.setBrush(acesa_ ? corAcesa_ : corAcesa_.darker(300));
    p.drawEllipse(rect().adjusted(2, 2, -2, -2));
}
