#pragma once

#include "Impressora.h"

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QTimer>

#include <memory>

class QSocketNotifier;
class QTcpServer;
class QTcpSocket;

// The roads into the stand-in printer: a raw TCP port (a job is one connection), a
// pseudo-terminal (a job ends at ^XZ, or when the writer pauses with no format open) and a
// control port that takes one command per line.
class Sink : public QObject {
    Q_OBJECT
public:
    explicit Sink(Impressora& impressora, QObject* parent = nullptr);
    ~Sink() override;

    bool escutaTcp(const QHostAddress& endereco, quint16 porta, QString& erro);
    bool abrePty(QString& caminho, QString& erro);
    bool escutaControle(quint16 porta, QString& erro);
    quint16 portaTcp() const { return portaTcp_; }
    quint16 portaControle() const;
    void recusa(bool sim);
    // One control command; the answer starts with "ok" or "erro".
    QString executa(const QString& linha);

private:
    void novaConexao();
    void recebeTcp(QTcpSocket* s);
    void encerraTcp(QTcpSocket* s);
    void corta(QTcpSocket* s);
    void lePty();
    void pausaPty();
    void novoControle();

    Impressora& impressora_;
    QTcpServer* servidor_;
    QTcpServer* controle_;
    QHostAddress endereco_;
    quint16 portaTcp_ = 0;
    bool recusando_ = false;
    QHash<QTcpSocket*, std::shared_ptr<Trabalho>> conexoes_;

    int ptyMestre_ = -1;
    int ptyEscravo_ = -1;
    QSocketNotifier* notificador_ = nullptr;
    std::unique_ptr<Trabalho> trabalhoPty_;
    QTimer pausa_;
};
