#pragma once

#include <QString>

namespace kapro::env {

// A variable of the process environment, empty when unset.
QString variable(const char* name);
// The machine's name as the station keys its settings on it: the host name up to its first
// dot, at most 15 characters (the length a computer name has on the plant's terminals).
QString computerName();
// Folder of the running program (the host), where local files such as the translation file live.
QString programFolder();

} // namespace kapro::env
