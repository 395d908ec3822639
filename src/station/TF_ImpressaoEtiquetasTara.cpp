// The station window's tare and pieces: the tare group with the product's packaging weights,
// the industrial recipient with its rods, the tare of the box (composed by the weighing rules)
// and the pieces field with its range check.

#include "TF_ImpressaoEtiquetas.h"

#include "TF_ImpressaoEtiquetasLogin.h"
#include "TF_ImpressaoEtiquetasMensagem.h"
#include "forms/Lampada.h"
#include "forms/NumEdit.h"
#include "forms/TF_MensagemPadrao.h"
#include "common/ComandosOrdem.h"
#include "common/Excecoes.h"
#include "common/Numeros.h"
#include "common/U_KAPRO.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/QueryTableModel.h"
#include "weighing/ComandosPesagem.h"
#include "weighing/LeituraBalanca.h"
#include "weighing/MensagensPesagem.h"
#include "weighing/RegrasPesagem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

using kapro::db::Query;

namespace {

// Text of a weight for the tare, carretilha, gancheira, recipient and rod labels, through
// FormataPeso with '.'; the packaging columns use PesoSeparado instead.
QString Peso(double v) { return FormataPeso(v, '.'); }

// "###,###,###,##0.000" with the station's separators.
QString PesoSeparado(double v) { return RealParaTexto(v, 3, {'.', ','}, true); }

// Builds a right-aligned value label that starts at "0.000" and is at least 60 px wide; the
// packaging labels take as object name the Q_Tara field they show (PESO_EMBALAGEM and so on).
QLabel* Valor(QWidget* pai, const char* nome) {
    auto* l = new QLabel("0.000", pai);
    l->setObjectName(nome);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(60);
    return l;
}

// A caption with no object name, for the column titles and the recipient panel's captions.
QLabel* Titulo(QWidget* pai, const QString& texto) { return new QLabel(texto, pai); }

} // namespace

// ------------------------------------------------------------------ controls

void TF_ImpressaoEtiquetas::montaTaras(QGroupBox* pesagem) {
    // The static_cast is unchecked, so pesagem must already carry a QGridLayout; montaTela builds
    // gw on it before calling here.
    auto* grade = static_cast<QGridLayout*>(pesagem->layout());
    GroupBox2 = new QGroupBox("Taras", pesagem);
    GroupBox2->setObjectName("GroupBox2");
    auto* g = new QGridLayout(GroupBox2);
    g->setContentsMargins(6, 4, 6, 4);
    // lblTara is the one value in bold and three points larger than the other tare labels.
    lblTara = Valor(GroupBox2, "lblTara");
    QFont destaque = lblTara->font();
    destaque.setBold(true);
    destaque.setPointSize(destaque.pointSize() + 3);
    lblTara->setFont(destaque);
    lblCarretilha = Valor(GroupBox2, "lblCarretilha");
    lblGancheira = Valor(GroupBox2, "lblGancheira");
    lblPesoEmbalagem = Valor(GroupBox2, "PESO_EMBALAGEM");
    lblPesoEmbalagemPlastica = Valor(GroupBox2, "PESO_EMBALAGEM_PLASTICA");
    lblEmbalagemIndividual = Valor(GroupBox2, "EMBALAGEM_INDIVIDUAL");
    lblEmbalagemColetiva = Valor(GroupBox2, "EMBALAGEM_COLETIVA");
    // This list lays out both rows of the grid: entry i puts its caption in row 0 and its label in
    // row 1 of column i. Its size, seven, is also the span of the recipient panel in row 2.
    const QList<QPair<QString, QLabel*>> colunas{{"Tara", lblTara},
                                                 {"Embalagem", lblPesoEmbalagem},
                                                 {"Plástico", lblPesoEmbalagemPlastica},
                                                 {"Individual", lblEmbalagemIndividual},
                                                 {"Coletiva", lblEmbalagemColetiva},
                                                 {"Carretilha", lblCarretilha},
                                                 {"Gancheira", lblGancheira}};
    for (int i = 0; i < colunas.size(); ++i) {
        g->addWidget(Titulo(GroupBox2, colunas[i].first), 0, i, Qt::AlignRight);
        g->addWidget(colunas[i].second, 1, i);
    }

    // The recipient panel stays hidden until VerificaRecipienteIndustrial finds a product that
    // uses an industrial recipient, and CalculaTaraRecipiente counts no recipient or rods while it
    // is hidden.
    pnlTaraRecipienteIndustrial = new QFrame(GroupBox2);
    pnlTaraRecipienteIndustrial->setObjectName("pnlTaraRecipienteIndustrial");
    pnlTaraRecipienteIndustrial->setFrameShape(QFrame::StyledPanel);
    auto* r = new QHBoxLayout(pnlTaraRecipienteIndustrial);
    r->setContentsMargins(4, 2, 4, 2);
    r->addWidget(Titulo(pnlTaraRecipienteIndustrial, "Recipiente:"));
    cmbRecipienteIndustrial = new QComboBox(pnlTaraRecipienteIndustrial);
    cmbRecipienteIndustrial->setObjectName("cmbRecipienteIndustrial");
    cmbRecipienteIndustrial->setMinimumWidth(180);
    // The combo's model reads Q_RecipienteIndustrial, so the list and the query share their rows.
    // The query is only given its SQL at the end of this method and is opened later by
    // VerificaRecipienteIndustrial, which refreshes this model.
    cmbRecipienteIndustrial->setModel(new kapro::ui::QueryTableModel(&Q_RecipienteIndustrial, this));
    r->addWidget(cmbRecipienteIndustrial, 1);
    lblTaraRecipiente = Valor(pnlTaraRecipienteIndustrial, "lblTaraRecipiente");
    r->addWidget(lblTaraRecipiente);
    r->addWidget(Titulo(pnlTaraRecipienteIndustrial, "Varas:"));
    edtVaras = new QLineEdit("0", pnlTaraRecipienteIndustrial);
    edtVaras->setObjectName("edtVaras");
    // The validator keeps the rods between 0 and 999, but the field can still be empty;
    // CalculaTaraRecipiente then reads 0 from toInt.
    edtVaras->setValidator(new QIntValidator(0, 999, edtVaras));
    edtVaras->setMaximumWidth(50);
    r->addWidget(edtVaras);
    lblTaraVara = Valor(pnlTaraRecipienteIndustrial, "lblTaraVara");
    r->addWidget(lblTaraVara);
    // Row 2, spanning all seven columns, under the captions and values.
    g->addWidget(pnlTaraRecipienteIndustrial, 2, 0, 1, int(colunas.size()));
    pnlTaraRecipienteIndustrial->hide();
    // Row 4, five columns wide, of the weighing grid, under rows 0 to 3 filled by montaTela.
    grade->addWidget(GroupBox2, 4, 0, 1, 5);
    Q_RecipienteIndustrial.setSql(comandos::RecipienteIndustrial());
}

// ------------------------------------------------------------------ tare

void TF_ImpressaoEtiquetas::Atualiza_Tara() {
    registra("Atualiza_Tara");
    // What the weight labels show for the last scale reading with the tare in force, so that
    // they follow the new tare (and the confirmation reads a net weight of the tare it shows).
    const double taraAnterior = p_tara;
    // True only when a scale reading is on screen: there is one, the standard weight is off, and
    // the net label still holds the very text written for that reading. Together with taraAnterior
    // it decides at the end whether to redraw that reading under the new tare.
    const bool mostravaBalanca =
        temPesoBalanca_ && !CheckBox5->isChecked() && lblPesoLiquido->text() == liquidoBalancaMostrado_;

    // Every tare result starts at zero, so a product not in force, or a Q_Tara with no row,
    // composes a tare from the recipient alone.
    p_tara = p_pesoCarretilha = p_pesoGancheira = 0;
    peso_embalagem_externa = tara_embalagem = peso_embalagem_agregado = taraAgregada = 0;
    DadosTara d;
    // Only a product in force has a tare: a code refused (or not in the order item) never
    // gives the weighing its tare.
    if (produtoEmVigor()) {
        // While the pieces field is disabled the count of the last tare is kept.
        if (DravikSpinEdit1->isEnabled()) pecasTara_ = DravikSpinEdit1->value();
        // Closed before the new SQL and parameters so that open reruns it with the present piece
        // count and product.
        Q_Tara.close();
        Q_Tara.setSql(comandos::Tara());
        Q_Tara.paramByName("p_qtd_pc").setAsInteger(pecasTara_);
        // The code goes through a number, so text such as "00123" is bound as "123".
        const QString codigo = QString::number(qint64(detalhe("CODIGO_PRODUTO").toDouble()));
        comandos::LigaCodigoProduto(Q_Tara.paramByName("codigo_produto"), codigo);
        const QVariant item = detalhe("ID_ITEM_TABELA_PCP");
        // An empty item id is bound as a null value, not as empty text.
        Q_Tara.paramByName("id_item_tabela_pcp").setValue(item.toString().isEmpty() ? QVariant() : item);
        Q_Tara.open();
        // With no row the DadosTara fields stay at their defaults and the packaging labels keep
        // their last text.
        if (!Q_Tara.eof()) {
            auto valor = [this](const char* c) { return Q_Tara.fieldByName(c).asFloat(); };
            vUtilizaEmbalagemPlastica = valor("UTILIZA_EMBALAGEM_PLASTICA");
            peso_embalagem_externa = valor("PESO_EMBALAGEM");
            tara_embalagem = valor("TARA_EMBALAGEM");
            // The flag is read as a float and only 1 means plastic packaging is used.
            d.utilizaEmbalagemPlastica = vUtilizaEmbalagemPlastica == 1;
            d.pesoEmbalagemPlastica = valor("PESO_EMBALAGEM_PLASTICA");
            d.pesoEmbalagem = peso_embalagem_externa;
            d.taraEmbalagemPrg = valor("TARA_EMBALAGEM_PRG");
            d.taraTotal = valor("TARA_TOTAL");
            // Q_TaraAfterOpen: the packaging weights of the product.
            lblPesoEmbalagem->setText(PesoSeparado(peso_embalagem_externa));
            lblPesoEmbalagemPlastica->setText(PesoSeparado(d.pesoEmbalagemPlastica));
            lblEmbalagemIndividual->setText(PesoSeparado(valor("EMBALAGEM_INDIVIDUAL")));
            lblEmbalagemColetiva->setText(PesoSeparado(valor("EMBALAGEM_COLETIVA")));
        }
        d.tipoClassificacao = detalhe("TIPO_CLASSIFICACAO").toString();
        // Only the classification "CCO" adds the carretilha and gancheira tares, from the company
        // parameters and from the product details; Q_Parametros is opened on demand the first
        // time.
        if (d.tipoClassificacao == "CCO") {
            if (!Q_Parametros.active()) abreParametros();
            d.taraCarretilhaEmpresa = Q_Parametros.fieldByName("TARA_CARRETILHA").asFloat();
            d.taraGancheiraEmpresa = Q_Parametros.fieldByName("TARA_GANCHEIRA").asFloat();
            d.taraCarretilhaProduto = detalhe("TARA_CARRETILHA").toDouble();
            d.taraGancheiraProduto = detalhe("TARA_GANCHEIRA").toDouble();
            d.utilizaGancheira = detalhe("UTILIZA_GANCHEIRA").toInt() == 1;
        }
    }
    // The recipient and rod tare from CalculaTaraRecipiente goes in even when no product is in
    // force.
    d.taraTotalRecipiente = vTaraTotalRecipiente;
    const Tara t = ComporTara(d);
    p_tara = t.p_tara;
    p_pesoCarretilha = t.carretilha;
    p_pesoGancheira = t.gancheira;
    peso_embalagem_agregado = t.pesoEmbalagemAgregado;
    taraAgregada = t.taraAgregada;
    // A negative tare leaves p_tara negative, disables the confirmation and its lamp, warns, and
    // throws Abort. Callers such as CalculaTaraRecipiente and VerificaPecas are unwound by it, and
    // the carretilha and gancheira labels keep their old text.
    if (p_tara < 0) {
        // The tare shown is the one refused, and no weight is offered with it.
        lblTara->setText(Peso(p_tara));
        BitBtn3->setEnabled(false);
        LedConfirma->setAcesa(false);
        kapro::ui::messageBox(TextoTaraNegativa, windowTitle(), {"OK"}, "aviso", this);
        throw Abort();
    }
    lblCarretilha->setText(Peso(p_pesoCarretilha));
    lblGancheira->setText(Peso(p_pesoGancheira));
    lblTara->setText(Peso(p_tara));
    // Repaints the last reading only when it was on screen and the tare really changed, so the net
    // weight follows the tare shown.
    if (mostravaBalanca && p_tara != taraAnterior) mostraPesoBalanca(ultimoPesoBalanca_);
}

// ------------------------------------------------------------------ industrial recipient and rods

void TF_ImpressaoEtiquetas::VerificaRecipienteIndustrial(const QString& codigo_produto) {
    registra("VerificaRecipienteIndustrial");
    Query q(BancoPrincipal);
    q.setSql(comandos::RecipienteProduto());
    comandos::LigaCodigoProduto(q.paramByName("codigo_produto"), codigo_produto);
    q.open();
    // No row for the product, or any flag other than 1, means no recipient.
    const bool usa = !q.eof() && q.fieldByName("UTILIZA_RECIPIENTE_INDUSTRIAL").asInteger() == 1;
    // Hiding the panel makes CalculaTaraRecipiente treat the recipient as out of use, and a zero
    // vtaraVara leaves no rod tare; B_Tara is disabled with it.
    if (!usa) {
        pnlTaraRecipienteIndustrial->hide();
        vtaraVara = 0;
        B_Tara->setEnabled(false);
        return;
    }
    pnlTaraRecipienteIndustrial->show();
    // Reopened and the model refreshed so the list shows the current recipients.
    Q_RecipienteIndustrial.close();
    Q_RecipienteIndustrial.open();
    auto* modelo = static_cast<kapro::ui::QueryTableModel*>(cmbRecipienteIndustrial->model());
    modelo->refresh();
    // When the model has no DESCRICAO column, columnOfField's negative result falls back to column
    // 0.
    cmbRecipienteIndustrial->setModelColumn(std::max(0, modelo->columnOfField("DESCRICAO")));
    // An empty list leaves no selection (-1), which CalculaTaraRecipiente reads as a recipient
    // weight of 0.
    cmbRecipienteIndustrial->setCurrentIndex(Q_RecipienteIndustrial.isEmpty() ? -1 : 0);
    // The tare of one rod comes from the product's own row, not from the recipient chosen.
    vtaraVara = q.fieldByName("TARA_VARA").asFloat();
    B_Tara->setEnabled(true);
}

void TF_ImpressaoEtiquetas::SugereRecipienteIndustrial() {
    registra("SugereRecipienteIndustrial");
    // Nothing to suggest while the product uses no recipient.
    if (pnlTaraRecipienteIndustrial->isHidden()) return;
    Query q(BancoPrincipal);
    q.setSql(comandos::UltimoRecipiente());
    // Looks up the last recipient and rod count used for this product on the station's production
    // line.
    q.paramByName("id_linha_producao").setValue(linha("ID_LINHA_PRODUCAO"));
    comandos::LigaCodigoProduto(q.paramByName("codigo_produto"), codigo_produto_new);
    q.open();
    // With no earlier use, the selection made by VerificaRecipienteIndustrial stays, and the first
    // recipient is chosen only when nothing is selected.
    if (q.eof() || q.fieldByName("ID_RECIPIENTE_INDUSTRIAL").isNull()) {
        // The current recipient of the list stays chosen.
        if (cmbRecipienteIndustrial->currentIndex() < 0 && !Q_RecipienteIndustrial.isEmpty())
            cmbRecipienteIndustrial->setCurrentIndex(0);
        return;
    }
    // The rod count used last is restored even when its recipient is no longer in the list.
    edtVaras->setText(QString::number(q.fieldByName("QTDE_VARA").asInteger()));
    // Ids are compared as floats. The loop takes record number i as combo row i, since both come
    // from the same query; with no match the selection is left as it was. The loop also leaves the
    // query on another record.
    const double recipiente = q.fieldByName("ID_RECIPIENTE_INDUSTRIAL").asFloat();
    for (int i = 0; i < Q_RecipienteIndustrial.recordCount(); ++i) {
        Q_RecipienteIndustrial.setRecNo(i);
        if (Q_RecipienteIndustrial.fieldByName("ID_RECIPIENTE_INDUSTRIAL").asFloat() == recipiente) {
            cmbRecipienteIndustrial->setCurrentIndex(i);
            break;
        }
    }
}

void TF_ImpressaoEtiquetas::CalculaTaraRecipiente() {
    registra("CalculaTaraRecipiente");
    const int atual = cmbRecipienteIndustrial->currentIndex();
    // In use only while the query is open and the panel is showing; the range check below also
    // protects against an index of -1 or past the records.
    const bool emUso = Q_RecipienteIndustrial.active() && !pnlTaraRecipienteIndustrial->isHidden();
    double pesoRecipiente = 0;
    if (emUso && atual >= 0 && atual < Q_RecipienteIndustrial.recordCount()) {
        Q_RecipienteIndustrial.setRecNo(atual);
        pesoRecipiente = Q_RecipienteIndustrial.fieldByName("PESO").asFloat();
    }
    // Out of use the rods go back to "0", so no rod tare is left behind from an earlier product.
    if (!emUso) edtVaras->setText("0");
    const int varas = edtVaras->text().toInt();
    // The scope operator calls the free function of the same name; without it the call would reach
    // this member again.
    const TaraRecipiente t = ::CalculaTaraRecipiente(emUso, varas, vtaraVara, pesoRecipiente);
    vTaraTotalRecipiente = t.total;
    vTaraTotalVara = t.varas;
    lblTaraRecipiente->setText(Peso(emUso ? pesoRecipiente : 0));
    lblTaraVara->setText(Peso(t.varas));
    // Atualiza_Tara can throw Abort when the composed tare is negative, after vTaraTotalRecipiente
    // and the labels here are already set.
    Atualiza_Tara();
}

// Choosing from the list and leaving the rods field both recompute the recipient tare and then the
// whole tare.
void TF_ImpressaoEtiquetas::cmbRecipienteIndustrialCloseUp() { CalculaTaraRecipiente(); }

void TF_ImpressaoEtiquetas::edtVarasExit() { CalculaTaraRecipiente(); }

void TF_ImpressaoEtiquetas::B_TaraClick() {
    registra("B_TaraClick");
    // Alt+F6 only takes the focus to the list; the tare changes once a recipient is chosen and the
    // list closes.
    if (B_Tara->isEnabled() && cmbRecipienteIndustrial->isVisible()) cmbRecipienteIndustrial->setFocus();
}

// The order matters: VerificaRecipienteIndustrial sets the panel, the list and vtaraVara, which
// SugereRecipienteIndustrial and CalculaTaraRecipiente both rely on.
void TF_ImpressaoEtiquetas::ConfiguraTarasProduto() {
    registra("ConfiguraTarasProduto");
    VerificaRecipienteIndustrial(Edit2->text().trimmed());
    SugereRecipienteIndustrial();
    CalculaTaraRecipiente();
}

// ------------------------------------------------------------------ pieces

void TF_ImpressaoEtiquetas::DravikSpinEdit1Enter() {
    // Pieces given before a product code are answered with a message and the focus goes back to
    // the code field.
    if (!Edit2->text().trimmed().isEmpty()) return;
    MostraMensagemPadrao(MensagensPesagem::PecasSemProduto(), 15, false);
    if (Edit2->isEnabled()) Edit2->setFocus();
}

void TF_ImpressaoEtiquetas::DravikSpinEdit1Change() {
    // Any change of count stops the weighing and clears the scale's buffers; VerificaPecas may
    // turn the weighing on again.
    pesagemAtiva = false;
    LimpaBuffersBalanca();
    // The details of the product in the field, unless it was refused (then none is in force).
    if (!Q_DetalhesProduto.active() && !Label5->text().trimmed().isEmpty())
        reabreDetalhesProduto(itemAtual(), codigo_produto_new);
}

// Throwing Abort keeps the focus on the field; with slaughter lots, VerificaPecas has already set
// the count to 0.
void TF_ImpressaoEtiquetas::DravikSpinEdit1Exit() {
    // A count refused keeps the operator on the field (unless the slaughter lots give it).
    if (!VerificaPecas(true) && detalhe("LOTE_ABATE_ETIQUETA").toInt() == 0) throw Abort();
}

bool TF_ImpressaoEtiquetas::VerificaPecas(bool recalculaTara) {
    // With no product code any count passes.
    if (Edit2->text().trimmed().isEmpty()) return true;
    const double minimo = detalhe("QTD_MINIMA_PECAS").toDouble();
    const double maximo = detalhe("QTD_MAXIMA_PECAS").toDouble();
    // The tare is recomputed first, since Q_Tara is run with the piece count.
    if (recalculaTara) Atualiza_Tara();
    // An empty field counts as 0 pieces.
    const int pecas = DravikSpinEdit1->text().trimmed().isEmpty() ? 0 : DravikSpinEdit1->value();
    p_quantidade = pecas;
    if (const auto recusa = RecusaPecas(pecas, minimo, maximo, valida_qtde_peca)) {
        // The message window is created once and reused.
        if (!F_ImpressaoEtiquetasMensagem) F_ImpressaoEtiquetasMensagem = Cria<TF_ImpressaoEtiquetasMensagem>();
        F_ImpressaoEtiquetasMensagem->defineFonte(13, corMensagem);
        F_ImpressaoEtiquetasMensagem->Informa(*recusa);
        // A product with slaughter lots on its label has the count reset to 0 rather than being
        // kept on the field.
        if (detalhe("LOTE_ABATE_ETIQUETA").toInt() != 0)
            DravikSpinEdit1->setValue(0);
        else if (DravikSpinEdit1->isEnabled() && isVisible())
            DravikSpinEdit1->setFocus();
        // The weighing stays suspended until the count is given again.
        return false;
    }
    // A count is within range when it is 0, or when each limit set above zero holds: with a
    // minimum of 10 and no maximum (0), 12 is within and 8 is not.
    const bool dentro = pecas == 0 || ((minimo <= 0 || pecas >= minimo) && (maximo <= 0 || pecas <= maximo));
    if (dentro) {
        // With the standard weight on, the displays show either the portioned label's weights or
        // ndtPesoPadrao less the tare: 10.500 with a tare of 0.350 shows 10.150 net.
        if (CheckBox5->isChecked()) {
            const double bruto = leituraEtiquetaPorcionado ? etiquetaPorcionado.pesoBruto : ndtPesoPadrao->Value();
            const double liquido = leituraEtiquetaPorcionado ? etiquetaPorcionado.pesoLiquido : bruto - p_tara;
            lblPesoBruto->setText(Peso(bruto));
            lblPesoLiquido->setText(Peso(liquido));
        }
        // Automatic weighing turns the weighing on unless parametrizado is set.
        if (CheckBox2->isChecked() && !parametrizado) b_Liga->setChecked(true);
    }
    // The weighing becomes active again only when the login names no scale file; otherwise it
    // stays off as DravikSpinEdit1Change left it.
    if (login()->arquivo_balanca.isEmpty()) pesagemAtiva = true;
    return true;
}
