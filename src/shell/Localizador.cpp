/*
 * Parses a sectioned key=value translation file into one text table per language. It answers Qt's
 * lookups from the selected table while installed on the running application.
 */
#include "Localizador.h"

#include "common/Excecoes.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

bool Localizador::LoadFromFile(const QString& path) {
    // A missing file is not an error: the caller gets false and the tables already loaded stay as
    // they were.
    if (!QFileInfo::exists(path)) return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Excecao("Não foi possível ler o arquivo " + path + ": " + file.errorString());
    languages_.clear();
    texts_.clear();
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    for (QString line : lines) {
        line = line.trimmed();
        // Lines are trimmed first, so keys and values lose their outer spaces.
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#')) continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            languages_ << line.mid(1, line.size() - 2).trimmed();
            texts_.append(QHash<QString, QString>());
            continue;
        }
        const int eq = line.indexOf('=');
        // Entries before the first section header are dropped, as is a line whose '=' comes first
        // (empty key). Only the first '=' splits, so a value may contain more.
        if (eq > 0 && !texts_.isEmpty()) texts_.last().insert(line.left(eq), line.mid(eq + 1));
    }
    // A reload keeps the earlier selection, clamped to the new number of languages. A file with no
    // sections leaves -1.
    setLanguageIndex(index_ < 0 ? 0 : index_);
    return true;
}

void Localizador::setLanguageIndex(int index) {
    index_ = languages_.isEmpty() ? -1 : qBound(0, index, int(languages_.size()) - 1);
}

void Localizador::setActive(bool active) {
    // Without an application instance nothing is installed and active_ stays false. A repeated
    // call with the current value changes nothing.
    if (active == active_ || !QCoreApplication::instance()) {
        active_ = active && QCoreApplication::instance();
        return;
    }
    active_ = active;
    if (active)
        QCoreApplication::installTranslator(this);
    else
        QCoreApplication::removeTranslator(this);
}

QString Localizador::translate(const char*, const char* sourceText, const char*, int) const {
    if (index_ < 0 || !sourceText) return {};
    // Unknown texts give an empty string, which Qt treats as no translation.
    return texts_.at(index_).value(QString::fromUtf8(sourceText));
}
