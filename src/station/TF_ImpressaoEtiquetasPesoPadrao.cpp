// The station window's standard weight, automatic weighing switches and print date: which
// switches a product gets, what switching the standard weight does, the standard-weight field,
// the production day and the print date with the switches that allow changing or fixing it.
// The rules themselves are the weighing rules' (RegrasPesagem, DataImpressao).

#include "TF_ImpressaoEtiquetas.h"

#include "TF_ImpressaoEtiquetasLogin.h"
#include "forms/Lampada.h"
#include "forms/NumEdit.h"
#include "common/Excecoes.h"
#include "common/U_KAPRO.h"
#include "platform/ui/Dialogs.h"
#include "weighing/ComandosPesagem.h"
#include "weighing/DataImpressao.h"
#include "weighing/LeituraBalanca.h"
#include "weighing/RegrasPesagem.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using kapro::db::Query;

namespace {

// Focus goes only to a widget that is enabled and visible, so setFocus is never called on a hidden
// or locked field.
bool PodeTerFoco(QWidget* w) { return w->isEnabled() && w->isVisible(); }

// The checked state is set before enabled and visible, so a switch can be set even while it ends
// up disabled. For CheckBox5 and cbPesoPadraoVariavel a change of state emits toggled and runs
// CheckBox5Click. Setting the same state again emits nothing.
void Aplica(QCheckBox* c, const Interruptor& i) {
    c->setChecked(i.marcado);
    c->setEnabled(i.habilitado);
    c->setVisible(i.visivel);
}

// Weights are always formatted with '.' as the decimal separator, whatever the station's settings.
QString Peso(double v) { return FormataPeso(v, '.'); }

} // namespace

// ------------------------------------------------------------------ standard weight and automatic weighing

namespace {

// Gathers from the window the inputs the weighing rules decide on. When Q_Parametros is closed or
// at eof, each automatic-printing flag reads false.
EntradaPesoPadrao EntradaDoProduto(TF_ImpressaoEtiquetas* e, bool validaTipoI) {
    EntradaPesoPadrao x;
    x.detalhesProduto = e->Q_DetalhesProduto.active();
    x.permitePesoPadrao = e->detalhe("PERMITE_PESO_PADRAO").toInt() == 1;
    x.tipoPesoPadrao = e->detalhe("TIPO_PESO_PADRAO").toString();
    x.leituraEtiquetaPorcionado = e->leituraEtiquetaPorcionado;
    x.prix = e->parametroPeriferico.protocoloBalancaPrix == 1;
    x.tipoLinha = e->tipoLinha();
    x.validaTipoI = validaTipoI;
    const bool parametros = e->Q_Parametros.active() && !e->Q_Parametros.eof();
    auto parametro = [&](const char* coluna) {
        return parametros && e->Q_Parametros.fieldByName(coluna).asInteger() == 1;
    };
    x.impressaoAutomaticaProducao = parametro("IMPRESSAO_AUTOMATICA_PRODUCAO");
    x.impressaoAutomaticaMiudos = parametro("IMPRESSAO_AUTOMATICA_MIUDOS");
    x.impressaoAutomaticaTendal = parametro("IMPRESSAO_AUTOMATICA_TENDAL");
    // True when either the product code or the PCP item differs from its old value.
    x.produtoOuItemMudou = e->codigo_produto_new != e->codigo_produto_old ||
                           e->id_item_tabela_pcp_new != e->id_item_tabela_pcp_old;
    x.produtoHabilitado = e->Edit2->isEnabled();
    x.pesagemAutomaticaAtual = e->CheckBox2->isChecked();
    x.multiplasAtual = e->CheckBox1->isChecked();
    return x;
}

} // namespace

// Decides twice because checking CheckBox5 runs CheckBox5Click, which changes other switches. For
// example, if the first decision marks the standard weight, the handler unchecks and disables
// CheckBox2 and b_Liga. The second decision then starts from CheckBox2 unchecked.
void TF_ImpressaoEtiquetas::ConfiguraPesoPadrao(bool ValidaTipoI) {
    registra("ConfiguraPesoPadrao");
    EntradaPesoPadrao e = EntradaDoProduto(this, ValidaTipoI);
    {
        Query q(BancoPrincipal);
        q.setSql(comandos::FuncionarioPesoPadrao());
        q.paramByName("USERNAME").setAsString(UsuarioAtual());
        q.open();
        // Any row found for the current user counts; no column of it is read.
        e.funcionarioUsaPesoPadrao = !q.eof();
    }
    e.pesoPadraoAutomatico = ProdutoPesoPadraoAutomatico();
    // The standard-weight switches first: switching them runs their handler, which sets
    // automatic weighing and the weighing switch its way; the rest is then set over what it left.
    const EstadoPesoPadrao antes = DecidePesoPadrao(e);
    CheckBox5->setChecked(antes.pesoPadrao.marcado);
    cbPesoPadraoVariavel->setChecked(antes.pesoPadraoVariavel.marcado);
    // Reads the switches again, because the handler run by the two setChecked calls above may have
    // changed them.
    e.pesagemAutomaticaAtual = CheckBox2->isChecked();
    e.multiplasAtual = CheckBox1->isChecked();
    const EstadoPesoPadrao s = DecidePesoPadrao(e);
    Aplica(CheckBox5, s.pesoPadrao);
    Aplica(cbPesoPadraoVariavel, s.pesoPadraoVariavel);
    Aplica(CheckBox1, s.multiplas);
    Aplica(CheckBox2, s.pesagemAutomatica);
}

// Runs on the toggling of either standard-weight switch, but only CheckBox5's state chooses the
// branch. When checked, the typed weight replaces the scale: weighing and automatic weighing are
// switched off and locked. pesagemAtiva is cleared only when no scale file feeds the readings.
void TF_ImpressaoEtiquetas::CheckBox5Click() {
    registra("CheckBox5Click");
    Atualiza_Tara();
    const bool semArquivo = login()->arquivo_balanca.isEmpty();
    const bool prix = parametroPeriferico.protocoloBalancaPrix == 1;
    if (CheckBox5->isChecked()) {
        ndtPesoPadrao->show();
        BitBtn3->setEnabled(false);
        b_Liga->setChecked(false);
        b_Liga->setEnabled(false);
        LedConfirma->setAcesa(false);
        CheckBox2->setEnabled(false);
        CheckBox2->setChecked(false);
        AtualizaPesoPadrao();
        if (semArquivo) pesagemAtiva = false;
        // The focus moves only while the window itself is shown.
        if (PodeTerFoco(ndtPesoPadrao) && isVisible()) ndtPesoPadrao->setFocus();
        return;
    }
    lblPesoBruto->show();
    ndtPesoPadrao->hide();
    ndtPesoPadrao->clear();
    lblPesoBruto->setText("0.000");
    lblPesoLiquido->setText("0.000");
    b_Liga->setEnabled(true);
    b_Liga->setChecked(true);
    // A Prix scale never allows automatic weighing. Other scales take the line's rule, evaluated
    // with validaTipoI false.
    CheckBox2->setEnabled(!prix);
    BitBtn3->setEnabled(false);
    LedConfirma->setAcesa(false);
    if (semArquivo) {
        pesagemAtiva = true;
        // The buffers are cleared only if the scale is connected, so old bytes are not taken as
        // the resumed weighing's first reading.
        LimpaBuffersBalanca();
    }
    if (prix)
        CheckBox2->setChecked(false);
    else
        CheckBox2->setChecked(PesagemAutomaticaDaLinha(EntradaDoProduto(this, false), true));
}

// True only for a product that allows a standard weight of type "A" while loteSobra is set.
bool TF_ImpressaoEtiquetas::ProdutoPesoPadraoAutomatico() {
    return detalhe("PERMITE_PESO_PADRAO").toInt() == 1 && detalhe("TIPO_PESO_PADRAO").toString() == "A" && loteSobra;
}

// Both a missing product row and any std::exception give 0, so the callers cannot tell the two
// apart.
double TF_ImpressaoEtiquetas::BuscaPesoLiquidoProduto(const QString& codigo_produto) {
    try {
        Query q(BancoPrincipal);
        q.setSql(comandos::PesoLiquidoProduto());
        q.paramByName("CODIGO_PRODUTO").setAsString(codigo_produto);
        q.open();
        return q.eof() ? 0 : q.fieldByName("PESO_LIQUIDO").asFloat();
    } catch (const std::exception&) {
        return 0;
    }
}

// Does nothing unless the standard weight is checked and product details are open.
void TF_ImpressaoEtiquetas::AtualizaPesoPadrao() {
    registra("AtualizaPesoPadrao");
    if (!CheckBox5->isChecked() || !Q_DetalhesProduto.active()) return;
    if (leituraEtiquetaPorcionado) {
        // The portioned label brings its own net weight.
        const double bruto = etiquetaPorcionado.pesoLiquido + p_tara;
        ndtPesoPadrao->setValue(bruto);
        ndtPesoPadrao->hide();
        lblPesoBruto->setText(Peso(bruto));
        lblPesoLiquido->setText(Peso(bruto));
        return;
    }
    // Otherwise the field shows the product's net plus the tare. For example, net 2.5 with tare
    // 0.1 puts 2.6 in the field and the gross label, and 2.5 in the net label.
    const double liquido = detalhe("PESO_LIQUIDO").toDouble();
    ndtPesoPadrao->show();
    ndtPesoPadrao->setValue(liquido + p_tara);
    lblPesoBruto->setText(Peso(liquido + p_tara));
    lblPesoLiquido->setText(Peso(liquido));
}

// Entering the field withdraws the confirmation offer until the field is left.
void TF_ImpressaoEtiquetas::ndtPesoPadraoEnter() {
    BitBtn3->setEnabled(false);
    LedConfirma->setAcesa(false);
}

// The offer follows any nonzero value. Weights change only for a positive value while CheckBox5 is
// checked. For example, 10.5 with tare 0.5 gives Peso_Gravar 10.0. With plastic packaging the
// gross becomes 10.5 - peso_embalagem_agregado + taraAgregada.
void TF_ImpressaoEtiquetas::ndtPesoPadraoExit() {
    registra("ndtPesoPadraoExit");
    const double valor = ndtPesoPadrao->Value();
    LedConfirma->setAcesa(valor != 0);
    BitBtn3->setEnabled(valor != 0);
    if (!CheckBox5->isChecked() || valor <= 0) return;
    Peso_Gravar = valor - p_tara;
    const double bruto = vUtilizaEmbalagemPlastica == 1 ? valor - peso_embalagem_agregado + taraAgregada : valor;
    lblPesoBruto->setText(Peso(bruto));
    lblPesoLiquido->setText(Peso(Peso_Gravar));
}

// ------------------------------------------------------------------ print date

void TF_ImpressaoEtiquetas::ConfiguraDataImpressao() {
    registra("ConfiguraDataImpressao");
    // The traceability group shows only when utilizaControlePC is set.
    gbRastreabilidade->setVisible(utilizaControlePC);
    // The pieces' traceability, read only while its group is shown.
    if (utilizaControlePC && Q_DetalhesProduto.active())
        AtualizaRastreabilidadeProduto(QString::number(qint64(detalhe("CODIGO_PRODUTO").toDouble())),
                                       detalhe("ID_ITEM_TABELA_PCP").toDouble());
    {
        Query q(BancoPrincipal);
        q.setSql(comandos::FuncionarioAlteraDataImpressa());
        q.paramByName("USERNAME").setAsString(UsuarioAtual());
        q.open();
        // Permission needs a row for the user with PERMITE_ALTERAR_DATA_IMPRESSA equal to 1. No
        // row means no permission.
        permite_alterar_data_impressa = !q.eof() && q.fieldByName("PERMITE_ALTERAR_DATA_IMPRESSA").asInteger() == 1;
    }
    EntradaAlteracaoData e;
    e.operacao = Operacao;
    e.tipoLinha = tipoLinha();
    e.linhaPermiteAlterar = linha("PERMITE_ALT_DT_IMPRES_SD_PRD").toInt() == 1;
    e.dataInformadaOrdem = data_etiqueta_informada_op;
    e.funcionarioPermite = permite_alterar_data_impressa;
    e.dataDoAbate = DataProducaoDataAbate;
    e.leituraPorcionado = leituraEtiquetaPorcionado;
    // The switch is enabled and checked to the same decision. Its handler is then called directly,
    // because toggled does not fire when the state is unchanged.
    const bool permite = PermiteAlterarDataImpressao(e);
    Checkbox_Data->setEnabled(permite);
    Checkbox_Data->setChecked(permite);
    Checkbox_DataClick();
    // A portioned label brings its own production date. The field is locked and the date fixed, so
    // DefineDataProducao keeps it.
    if (leituraEtiquetaPorcionado) {
        DravikDateTimeEdit1->setDate(etiquetaPorcionado.dataProducao.date());
        DravikDateTimeEdit1->setEnabled(false);
        cbDataFixa->setChecked(true);
    } else if (DataProducaoDataAbate) {
        // A null DATA_ABATE falls back to the server's date.
        const QVariant abate = detalhe("DATA_ABATE");
        DravikDateTimeEdit1->setDate(abate.isNull() ? DataHoraServidor().date() : abate.toDateTime().date());
    }
}

void TF_ImpressaoEtiquetas::DefineDataProducao() {
    registra("DefineDataProducao");
    const QString tipo = tipoLinha();
    // A line that fixes the date unchecks, disables and hides both switches and the fix label.
    if (DataFixadaPelaLinha(Operacao, tipo, linha("PERMITE_ALT_DT_IMPRES_SD_PRD").toInt() == 1)) {
        Checkbox_Data->setChecked(false);
        cbDataFixa->setChecked(false);
        for (QWidget* w : std::initializer_list<QWidget*>{Checkbox_Data, cbDataFixa, DravikDateTimeEdit1})
            w->setEnabled(false);
        Checkbox_Data->hide();
        cbDataFixa->hide();
        lblFixar->hide();
    } else {
        // The fix switch can change only when the date switch can.
        cbDataFixa->setEnabled(Checkbox_Data->isEnabled());
        Checkbox_Data->show();
        cbDataFixa->show();
        lblFixar->show();
    }
    // The parameters are opened before HORA_INICIO_DIA is read. A text not in HH:mm form gives an
    // invalid QTime.
    abreParametros();
    // The server's clock is read once: its date and its hour give the production day together.
    const QDateTime agora = DataHoraServidor();
    const QTime inicioDia = QTime::fromString(Q_Parametros.fieldByName("HORA_INICIO_DIA").asString(), "HH:mm");
    DatasProduto datas;
    datas.detalhesAbertos = detalhesComProduto();
    // A null column gives a null QDate.
    auto data = [this](const char* coluna) {
        const QVariant v = detalhe(coluna);
        return v.isNull() ? QDate() : v.toDateTime().date();
    };
    datas.dataEtiqueta = data("DATA_ETIQUETA");
    datas.dataProducao = data("DATA_PRODUCAO");
    datas.dataAbate = data("DATA_ABATE");
    const QDate dia = DataProducao(agora, inicioDia, tipo, datas);
    data_producao = dia;
    // A fixed date keeps the field as it is. p_data always takes whatever the field holds.
    if (!cbDataFixa->isChecked()) DravikDateTimeEdit1->setDate(DataCampoImpressao(tipo, datas, DataProducaoDataAbate, dia));
    p_data = DravikDateTimeEdit1->date();
}

// Also runs whenever Checkbox_Data is toggled, through its connection.
void TF_ImpressaoEtiquetas::Checkbox_DataClick() {
    // The date changes only while its switch is checked: a locked switch locks the date.
    DravikDateTimeEdit1->setEnabled(Checkbox_Data->isChecked());
    cbDataFixa->setEnabled(Checkbox_Data->isChecked());
}

// Reached from the event filter on a mouse release over the label. The toggle then runs the
// switch's handler.
void TF_ImpressaoEtiquetas::lblDataImpressaoClick() {
    if (Checkbox_Data->isEnabled() && Checkbox_Data->isVisible()) Checkbox_Data->toggle();
}

void TF_ImpressaoEtiquetas::lblFixarClick() {
    if (cbDataFixa->isEnabled() && cbDataFixa->isVisible()) cbDataFixa->toggle();
}

// Runs only for a date typed while the field has focus. Weighing stays suspended until the field
// is left.
void TF_ImpressaoEtiquetas::DravikDateTimeEdit1PropertiesChange() {
    pesagemAtiva = false;
    LimpaBuffersBalanca();
}

// Weighing resumes only when no scale file feeds the readings. A date later than the server's day
// is reset to that day before Abort is thrown, so the field never keeps a future date.
void TF_ImpressaoEtiquetas::DravikDateTimeEdit1Exit() {
    if (login()->arquivo_balanca.isEmpty()) {
        pesagemAtiva = true;
        LimpaBuffersBalanca();
    }
    const QDate hoje = DataHoraServidor().date();
    if (DravikDateTimeEdit1->date() > hoje) {
        kapro::ui::messageBox(" Data Não Pode Ser Maior Que A Atual !", windowTitle(), {"OK"}, "erro", this);
        // The field holds a date: the server's day.
        DravikDateTimeEdit1->setDate(hoje);
        throw Abort();
    }
}
