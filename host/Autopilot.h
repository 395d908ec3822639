#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>

class QTimer;
class QWidget;

// Drives the station by itself, for a machine without a person at it (a server, a test): types
// the operator's password into the login and confirms it, saves a picture of the locked station,
// presses F1, saves the unlocked station, types a demo product and reports the order the station
// found for it, waits for the scale to offer a weight, confirms it with F5 and reports what the
// station handed to printing and the box it printed, `caixas` times. Then one weighing in
// multiple-label mode printed as two boxes through the quantity dialog, and the first box
// reprocessed (F7, identified by its number with a second-copy reason, weighed again); that
// last box is reprinted and reversed (AutopilotCorrecoes.cpp); then a pre-label of the
// portioned filé mignon is read with the internal labels of its pieces and that box confirmed
// too (AutopilotLeitura.cpp), and it leaves with Esc. It prints each step.
class Autopilot : public QObject {
    Q_OBJECT
public:
    // `produto`: the product code typed once the station is unlocked.
    Autopilot(QString senha, QString pasta, QString produto = "1001", int caixas = 1, QObject* parent = nullptr);
    // Starts watching for the windows; call before opening the station.
    void inicia();
    // Whether every step was done (the station opened, unlocked and closed).
    bool concluido() const { return passo_ == Passo::Concluido; }

private:
    enum class Passo {
        Login, Estacao, Liberada, Produto, Peso, Confirmacao, Impressa,
        Multiplas, Quantidade, Reprocesso, Identificacao, ReprocessoPeso, ReprocessoImpresso, Correcoes, Leitura, Concluido
    };
    void tick();
    // Moves to a step: what it waits for is said if it never comes.
    void vaiPara(Passo passo);
    QString aguardando() const;
    // The step waited longer than the limit: says for what, and what the station shows.
    void desiste();
    static QWidget* janela(const char* nome);
    void salva(QWidget* w, const QString& nome);
    void tecla(QWidget* janela, int key, const QString& texto = {});
    // Answers a station message that is in the way (OK), saying what it was.
    bool respondeMensagem();
    // Labels the station reports printed, and the last one's box number.
    static int impressas(QWidget* estacao);
    static QString ultimaCaixa(QWidget* estacao);
    // Waits for the scale to offer a weight and confirms it; true once F5 was pressed.
    bool confirmaPeso(QWidget* estacao, const QString& imagem);
    // The reading box: a pre-label (F9), the internal labels of its pieces, the weight and F5;
    // true once its weighing was confirmed.
    bool passoLeitura(QWidget* estacao);
    // Asks the station for the box to reprocess.
    void pedeReprocesso(QWidget* estacao);
    // Types a code and Enter into a field.
    void digita(QWidget* campo, const QString& texto);
    int etapaLeitura_ = 0;
    // The corrections of the last box printed: F8 reprints it (a supervisor's password), then Alt+F11
    // reverses it (AutopilotCorrecoes.cpp); true once the reversal was answered.
    bool passoCorrecoes(QWidget* estacao);
    int etapaCorrecoes_ = 0;
    int correcoesAntes_ = 0;
    QString caixaCorrigida_;
    QString pesagemAnterior_;

    QString senha_;
    QString pasta_;
    QString produto_;
    int caixas_;
    int pesadas_ = 0;          // boxes weighed one by one
    int impressasAntes_ = 0;   // labels the station had printed before the step
    QString primeiraCaixa_;
    bool multiplas_ = false;   // the weighing in hand is the multiple-label one
    bool reprocesso_ = false;  // the weighing in hand reprocesses a box
    bool recusado_ = false;    // "&Imprimir" was refused while the box before was printing
    QTimer* timer_;
    Passo passo_ = Passo::Login;
    int espera_ = 0;              // ticks in the step, for the keys pressed again now and then
    QElapsedTimer desde_;         // since the step began
};
