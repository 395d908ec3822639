#pragma once

// kapro-scale-sim beside the test program, for the station's weighing tests: on a
// pseudo-terminal (linked into the test's station folder, where the port map points) or a TCP
// port. Stopped with the object.

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

class SimuladorEstacao {
public:
    explicit SimuladorEstacao(const QStringList& argumentos) {
        processo_.setProgram(QCoreApplication::applicationDirPath() + "/kapro-scale-sim");
        processo_.setArguments(argumentos);
        processo_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        processo_.start();
        if (!processo_.waitForStarted(5000)) return;
        for (int k = 0; k < 100 && !processo_.canReadLine(); ++k) processo_.waitForReadyRead(100);
        endereco_ = QString::fromLocal8Bit(processo_.readLine()).trimmed();
    }
    ~SimuladorEstacao() {
        if (processo_.state() == QProcess::NotRunning) return;
        processo_.terminate();
        if (!processo_.waitForFinished(3000)) processo_.kill();
        processo_.waitForFinished(3000);
    }
    // The scale unplugged: killed with no goodbye (its link is left behind).
    void mata() {
        processo_.kill();
        processo_.waitForFinished(5000);
    }
    SimuladorEstacao(const SimuladorEstacao&) = delete;
    SimuladorEstacao& operator=(const SimuladorEstacao&) = delete;

    // The pseudo-terminal (or its link), or host:port.
    const QString& endereco() const { return endereco_; }
    quint16 porta() const { return quint16(endereco_.section(':', -1).toUInt()); }

private:
    QProcess processo_;
    QString endereco_;
};
