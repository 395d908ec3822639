/*
 * Compares hour and minute only, and steps back one calendar day while the server time is earlier
 * than the start hour.
 */
#include "DiaProducao.h"

QDate DiaProducao(const QDateTime& servidor, const QTime& horaInicioDia) {
    const QDate dia = servidor.date();
    if (!horaInicioDia.isValid()) return dia;
    const QTime agora(servidor.time().hour(), servidor.time().minute());
    const QTime inicio(horaInicioDia.hour(), horaInicioDia.minute());
    return agora < inicio ? dia.addDays(-1) : dia;
}
