// A pallet being filled at the station: the demo's picanha (palletised, 40 boxes a pallet)
// with its first boxes on the current pallet. Everything it writes is rolled back.

#include "Retratos.h"

#include <QLabel>
#include <QLineEdit>

#include "station/TF_ImpressaoEtiquetas.h"
#include "station/TF_ImpressaoEtiquetasLogin.h"
#include "common/U_KAPRO.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/ThreadSession.h"
#include "platform/db/Transaction.h"

#include <QApplication>
#include <QLineEdit>

#include <memory>
#include <optional>

namespace {

void comando(const QString& sql) {
    kapro::db::Query q(BancoPrincipal);
    q.setSql(sql);
    q.execSql();
}

} // namespace

void retrataPallet(Retratos& r) {
    std::unique_ptr<TF_ImpressaoEtiquetasLogin> login(Cria<TF_ImpressaoEtiquetasLogin>());
    F_ImpressaoEtiquetasLogin = login.get();
    login->show();
    std::unique_ptr<TF_ImpressaoEtiquetas> estacao(Cria<TF_ImpressaoEtiquetas>(login.get()));
    F_ImpressaoEtiquetas = estacao.get();
    estacao->show();
    // Whatever the pictures change is undone.
    std::optional<kapro::db::Transaction> t(std::in_place, BancoPrincipal);
    try {
        estacao->B_ProducaoClick();
        QApplication::setActiveWindow(estacao.get());
        estacao->Edit2->setFocus();
        estacao->Edit2->setText("1001");
        estacao->Edit2Exit();
        estacao->habilitarPallet(true);
        comando(QString("UPDATE kapro_pcp.lote_entrada SET id_pallet = %1 WHERE id_lote_entrada IN (900001, 900002, 900003)")
                    .arg(estacao->nId_Pallet, 0, 'f', 0));
        estacao->Q_BuscaPalletAfterOpen();
        r.salva(estacao.get(), "TF_ImpressaoEtiquetas_pallet");
    } catch (const std::exception&) {
    }
    t.reset();
    estacao->hide();
    F_ImpressaoEtiquetas = nullptr;
    estacao.reset();
    login->hide();
}
