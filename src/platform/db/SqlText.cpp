#include "SqlText.h"

namespace kapro::db {

namespace {

bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == '_' || c == '$' || c == '#'; }

// Length of a dollar-quote tag starting at i ("$$" or "$tag$"), 0 when there is none.
int dollarTagLength(const QString& s, int i) {
    if (s[i] != '$') return 0;
    if (i > 0 && isNameChar(s[i - 1])) return 0; // "$" inside a name or a $1 reference
    int j = i + 1;
    while (j < s.size() && (s[j].isLetterOrNumber() || s[j] == '_')) {
        if (j == i + 1 && s[j].isDigit()) return 0;
        ++j;
    }
    return (j < s.size() && s[j] == '$') ? j - i + 1 : 0;
}

} // namespace

SqlText SqlText::parse(const QString& s) {
    SqlText out;
    QString& r = out.serverText;
    r.reserve(s.size() + 8);
    const int n = s.size();
    int i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (c == '\'' || c == '"') {
            int j = i + 1;
            while (j < n) {
                if (s[j] == c) {
                    if (j + 1 < n && s[j + 1] == c) { j += 2; continue; }
                    break;
                }
                ++j;
            }
            r += s.mid(i, j + 1 - i);
            i = j + 1;
        } else if (c == '-' && i + 1 < n && s[i + 1] == '-') {
            int j = s.indexOf('\n', i);
            if (j < 0) j = n;
            r += s.mid(i, j - i);
            i = j;
        } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            // The server nests block comments; follow it so we agree on where one ends.
            int depth = 1, j = i + 2;
            while (j < n && depth > 0) {
                if (s[j] == '/' && j + 1 < n && s[j + 1] == '*') { ++depth; j += 2; }
                else if (s[j] == '*' && j + 1 < n && s[j + 1] == '/') { --depth; j += 2; }
                else ++j;
            }
            r += s.mid(i, j - i);
            i = j;
        } else if (const int tag = dollarTagLength(s, i)) {
            const QString delimiter = s.mid(i, tag);
            int end = s.indexOf(delimiter, i + tag);
            end = end < 0 ? n : end + tag;
            r += s.mid(i, end - i);
            i = end;
        } else if (c == ':') {
            if (i + 1 < n && s[i + 1] == ':') {
                r += ':';
                i += 2;
            } else if (i + 1 < n && isNameChar(s[i + 1])) {
                int j = i + 1;
                while (j < n && isNameChar(s[j])) ++j;
                const QString name = s.mid(i + 1, j - i - 1);
                int index = -1;
                for (int k = 0; k < out.paramNames.size(); ++k)
                    if (out.paramNames[k].compare(name, Qt::CaseInsensitive) == 0) { index = k; break; }
                if (index < 0) {
                    out.paramNames << name;
                    index = out.paramNames.size() - 1;
                }
                r += '$' + QString::number(index + 1);
                i = j;
            } else {
                r += c;
                ++i;
            }
        } else {
            r += c;
            ++i;
        }
    }
    return out;
}

} // namespace kapro::db
