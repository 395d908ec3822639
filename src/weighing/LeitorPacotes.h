#pragma once

// The packet reader of a scale or bar-code reader port: cuts the bytes a channel receives
// into packets by their start and stop strings. A packet includes both strings.
//   start and stop: from the start string through the stop string; bytes before a start are
//                   dropped, and a new start before the stop drops the cut packet before it;
//   start only:     from a start string up to the next one;
//   stop only:      everything up to and including the stop string;
//   neither:        every piece of data as it arrives.
// What waits for its end never grows past LimitePendente bytes.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

class SeparadorPacotes {
public:
    void Configura(const QByteArray& inicio, const QByteArray& fim);
    QList<QByteArray> Recebe(const QByteArray& dados);
    void Limpa() { pendente_.clear(); }

    const QByteArray& Inicio() const { return inicio_; }
    const QByteArray& Fim() const { return fim_; }
    const QByteArray& Pendente() const { return pendente_; }

    static constexpr qsizetype LimitePendente = 4096;

private:
    QByteArray inicio_;
    QByteArray fim_;
    QByteArray pendente_;
};

class LeitorPacotes : public QObject {
    Q_OBJECT
public:
    explicit LeitorPacotes(QObject* parent = nullptr);

    // Start and stop strings from the scale settings' character codes (0 = none).
    void ConfiguraCodigos(int caracterInicio, int caracterFim);
    void Configura(const QByteArray& inicio, const QByteArray& fim) { separador_.Configura(inicio, fim); }
    SeparadorPacotes& Separador() { return separador_; }

public slots:
    // Bytes from the channel; emits pacote for every packet they complete.
    void recebe(const QByteArray& dados);
    void limpa() { separador_.Limpa(); }

signals:
    // One packet, its bytes as Latin-1 characters (scales speak ASCII).
    void pacote(const QString& texto);

private:
    SeparadorPacotes separador_;
};
