#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

// The production day of a moment by the server's clock: before the company's start hour
// (`hora_inicio_dia`, compared to the minute) it is still the previous day. Without a start
// hour (an invalid time) it is the calendar day.
QDate DiaProducao(const QDateTime& servidor, const QTime& horaInicioDia);
