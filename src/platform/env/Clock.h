#pragma once

#include <QDateTime>

namespace kapro::env {

// The station's local clock. Tests install their own to put the local time where they need
// it against the server's.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

Clock& clock();
// Installs a clock (not owned); nullptr goes back to the system clock.
void setClock(Clock* c);

} // namespace kapro::env
