#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QTimer;
class QWidget;

// Drives one session of the station through the faults an operator meets, for the test road
// (tests/host/host_faults.sh): the scale taken away and given back, the database restarted
// under the station, a blocked product, a station message answered with Enter, a printer that
// stops answering and is killed and started again. What happens to the devices and the
// database is asked of the script that runs the host: the autopilot writes the request into
// `pedido.txt` of its folder ("N ação") and waits for the same line in `feito.txt`.
// Each check prints what it checked and what it saw ("Piloto: verificado: ..." or
// "Piloto: FALHOU: ..."); a failed check does not end the road when the next steps can still
// be driven.
class AutopilotFalhas : public QObject {
    Q_OBJECT
public:
    AutopilotFalhas(QString senha, QString pasta, QObject* parent = nullptr);
    void inicia();
    // Every step was driven to its end.
    bool concluido() const { return concluido_; }
    // The checks that failed.
    const QStringList& falhas() const { return falhas_; }

private:
    struct Etapa {
        QString aguardando;          // what it waits for, said when it never comes
        std::function<bool()> feita; // polled until it says the step is done
        int limiteS = 300;           // a failed run ends; a check's limit is its own
        // When the limit passes: a check says what it saw and the road goes on (returns true),
        // else the run ends.
        std::function<bool()> aoEsgotar;
    };
    void tick();
    void monta();
    void etapa(QString aguardando, std::function<bool()> feita, int limiteS = 300,
               std::function<bool()> aoEsgotar = {});
    void verificado(const QString& texto);
    void falhou(const QString& texto);
    void encerra();

    // The script's side: a request, then its acknowledgement.
    void pede(const QString& acao);
    bool atendido() const;

    static QWidget* janela(const char* nome);
    QWidget* estacao() const;
    QString rotulo(const char* nome) const;
    bool lampada(const char* nome) const;
    bool f5Habilitado() const;
    // The scale offers a weight: F5 enabled and a gross weight above zero.
    bool pesoOferecido() const;
    // The gross weight is the one the scale offers once started again.
    bool pesoReligado() const;
    int impressas() const;
    QString ultimaCaixa() const;
    QString ordem() const;
    QString produtoDigitado() const;
    // What "Últimas Caixas" shows, row by row.
    QString ultimasCaixas() const;
    // The station message (or message box) on screen and its text.
    QWidget* mensagem(QString* texto = nullptr) const;
    void respondeComClique(QWidget* mensagem);
    void tecla(QWidget* alvo, int key, const QString& texto = {});
    void digitaProduto(const QString& codigo);
    // Chooses a scale of the station, as the operator does with the mouse.
    bool escolheBalanca(int indice);
    // Presses F5 and remembers what the station had printed and confirmed before.
    void confirma();
    // Nothing happened for a while after F5: no weighing confirmed and no label.
    bool nadaConfirmado(int minimoMs);

    QString senha_;
    QString pasta_;
    QTimer* timer_;
    std::vector<Etapa> etapas_;
    size_t atual_ = 0;
    QElapsedTimer desde_;
    int ticks_ = 0;
    bool concluido_ = false;
    QStringList falhas_;

    int pedidos_ = 0;
    QString pedido_;
    // What the station showed before the step.
    int impressasAntes_ = 0;
    QString ordemAntes_, produtoAntes_, descricaoAntes_, loteAntes_, taraAntes_, listaAntes_;
    QString caixaAntes_;
    QStringList mensagensVistas_;
    bool listaMostrouCaixa_ = false;
    int tentativasF5_ = 0;
    qint64 ultimoF5Ms_ = 0;
    bool trocouBalanca_ = false;
    bool emTick_ = false;
};
