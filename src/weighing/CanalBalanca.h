#pragma once

// The connection to a scale: a serial device or a TCP scale, handing out the bytes it
// receives. Framing and decoding are apart (LeitorPacotes, DecodificadorBalanca).

#include "ConfiguracaoPorta.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class QSerialPort;
class QTcpSocket;
class QTimer;

class CanalBalanca : public QObject {
    Q_OBJECT
public:
    enum class Tipo { Nenhum, Serial, Tcp };

    explicit CanalBalanca(QObject* parent = nullptr);
    ~CanalBalanca() override;

    // Opens a serial device (a path; port names are resolved by the caller) with the settings,
    // and empties both buffers. False with the station's warning text when the device is
    // missing or busy; errors while opening are not raised.
    bool abreSerial(const QString& dispositivo, const ConfiguracaoSerial& c, QString* aviso = nullptr);
    // Starts connecting to a TCP scale (host, port); conexaoMudou tells when it is up.
    void abreTcp(const QString& host, quint16 porta);
    // Waits up to `ms` for the TCP connection. False with the station's warning text.
    bool aguardaConexao(int ms, QString* aviso = nullptr);
    // Closes whatever is open. A serial port first leaves its settings in PORT.INI when a
    // store was given (guardaConfiguracaoEm).
    void fecha();
    // Where fecha keeps the serial settings; an empty path keeps nothing.
    void guardaConfiguracaoEm(const QString& caminhoIni, const QString& secao);
    // The channel serves a serial bar-code reader: the rates a reader knows, the reader's warning.
    void setLeitor(bool leitor) { leitor_ = leitor; }

    bool conectado() const;
    Tipo tipo() const { return tipo_; }
    QString descricao() const;

    // Empties what the port has received and not yet handed out, and what waits to be sent.
    void limpa();
    // DescartaNulosBalanca: null bytes received are dropped.
    void setDescartaNulos(bool descarta) { descartaNulos_ = descarta; }
    bool descartaNulos() const { return descartaNulos_; }

    bool envia(const QByteArray& dados);
    // A request/response scale's weight request: the single character of `codigo`.
    bool solicitaPeso(int codigo);
    // Asks for a weight every `intervaloMs` while connected (0 stops).
    void consultaPeriodica(int codigo, int intervaloMs);

    QSerialPort* serial() const { return serial_; }
    QTcpSocket* tcp() const { return tcp_; }

signals:
    void dadosRecebidos(const QByteArray& dados);
    void conexaoMudou(bool conectado);

private:
    void leDisponivel();
    void avisaEstado();

    QSerialPort* serial_;
    QTcpSocket* tcp_;
    QTimer* consulta_;
    int codigoConsulta_ = 0;
    Tipo tipo_ = Tipo::Nenhum;
    ConfiguracaoSerial configuracao_;
    QString dispositivo_;
    QString host_;
    quint16 portaTcp_ = 0;
    QString caminhoIni_;
    QString secaoIni_;
    bool descartaNulos_ = false;
    bool leitor_ = false;
    bool conectadoAnterior_ = false;
};

// PortaSerialExiste: the device opens for reading and writing (and is closed again at once).
bool PortaSerialExiste(const QString& dispositivo);
