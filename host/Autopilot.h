#pragma once

#include <QObject>
#include <QString>

class QTimer;
class QWidget;

// Drives the station by itself, for a machine without a person at it (a server, a test): types
// the operator's password into the login and confirms it, saves a picture of the locked station,
// presses F1, saves the unlocked station, types a demo product and reports the order the station
// found for it, waits for the scale to offer a weight, confirms it with F5 and reports what the
// station handed to printing, and leaves with Esc. It prints each step.
class Autopilot : public QObject {
    Q_OBJECT
public:
    // `produto`: the product code typed once the station is unlocked.
    Autopilot(QString senha, QString pasta, QString produto = "1001", QObject* parent = nullptr);
    // Starts watching for the windows; call before opening the station.
    void inicia();
    // Whether every step was done (the station opened, unlocked and closed).
    bool concluido() const { return passo_ == Passo::Concluido; }

private:
    enum class Passo { Login, Estacao, Liberada, Produto, Peso, Confirmacao, Concluido };
    void tick();
    static QWidget* janela(const char* nome);
    void salva(QWidget* w, const QString& nome);
    void tecla(QWidget* janela, int key, const QString& texto = {});
    // Answers a station message that is in the way (OK), saying what it was.
    bool respondeMensagem();

    QString senha_;
    QString pasta_;
    QString produto_;
    QTimer* timer_;
    Passo passo_ = Passo::Login;
    int espera_ = 0;
};
