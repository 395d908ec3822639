/*
 * Drives the library's lifetime across the host's calls. CarregaBiblioteca runs at load and
 * creates an application object only when the host has none, then the windows and the data module;
 * a failure there is kept in erroCarga. The next DBSync or login call rethrows that failure.
 * DBSync takes over the host's database handle and picks the language, the login entry point
 * passes its window through the clock check, and LibExit frees everything, deleting the
 * application object only if this library created it.
 */
#include "Biblioteca.h"

#include "AplicacaoBiblioteca.h"
#include "DataModuleLibrary.h"
#include "common/Excecoes.h"
#include "JanelasBiblioteca.h"
#include "common/U_KAPRO.h"
#include "station/TF_ImpressaoEtiquetasLogin.h"
#include "platform/db/ConnectionParams.h"
#include "platform/db/Session.h"
#include "platform/env/Clock.h"
#include "platform/env/FormatSettings.h"
#include "platform/ui/Dialogs.h"

#include <QDialog>
#include <QPointer>

#include <memory>

namespace Biblioteca {

namespace {

// QApplication keeps references to argc and argv, so they live at namespace scope for as long as
// the application object.
int argc = 1;
char nomePrograma[] = "kapro-etiquetas";
char* argv[] = {nomePrograma, nullptr};
AplicacaoBiblioteca* aplicacaoPropria = nullptr;
std::exception_ptr erroCarga;
// A modeless login only hides when it closes; it goes with the application object.
QPointer<QDialog> loginNaoModal;

// Three hours in milliseconds: 3 × 60 × 60 × 1000 = 10,800,000.
constexpr qint64 limiteRelogioMs = 3LL * 60 * 60 * 1000;

} // namespace

void CarregaBiblioteca() {
    if (!QApplication::instance()) aplicacaoPropria = new AplicacaoBiblioteca(argc, argv);
    erroCarga = nullptr;
    try {
        criaJanelasBiblioteca();
        DataModule_Library = new TDataModule_Library;
    } catch (...) {
        // A load cannot raise into the host; the first call after it does.
        erroCarga = std::current_exception();
    }
    // Runs even after a failed load, so the date format is set either way.
    kapro::env::formatSettings().shortDateFormat = "dd/MM/yyyy";
}

void DBSync(void*, void* handle, void*) {
    // A failed load surfaces here, inside the host's call, rather than at load time.
    if (erroCarga) std::rethrow_exception(erroCarga);
    instalaTratadorExcecao(tratadorJanelaErro());

    kapro::db::Database& db = DataModule_Library->Database1;
    auto* h = static_cast<kapro::db::DbHandle*>(handle);
    // Closed first, so the component works only on the host's handle.
    db.close();
    db.attach(h);

    const QString linhas = LeParametrosSessao();
    db.detach();
    // An empty text gives no parameters, where splitting it would give one empty line.
    db.setParams(linhas.isEmpty() ? QStringList() : linhas.split('\n'));
    db.attach(h);

    bool ok = false;
    int idioma = kapro::db::params::value(db.params(), "LANGUAGE").trimmed().toInt(&ok);
    // A missing, non-numeric or out-of-range LANGUAGE falls back to 1. For example, "4" with three
    // languages gives 1, while " 2 " gives 2.
    if (!ok || idioma < 1 || idioma > int(DataModule_Library->siLangDispatcher_Main.languages.size())) idioma = 1;
    DataModule_Library->siLangDispatcher_Main.ActiveLanguage = idioma;
}

bool VerificaDataHoraServidor(QDialog* login, bool modal) {
    // Modeless: the login is kept in loginNaoModal so LibExit can delete it, and no clock check
    // runs.
    if (!modal) {
        loginNaoModal = login;
        login->show();
        return true;
    }
    // The modal path owns the window and deletes it on return, also when the clock check refuses
    // it.
    std::unique_ptr<QDialog> janela(login);
    const QDateTime servidor = DataHoraServidor();
    const QDateTime local = kapro::env::clock().now();
    const qint64 diferenca = local.msecsTo(servidor);
    // Both directions count. A server 4 hours behind gives diferenca = -14,400,000, whose negation
    // exceeds the limit. The comparison is strict, so exactly 3 hours still passes.
    if (diferenca > limiteRelogioMs || -diferenca > limiteRelogioMs) {
        kapro::ui::messageBox("Data/hora do servidor é muito diferente do computador local.", "Aviso", {"OK"},
                              "aviso");
        return false;
    }
    kapro::ui::execModal(janela.get());
    return true;
}

void Ex_F_ImpressaoEtiquetasLogin(void*, bool modal) {
    if (erroCarga) std::rethrow_exception(erroCarga);
    // The window clears the reference when it is freed (at once in the modal case).
    F_ImpressaoEtiquetasLogin = Cria<TF_ImpressaoEtiquetasLogin>();
    VerificaDataHoraServidor(F_ImpressaoEtiquetasLogin, modal);
}

void LibExit() {
    // Windows go first, then the data module, the exception handler and the modeless login. The
    // application's own widgets and object go last, and only if this library created them.
    liberaJanelasBiblioteca();
    if (TDataModule_Library* dm = DataModule_Library) {
        // The global is cleared before the delete, so anything reached from the destructor finds
        // no data module.
        DataModule_Library = nullptr;
        delete dm;
    }
    instalaTratadorExcecao({});
    // The QPointer reads null once the login is gone, so this delete then does nothing.
    delete loginNaoModal.data();
    if (aplicacaoPropria) {
        // Remaining top-level widgets are deleted before the application object they depend on.
        for (QWidget* w : QApplication::topLevelWidgets()) delete w;
        delete aplicacaoPropria;
        aplicacaoPropria = nullptr;
    }
}

QString ResumoSessao() {
    // Safe to call before the load or after LibExit: it reports that nothing is loaded.
    if (!DataModule_Library) return "Biblioteca não carregada";
    const kapro::db::Database& db = DataModule_Library->Database1;
    const LangDispatcher& idiomas = DataModule_Library->siLangDispatcher_Main;
    QStringList linhas;
    linhas << QString("Conectado: %1").arg(db.connected() ? "sim" : "não");
    linhas << QString("Idioma: %1 (%2)")
                  .arg(idiomas.ActiveLanguage)
                  .arg(idiomas.languages.value(idiomas.ActiveLanguage - 1));
    linhas << "Parâmetros: " + kapro::db::params::names(db.params()).join(", ");
    if (db.connected()) {
        const QVariant empresa = EmpresaPacote();
        linhas << "Usuário: " + UsuarioAtual();
        // A null company shows "nenhuma". Otherwise the code and its name follow, e.g. company 3
        // shows "Empresa: 3 - " plus NomeEmpresa(3).
        linhas << (empresa.isNull() ? QString("Empresa: nenhuma")
                                    : QString("Empresa: %1 - %2").arg(empresa.toInt()).arg(NomeEmpresa(empresa.toInt())));
        linhas << "Hora do servidor: " + DataHoraServidor().toString("dd/MM/yyyy HH:mm:ss");
    }
    return linhas.join('\n');
}

} // namespace Biblioteca
