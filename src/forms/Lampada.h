#pragma once

#include <QColor>
#include <QWidget>

// A round lamp of the station (scale connected, weight ready to confirm).
class Lampada : public QWidget {
    Q_OBJECT
    // Read by whoever watches the station from outside its code (the host's autopilot).
    Q_PROPERTY(bool acesa READ acesa)
public:
    explicit Lampada(const QColor& corAcesa, QWidget* parent = nullptr);
    void setAcesa(bool acesa);
    bool acesa() const { return acesa_; }
    QSize sizeHint() const override { return {22, 22}; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QColor corAcesa_;
    bool acesa_ = false;
};
