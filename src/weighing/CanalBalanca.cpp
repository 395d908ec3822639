/*
 * Wraps one QSerialPort and one QTcpSocket behind a single channel, with tipo_ choosing which one
 * counts as active. Both devices' readyRead signals feed leDisponivel, which hands the bytes on as
 * dadosRecebidos. Opens, closes and socket changes pass through avisaEstado, which emits
 * conexaoMudou only when conectado() actually changes. abreSerial and abreTcp each call fecha
 * first, so opening one kind closes the other and stops the polling timer.
 */
#include "CanalBalanca.h"

#include "MensagensBalanca.h"

#include <QSerialPort>
#include <QTcpSocket>
#include <QTimer>

CanalBalanca::CanalBalanca(QObject* parent)
    : QObject(parent), serial_(new QSerialPort(this)), tcp_(new QTcpSocket(this)),
      consulta_(new QTimer(this)) {
    connect(serial_, &QSerialPort::readyRead, this, &CanalBalanca::leDisponivel);
    connect(tcp_, &QTcpSocket::readyRead, this, &CanalBalanca::leDisponivel);
    connect(tcp_, &QTcpSocket::connected, this, &CanalBalanca::avisaEstado);
    connect(tcp_, &QTcpSocket::disconnected, this, &CanalBalanca::avisaEstado);
    // Socket errors are not shown: the connection lamp tells the state.
    connect(tcp_, &QTcpSocket::errorOccurred, this, &CanalBalanca::avisaEstado);
    // A serial device that goes away (a cable pulled, a pseudo-terminal closed) ends the connection.
    connect(serial_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
        // A pseudo-terminal whose other end closed may tell it as a read error.
        if ((e == QSerialPort::ResourceError || e == QSerialPort::ReadError) && serial_->isOpen()) {
            // Closing makes conectado() false, so avisaEstado reports the loss.
            serial_->close();
            avisaEstado();
        }
    });
    connect(consulta_, &QTimer::timeout, this, [this] {
        // Ticks while disconnected send nothing; the timer keeps running until consultaPeriodica
        // gets 0 or fecha runs.
        if (conectado()) solicitaPeso(codigoConsulta_);
    });
}

CanalBalanca::~CanalBalanca() {
    // Unlike fecha, this writes no settings and emits no signal.
    consulta_->stop();
    if (serial_->isOpen()) serial_->close();
    tcp_->abort();
}

bool CanalBalanca::abreSerial(const QString& dispositivo, const ConfiguracaoSerial& c, QString* aviso) {
    // fecha sets tipo_ back to Nenhum, so it is set again afterwards.
    fecha();
    tipo_ = Tipo::Serial;
    configuracao_ = c;
    dispositivo_ = dispositivo;
    // The warning names the configured port when there is one, otherwise the device path.
    const QString nome = c.porta.isEmpty() ? dispositivo : c.porta;
    const QString indisponivel =
        leitor_ ? MensagensBalanca::LeitorIndisponivel(nome) : MensagensBalanca::PortaIndisponivel(nome);
    // A device held by another program also fails here, since PortaSerialExiste tries to open it.
    if (dispositivo.isEmpty() || !PortaSerialExiste(dispositivo)) {
        if (aviso) *aviso = indisponivel;
        avisaEstado();
        return false;
    }
    serial_->setPortName(dispositivo);
    AplicaConfiguracao(*serial_, c, leitor_);
    const bool aberta = serial_->open(QIODevice::ReadWrite);
    if (aberta) {
        // Bytes left from before the open are dropped.
        serial_->clear(QSerialPort::AllDirections);
        // Settings the device does not take (a pseudo-terminal has no modem lines) are no failure.
        serial_->clearError();
    } else if (aviso) {
        *aviso = indisponivel;
    }
    avisaEstado();
    return aberta;
}

void CanalBalanca::abreTcp(const QString& host, quint16 porta) {
    fecha();
    tipo_ = Tipo::Tcp;
    host_ = host;
    portaTcp_ = porta;
    // Returns at once; aguardaConexao or conexaoMudou tells the outcome.
    tcp_->connectToHost(host, porta);
}

bool CanalBalanca::aguardaConexao(int ms, QString* aviso) {
    // A serial channel does not wait: the result is simply whether the port is open.
    if (tipo_ == Tipo::Tcp && tcp_->state() != QAbstractSocket::ConnectedState) tcp_->waitForConnected(ms);
    avisaEstado();
    const bool ok = conectado();
    if (!ok && aviso)
        *aviso = MensagensBalanca::PortaIndisponivel(QStringLiteral("%1:%2").arg(host_, QString::number(portaTcp_)));
    return ok;
}

void CanalBalanca::fecha() {
    consulta_->stop();
    if (serial_->isOpen()) {
        // The settings are saved from the port as it is now, with the configured port name, before
        // it is closed.
        if (!caminhoIni_.isEmpty())
            ArquivoPortas(caminhoIni_).Grava(secaoIni_, ConfiguracaoAtual(*serial_, configuracao_.porta));
        serial_->clear(QSerialPort::AllDirections);
        serial_->close();
    }
    // abort drops pending output and also ends a connection attempt still in progress.
    if (tcp_->state() != QAbstractSocket::UnconnectedState) tcp_->abort();
    tipo_ = Tipo::Nenhum;
    avisaEstado();
}

void CanalBalanca::guardaConfiguracaoEm(const QString& caminhoIni, const QString& secao) {
    caminhoIni_ = caminhoIni;
    secaoIni_ = secao;
}

bool CanalBalanca::conectado() const {
    switch (tipo_) {
    case Tipo::Serial:
        return serial_->isOpen();
    case Tipo::Tcp:
        return tcp_->state() == QAbstractSocket::ConnectedState;
    case Tipo::Nenhum:
        break;
    }
    return false;
}

QString CanalBalanca::descricao() const {
    if (tipo_ == Tipo::Tcp) return QStringLiteral("%1:%2").arg(host_, QString::number(portaTcp_));
    return dispositivo_;
}

void CanalBalanca::limpa() {
    if (serial_->isOpen()) serial_->clear(QSerialPort::AllDirections);
    if (tcp_->state() == QAbstractSocket::ConnectedState) tcp_->readAll();
}

bool CanalBalanca::envia(const QByteArray& dados) {
    if (!conectado()) return false;
    const bool escrito =
        tipo_ == Tipo::Tcp ? tcp_->write(dados) == dados.size() : serial_->write(dados) == dados.size();
    // A request waits for nothing else: out it goes now.
    if (tipo_ == Tipo::Tcp)
        tcp_->flush();
    else
        serial_->flush();
    return escrito;
}

bool CanalBalanca::solicitaPeso(int codigo) {
    // Only one-byte codes are sent: 5 sends the single byte 0x05, while 256 or -1 sends nothing
    // and returns false.
    if (codigo < 0 || codigo > 255) return false;
    return envia(QByteArray(1, char(codigo)));
}

void CanalBalanca::consultaPeriodica(int codigo, int intervaloMs) {
    codigoConsulta_ = codigo;
    // Zero or a negative interval stops polling; the code is still stored.
    if (intervaloMs <= 0) {
        consulta_->stop();
        return;
    }
    consulta_->start(intervaloMs);
}

void CanalBalanca::leDisponivel() {
    // sender() tells which device raised readyRead, since both are connected to this slot.
    QIODevice* d = sender() == tcp_ ? static_cast<QIODevice*>(tcp_) : static_cast<QIODevice*>(serial_);
    QByteArray dados = d->readAll();
    // A chunk made only of null bytes emits nothing once they are dropped.
    if (descartaNulos_) dados.replace(QByteArray(1, '\0'), QByteArray());
    if (!dados.isEmpty()) emit dadosRecebidos(dados);
}

void CanalBalanca::avisaEstado() {
    const bool agora = conectado();
    // conectadoAnterior_ starts false, so the first report comes only when a connection is made.
    if (agora == conectadoAnterior_) return;
    conectadoAnterior_ = agora;
    emit conexaoMudou(agora);
}

bool PortaSerialExiste(const QString& dispositivo) {
    if (dispositivo.isEmpty()) return false;
    QSerialPort teste;
    teste.setPortName(dispositivo);
    // Opening is the test: a device that exists but is busy counts as missing.
    if (!teste.open(QIODevice::ReadWrite)) return false;
    teste.close();
    return true;
}
