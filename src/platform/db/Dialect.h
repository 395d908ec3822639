#pragma once

#include <QString>
#include <QStringList>

// The one place that knows the statements run on PostgreSQL. Windows and routines name
// stored routines, sequences and package variables as the plant's database names them
// ("KAPRO_PCP.PKG_LOTE_ENTRADA.ESTORNA_LOTE_ENTRADA"); this module says how the server
// spells them, so another server could be served from here alone.
namespace kapro::db::dialect {

// "SCHEMA.PACKAGE.ROUTINE" -> "schema.package__routine"; "SCHEMA.ROUTINE" stays as it is.
QString routine(const QString& name);

// A call of a stored procedure with the named parameters: CALL schema.package__routine(:A, :B).
QString callProcedure(const QString& name, const QStringList& paramNames = {});

// A statement returning the next value of the sequence bound to :SEQUENCIA, column SEQUENCIAL.
QString nextValueStatement();
// The next value of a sequence our own code names, for use inside a statement.
QString nextValue(const QString& sequence);

// Package variables live in session settings of the same dotted name.
QString packageVariable(const QString& name);
// A statement that sets the package variable to the text bound to :paramName.
QString setPackageVariable(const QString& name, const QString& paramName);
// An expression reading the package variable as text (NULL when never set).
QString readPackageVariable(const QString& name);

// The server's clock (date and time, no fractions) and the logged-in user.
QString serverTime();
QString currentUser();

// Enables a database role for the session (membership decides; there is no role password).
QString setRole(const QString& role);

} // namespace kapro::db::dialect
