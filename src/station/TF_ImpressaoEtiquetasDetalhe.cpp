/*
 * A modal dialog where an operator identifies a production label, either from a serial barcode
 * reader or by typing a label number, product code or pre-label number, and then confirms it with
 * OK. Bytes from CanalBalanca go to LeitorPacotes, and each complete packet reaches
 * DataPacketLeitorPacket, which strips the reader's separators and hands the code to
 * identificacao. Typed entries take the Edit1Exit road instead. Both roads end in aplica, which
 * stores the last result, sets OK and fills the detail labels or shows a message. FormShow must
 * run first, since it loads the peripheral parameters that AbreLeitor, preparaOpcoes and the mode
 * choice read. origemChamada and v_OrigemEstorno are only read here, and they pick the reason
 * panel and the lookup options.
 */
#include "TF_ImpressaoEtiquetasDetalhe.h"
#include "LeitorCodigos.h"

#include "TF_ConfiguraPortaLeitor.h"
#include "TF_ImpressaoEtiquetas.h"
#include "TF_ImpressaoEtiquetasMensagem.h"
#include "common/Excecoes.h"
#include "common/U_KAPRO.h"
#include "forms/FormatoAtual.h"
#include "forms/Saida.h"
#include "forms/TF_PesquisaGlobal5.h"
#include "forms/TratamentoExcecao.h"
#include "platform/io/MapaPortas.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Sounds.h"
#include "weighing/CanalBalanca.h"
#include "weighing/LeitorPacotes.h"
#include "weighing/LeitorSerial.h"
#include "weighing/MensagensBalanca.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSerialPort>
#include <QVBoxLayout>

namespace {

// Background of an entry edit that does not accept typing in the current mode.
const QColor corCinzaDetalhe{0xC0, 0xC0, 0xC0};

// White marks an edit the operator may type in; grey marks one that is read-only, as modoLeitor
// and modoManual set them.
void pinta(QLineEdit* e, bool branco) {
    QPalette p = e->palette();
    p.setColor(QPalette::Base, branco ? QColor(Qt::white) : corCinzaDetalhe);
    e->setPalette(p);
}

// NoFocus keeps the button out of the tab chain, so clicking it leaves the keyboard focus on the
// edit beside it.
QPushButton* botaoPesquisa(QWidget* pai, const char* nome, const QString& dica) {
    auto* b = new QPushButton("...", pai);
    b->setObjectName(nome);
    b->setToolTip(dica);
    b->setFixedWidth(30);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Read-only value box; the mouse can still select its text for copying.
QLabel* valor(QWidget* pai, const char* nome) {
    auto* l = new QLabel(pai);
    l->setObjectName(nome);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setMinimumWidth(90);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// A number chosen in a search, written as the edit shows it.
QString textoEscolhido(const QVariant& v) {
    // Numeric variants go through double and are truncated to qint64, so a code of 1234.0 shows as
    // "1234" and a text "0042" that parses shows as "42". Non-numeric values pass through toString
    // unchanged.
    bool numero = false;
    const double d = v.toDouble(&numero);
    return numero ? QString::number(qint64(d)) : v.toString();
}

} // namespace

// Q_Etiqueta refers to the query held by identificacao. estacao_ is null when the owner is not a
// TF_ImpressaoEtiquetas, and each use of it below checks for that.
TF_ImpressaoEtiquetasDetalhe::TF_ImpressaoEtiquetasDetalhe(QWidget* owner)
    : TFilter5(owner), Q_Etiqueta(identificacao.Q_Etiqueta),
      estacao_(qobject_cast<TF_ImpressaoEtiquetas*>(owner)) {
    setObjectName("F_ImpressaoEtiquetasDetalhe");
    setWindowTitle("Informe o Número da Etiqueta....");
    empresaLinha = EmpresaPacote();
    arquivoPortas = ArquivoPortas::CaminhoPadrao();
    // Turns a configured port name into a device through the station's port map.
    // B_ConfigScannerClick falls back to the bare name when this is empty.
    resolvePorta = [](const QString& nome) { return kapro::io::MapaPortas::daEstacao().dispositivo(nome); };
    ComPortLeitor = new CanalBalanca(this);
    DataPacketLeitor = new LeitorPacotes(this);
    // Received bytes feed the packet reader, and each packet it completes arrives at
    // DataPacketLeitorPacket.
    connect(ComPortLeitor, &CanalBalanca::dadosRecebidos, DataPacketLeitor, &LeitorPacotes::recebe);
    connect(DataPacketLeitor, &LeitorPacotes::pacote, this, &TF_ImpressaoEtiquetasDetalhe::DataPacketLeitorPacket);
    connect(ComPortLeitor, &CanalBalanca::conexaoMudou, this, [this] { atualizaLed(); });
    montaTela();
    // Gives the LED its colour from the start, before any port is opened.
    atualizaLed();
}

// Closing the port here covers a dialog destroyed without FormClose.
TF_ImpressaoEtiquetasDetalhe::~TF_ImpressaoEtiquetasDetalhe() {
    fechaLeitor();
    // The global message-form pointer is cleared only when it points at the form this dialog
    // created, so it does not dangle once mensagemPropria_ frees it. A form owned elsewhere is
    // left alone.
    if (mensagemPropria_ && F_ImpressaoEtiquetasMensagem == mensagemPropria_.get())
        F_ImpressaoEtiquetasMensagem = nullptr;
}

void TF_ImpressaoEtiquetasDetalhe::montaTela() {
    SpeedButton2->setText("<F5> &OK");
    SpeedButton1->setText("<F4> &Cancel");
    B_ConfigScanner = adicionaBotao("B_ConfigScanner", "<F8> Configurar", "Configura a porta do leitor");
    B_ConfigScanner->setFlat(true);
    // All three footer buttons share one size.
    for (QPushButton* b : {SpeedButton2, SpeedButton1, B_ConfigScanner}) b->setFixedSize(110, 25);

    auto* raiz = new QVBoxLayout(Corpo);
    raiz->setContentsMargins(10, 8, 10, 8);

    // Entry: reader or manual, and what is typed or read.
    auto* entrada = new QGroupBox(Corpo);
    entrada->setObjectName("pnlEntrada");
    auto* gEntrada = new QGridLayout(entrada);
    DravikRadioButton1 = new QRadioButton("Leitor", entrada);
    DravikRadioButton1->setObjectName("DravikRadioButton1");
    DravikRadioButton2 = new QRadioButton("Manual", entrada);
    DravikRadioButton2->setObjectName("DravikRadioButton2");
    ComLed3 = new QLabel(entrada);
    ComLed3->setObjectName("ComLed3");
    ComLed3->setFixedSize(16, 16);
    ComLed3->setToolTip("Porta do leitor");
    auto* linhaModo = new QHBoxLayout;
    linhaModo->addWidget(DravikRadioButton1);
    linhaModo->addWidget(DravikRadioButton2);
    linhaModo->addStretch(1);
    linhaModo->addWidget(ComLed3);
    gEntrada->addLayout(linhaModo, 0, 0, 1, 3);

    CheckBox1 = new QCheckBox("Etiqueta", entrada);
    CheckBox1->setObjectName("CheckBox1");
    Edit1 = new QLineEdit(entrada);
    Edit1->setObjectName("Edit1");
    Edit1->setMaxLength(30);
    SpeedButton3 = botaoPesquisa(entrada, "SpeedButton3", "Localiza a etiqueta");
    gEntrada->addWidget(CheckBox1, 1, 0);
    gEntrada->addWidget(Edit1, 1, 1);
    gEntrada->addWidget(SpeedButton3, 1, 2);

    CheckBox2 = new QCheckBox("Produto", entrada);
    CheckBox2->setObjectName("CheckBox2");
    Edit2 = new QLineEdit(entrada);
    Edit2->setObjectName("Edit2");
    // Product codes accept digits only, from 0 up to 999999999.
    Edit2->setValidator(new QIntValidator(0, 999999999, Edit2));
    SpeedButton4 = botaoPesquisa(entrada, "SpeedButton4", "Pesquisa Produto (F3)");
    gEntrada->addWidget(CheckBox2, 2, 0);
    gEntrada->addWidget(Edit2, 2, 1);
    gEntrada->addWidget(SpeedButton4, 2, 2);

    // The pre-label row sits in its own frame so FormShow can hide the whole row at once.
    pnlPreEtiqueta = new QFrame(entrada);
    pnlPreEtiqueta->setObjectName("pnlPreEtiqueta");
    auto* gPre = new QHBoxLayout(pnlPreEtiqueta);
    gPre->setContentsMargins(0, 0, 0, 0);
    CheckBox3 = new QCheckBox("Pré-Etiqueta", pnlPreEtiqueta);
    CheckBox3->setObjectName("CheckBox3");
    Edit4 = new QLineEdit(pnlPreEtiqueta);
    Edit4->setObjectName("Edit4");
    Edit4->setMaxLength(15);
    SpeedButton5 = botaoPesquisa(pnlPreEtiqueta, "SpeedButton5", "Localiza a pré-etiqueta");
    gPre->addWidget(CheckBox3);
    gPre->addWidget(Edit4, 1);
    gPre->addWidget(SpeedButton5);
    gEntrada->addWidget(pnlPreEtiqueta, 3, 0, 1, 3);
    gEntrada->setColumnStretch(1, 1);
    raiz->addWidget(entrada);

    // The three kinds exclude one another; one is always checked.
    auto* tipos = new QButtonGroup(this);
    tipos->setExclusive(true);
    for (QCheckBox* c : {CheckBox1, CheckBox2, CheckBox3}) tipos->addButton(c);

    // Details of the label found.
    GroupBox1 = new QGroupBox("Detalhes da Etiqueta", Corpo);
    GroupBox1->setObjectName("GroupBox1");
    auto* gDet = new QGridLayout(GroupBox1);
    // Caption labels for the detail grid; the value boxes come from valor.
    auto rotulo = [this](const QString& t) { return new QLabel(t, GroupBox1); };
    lblProduto = valor(GroupBox1, "lblProduto");
    lblDataProducao = valor(GroupBox1, "lblDataProducao");
    lblQuantidade = valor(GroupBox1, "lblQuantidade");
    lblNumeroSerie = valor(GroupBox1, "lblNumeroSerie");
    lblPesoBruto = valor(GroupBox1, "lblPesoBruto");
    lblTara = valor(GroupBox1, "lblTara");
    lblPesoLiquido = valor(GroupBox1, "lblPesoLiquido");
    lblLote = valor(GroupBox1, "lblLote");
    lblUsuario = valor(GroupBox1, "lblUsuario");
    // Weights and quantity are right-aligned like numbers.
    for (QLabel* l : {lblPesoBruto, lblTara, lblPesoLiquido, lblQuantidade})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    gDet->addWidget(rotulo("Produto"), 0, 0);
    gDet->addWidget(lblProduto, 0, 1, 1, 5);
    gDet->addWidget(rotulo("Lote"), 1, 0);
    gDet->addWidget(lblLote, 1, 1);
    gDet->addWidget(rotulo("Data Produção"), 1, 2);
    gDet->addWidget(lblDataProducao, 1, 3);
    gDet->addWidget(rotulo("Quantidade"), 1, 4);
    gDet->addWidget(lblQuantidade, 1, 5);
    gDet->addWidget(rotulo("Nº Série"), 2, 0);
    gDet->addWidget(lblNumeroSerie, 2, 1);
    gDet->addWidget(rotulo("Usuário"), 2, 2);
    gDet->addWidget(lblUsuario, 2, 3, 1, 3);
    gDet->addWidget(rotulo("Peso Bruto"), 3, 0);
    gDet->addWidget(lblPesoBruto, 3, 1);
    gDet->addWidget(rotulo("Tara"), 3, 2);
    gDet->addWidget(lblTara, 3, 3);
    gDet->addWidget(rotulo("Peso Líquido"), 3, 4);
    gDet->addWidget(lblPesoLiquido, 3, 5);
    // Shown only by mostraDetalhes, and only for a pre-label lookup that returned an ID.
    pnlIDPreEtiqueta = new QFrame(GroupBox1);
    pnlIDPreEtiqueta->setObjectName("pnlIDPreEtiqueta");
    auto* gIdPre = new QHBoxLayout(pnlIDPreEtiqueta);
    gIdPre->setContentsMargins(0, 0, 0, 0);
    gIdPre->addWidget(new QLabel("ID Pré-Etiqueta", pnlIDPreEtiqueta));
    lblIDPreEtiqueta = valor(pnlIDPreEtiqueta, "lblIDPreEtiqueta");
    gIdPre->addWidget(lblIDPreEtiqueta, 1);
    gDet->addWidget(pnlIDPreEtiqueta, 4, 0, 1, 6);
    raiz->addWidget(GroupBox1);

    // The reasons: of a reversal, or of a second copy.
    auto motivo = [this, raiz](const char* painel, const QString& titulo, QLineEdit*& edit, const char* nomeEdit,
                               QPushButton*& botao, const char* nomeBotao, QLabel*& descricao,
                               const char* nomeDescricao) {
        // Builds one reason box: a numeric code edit limited to 0..999999, a search button and a
        // description label. It hands them back through the reference arguments and returns the
        // box so FormShow can toggle it.
        auto* f = new QGroupBox(titulo, Corpo);
        f->setObjectName(painel);
        auto* g = new QHBoxLayout(f);
        edit = new QLineEdit(f);
        edit->setObjectName(nomeEdit);
        edit->setValidator(new QIntValidator(0, 999999, edit));
        edit->setFixedWidth(80);
        botao = botaoPesquisa(f, nomeBotao, "Pesquisa o motivo (F3)");
        descricao = new QLabel(f);
        descricao->setObjectName(nomeDescricao);
        g->addWidget(edit);
        g->addWidget(botao);
        g->addWidget(descricao, 1);
        raiz->addWidget(f);
        return f;
    };
    pnlMotivoEstorno = motivo("pnlMotivoEstorno", "Motivo do Estorno", edtMotivoEstorno, "edtMotivoEstorno",
                              btnMotivoEstorno, "btnMotivoEstorno", lblMotivoEstorno, "lblMotivoEstorno");
    pnlMotivoSegundaVia = motivo("pnlMotivoSegundaVia", "Motivo da 2ª Via", Edit3, "Edit3", SpeedButton6,
                                 "SpeedButton6", Label21, "Label21");
    // The width is fixed here; FormShow recomputes the height on each show.
    resize(620, 400);
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, Edit4);
    setTabOrder(Edit4, edtMotivoEstorno);
    setTabOrder(edtMotivoEstorno, Edit3);

    // The shortcuts on these actions are display text for the menu. The keys themselves reach
    // teclaPrevia.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    OK1 = PopupMenu1->addAction("<F5> &OK");
    OK1->setShortcut(Qt::Key_F5);
    Cancela1 = PopupMenu1->addAction("<F4> &Cancel");
    Cancela1->setShortcut(Qt::Key_F4);
    ExecutaPesquisa1 = PopupMenu1->addAction("&Executa Pesquisa");
    ExecutaPesquisa1->setShortcut(Qt::Key_F9);
    Configurar1 = PopupMenu1->addAction("Configurar");
    Configurar1->setShortcut(Qt::Key_F8);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(mapToGlobal(p)); });
    // The keys themselves go through teclaPrevia, so that a key never runs twice.
    connect(OK1, &QAction::triggered, this, [this] { SpeedButton2Click(); });
    connect(Cancela1, &QAction::triggered, this, [this] { SpeedButton1Click(); });
    // A search from the menu is the same lookup as leaving an entry. Abort is swallowed because
    // aplica raises it after already showing its own message.
    connect(ExecutaPesquisa1, &QAction::triggered, this, [this] {
        try {
            Edit1Exit();
        } catch (const Abort&) {
        }
    });
    connect(Configurar1, &QAction::triggered, this, &TF_ImpressaoEtiquetasDetalhe::B_ConfigScannerClick);

    // clicked also fires when an already-checked radio is clicked again; both handlers return
    // unless their button ends up checked.
    connect(DravikRadioButton1, &QRadioButton::clicked, this, &TF_ImpressaoEtiquetasDetalhe::DravikRadioButton1Click);
    connect(DravikRadioButton2, &QRadioButton::clicked, this, &TF_ImpressaoEtiquetasDetalhe::DravikRadioButton2Click);
    for (QCheckBox* c : {CheckBox1, CheckBox2, CheckBox3})
        connect(c, &QCheckBox::clicked, this, [this, c] { CheckBoxClick(c); });
    auto pesquisaDigitada = [this] {
        try {
            Edit1Exit();
        } catch (const Abort&) {
        }
    };
    // The "..." buttons next to the label and pre-label edits run a lookup of what is typed.
    connect(SpeedButton3, &QPushButton::clicked, this, pesquisaDigitada);
    connect(SpeedButton5, &QPushButton::clicked, this, pesquisaDigitada);
    connect(SpeedButton4, &QPushButton::clicked, this, &TF_ImpressaoEtiquetasDetalhe::SpeedButton4Click);
    connect(btnMotivoEstorno, &QPushButton::clicked, this, &TF_ImpressaoEtiquetasDetalhe::btnMotivoEstornoClick);
    connect(SpeedButton6, &QPushButton::clicked, this, &TF_ImpressaoEtiquetasDetalhe::SpeedButton6Click);
    connect(B_ConfigScanner, &QPushButton::clicked, this, &TF_ImpressaoEtiquetasDetalhe::B_ConfigScannerClick);
    // All three entry edits register the same handler, and Edit1Exit itself picks the field from
    // the checked kind.
    for (QLineEdit* e : {Edit1, Edit2, Edit4}) defineSaida(e, [this] { Edit1Exit(); });
    defineSaida(edtMotivoEstorno, [this] { edtMotivoEstornoExit(); });
    defineSaida(Edit3, [this] { Edit3Exit(); });
}

// ------------------------------------------------------------------ show and close

void TF_ImpressaoEtiquetasDetalhe::FormShow() {
    // Clears a cancel left over from an earlier show; while it is set, lookups and reader packets
    // are ignored.
    cancelou = false;
    // Parameters are loaded per company and station, and they decide port handling and reader type
    // below.
    parametroPeriferico = CarregaParametrizacaoPadrao(empresaLinha.toInt(), NomeEstacao());
    // ESTORNO_PRODUCAO shows the reversal reason and NORMAL shows the second-copy reason. Any
    // other origin shows neither panel.
    pnlMotivoEstorno->setVisible(origemChamada == "ESTORNO_PRODUCAO");
    pnlMotivoSegundaVia->setVisible(origemChamada == "NORMAL");
    // Without a station owner, utilizaPreEtiqueta keeps whatever value it already had.
    if (estacao_)
        utilizaPreEtiqueta =
            estacao_->vUtilizaPrePesagem || estacao_->linha("UTILIZA_ESTEIRA_AUTOMATIZADA").toInt() == 1;
    pnlPreEtiqueta->setVisible(utilizaPreEtiqueta);
    // A terminal flagged as having no serial port neither opens the reader nor shows its setup
    // button. Otherwise AbreLeitor still returns at once unless TipoLeitor is "S".
    if (parametroPeriferico.TerminalSemPortaSerial != 0) {
        B_ConfigScanner->hide();
    } else {
        AbreLeitor();
        B_ConfigScanner->show();
    }
    // Its setup serves a serial reader only.
    B_ConfigScanner->setEnabled(parametroPeriferico.TipoLeitor == "S");
    // modoLeitor resets the kind to label and empties every edit, even when manual mode is chosen
    // just after.
    limpaDetalhes();
    modoLeitor();
    if (parametroPeriferico.TipoLeitor != "S") {
        // No serial reader at this station: manual entry, whatever the caller offered.
        DravikRadioButton1->setEnabled(false);
        DravikRadioButton2->setEnabled(true);
        DravikRadioButton2->setChecked(true);
        modoManual();
        Edit1->setFocus();
    } else if (DravikRadioButton1->isEnabled()) {
        DravikRadioButton1->setChecked(true);
        DravikRadioButton1->setFocus();
    } else {
        DravikRadioButton2->setChecked(true);
        modoManual();
        Edit1->setFocus();
    }
    esqueceEtiqueta();
    // As tall as the panels this caller shows.
    layout()->activate();
    resize(width(), sizeHint().height());
}

// The port is closed on every close. podeFechar is left as it came, so closing is never refused
// here.
void TF_ImpressaoEtiquetasDetalhe::FormClose(bool& podeFechar) {
    (void)podeFechar;
    fechaLeitor();
}

// Runs the dialog modally and returns its result code, which is mrOk only when SpeedButton2Click
// accepted.
int TF_ImpressaoEtiquetasDetalhe::Mostra() {
    kapro::ui::Shown s;
    s.kind = "janela";
    s.title = windowTitle();
    return kapro::ui::execModal(this, s);
}

// For the pre-label kind, the box number comes from the open label query, or is empty when none is
// open, because Edit4 holds the pre-label number rather than the box. Otherwise it is the trimmed
// text of Edit1.
QString TF_ImpressaoEtiquetasDetalhe::numeroCaixa() const {
    if (CheckBox3->isChecked())
        return identificacao.etiquetaAberta() ? Q_Etiqueta.fieldByName("numero_caixa").asString().trimmed() : QString();
    return Edit1->text().trimmed();
}

// ------------------------------------------------------------------ modes

void TF_ImpressaoEtiquetasDetalhe::modoLeitor() {
    // In reading mode every edit is read-only, so only the reader fills them. Edit1 and Edit4 stay
    // white because aplica writes the number found into one of them; Edit2 and product search are
    // off.
    CheckBox1->setChecked(true);
    for (QLineEdit* e : {Edit1, Edit2, Edit4}) {
        e->clear();
        e->setReadOnly(true);
    }
    pinta(Edit1, true);
    pinta(Edit4, true);
    pinta(Edit2, false);
    SpeedButton4->setEnabled(false);
    pnlIDPreEtiqueta->hide();
    esqueceEtiqueta();
}

void TF_ImpressaoEtiquetasDetalhe::modoManual() {
    // Each edit is writable only while its kind is checked, and the edits of unchecked kinds are
    // emptied so a stale entry is never looked up. For example, checking Produto makes Edit2 white
    // and writable and clears Edit1 and Edit4.
    const bool etiqueta = CheckBox1->isChecked();
    const bool produto = CheckBox2->isChecked();
    const bool pre = CheckBox3->isChecked();
    Edit1->setReadOnly(!etiqueta);
    Edit2->setReadOnly(!produto);
    Edit4->setReadOnly(!pre);
    pinta(Edit1, etiqueta);
    pinta(Edit2, produto);
    pinta(Edit4, pre);
    SpeedButton4->setEnabled(produto);
    // Edit1 and Edit2 are cleared only when their kind is unchecked; the ID pre-label panel hides
    // together with Edit4.
    if (!etiqueta) Edit1->clear();
    if (!produto) Edit2->clear();
    if (!pre) {
        Edit4->clear();
        pnlIDPreEtiqueta->hide();
    }
    // Any change of mode or kind drops the label found, so OK cannot confirm a label that no
    // longer matches the entry.
    esqueceEtiqueta();
}

void TF_ImpressaoEtiquetasDetalhe::DravikRadioButton1Click() {
    if (!DravikRadioButton1->isChecked()) return;
    modoLeitor();
}

void TF_ImpressaoEtiquetasDetalhe::DravikRadioButton2Click() {
    if (!DravikRadioButton2->isChecked()) return;
    modoManual();
    // Focus goes to the edit of the checked kind, trying pre-label first, then product, then
    // label.
    QLineEdit* campo = CheckBox3->isChecked() ? Edit4 : CheckBox2->isChecked() ? Edit2 : Edit1;
    campo->setFocus();
}

// In manual mode the edits are reconfigured. In reading mode they stay read-only and only the
// previous result is dropped.
void TF_ImpressaoEtiquetasDetalhe::CheckBoxClick(QCheckBox* marcada) {
    if (!marcada->isChecked()) return;
    if (DravikRadioButton2->isChecked()) {
        modoManual();
        (marcada == CheckBox3 ? Edit4 : marcada == CheckBox2 ? Edit2 : Edit1)->setFocus();
    } else {
        // Reading: the next code read is of the kind checked.
        Edit1->clear();
        Edit4->clear();
        esqueceEtiqueta();
    }
}

// ------------------------------------------------------------------ details

void TF_ImpressaoEtiquetasDetalhe::limpaDetalhes() {
    for (QLabel* l : {lblProduto, lblDataProducao, lblQuantidade, lblNumeroSerie, lblLote, lblUsuario, lblIDPreEtiqueta})
        l->clear();
    // The weights reset to zero through realParaTextoAtual with 1 as its second argument, while
    // mostraDetalhes passes 3.
    const QString zero = realParaTextoAtual(0, 1);
    for (QLabel* l : {lblPesoBruto, lblTara, lblPesoLiquido}) l->setText(zero);
}

void TF_ImpressaoEtiquetasDetalhe::mostraDetalhes(const DetalhesEtiqueta& d) {
    lblProduto->setText(d.produto());
    // A null lot shows blank. A numeric lot loses any fractional part through textoEscolhido.
    lblLote->setText(d.numeroLote.isNull() ? QString() : textoEscolhido(d.numeroLote));
    lblDataProducao->setText(d.dataProducao.toString("dd/MM/yyyy"));
    // The quantity is truncated toward zero, so 2.9 shows as "2".
    lblQuantidade->setText(QString::number(qint64(d.quantidade)));
    lblNumeroSerie->setText(d.numeroCaixa);
    lblPesoBruto->setText(realParaTextoAtual(d.pesoBruto, 3));
    lblTara->setText(realParaTextoAtual(d.tara, 3));
    lblPesoLiquido->setText(realParaTextoAtual(d.pesoLiquido, 3));
    lblUsuario->setText(d.usuarioCriacao);
    lblIDPreEtiqueta->setText(d.idPreEtiqueta.isNull() ? QString() : textoEscolhido(d.idPreEtiqueta));
    pnlIDPreEtiqueta->setVisible(CheckBox3->isChecked() && !d.idPreEtiqueta.isNull());
    // The station takes its default language from the label found, as a double.
    if (estacao_) estacao_->idioma_padrao = d.idIdioma.toDouble();
}

void TF_ImpressaoEtiquetasDetalhe::esqueceEtiqueta() {
    // Closes the identification query and resets the stored result to its default, which is the
    // state OK and retomaCampo test.
    identificacao.Fecha();
    ultimoResultado = {};
    SpeedButton2->setEnabled(false);
}

// ------------------------------------------------------------------ lookups

void TF_ImpressaoEtiquetasDetalhe::preparaOpcoes() {
    // Runs before every lookup and before confirmation, so identificacao sees the current origin,
    // company and reader type.
    OpcoesIdentificacao& o = identificacao.opcoes;
    o.origemChamada = origemChamada;
    o.origemEstorno = v_OrigemEstorno;
    o.empresa = empresaLinha;
    o.tipoLeitor = parametroPeriferico.TipoLeitor;
    // Only ULTIMA_ETIQUETA sets the time limit; other origins leave limiteTempoEstorno as it was
    // last set.
    if (v_OrigemEstorno != "ULTIMA_ETIQUETA") return;
    // The station's own parameter when it has it open; the company's otherwise.
    if (estacao_ && estacao_->Q_Parametros.active() && !estacao_->Q_Parametros.eof())
        o.limiteTempoEstorno = int(estacao_->Q_Parametros.fieldByName("LIMITE_TEMPO_ESTORNO_ETIQUETA").asInteger());
    else
        o.limiteTempoEstorno = LimiteTempoEstornoEtiqueta(empresaLinha);
}

void TF_ImpressaoEtiquetasDetalhe::mensagem(const QString& texto) {
    // An existing global message form is reused. One owned by this dialog is created only when
    // none exists, and the destructor clears the pointer again.
    if (!F_ImpressaoEtiquetasMensagem) {
        mensagemPropria_.reset(Cria<TF_ImpressaoEtiquetasMensagem>());
        F_ImpressaoEtiquetasMensagem = mensagemPropria_.get();
    }
    F_ImpressaoEtiquetasMensagem->Informa(texto);
}

void TF_ImpressaoEtiquetasDetalhe::aplica(const ResultadoIdentificacao& r, bool leitura) {
    // The result is stored before anything can return or throw, so SpeedButton2Click and
    // retomaCampo can read it afterwards.
    ultimoResultado = r;
    // habilitaOk gives the initial OK state, and the time-limit case below forces it off.
    SpeedButton2->setEnabled(r.habilitaOk());
    using S = SituacaoIdentificacao;
    switch (r.situacao) {
    case S::Vazia:
    case S::Ignorada:
        limpaDetalhes();
        return;
    case S::NaoEncontrada:
        limpaDetalhes();
        mensagem(r.mensagem);
        return;
    case S::LimiteTempo:
        limpaDetalhes();
        SpeedButton2->setEnabled(false);
        kapro::ui::messageBox(r.mensagem, "Atenção", {"OK"}, "aviso", this);
        // Abort leaves the lookup after the warning. The click, menu, key and packet handlers in
        // this file catch it.
        throw Abort();
    case S::Encontrada:
    case S::OrdemEncerrada:
        break;
    }
    // The field names the label shown, whichever road found it.
    (r.preEtiqueta ? Edit4 : Edit1)->setText(r.numero);
    mostraDetalhes(*r.detalhes);
    // A closed order still shows its details, but it gets the message and no confirmation sound;
    // OK stays as habilitaOk set it.
    if (r.situacao == S::OrdemEncerrada) {
        mensagem(r.mensagem);
        return;
    }
    // The sound plays only for a label found by the reader, never for a typed entry.
    if (leitura) TocaSomOk();
}

void TF_ImpressaoEtiquetasDetalhe::Edit1Exit() {
    // Once cancelled, leaving a field does no lookup.
    if (cancelou) return;
    preparaOpcoes();
    const bool pre = CheckBox3->isChecked();
    // A number or product not found keeps its field, the entry ready to be typed over: the
    // next Enter there looks up what is typed, never the same entry from the next field.
    auto retomaCampo = [this](QLineEdit* campo) {
        if (ultimoResultado.situacao != SituacaoIdentificacao::NaoEncontrada || !campo->isEnabled() ||
            !campo->isVisible())
            return;
        campo->setFocus();
        // Once the focus move under way has ended (leaving a field clears its selection).
        QMetaObject::invokeMethod(campo, &QLineEdit::selectAll, Qt::QueuedConnection);
    };
    // Typed label or pre-label number: the lookup uses the trimmed text of that edit, flagged with
    // whether it is a pre-label.
    if (DravikRadioButton2->isChecked() && (CheckBox1->isChecked() || pre)) {
        limpaDetalhes();
        QLineEdit* campo = pre ? Edit4 : Edit1;
        aplica(identificacao.BuscaDigitada(campo->text().trimmed(), pre), false);
        // Returning the void call ends the typed branch right after its field is restored.
        return retomaCampo(campo);
    }
    // Product mode (or reading): the product's newest box.
    if (Edit2->text().trimmed().isEmpty()) return;
    aplica(identificacao.BuscaProduto(Edit2->text()), false);
    retomaCampo(Edit2);
}

void TF_ImpressaoEtiquetasDetalhe::DataPacketLeitorPacket(const QString& Data) {
    // Codes read while one is being processed are dropped.
    if (processandoPacote_ || cancelou) return;
    // Set for the whole processing so a packet arriving meanwhile is dropped rather than
    // interleaved.
    processandoPacote_ = true;
    QString codigo = Data;
    // The reader's own start and end strings are not part of the code.
    const QString inicio = QString::fromLatin1(DataPacketLeitor->Separador().Inicio());
    const QString fim = QString::fromLatin1(DataPacketLeitor->Separador().Fim());
    // The separators are removed only where present, so a packet lacking the start string keeps
    // its leading characters.
    if (!inicio.isEmpty() && codigo.startsWith(inicio)) codigo.remove(0, inicio.size());
    if (!fim.isEmpty() && codigo.endsWith(fim)) codigo.chop(fim.size());
    // The edits are emptied first because aplica writes the number found into the one matching the
    // result.
    Edit1->clear();
    Edit4->clear();
    limpaDetalhes();
    DadosEntrada = codigo.trimmed();
    // The port discards nulls while the code is processed. LiberaLeitor then turns that off and
    // calls limpa on both port and packet reader, so whatever arrived meanwhile is not parsed
    // later.
    SuspendeLeitor();
    try {
        DecompoeCodigoBarras();
    } catch (const Abort&) {
    } catch (const std::exception& e) {
        // Other errors go to trataExcecao, and the reader is released afterwards as well.
        trataExcecao(e);
    }
    LiberaLeitor();
    DadosEntrada.clear();
    processandoPacote_ = false;
}

void TF_ImpressaoEtiquetasDetalhe::DecompoeCodigoBarras() {
    // Reads DadosEntrada, which only DataPacketLeitorPacket fills and clears around this call.
    preparaOpcoes();
    aplica(identificacao.DecompoeCodigoBarras(DadosEntrada, CheckBox3->isChecked()), true);
}

// ------------------------------------------------------------------ confirmation

void TF_ImpressaoEtiquetasDetalhe::SpeedButton2Click() {
    // F5 and the menu confirm only what OK itself would.
    if (!SpeedButton2->isEnabled()) return;
    // Confirmation stops when limpaControleAtivo returns false.
    if (!limpaControleAtivo(this)) return;
    // Leaving the field looked the entry up again.
    if (!SpeedButton2->isEnabled()) return;
    preparaOpcoes();
    // Refusal is judged from both reason edits, whichever panel is visible.
    if (const auto recusa = identificacao.RecusaConfirmacao(edtMotivoEstorno->text(), Edit3->text())) {
        mensagem(recusa->mensagem);
        // When the refusal concerns the reason, focus goes to the visible reason edit:
        // edtMotivoEstorno for ESTORNO_PRODUCAO, and Edit3 for any other origin.
        if (recusa->noMotivo) (origemChamada == "ESTORNO_PRODUCAO" ? edtMotivoEstorno : Edit3)->setFocus();
        return;
    }
    done(kapro::ui::mrOk);
}

void TF_ImpressaoEtiquetasDetalhe::SpeedButton1Click() {
    // The flag is set before done, so exit handlers fired while the dialog closes do no lookup.
    cancelou = true;
    done(kapro::ui::mrCancel);
}

void TF_ImpressaoEtiquetasDetalhe::reject() {
    // Escape and the window's close take this path and also mark the dialog cancelled.
    cancelou = true;
    TFilter5::reject();
}

// ------------------------------------------------------------------ searches and reasons

QString TF_ImpressaoEtiquetasDetalhe::leitorPesquisa(const QString& sql) {
    // Without the global search form there is nothing to choose, and every caller returns on an
    // empty code.
    if (!F_PesquisaGlobal5) return {};
    const QVariant escolhido = F_PesquisaGlobal5->Open(sql, 1, 2, 3, pgWordSearch);
    // Cancelling the search yields null, which becomes an empty string; a numeric choice is
    // written without decimals.
    return escolhido.isNull() ? QString() : textoEscolhido(escolhido);
}

void TF_ImpressaoEtiquetasDetalhe::SpeedButton4Click() {
    // F3 also reaches here, so the enabled check keeps product search limited to product mode.
    if (!SpeedButton4->isEnabled()) return;
    const QString codigo = leitorPesquisa(
        "SELECT codigo_produto \"Código\", descricao \"Descrição\" FROM KAPRO_VEN.PRODUTO");
    if (codigo.isEmpty()) return;
    Edit2->setText(codigo);
    try {
        // The chosen product is looked up at once, as if the operator had left the edit.
        Edit1Exit();
    } catch (const Abort&) {
    }
}

void TF_ImpressaoEtiquetasDetalhe::btnMotivoEstornoClick() {
    const QString id = leitorPesquisa(
        "SELECT ID_MOTIVO_ESTORNO \"Código\", DESCRICAO \"Descrição\" FROM KAPRO_PCP.MOTIVO_ESTORNO_PRODUCAO");
    // A cancelled search leaves the typed code and its description untouched.
    if (id.isEmpty()) return;
    edtMotivoEstorno->setText(id);
    edtMotivoEstornoExit();
}

void TF_ImpressaoEtiquetasDetalhe::SpeedButton6Click() {
    const QString id = leitorPesquisa(
        "SELECT ID_MOTIVO_SEGUNDA_VIA \"Código\", DESCRICAO \"Descrição\" FROM KAPRO_PCP.MOTIVO_SEGUNDA_VIA");
    if (id.isEmpty()) return;
    Edit3->setText(id);
    Edit3Exit();
}

void TF_ImpressaoEtiquetasDetalhe::edtMotivoEstornoExit() {
    // The description comes from the code in the edit and is refreshed whenever that edit is left
    // or a reason is chosen.
    lblMotivoEstorno->setText(IdentificacaoEtiqueta::DescricaoMotivoEstorno(edtMotivoEstorno->text()));
}

void TF_ImpressaoEtiquetasDetalhe::Edit3Exit() {
    Label21->setText(IdentificacaoEtiqueta::DescricaoMotivoSegundaVia(Edit3->text()));
}

// ------------------------------------------------------------------ the scanner

void TF_ImpressaoEtiquetasDetalhe::AbreLeitor() {
    // Only a serial reader, TipoLeitor "S", uses a port.
    if (parametroPeriferico.TipoLeitor != "S") return;
    // Opens the port with the station's port map and ports file, then repaints the LED with the
    // outcome.
    AbreLeitorCodigos(*ComPortLeitor, *DataPacketLeitor, parametroPeriferico, resolvePorta, arquivoPortas, this);
    atualizaLed();
}

void TF_ImpressaoEtiquetasDetalhe::fechaLeitor() {
    // FechaPortaComunicacao: the port leaves its settings in PORT.INI as it closes.
    if (ComPortLeitor->conectado()) ComPortLeitor->fecha();
    // The packet buffer is emptied even when no port was open, so a partial packet never joins the
    // next one.
    DataPacketLeitor->limpa();
    atualizaLed();
}

void TF_ImpressaoEtiquetasDetalhe::SuspendeLeitor() { ComPortLeitor->setDescartaNulos(true); }

void TF_ImpressaoEtiquetasDetalhe::LiberaLeitor() {
    ComPortLeitor->setDescartaNulos(false);
    ComPortLeitor->limpa();
    DataPacketLeitor->limpa();
}

void TF_ImpressaoEtiquetasDetalhe::TocaSomOk() { kapro::ui::tocaSomOk(); }

void TF_ImpressaoEtiquetasDetalhe::B_ConfigScannerClick() {
    // F8 and the menu reach here even when the button is hidden, disabled or the reader is not
    // serial, so each case is checked again.
    if (!B_ConfigScanner->isVisible() || !B_ConfigScanner->isEnabled() || parametroPeriferico.TipoLeitor != "S")
        return;
    // The starting settings come from the parameters. An open port supplies its live settings
    // under the configured port name; otherwise an unparametrized station reads the ports file
    // section or the reader default.
    ConfiguracaoSerial atual = ConfiguracaoSerialLeitor(parametroPeriferico);
    if (ComPortLeitor->conectado())
        atual = ConfiguracaoAtual(*ComPortLeitor->serial(), atual.porta);
    else if (!parametroPeriferico.Parametrizado)
        atual = ArquivoPortas(arquivoPortas).Le(ArquivoPortas::SecaoLeitor()).value_or(ConfiguracaoSerial::PadraoLeitor());
    // The port is closed during setup. It is reopened afterwards with the new settings on OK, or
    // the previous ones on cancel.
    fechaLeitor();
    std::unique_ptr<TF_ConfiguraPortaLeitor> setup(Cria<TF_ConfiguraPortaLeitor>(this));
    setup->defineConfiguracao(atual);
    if (setup->Mostra() == kapro::ui::mrOk) {
        atual = setup->configuracao();
        ArquivoPortas(arquivoPortas).Grava(ArquivoPortas::SecaoLeitor(), atual);
    }
    QString aviso;
    // The port is marked as a reader and told where to save its settings before opening.
    ComPortLeitor->setLeitor(true);
    ComPortLeitor->guardaConfiguracaoEm(arquivoPortas, ArquivoPortas::SecaoLeitor());
    const QString dispositivo = resolvePorta ? resolvePorta(atual.porta) : atual.porta;
    // A warning box appears only when opening fails and the port gave a message.
    if (!ComPortLeitor->abreSerial(dispositivo, atual, &aviso) && !aviso.isEmpty())
        kapro::ui::messageBox(aviso, MensagensBalanca::TituloAdvertencia(), {"OK"}, "aviso", this);
    LiberaLeitor();
    atualizaLed();
}

void TF_ImpressaoEtiquetasDetalhe::atualizaLed() {
    const bool aberta = ComPortLeitor->conectado();
    // Green for an open port, red otherwise; the radius of 8 makes the 16x16 label round.
    ComLed3->setStyleSheet(QString("background-color: %1; border: 1px solid #505050; border-radius: 8px;")
                               .arg(aberta ? "#20c020" : "#d02020"));
}

// ------------------------------------------------------------------ keys

bool TF_ImpressaoEtiquetasDetalhe::teclaPrevia(QKeyEvent* e) {
    // Combinations with Ctrl or Alt keep the base class's handling.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return TFilter5::teclaPrevia(e);
    try {
        switch (e->key()) {
        // Each function key handled here is consumed even when its handler does nothing, so the
        // base class never sees it.
        case Qt::Key_F5:
            SpeedButton2Click();
            return true;
        case Qt::Key_F4:
            SpeedButton1Click();
            return true;
        case Qt::Key_F9:
            Edit1Exit();
            return true;
        case Qt::Key_F8:
            B_ConfigScannerClick();
            return true;
        // F3 opens the search of whichever field has focus, and is consumed even when none of them
        // does.
        case Qt::Key_F3:
            if (Edit2->hasFocus()) SpeedButton4Click();
            else if (edtMotivoEstorno->hasFocus()) btnMotivoEstornoClick();
            else if (Edit3->hasFocus()) SpeedButton6Click();
            return true;
        default:
            break;
        }
    } catch (const Abort&) {
        return true;
    } catch (const std::exception& ex) {
        trataExcecao(ex);
        return true;
    }
    return TFilter5::teclaPrevia(e);
}
