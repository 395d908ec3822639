/*
 * The port search runs in two steps. LeituraTestePorta is a single probe: it opens one device,
 * reads it, and closes it again. DetectaPortaSerialBalanca drives that probe through a lambda that
 * writes the answering name and its device into the result, then fills either the warning or the
 * changed flag.
 */
#include "DeteccaoPorta.h"

#include "MensagensBalanca.h"

#include <QSerialPort>

QString LeituraTestePorta(const QString& dispositivo, const ConfiguracaoSerial& c, int tentativas,
                          int pausaMs) {
    if (dispositivo.isEmpty()) return {};
    QSerialPort porta;
    porta.setPortName(dispositivo);
    AplicaConfiguracao(porta, c);
    if (!porta.open(QIODevice::ReadWrite)) return {};
    QString texto;
    for (int k = 0; k < tentativas && texto.isEmpty(); ++k) {
        // The first wait is skipped when bytes are already buffered after opening, and every later
        // attempt waits. With the defaults of 31 tries at 4 ms, a silent port costs about 124 ms
        // of waiting.
        if (k > 0 || porta.bytesAvailable() == 0) porta.waitForReadyRead(pausaMs);
        texto = QString::fromLatin1(porta.read(1024));
    }
    // The device is closed again so the channel can open it afterwards.
    porta.close();
    return texto;
}

ResultadoDeteccao DetectaPortaSerialBalanca(const ConfiguracaoSerial& c, const ResolvePorta& resolve,
                                            int tentativas, int pausaMs) {
    ResultadoDeteccao r;
    // Without a resolver, the name itself is the device.
    auto dispositivoDe = [&resolve](const QString& nome) { return resolve ? resolve(nome) : nome; };
    auto testa = [&](const QString& nome) {
        const QString dispositivo = dispositivoDe(nome);
        if (LeituraTestePorta(dispositivo, c, tentativas, pausaMs).isEmpty()) return false;
        r.encontrada = true;
        r.porta = nome;
        r.dispositivo = dispositivo;
        return true;
    };
    // The loop stops at the first name that answers, so r keeps that one.
    if (!testa(c.porta)) {
        for (int n = 1; n <= 20; ++n)
            if (testa(QStringLiteral("COM%1").arg(n))) break;
    }
    if (!r.encontrada) {
        r.aviso = MensagensBalanca::BalancaNaoLocalizada();
        return r;
    }
    // The names are compared ignoring case, so "com3" against a configured "COM3" is no change.
    r.mudou = r.porta.compare(c.porta, Qt::CaseInsensitive) != 0;
    return r;
}
