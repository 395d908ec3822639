/*
 * Builds PostgreSQL statement text from the program's names for routines, procedure calls,
 * sequences, session variables, server time, the current user and roles. Names are trimmed and
 * lower-cased.
 */
#include "Dialect.h"

namespace kapro::db::dialect {

QString routine(const QString& name) {
    const QStringList parts = name.trimmed().toLower().split('.');
    // "Kapro.Pkg.Proc" becomes "kapro.pkg__proc". One or two parts are just lower-cased and joined
    // again.
    if (parts.size() == 3) return parts[0] + '.' + parts[1] + "__" + parts[2];
    return parts.join('.');
}

QString callProcedure(const QString& name, const QStringList& paramNames) {
    QStringList args;
    // Each parameter becomes a named placeholder, so ("P", {"A","B"}) gives "CALL p(:A, :B)".
    for (const QString& p : paramNames) args << ':' + p;
    return "CALL " + routine(name) + '(' + args.join(", ") + ')';
}

QString nextValueStatement() { return "SELECT nextval(:SEQUENCIA) AS SEQUENCIAL"; }

QString nextValue(const QString& sequence) { return "nextval('" + sequence.trimmed().toLower() + "')"; }

QString packageVariable(const QString& name) { return name.trimmed().toLower(); }

QString setPackageVariable(const QString& name, const QString& paramName) {
    // is_local false keeps the setting for the whole session; the cast gives set_config the text
    // it takes.
    return "SELECT set_config('" + packageVariable(name) + "', CAST(:" + paramName + " AS text), false)";
}

QString readPackageVariable(const QString& name) {
    // missing_ok true yields NULL rather than an error when the variable was never set.
    return "current_setting('" + packageVariable(name) + "', true)";
}

QString serverTime() { return "LOCALTIMESTAMP(0)"; }

QString currentUser() { return "SESSION_USER"; }

QString setRole(const QString& role) { return "SET ROLE " + role.trimmed().toLower(); }

} // namespace kapro::db::dialect
