// Pictures of the reading dialogs on the demo plant: a pre-label waiting for its quantity label,
// and the internal labels of a box of the portioned filé mignon with three labels read.

#include "Retratos.h"

#include "station/TF_ImpressaoEtiquetaConferencia.h"
#include "station/TF_LeituraPreEtiqueta.h"

#include <QLineEdit>

#include <memory>

void retrataLeitura(Retratos& r) {
    {
        std::unique_ptr<TF_LeituraPreEtiqueta> d(Cria<TF_LeituraPreEtiqueta>());
        d->utilizaQuantidade = true;
        d->leitura.opcoes.utilizaPreEtqQuantidade = true;
        d->leitura.opcoes.idLinhaProducao = 1;
        d->leitura.opcoes.ordemAtual = 1001;
        d->leitura.opcoes.produtoAtual = 1001;
        d->show();
        d->edtEtiqueta->setText("000001001000000010100010");
        d->edtEtiquetaExit();
        r.salva(d.get(), "TF_LeituraPreEtiqueta");
        d->btnCancelarClick();
    }
    {
        std::unique_ptr<TF_ImpressaoEtiquetaConferencia> d(Cria<TF_ImpressaoEtiquetaConferencia>());
        d->empresa = 1;
        d->vIdItemTabelaPCP = 10121;
        d->conferencia.idItemTabelaPcp = 10121;
        d->conferencia.produtoProducao = 1012;
        d->show();
        for (const char* codigo : {"0000010121000010120001", "0000010121000010120002", "0000010121000010120003"}) {
            d->edtCodBarManual->setText(codigo);
            d->edtCodBarManualExit();
        }
        r.salva(d.get(), "TF_ImpressaoEtiquetaConferencia");
        d->vConfirmado = true;
        d->done(1);
    }
}
