/*
 * Sets Qt's wait cursor for each instance's lifetime.
 */
#include "Ampulheta.h"

#include <QGuiApplication>

Ampulheta::Ampulheta() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }

Ampulheta::~Ampulheta() { QGuiApplication::restoreOverrideCursor(); }
