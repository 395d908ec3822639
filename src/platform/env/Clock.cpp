#include "Clock.h"

namespace kapro::env {

namespace {
class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};
SystemClock systemClock;
Clock* current = &systemClock;
} // namespace

Clock& clock() { return *current; }

void setClock(Clock* c) { current = c ? c : &systemClock; }

} // namespace kapro::env
