#pragma once

#include <QString>
#include <QStringList>

namespace kapro::db {

// A statement as the server receives it: ":NAME" parameters turned into $1..$n (one number
// per name, names compared case-insensitively, first spelling kept), "::" turned into a
// literal ":". Text inside quotes ('..', "..", $tag$..$tag$) and comments (-- and nested
// /* */) is left alone, so a colon there is never a parameter. Statements therefore write
// casts as CAST(x AS type).
struct SqlText {
    QString serverText;
    QStringList paramNames;

    static SqlText parse(const QString& text);
};

} // namespace kapro::db
