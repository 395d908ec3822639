#pragma once

// The station's settings folder of a test: its port map sends COM1 to a pseudo-terminal the
// test holds (a scale that is plugged in and sends nothing) and every other COMn to nothing,
// so that no test opens the machine's own serial ports. Tests map a port to a simulator's
// pseudo-terminal (or anything else) with mapeia().

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <pty.h>
#include <termios.h>
#include <unistd.h>

class PastaEstacaoTeste {
public:
    PastaEstacaoTeste() : antes_(qgetenv("KAPRO_CONFIG")) {
        qputenv("KAPRO_CONFIG", dir_.filePath("kapro-etiquetas.ini").toLocal8Bit());
        int escravo = -1;
        char nome[256] = {};
        if (::openpty(&mestre_, &escravo, nome, nullptr, nullptr) == 0) {
            termios t{};
            ::tcgetattr(escravo, &t);
            ::cfmakeraw(&t);
            ::tcsetattr(escravo, TCSANOW, &t);
            ::close(escravo);
            ptyMudo_ = QString::fromLocal8Bit(nome);
        }
        mapeia({});
    }
    ~PastaEstacaoTeste() {
        if (mestre_ >= 0) ::close(mestre_);
        if (antes_.isEmpty())
            qunsetenv("KAPRO_CONFIG");
        else
            qputenv("KAPRO_CONFIG", antes_);
    }
    PastaEstacaoTeste(const PastaEstacaoTeste&) = delete;
    PastaEstacaoTeste& operator=(const PastaEstacaoTeste&) = delete;

    // Writes the port map: COM1 to the silent pseudo-terminal, COM2..COM20 to nothing, then
    // `portas` over them.
    void mapeia(const QMap<QString, QString>& portas) {
        QMap<QString, QString> mapa;
        for (int n = 1; n <= 20; ++n)
            mapa[QStringLiteral("COM%1").arg(n)] = dir_.filePath(QStringLiteral("sem-dispositivo-%1").arg(n));
        mapa["COM1"] = ptyMudo_;
        for (auto i = portas.begin(); i != portas.end(); ++i) mapa[i.key()] = i.value();
        QFile f(dir_.filePath("portas.ini"));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write("[Portas]\n");
        for (auto i = mapa.begin(); i != mapa.end(); ++i) f.write((i.key() + "=" + i.value() + "\n").toLocal8Bit());
    }
    QString caminho(const QString& arquivo) const { return dir_.filePath(arquivo); }
    const QString& ptyMudo() const { return ptyMudo_; }

private:
    QTemporaryDir dir_;
    QByteArray antes_;
    int mestre_ = -1;
    QString ptyMudo_;
};
