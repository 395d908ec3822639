#pragma once

// The bytes of a label's text in the code page the label itself declares: a printer reads the
// text after ^CI28, ^CI29 or ^CI30 as UTF-8 and any other text (no ^CI, ^CI27, the older
// single-byte sets) as Windows-1252. The text is read from left to right and each ^CI changes
// the encoding of what follows it, as it does at the printer.

#include <QByteArray>
#include <QString>

namespace kapro::io {

QByteArray CodificaTextoZpl(const QString& texto);

// One character in Windows-1252; '?' when the code page has none for it.
char CaractereWindows1252(QChar c);

// Windows-1252 bytes as text (what a printer shows for a label without ^CI).
QString DecodificaWindows1252(const QByteArray& bytes);

} // namespace kapro::io
