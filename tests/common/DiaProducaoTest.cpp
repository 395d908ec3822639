/*
 * Checks DiaProducao, which gives the production day of a moment. Before the start hour, compared
 * to the minute without seconds, the day is the previous one. With a null start hour, the calendar
 * date is kept.
 */
#include "common/DiaProducao.h"

#include <gtest/gtest.h>

TEST(DiaProducao, BeforeTheStartHourIsStillThePreviousDay) {
    const QDate hoje(2026, 12, 15);
    const struct {
        const char* nome;
        QTime hora;
        QTime inicio;
        QDate esperado;
    } casos[] = {
        {"a minute before six", QTime(5, 59, 59), QTime(6, 0), hoje.addDays(-1)},
        {"at six", QTime(6, 0), QTime(6, 0), hoje},
        {"seconds of the start hour do not count", QTime(6, 0, 30), QTime(6, 0, 45), hoje},
        {"after midnight on a night shift", QTime(0, 10), QTime(5, 0), hoje.addDays(-1)},
        {"no start hour", QTime(0, 10), QTime(), hoje},
    };
    for (const auto& c : casos) EXPECT_EQ(DiaProducao(QDateTime(hoje, c.hora), c.inicio), c.esperado) << c.nome;
}
