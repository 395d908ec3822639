#pragma once

#include <QString>

// The host's login window, for a host started with no terminal (from the desktop launcher):
// user and password, with the user filled as the connection names it. Builds and tears down
// its own application object, so the station library later finds none and makes its own.
// False when the person cancelled.
bool pedeCredenciaisNaTela(int argc, char** argv, QString& usuario, QString& senha);
