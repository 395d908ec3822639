// The station window's controls and their places on the screen.

#include "TF_ImpressaoEtiquetas.h"

#include "forms/Lampada.h"
#include "forms/NumEdit.h"
#include "platform/env/FormatSettings.h"
#include "common/Numeros.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QIntValidator>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// Weights of a grid's PESO column as the summary shows them ("###,###,###,##0.000"), with the
// station's separators.
class FormatoPeso : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Any value that is not a number is drawn as the default would draw it. A number is written
    // with three decimals and the separators of the current format settings.
    QString displayText(const QVariant& valor, const QLocale& local) const override {
        bool numero = false;
        const double v = valor.toDouble(&numero);
        if (!numero) return QStyledItemDelegate::displayText(valor, local);
        // The settings are read on every call, so the next repaint shows any change to them.
        const kapro::env::FormatSettings& f = kapro::env::formatSettings();
        return RealParaTexto(v, 3, {f.decimalSeparator, f.thousandSeparator}, true);
    }
};

// A row of the process product list as its panel shows it: description, code and boxes, and
// the produced percentage as a bar with its text. The row's columns come from the list's query.
class PainelProduto : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Draws the whole row itself, in three bands, from columns found by header name.
    void paint(QPainter* p, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override {
        const QAbstractItemModel* m = indice.model();
        // Each lookup scans the headers of the model without regard to case. A column that is
        // missing gives empty text, so a row without CAIXAS still shows " cx" and one without
        // PERCENTUAL_PRODUZIDO shows an empty bar.
        auto coluna = [&](const char* nome) {
            for (int c = 0; c < m->columnCount(); ++c)
                if (m->headerData(c, Qt::Horizontal).toString().compare(QLatin1String(nome), Qt::CaseInsensitive) == 0)
                    return m->index(indice.row(), c).data().toString();
            return QString();
        };
        // The frame is drawn 2 px inside the cell so neighbouring rows stay apart.
        const QRect r = opcao.rect.adjusted(2, 2, -2, -2);
        const bool selecionada = opcao.state & QStyle::State_Selected;
        p->save();
        // A selected row is filled in a light yellow, every other row in white.
        p->fillRect(opcao.rect, selecionada ? QColor(255, 236, 170) : QColor(Qt::white));
        p->setPen(QColor(160, 160, 160));
        p->drawRect(r);
        QFont f = opcao.font;
        f.setBold(true);
        p->setFont(f);
        p->setPen(Qt::black);
        // Three equal bands: description in bold on top, code on the left and boxes on the right
        // in the middle, and the bar at the bottom. With ctrlProdutos's 76 px rows, r is 72 px
        // high and each band 24 px.
        const int h = r.height() / 3;
        p->drawText(r.adjusted(4, 0, -4, -2 * h), Qt::AlignLeft | Qt::AlignVCenter, coluna("DESCRICAO"));
        f.setBold(false);
        p->setFont(f);
        p->drawText(r.adjusted(4, h, -4, -h), Qt::AlignLeft | Qt::AlignVCenter, coluna("CODIGO_PRODUTO"));
        p->drawText(r.adjusted(4, h, -4, -h), Qt::AlignRight | Qt::AlignVCenter, coluna("CAIXAS") + " cx");
        // A percentage that is not a number reads as 0, and values are clamped to 0..100 so the
        // green part never leaves the bar.
        const double percentual = std::clamp(coluna("PERCENTUAL_PRODUZIDO").toDouble(), 0.0, 100.0);
        const QRect barra = r.adjusted(4, 2 * h + 2, -4, -3);
        p->fillRect(barra, QColor(230, 230, 230));
        // The green part's width is the bar's width times the percentage: a 200 px bar at 45.5 %
        // fills 91 px.
        p->fillRect(QRect(barra.topLeft(), QSize(int(barra.width() * percentual / 100.0), barra.height())),
                    QColor(120, 200, 120));
        // The percentage text is drawn centred over the bar, after both fills.
        p->drawText(barra, Qt::AlignCenter, coluna("DESCRICAO_PERCENTUAL"));
        // The painter's pen, font and brush go back as they were, for the cells painted after this
        // one.
        p->restore();
    }
};

// A framed panel with an object name; the station's panels are all made this way.
QFrame* painel(QWidget* pai, const char* nome) {
    auto* f = new QFrame(pai);
    f->setObjectName(nome);
    f->setFrameShape(QFrame::StyledPanel);
    return f;
}

// A label with an object name and optional text.
QLabel* rotulo(QWidget* pai, const char* nome, const QString& texto = {}) {
    auto* l = new QLabel(texto, pai);
    l->setObjectName(nome);
    return l;
}

// The big weight display: 28 pt bold green figures on a black, sunken background, at least 170 px
// wide, starting at "0.000". It is used for the gross and net weights.
QLabel* visor(QWidget* pai, const char* nome) {
    QLabel* l = rotulo(pai, nome, "0.000");
    QFont f = l->font();
    f.setPointSize(28);
    f.setBold(true);
    l->setFont(f);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(170);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, QColor(80, 255, 80));
    l->setPalette(p);
    return l;
}

// A check box with an object name.
QCheckBox* marca(QWidget* pai, const char* nome, const QString& texto) {
    auto* c = new QCheckBox(texto, pai);
    c->setObjectName(nome);
    return c;
}

} // namespace

void TF_ImpressaoEtiquetas::montaTela() {
    // Every function-key button is made on Corpo with autoDefault off, so Enter in a field does
    // not press one. It is at least 140 by 34 px and never takes the focus.
    auto botao = [this](const char* nome, const QString& texto, const QString& dica = {}) {
        auto* b = new QPushButton(texto, Corpo);
        b->setObjectName(nome);
        b->setToolTip(dica);
        b->setAutoDefault(false);
        b->setMinimumSize(140, 34);
        // The buttons answer the mouse and their keys; the focus stays on the fields.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };

    // Three columns: the left stack with stretch 1, the product list at a fixed 240 px, and the
    // button column.
    auto* raiz = new QHBoxLayout(Corpo);
    raiz->setContentsMargins(6, 6, 6, 6);
    auto* esquerda = new QVBoxLayout;
    raiz->addLayout(esquerda, 1);

    // Upper panel: line, process and label reading.
    Panel3 = painel(Corpo, "Panel3");
    auto* topo = new QVBoxLayout(Panel3);
    topo->setContentsMargins(6, 4, 6, 4);
    auto* linhaTopo = new QHBoxLayout;
    linhaTopo->addWidget(rotulo(Panel3, "lblLinha", "Linha:"));
    DBLookupComboBox2 = new QComboBox(Panel3);
    DBLookupComboBox2->setObjectName("DBLookupComboBox2");
    DBLookupComboBox2->setMinimumWidth(200);
    // The selectors are chosen with the mouse; the keyboard's focus stays on the fields.
    DBLookupComboBox2->setFocusPolicy(Qt::ClickFocus);
    linhaTopo->addWidget(DBLookupComboBox2);
    lblProcesso = rotulo(Panel3, "lblProcesso");
    QFont grande = lblProcesso->font();
    grande.setPointSize(16);
    grande.setBold(true);
    lblProcesso->setFont(grande);
    linhaTopo->addWidget(lblProcesso, 1, Qt::AlignCenter);
    linhaTopo->addWidget(rotulo(Panel3, "lblTituloUsuario", "Usuário:"));
    lblUsuario = rotulo(Panel3, "lblUsuario");
    linhaTopo->addWidget(lblUsuario);
    topo->addLayout(linhaTopo);
    auto* linhaOrdem = new QHBoxLayout;
    linhaOrdem->addWidget(rotulo(Panel3, "lblOrdem", "Ordem de Produção:"));
    cmbPrioridadeOP = new QComboBox(Panel3);
    cmbPrioridadeOP->setObjectName("cmbPrioridadeOP");
    cmbPrioridadeOP->setMinimumWidth(320);
    // The order selector starts disabled.
    cmbPrioridadeOP->setEnabled(false);
    cmbPrioridadeOP->setFocusPolicy(Qt::ClickFocus);
    linhaOrdem->addWidget(cmbPrioridadeOP, 1);
    topo->addLayout(linhaOrdem);

    pnlProcesso = painel(Panel3, "pnlProcesso");
    pnlProcesso->setFixedHeight(62);
    auto* proc = new QGridLayout(pnlProcesso);
    proc->addWidget(rotulo(pnlProcesso, "lblTituloProcesso", "Processo:"), 0, 0);
    cmbProcessoDetalhe = new QComboBox(pnlProcesso);
    cmbProcessoDetalhe->setObjectName("cmbProcessoDetalhe");
    cmbProcessoDetalhe->setFocusPolicy(Qt::ClickFocus);
    proc->addWidget(cmbProcessoDetalhe, 0, 1);
    // The bar hides its own text; lblPercentualProducao sits in the same cell (row 1, two columns)
    // with a translucent background, so its text shows over the bar.
    pbProducao = new QProgressBar(pnlProcesso);
    pbProducao->setObjectName("pbProducao");
    pbProducao->setTextVisible(false);
    proc->addWidget(pbProducao, 1, 0, 1, 2);
    lblPercentualProducao = rotulo(pnlProcesso, "lblPercentualProducao");
    lblPercentualProducao->setAlignment(Qt::AlignCenter);
    lblPercentualProducao->setAttribute(Qt::WA_TranslucentBackground);
    proc->addWidget(lblPercentualProducao, 1, 0, 1, 2);
    topo->addWidget(pnlProcesso);

    // While this panel is visible, F7 in FormKeyDown moves the focus to edtEtiqueta instead of
    // running reprocessing.
    pnlEtiqueta = painel(Panel3, "pnlEtiqueta");
    pnlEtiqueta->setFixedHeight(40);
    auto* etq = new QHBoxLayout(pnlEtiqueta);
    etq->addWidget(rotulo(pnlEtiqueta, "lblEtiqueta", "<F7> Etiqueta:"));
    edtEtiqueta = new QLineEdit(pnlEtiqueta);
    edtEtiqueta->setObjectName("edtEtiqueta");
    etq->addWidget(edtEtiqueta, 1);
    topo->addWidget(pnlEtiqueta);

    pnlParar = painel(Panel3, "pnlParar");
    auto* parar = new QHBoxLayout(pnlParar);
    parar->setContentsMargins(4, 2, 4, 2);
    // The stop button answers the mouse and F12; FormKeyDown only calls it while pnlParar is
    // visible and no lot field has the focus.
    b_parar = new QPushButton("<F12> Parar", pnlParar);
    b_parar->setObjectName("b_parar");
    b_parar->setFocusPolicy(Qt::NoFocus);
    parar->addStretch(1);
    parar->addWidget(b_parar);
    topo->addWidget(pnlParar);
    topo->addStretch(1);
    esquerda->addWidget(Panel3);

    // Product, lot and the print date.
    auto* produto = new QGroupBox("Produto", Corpo);
    produto->setObjectName("gbProduto");
    auto* gp = new QGridLayout(produto);
    // Edit2 is the product code; when its trimmed text is empty, VerificaPecas accepts any count
    // and entering the pieces field asks for a product.
    Edit2 = new QLineEdit(produto);
    Edit2->setObjectName("Edit2");
    Edit2->setMaximumWidth(140);
    SpeedButton1 = new QPushButton("...", produto);
    SpeedButton1->setObjectName("SpeedButton1");
    SpeedButton1->setToolTip("Pesquisa Produto");
    SpeedButton1->setFixedWidth(30);
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    Label5 = rotulo(produto, "Label5");
    Label5->setMinimumWidth(180);
    Label5->setWordWrap(true);
    Label22 = rotulo(produto, "Label22");
    Label16 = rotulo(produto, "Label16");
    // Both lot labels are drawn in bold.
    for (QLabel* l : {Label22, Label16}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    gp->addWidget(rotulo(produto, "lblCodigo", "Código:"), 0, 0);
    gp->addWidget(Edit2, 0, 1);
    gp->addWidget(SpeedButton1, 0, 2);
    gp->addWidget(Label5, 0, 3, 1, 3);
    gp->addWidget(rotulo(produto, "lblTituloLote", "Lote:"), 1, 0);
    auto* lote = new QHBoxLayout;
    lote->addWidget(Label22);
    lote->addWidget(Label16, 1);
    gp->addLayout(lote, 1, 1, 1, 2);
    DravikDateTimeEdit1 = new QDateEdit(produto);
    DravikDateTimeEdit1->setObjectName("DravikDateTimeEdit1");
    DravikDateTimeEdit1->setDisplayFormat("dd/MM/yyyy");
    DravikDateTimeEdit1->setCalendarPopup(true);
    Checkbox_Data = marca(produto, "Checkbox_Data", "Alterar");
    cbDataFixa = marca(produto, "cbDataFixa", QString());
    lblDataImpressao = rotulo(produto, "lblDataImpressao", "Data impressão:");
    lblFixar = rotulo(produto, "lblFixar", "Fixar");
    gp->addWidget(lblDataImpressao, 1, 3);
    gp->addWidget(DravikDateTimeEdit1, 1, 4);
    auto* datas = new QHBoxLayout;
    datas->addWidget(Checkbox_Data);
    datas->addWidget(cbDataFixa);
    datas->addWidget(lblFixar);
    gp->addLayout(datas, 1, 5);
    // The piece count goes from 0 to 99999; F3 brings the focus here when no slaughter lot panel
    // or label reading takes the key.
    DravikSpinEdit1 = new QSpinBox(produto);
    DravikSpinEdit1->setObjectName("DravikSpinEdit1");
    DravikSpinEdit1->setRange(0, 99999);
    gp->addWidget(rotulo(produto, "lblPecas", "<F3> Peças:"), 2, 0);
    gp->addWidget(DravikSpinEdit1, 2, 1);
    // The slaughter date panel starts hidden in row 2 next to the pieces.
    pnlDataAbate = painel(produto, "pnlDataAbate");
    auto* abate = new QHBoxLayout(pnlDataAbate);
    abate->setContentsMargins(4, 0, 4, 0);
    abate->addWidget(rotulo(pnlDataAbate, "lblDataAbate", "Data Abate:"));
    cxDataAbateRep = new QDateEdit(pnlDataAbate);
    cxDataAbateRep->setObjectName("cxDataAbateRep");
    cxDataAbateRep->setDisplayFormat("dd/MM/yyyy");
    abate->addWidget(cxDataAbateRep);
    gp->addWidget(pnlDataAbate, 2, 3, 1, 3);
    pnlDataAbate->hide();
    esquerda->addWidget(produto);

    // Scale and weights.
    auto* pesagem = new QGroupBox("Pesagem", Corpo);
    // The weighing group is kept as PnlPesos under the object name "PnlPesos".
    pesagem->setObjectName("PnlPesos");
    PnlPesos = pesagem;
    auto* gw = new QGridLayout(pesagem);
    cmbBalanca = new QComboBox(pesagem);
    cmbBalanca->setObjectName("cmbBalanca");
    StatusBalanca = new Lampada(QColor(40, 200, 40), pesagem);
    StatusBalanca->setObjectName("StatusBalanca");
    StatusBalanca->setToolTip("Balança conectada");
    b_Liga = marca(pesagem, "b_Liga", "Pesagem ligada");
    gw->addWidget(rotulo(pesagem, "lblBalanca", "Balança:"), 0, 0);
    gw->addWidget(cmbBalanca, 0, 1);
    gw->addWidget(StatusBalanca, 0, 2);
    gw->addWidget(b_Liga, 0, 3);
    // State text of the scale, in red, wrapped and hidden at first.
    lblEstadoBalanca = rotulo(pesagem, "lblEstadoBalanca");
    lblEstadoBalanca->setWordWrap(true);
    {
        QPalette p = lblEstadoBalanca->palette();
        p.setColor(QPalette::WindowText, QColor(190, 0, 0));
        lblEstadoBalanca->setPalette(p);
    }
    gw->addWidget(lblEstadoBalanca, 0, 4);
    lblEstadoBalanca->hide();
    lblPesoBruto = visor(pesagem, "lblPesoBruto");
    lblPesoLiquido = visor(pesagem, "lblPesoLiquido");
    gw->addWidget(rotulo(pesagem, "lblTituloBruto", "Peso Bruto"), 1, 0);
    gw->addWidget(lblPesoBruto, 1, 1);
    gw->addWidget(rotulo(pesagem, "lblTituloLiquido", "Peso Líquido"), 1, 2, 1, 2, Qt::AlignRight);
    gw->addWidget(lblPesoLiquido, 1, 4);
    // The amber lamp is the one Atualiza_Tara turns off when it refuses a negative tare.
    LedConfirma = new Lampada(QColor(255, 200, 0), pesagem);
    LedConfirma->setObjectName("LedConfirma");
    LedConfirma->setToolTip("Peso pronto para confirmar");
    lblPesagemRealizada = rotulo(pesagem, "lblPesagemRealizada");
    lblPesagemRealizada->setAlignment(Qt::AlignCenter);
    gw->addWidget(LedConfirma, 2, 0);
    gw->addWidget(lblPesagemRealizada, 2, 1);
    // The printed-box confirmation: green, a moment after each box that went well.
    auto* expedida = new QLabel("Pesagem", pesagem);
    expedida->setObjectName("pnlEtiquetaExpedida");
    expedida->setAlignment(Qt::AlignCenter);
    expedida->setFrameShape(QFrame::StyledPanel);
    expedida->setAutoFillBackground(true);
    {
        QPalette p = expedida->palette();
        p.setColor(QPalette::Window, QColor(0, 160, 0));
        p.setColor(QPalette::WindowText, Qt::white);
        expedida->setPalette(p);
        QFont f = expedida->font();
        f.setBold(true);
        f.setPointSize(f.pointSize() + 6);
        expedida->setFont(f);
    }
    pnlEtiquetaExpedida = expedida;
    gw->addWidget(pnlEtiquetaExpedida, 2, 2, 1, 3);
    pnlEtiquetaExpedida->hide();
    CheckBox5 = marca(pesagem, "CheckBox5", "Peso Padrão");
    cbPesoPadraoVariavel = marca(pesagem, "cbPesoPadraoVariavel", "&Peso Padrão Variável");
    // ndtPesoPadrao is the gross weight VerificaPecas shows while CheckBox5 (standard weight) is
    // checked and no portioned label was read.
    ndtPesoPadrao = new TNumEdit(pesagem);
    ndtPesoPadrao->setObjectName("ndtPesoPadrao");
    ndtPesoPadrao->setDecimals(3);
    CheckBox2 = marca(pesagem, "CheckBox2", "&Pesagem Automática");
    CheckBox2->setToolTip("Registra a pesagem automaticamente assim que a balança é estabilizada");
    CheckBox1 = marca(pesagem, "CheckBox1", "&Múltiplas Etiquetas");
    auto* opcoes = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{CheckBox5, cbPesoPadraoVariavel, ndtPesoPadrao, CheckBox2,
                                                      CheckBox1})
        opcoes->addWidget(w);
    opcoes->addStretch(1);
    // The options take row 3, all five columns.
    gw->addLayout(opcoes, 3, 0, 1, 5);
    // Must come after gw exists and rows 0 to 3 are filled, since montaTaras casts pesagem's
    // layout and adds the tare group at row 4.
    montaTaras(pesagem);
    esquerda->addWidget(pesagem);

    // Slaughter lots of the next box, the labels of this terminal and the lots of the selected one.
    auto* lotes = new QHBoxLayout;
    pnlLoteAbate = painel(Corpo, "pnlLoteAbate");
    auto* loteAbate = new QVBoxLayout(pnlLoteAbate);
    loteAbate->setContentsMargins(4, 4, 4, 4);
    Label17 = rotulo(pnlLoteAbate, "Label17", "Lote Abate (F3)");
    loteAbate->addWidget(Label17);
    GroupBox3 = new QGroupBox(pnlLoteAbate);
    GroupBox3->setObjectName("GroupBox3");
    auto* campos = new QGridLayout(GroupBox3);
    campos->addWidget(rotulo(GroupBox3, "lblNumeroLote", "Número Lote"), 0, 0);
    campos->addWidget(rotulo(GroupBox3, "lblQtdPecas", "Qtd de peças"), 0, 1);
    dbeNumeroLote = new QLineEdit(GroupBox3);
    dbeNumeroLote->setObjectName("dbeNumeroLote");
    dbeQuantidadePecas = new QLineEdit(GroupBox3);
    dbeQuantidadePecas->setObjectName("dbeQuantidadePecas");
    // Lot number and piece count each accept only digits from 0 to 999999999, at most nine
    // characters.
    for (QLineEdit* e : {dbeNumeroLote, dbeQuantidadePecas}) {
        e->setValidator(new QIntValidator(0, 999999999, e));
        e->setMaxLength(9);
    }
    campos->addWidget(dbeNumeroLote, 1, 0);
    campos->addWidget(dbeQuantidadePecas, 1, 1);
    // This lot grid is fixed at four 22 px rows plus 4 px (92 px), has no headers and never takes
    // the focus; the lot fields keep it.
    DBCtrlGrid3 = new QTableView(GroupBox3);
    DBCtrlGrid3->setObjectName("DBCtrlGrid3");
    DBCtrlGrid3->setModel(new QStandardItemModel(0, 2, DBCtrlGrid3));
    DBCtrlGrid3->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBCtrlGrid3->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBCtrlGrid3->setFocusPolicy(Qt::NoFocus);
    DBCtrlGrid3->horizontalHeader()->hide();
    DBCtrlGrid3->verticalHeader()->hide();
    DBCtrlGrid3->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    DBCtrlGrid3->setFixedHeight(4 * 22 + 4);
    DBCtrlGrid3->verticalHeader()->setDefaultSectionSize(22);
    campos->addWidget(DBCtrlGrid3, 2, 0, 1, 2);
    loteAbate->addWidget(GroupBox3);
    b_confirmaLote = new QPushButton("Confirma (F5)", pnlLoteAbate);
    b_confirmaLote->setObjectName("b_confirmaLote");
    b_confirmaLote->setAutoDefault(false);
    loteAbate->addWidget(b_confirmaLote);
    lotes->addWidget(pnlLoteAbate);

    // The summary grids share one setup: read-only, one row selected at a time, 22 px rows, last
    // column stretched and no focus.
    auto grade = [](QWidget* pai, const char* nome) {
        auto* g = new QTableView(pai);
        g->setObjectName(nome);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        g->verticalHeader()->hide();
        g->verticalHeader()->setDefaultSectionSize(22);
        g->horizontalHeader()->setStretchLastSection(true);
        g->setFocusPolicy(Qt::NoFocus);
        return g;
    };
    pnlResumoLote = painel(Corpo, "pnlResumoLote");
    auto* resumoLote = new QVBoxLayout(pnlResumoLote);
    resumoLote->setContentsMargins(4, 4, 4, 4);
    resumoLote->addWidget(rotulo(pnlResumoLote, "lblResumoLote", "Lotes da Caixa"));
    DBCtrlGrid2 = grade(pnlResumoLote, "DBCtrlGrid2");
    resumoLote->addWidget(DBCtrlGrid2);
    lotes->addWidget(pnlResumoLote);

    PnlResumo = painel(Corpo, "PnlResumo");
    auto* resumo = new QVBoxLayout(PnlResumo);
    resumo->setContentsMargins(4, 4, 4, 4);
    resumo->addWidget(rotulo(PnlResumo, "lblResumo", "Últimas Caixas"));
    DBCtrlGrid1 = grade(PnlResumo, "DBCtrlGrid1");
    // At least five 22 px rows (110 px) of the last boxes show.
    DBCtrlGrid1->setMinimumHeight(5 * 22);
    // The delegate is parented to DBCtrlGrid1, so the grid deletes it.
    formatoPeso_ = new FormatoPeso(DBCtrlGrid1);
    resumo->addWidget(DBCtrlGrid1);
    lotes->addWidget(PnlResumo, 1);
    esquerda->addLayout(lotes);
    gbRastreabilidade = new QGroupBox("Rastreabilidade Peças", Corpo);
    gbRastreabilidade->setObjectName("gbRastreabilidade");
    lblRastreabilidade = rotulo(gbRastreabilidade, "lblRastreabilidade");
    (new QHBoxLayout(gbRastreabilidade))->addWidget(lblRastreabilidade);
    esquerda->addWidget(gbRastreabilidade);
    pnlPallet = painel(Corpo, "pnlPallet");
    auto* pallet = new QHBoxLayout(pnlPallet);
    b_pallet = new QPushButton("<F4>Encerrar", pnlPallet);
    b_pallet->setObjectName("b_pallet");
    b_reabrirpallet = new QPushButton("<F6> Reabrir 9999999", pnlPallet);
    b_reabrirpallet->setObjectName("b_reabrirpallet");
    for (QPushButton* b : {b_pallet, b_reabrirpallet}) {
        b->setFocusPolicy(Qt::NoFocus);
        pallet->addWidget(b);
    }
    pallet->addStretch(1);
    esquerda->addWidget(pnlPallet);
    esquerda->addStretch(1);
    // Slaughter lots and pallets show only for the products and items that use them.
    pnlLoteAbate->hide();
    pnlResumoLote->hide();
    pnlPallet->hide();
    gbRastreabilidade->hide();

    // The process product list.
    pnlProdutosProcessos = painel(Corpo, "pnlProdutosProcessos");
    // The fixed width keeps the list narrow; FormResize counts its visible rows from the panel's
    // height.
    pnlProdutosProcessos->setFixedWidth(240);
    auto* lista = new QVBoxLayout(pnlProdutosProcessos);
    cmbItens = new QComboBox(pnlProdutosProcessos);
    cmbItens->setObjectName("cmbItens");
    cmbItens->addItems({"Todos", "Minha Estação"});
    cmbClassificar = new QComboBox(pnlProdutosProcessos);
    cmbClassificar->setObjectName("cmbClassificar");
    cmbClassificar->addItems({"Descrição", "Código Produto", "Mais Produzido"});
    ctrlProdutos = new QTableView(pnlProdutosProcessos);
    ctrlProdutos->setObjectName("ctrlProdutos");
    ctrlProdutos->verticalHeader()->hide();
    ctrlProdutos->horizontalHeader()->hide();
    ctrlProdutos->horizontalHeader()->setStretchLastSection(true);
    // Rows 76 px high leave PainelProduto its three 24 px bands inside a 2 px margin.
    ctrlProdutos->verticalHeader()->setDefaultSectionSize(76);
    ctrlProdutos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ctrlProdutos->setSelectionBehavior(QAbstractItemView::SelectRows);
    ctrlProdutos->setSelectionMode(QAbstractItemView::SingleSelection);
    // The delegate draws each whole row, so the horizontal header is hidden and the last column
    // stretches across it.
    ctrlProdutos->setItemDelegate(new PainelProduto(ctrlProdutos));
    // Clicking a product confirms it; the grid never takes the focus from the product field.
    ctrlProdutos->setFocusPolicy(Qt::NoFocus);
    lista->addWidget(cmbItens);
    lista->addWidget(cmbClassificar);
    lista->addWidget(ctrlProdutos, 1);
    raiz->addWidget(pnlProdutosProcessos);

    // The function-key buttons.
    auto* coluna = new QVBoxLayout;
    // The key in each caption matches FormKeyDown: plain F-keys for most, Alt+F6, Alt+F9 and
    // Alt+F11 for tare, lot and reversing the last label.
    B_Producao = botao("B_Producao", "<F1> Pr&odução", "Iniciar a Produção");
    btnProduto = botao("btnProduto", "<F2> Produto");
    BitBtn3 = botao("BitBtn3", "<F5> Confirma", "Confirma Impressão da Etiqueta");
    B_Tara = botao("B_Tara", "<Alt+F6>Tara", "Alterar Tara Recipiente");
    B_Lote = botao("B_Lote", "<Alt+F9>&Lote");
    btnLerPreEtiqueta = botao("btnLerPreEtiqueta", "<F9> &Ler Pré-Etiqueta");
    B_UltimaEtiqueta = botao("B_UltimaEtiqueta", "<F8> Última Etq");
    B_SegundaVia = botao("B_SegundaVia", "<F10>2ª &Via");
    B_Estorno = botao("B_Estorno", "<F11>&Estorno");
    b_EstornaUltimaEtiqueta = botao("b_EstornaUltimaEtiqueta", "<Alt+F11>&Est. Última");
    B_SaldoProducao = botao("B_SaldoProducao", "Saldo &Produção");
    B_Reprocessamento = botao("B_Reprocessamento", "<F7>Repro&cessar");
    // Reprocessing and GRF loading start hidden; F7 still calls reprocessing through FormKeyDown
    // when the label panel is not visible.
    B_Reprocessamento->hide();
    btnCarregarGRF = botao("btnCarregarGRF", "&Carregar GRF", "Carregar GRF");
    btnCarregarGRF->hide();
    // The buttons stack top to bottom in this order, with a stretch under them.
    for (QPushButton* b : {B_Producao, btnProduto, BitBtn3, B_Tara, B_Lote, btnLerPreEtiqueta, B_UltimaEtiqueta,
                           B_SegundaVia, B_Estorno, b_EstornaUltimaEtiqueta, B_SaldoProducao, B_Reprocessamento,
                           btnCarregarGRF})
        coluna->addWidget(b);
    coluna->addStretch(1);
    raiz->addLayout(coluna);
}
