/*
 * Runs the kapro-printer-sink program found next to the test binary, giving it port 0 for both its
 * data and control ports and a private temporary folder, then reads its standard output up to the
 * "pronta" line to learn the ports it chose and its pty path. Tests send labels to endereco() or
 * pty(), send control lines through comando(), and poll the folder with esperaArquivos(),
 * arquivos() and conteudo(). The destructor body kills the process before the members are
 * destroyed, so the process is gone before dir_ removes its folder.
 */
#pragma once

// The printer stand-in as the tests run it: the real kapro-printer-sink beside the test
// program, on free ports, storing its labels in a folder of its own.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

class SinkDeTeste {
public:
    explicit SinkDeTeste(const QStringList& extras = {}) {
        QStringList args{"--port", "0", "--control", "0", "--dir", pasta()};
        processo_.start(QCoreApplication::applicationDirPath() + "/kapro-printer-sink", args + extras);
        QElapsedTimer relogio;
        relogio.start();
        QByteArray saida;
        // Stops on the ready line, after 10 s, or as soon as the process exits.
        // waitForReadyRead(200) caps each wait so the clock is checked about every 200 ms.
        while (!saida.contains("pronta\n") && relogio.elapsed() < 10000 && processo_.state() != QProcess::NotRunning) {
            processo_.waitForReadyRead(200);
            saida += processo_.readAllStandardOutput();
        }
        for (const QByteArray& linha : saida.split('\n')) {
            const QList<QByteArray> p = linha.split(' ');
            if (p.size() != 2) continue;
            if (p[0] == "tcp") porta_ = static_cast<quint16>(p[1].split(':').value(1).toUInt());
            if (p[0] == "controle") controle_ = static_cast<quint16>(p[1].split(':').value(1).toUInt());
            if (p[0] == "pty") pty_ = QString::fromLocal8Bit(p[1]);
        }
        // This is EXPECT, not ASSERT, because a constructor cannot end the test; on failure the
        // ports stay 0.
        EXPECT_TRUE(saida.contains("pronta\n")) << "kapro-printer-sink did not start: " << saida.constData()
                                                << processo_.readAllStandardError().constData();
    }
    ~SinkDeTeste() {
        processo_.kill();
        processo_.waitForFinished(5000);
    }

    quint16 porta() const { return porta_; }
    QString endereco() const { return QStringLiteral("127.0.0.1:%1").arg(porta_); }
    QString pty() const { return pty_; }
    QString pasta() const { return dir_.path(); }

    // A control command; the sink's answer line.
    QString comando(const QString& linha) const {
        QTcpSocket s;
        s.connectToHost("127.0.0.1", controle_);
        if (!s.waitForConnected(5000)) return "sem conexão";
        s.write((linha + '\n').toUtf8());
        // The loop has an empty body: it waits until a whole line has arrived or 5 s pass with no
        // data. If nothing came, readLine gives an empty string.
        while (!s.canReadLine() && s.waitForReadyRead(5000)) {
        }
        return QString::fromUtf8(s.readLine()).trimmed();
    }

    QStringList arquivos(const QString& extensao) const {
        // Only names matching etiqueta-*.<extensao> are listed, sorted by name.
        return QDir(pasta()).entryList({"etiqueta-*." + extensao}, QDir::Files, QDir::Name);
    }
    QByteArray conteudo(const QString& arquivo) const {
        QFile f(QDir(pasta()).filePath(arquivo));
        // A file that is missing or cannot be read gives an empty array.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Waits (a generous while, for a loaded machine) until `n` files of the kind are stored.
    QStringList esperaArquivos(const QString& extensao, int n = 1) const {
        QElapsedTimer relogio;
        relogio.start();
        while (arquivos(extensao).size() < n && relogio.elapsed() < 10000) QThread::msleep(20);
        return arquivos(extensao);
    }

private:
    QTemporaryDir dir_;
    QProcess processo_;
    quint16 porta_ = 0;
    quint16 controle_ = 0;
    QString pty_;
};
