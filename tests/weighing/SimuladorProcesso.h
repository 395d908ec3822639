#pragma once

// kapro-scale-sim beside the test program, for the weighing tests: started with its arguments,
// its address (pseudo-terminal path or host:port) read from its first line, stopped with the test.

#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace bt {

class Simulador {
public:
    explicit Simulador(const QStringList& argumentos) {
        processo_.setProgram(QCoreApplication::applicationDirPath() + "/kapro-scale-sim");
        processo_.setArguments(argumentos);
        processo_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        processo_.start();
        if (!processo_.waitForStarted(5000)) return;
        for (int k = 0; k < 100 && !processo_.canReadLine(); ++k)
            processo_.waitForReadyRead(100);
        endereco_ = QString::fromLocal8Bit(processo_.readLine()).trimmed();
    }
    ~Simulador() {
        if (processo_.state() == QProcess::NotRunning) return;
        processo_.terminate();
        if (!processo_.waitForFinished(3000)) processo_.kill();
        processo_.waitForFinished(3000);
    }
    // As a pulled plug: no goodbye, the link left behind.
    void mata() {
        if (processo_.state() == QProcess::NotRunning) return;
        processo_.kill();
        processo_.waitForFinished(5000);
    }
    const QString& endereco() const { return endereco_; }
    quint16 porta() const { return quint16(endereco_.section(':', -1).toUInt()); }

private:
    QProcess processo_;
    QString endereco_;
};

} // namespace bt
