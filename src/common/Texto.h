#pragma once

// Text helpers that depend on no database, no window and no process-wide format.

#include <QByteArray>
#include <QString>

// Every occurrence of Antigo replaced by Novo, case-sensitive; an empty Antigo changes nothing.
QString SubstituiTexto(const QString& Texto, const QString& Antigo, const QString& Novo);
// The text after the first "=", at most 22 characters (the first 22 when there is no "=").
QString ValorAposIgual(const QString& Texto);
// UTF-16 text from its hexadecimal form, four digits per character, low byte first.
QString HexParaTexto(const QByteArray& Hex);
