#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTranslator>

// The texts of the user-interface toolkit itself (context menus, standard buttons, date
// pickers) in the plant's language, from a translation file next to the host program. The
// file lists languages as sections, in order; each entry maps the toolkit's own text to the
// translation:
//   [Português (Brasil)]
//   &Copy=&Copiar
class Localizador : public QTranslator {
public:
    // Reads the file; an unreadable file raises. Returns false when there is no file.
    bool LoadFromFile(const QString& path);
    QStringList languages() const { return languages_; }
    // Selects a language by its position in the file (from 0), clamped to those present.
    void setLanguageIndex(int index);
    int languageIndex() const { return index_; }
    // Installs the selected language in the application; it applies to texts made from now on.
    void setActive(bool active);
    bool active() const { return active_; }

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return texts_.isEmpty(); }

private:
    QStringList languages_;
    QList<QHash<QString, QString>> texts_;
    int index_ = -1;
    bool active_ = false;
};
