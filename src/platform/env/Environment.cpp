#include "Environment.h"

#include <QFileInfo>

#include <cstdlib>
#include <unistd.h>

namespace kapro::env {

QString variable(const char* name) {
    const char* v = std::getenv(name);
    return v ? QString::fromLocal8Bit(v) : QString();
}

QString computerName() {
    char buf[256] = {};
    if (gethostname(buf, sizeof buf - 1) != 0) return {};
    QString name = QString::fromLocal8Bit(buf);
    const int dot = name.indexOf('.');
    if (dot > 0) name = name.left(dot);
    return name.left(15);
}

QString programFolder() { return QFileInfo(QFileInfo("/proc/self/exe").canonicalFilePath()).absolutePath(); }

} // namespace kapro::env
