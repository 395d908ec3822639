// The station window's modes and the rules that enable its buttons.

#include "TF_ImpressaoEtiquetas.h"

#include "TF_ImpressaoEtiquetasLogin.h"
#include "forms/Lampada.h"
#include "forms/NumEdit.h"
#include "common/U_KAPRO.h"
#include "weighing/PesagemBalanca.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPort>
#include <QSpinBox>

namespace {
// Line types for which starting production enables the entry controls and applies the reversal
// permission; with any other type those controls keep their current state.
const QStringList tiposDeLinha{"D", "T", "E", "M", "I"};

// Runs at the end of a scope whatever happened in it.
template <typename F> struct AoFinal {
    // The action to run, held by value and called from the destructor.
    F f;
    ~AoFinal() { f(); }
};
// Lets `AoFinal fim{[...]{...}}` deduce the lambda's type, which cannot be written out by name.
template <typename F> AoFinal(F) -> AoFinal<F>;
} // namespace

// Permission "T" enables both reversal buttons, "U" enables only the reversal of the last label,
// and any other value disables both.
void TF_ImpressaoEtiquetas::AplicaPermissaoEstorno() {
    const QString permissao = login()->permissaoEstorno();
    B_Estorno->setEnabled(permissao == "T");
    b_EstornaUltimaEtiqueta->setEnabled(permissao == "T" || permissao == "U");
}

// Switches the window to production: it reloads the lot and the scale list, loads the peripheral
// settings for the first scale item, connects the devices and enables the entry controls for the
// line's type.
void TF_ImpressaoEtiquetas::B_ProducaoClick() {
    registra("B_ProducaoClick");
    // The packet reader leaves its port while the scale is set up again, and comes back at the end.
    leitorPacoteAnexado = false;
    // Runs on every way out, including the early return when B_Producao is disabled and any
    // exception from the setup calls, so the packet reader is always attached again.
    AoFinal fim{[this] {
        BitBtn3->setEnabled(false);
        leitorPacoteAnexado = true;
    }};
    if (!B_Producao->isEnabled()) return;

    // Unless CheckBox2 is checked, b_Liga is enabled and switched on; `reiniciaSelecao` sets
    // CheckBox2 from the line type's automatic printing parameter.
    if (!CheckBox2->isChecked()) {
        b_Liga->setEnabled(true);
        b_Liga->setChecked(true);
    }
    Operacao = "PR";
    producao = true;
    codigo_produto_new.clear();
    id_item_tabela_pcp_new.clear();

    BuscaLote();
    CriaListaBalancas();
    // Item 0 is used when qryBalanca is closed or has no current row.
    const int item = qryBalanca.active() && !qryBalanca.eof()
                         ? int(qryBalanca.fieldByName("ID_PARAMETRO_BALANCA_ITEM").asInteger())
                         : 0;
    parametroPeriferico = CarregaParametrizacaoPeriferico(empresa(), NomeEstacao(), item);
    // Only a terminal with a serial port (value 0) connects the scale and the serial reader;
    // otherwise weighing is still marked active without them.
    if (parametroPeriferico.TerminalSemPortaSerial == 0) {
        if (parametroPeriferico.TipoRotinaBalanca == "G") ConfiguraRotinaBalanca();
        // A scale in fault is being retried already, with no warning box.
        if (!pesagem->conectada() && pesagem->estado() != EstadoBalanca::Falha) ConectaBalanca();
        if (!ComPortLeitor->isOpen()) ConectaLeitorSerial();
    }
    Nova_Pesagem = true;
    pesagem->decodificador().ProducaoIniciada();
    pesagemAtiva = true;

    if (tiposDeLinha.contains(tipoLinha())) {
        Edit2->setEnabled(true);
        PintaFundo(Edit2, CorPorCondicao(ProdutoIdentificadoPorCodigoBarras(), corCinza, corBranca));
        SpeedButton1->setEnabled(true);
        // Pieces can be edited only when the line asks for them (INFORMAR_QTDE_PECAS = 1) and the
        // product does not require a label read; otherwise the field is disabled and greyed.
        const bool pecas = linha("INFORMAR_QTDE_PECAS").toInt() == 1 && !vProdutoExigeLeituraEtiqueta;
        DravikSpinEdit1->setEnabled(pecas);
        PintaFundo(DravikSpinEdit1, pecas ? corBranca : corCinza);
        BitBtn3->setEnabled(true);
        B_Lote->setEnabled(true);
        B_SegundaVia->setEnabled(true);
        B_UltimaEtiqueta->setEnabled(true);
        AplicaPermissaoEstorno();
    }
    // After a reprocessing run, all the special-mode flags are cleared at once, so the next
    // weighing is plain production.
    if (reprocessa) {
        segunda_via = reimpressao = reprocessa = reclassifica = ultima_etiqueta = Estorno = false;
        B_SegundaVia->setEnabled(true);
        AplicaPermissaoEstorno();
    }
    if (Edit2->isEnabled() && Edit2->isVisibleTo(this)) Edit2->setFocus();
    B_Producao->setEnabled(false);
    edtEtiqueta->setEnabled(true);
    PintaFundo(edtEtiqueta, corBranca);
    if (!pnlProcesso->isHidden()) atualizarGridProdutosProcessos();
    // With the Prix protocol, CheckBox5 unchecked and a product typed, the lamp is lit and the
    // weights are shown as waiting.
    if (parametroPeriferico.protocoloBalancaPrix == 1 && !CheckBox5->isChecked() && !Edit2->text().isEmpty()) {
        LedConfirma->setAcesa(true);
        lblPesoBruto->setText("Aguardando pesagem...");
        lblPesoLiquido->setText("0.000");
    }
    AtualizaBotaoPreEtiqueta();
}

// `true` enables product entry and clears AbortaProcesso; `false` clears and disables entry,
// leaves only B_Producao and the label field usable, and sets AbortaProcesso.
void TF_ImpressaoEtiquetas::Habilita_Desabilita_Botoes(bool situacao) {
    const bool pecas = linha("INFORMAR_QTDE_PECAS").toInt() == 1 && !vProdutoExigeLeituraEtiqueta;
    DravikDateTimeEdit1->setEnabled(Checkbox_Data->isChecked());
    if (situacao) {
        Edit2->setEnabled(true);
        SpeedButton1->setEnabled(true);
        DravikSpinEdit1->setEnabled(pecas);
        PintaFundo(DravikSpinEdit1, pecas ? corBranca : corCinza);
        BitBtn3->setEnabled(true);
        B_Lote->setEnabled(true);
        AplicaPermissaoEstorno();
        PintaFundo(Edit2, CorPorCondicao(ProdutoIdentificadoPorCodigoBarras(), corCinza, corBranca));
        B_UltimaEtiqueta->setEnabled(true);
        AbortaProcesso = false;
        return;
    }
    Edit2->clear();
    DravikSpinEdit1->clear();
    Label5->clear();
    Edit2->setEnabled(false);
    SpeedButton1->setEnabled(false);
    DravikSpinEdit1->setEnabled(false);
    const QString tipo = tipoLinha();
    // BitBtn3 and the lamp stay as they are when replicar is set or the line type is "D" or "E".
    if (replicar == 0 && tipo != "D" && tipo != "E") {
        BitBtn3->setEnabled(false);
        LedConfirma->setAcesa(false);
    }
    B_Lote->setEnabled(false);
    B_Estorno->setEnabled(false);
    b_EstornaUltimaEtiqueta->setEnabled(false);
    PintaFundo(Edit2, corCinza);
    PintaFundo(DravikSpinEdit1, corCinza);
    B_Producao->setEnabled(true);
    B_UltimaEtiqueta->setEnabled(false);
    edtEtiqueta->setEnabled(true);
    PintaFundo(edtEtiqueta, corBranca);
    AbortaProcesso = true;
}

void TF_ImpressaoEtiquetas::AtualizaBotaoPreEtiqueta() {
    // The pre-label button follows pesagemAtiva, but only while it is visible.
    if (btnLerPreEtiqueta->isVisibleTo(this)) btnLerPreEtiqueta->setEnabled(pesagemAtiva);
    // Pre-weighing makes the pieces read-only; it never makes editable pieces that a label or
    // the slaughter lots give.
    if (vUtilizaPrePesagem) DravikSpinEdit1->setReadOnly(true);
}

// Stored as 1 or 0; `reiniciaSelecao` puts it back to 0 when the line or process changes.
void TF_ImpressaoEtiquetas::CheckBox1Click() { replicar = CheckBox1->isChecked() ? 1 : 0; }
