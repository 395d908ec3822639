/*
 * Holds the single data module shared by the library's windows. Construction hooks Database1's
 * afterConnect so each connection the component opens prepares the station session, then loads the
 * Qt and localizer translations. Destruction turns the localizer off and removes the Qt translator
 * before closing the database.
 */
#include "DataModuleLibrary.h"

#include "platform/db/ConnectionParams.h"
#include "platform/db/SessaoEstacao.h"
#include "platform/env/Environment.h"
#include "forms/FormatoAtual.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>

TDataModule_Library* DataModule_Library = nullptr;

TDataModule_Library::TDataModule_Library() {
    // The hook captures this; Database1 is a member, so the hook never outlives the module.
    Database1.afterConnect = [this](kapro::db::Database&) { Database1AfterConnect(); };
    DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library() {
    cxLocalizer.setActive(false);
    QCoreApplication::removeTranslator(&traducaoQt);
    Database1.close();
}

void TDataModule_Library::DataModuleCreate() {
    // Without Qt's translation files the toolkit speaks English: the station still works.
    if (traducaoQt.load(QLocale(QLocale::Portuguese, QLocale::Brazil), "qtbase", "_",
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&traducaoQt);
    const QString pasta = pastaTraducao.isEmpty() ? kapro::env::programFolder() : pastaTraducao;
    const QString path = QDir(pasta).filePath("traducaodevexpress.ini");
    // When LoadFromFile fails, the localizer keeps its language index and stays inactive.
    if (!cxLocalizer.LoadFromFile(path)) return;
    cxLocalizer.setLanguageIndex(1);
    cxLocalizer.setActive(true);
}

void TDataModule_Library::SetEmpresa(double codigo_empresa) { kapro::db::defineEmpresaSessao(Database1, codigo_empresa); }

void TDataModule_Library::Database1AfterConnect() {
    bool ok = false;
    // A DEFAULT COMPANY that textoParaRealAtual cannot read gives company 1.
    double empresa = textoParaRealAtual(kapro::db::params::value(Database1.params(), "DEFAULT COMPANY"), &ok);
    if (!ok) empresa = 1;
    kapro::db::preparaSessaoEstacao(Database1, empresa);
}
