#pragma once

#include "Localizador.h"
#include "platform/db/Database.h"

#include <QStringList>
#include <QTranslator>

// Three languages for the windows linked to the dispatcher (1 Portuguese, 2 Spanish,
// 3 English). The station's windows are not linked and always speak Portuguese.
struct LangDispatcher {
    QStringList languages{"Portuguese", "Spanish", "English"};
    int ActiveLanguage = 1;
};

// What every window of the library shares: the one database component "Data_Base", the
// language dispatcher and the toolkit's translation. Created when the library loads and
// freed by LibExit.
class TDataModule_Library {
public:
    TDataModule_Library();
    ~TDataModule_Library();
    TDataModule_Library(const TDataModule_Library&) = delete;
    TDataModule_Library& operator=(const TDataModule_Library&) = delete;

    LangDispatcher siLangDispatcher_Main;
    kapro::db::Database Database1{"Data_Base"};
    // Qt's own texts ("Show Details...", standard buttons) in the station's language, Portuguese
    // (Brazil), from Qt's translations (Debian: qt6-translations-l10n). Installed before
    // cxLocalizer, whose plant file takes precedence.
    QTranslator traducaoQt;
    Localizador cxLocalizer;

    // Makes a company current in the database session (for the wider system; the station
    // does not call it).
    void SetEmpresa(double codigo_empresa);

    void DataModuleCreate();
    // Where the translation file is looked for; empty means the host program's folder.
    static inline QString pastaTraducao;
    // Prepares a session the component opened by itself: role, formats, company.
    void Database1AfterConnect();
};

extern TDataModule_Library* DataModule_Library;
