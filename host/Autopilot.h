#pragma once

#include <QObject>
#include <QString>

class QTimer;
class QWidget;

// Drives the station by itself, for a machine without a person at it (a server, a test): types
// the operator's password into the login and confirms it, saves a picture of the locked station,
// presses F1, saves the unlocked station, and leaves it with Esc. It prints each step.
class Autopilot : public QObject {
    Q_OBJECT
public:
    Autopilot(QString senha, QString pasta, QObject* parent = nullptr);
    // Starts watching for the windows; call before opening the station.
    void inicia();
    // Whether every step was done (the station opened, unlocked and closed).
    bool concluido() const { return passo_ == Passo::Concluido; }

private:
    enum class Passo { Login, Estacao, Liberada, Concluido };
    void tick();
    static QWidget* janela(const char* nome);
    void salva(QWidget* w, const QString& nome);
    void tecla(QWidget* janela, int key);

    QString senha_;
    QString pasta_;
    QTimer* timer_;
    Passo passo_ = Passo::Login;
    int espera_ = 0;
};
