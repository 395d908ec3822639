// The station window's controls and their places on the screen.

#include "TF_ImpressaoEtiquetas.h"

#include "forms/Lampada.h"
#include "forms/NumEdit.h"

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
#include <QVBoxLayout>

namespace {

QFrame* painel(QWidget* pai, const char* nome) {
    auto* f = new QFrame(pai);
    f->setObjectName(nome);
    f->setFrameShape(QFrame::StyledPanel);
    return f;
}

QLabel* rotulo(QWidget* pai, const char* nome, const QString& texto = {}) {
    auto* l = new QLabel(texto, pai);
    l->setObjectName(nome);
    return l;
}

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

QCheckBox* marca(QWidget* pai, const char* nome, const QString& texto) {
    auto* c = new QCheckBox(texto, pai);
    c->setObjectName(nome);
    return c;
}

} // namespace

void TF_ImpressaoEtiquetas::montaTela() {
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
    cmbLinha = new QComboBox(Panel3);
    cmbLinha->setObjectName("cmbLinha");
    cmbLinha->setMinimumWidth(200);
    linhaTopo->addWidget(cmbLinha);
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

    pnlProcesso = painel(Panel3, "pnlProcesso");
    pnlProcesso->setFixedHeight(62);
    auto* proc = new QGridLayout(pnlProcesso);
    proc->addWidget(rotulo(pnlProcesso, "lblTituloProcesso", "Processo:"), 0, 0);
    cmbProcessoDetalhe = new QComboBox(pnlProcesso);
    cmbProcessoDetalhe->setObjectName("cmbProcessoDetalhe");
    proc->addWidget(cmbProcessoDetalhe, 0, 1);
    pbProducao = new QProgressBar(pnlProcesso);
    pbProducao->setObjectName("pbProducao");
    pbProducao->setTextVisible(false);
    proc->addWidget(pbProducao, 1, 0, 1, 2);
    lblPercentualProducao = rotulo(pnlProcesso, "lblPercentualProducao");
    lblPercentualProducao->setAlignment(Qt::AlignCenter);
    lblPercentualProducao->setAttribute(Qt::WA_TranslucentBackground);
    proc->addWidget(lblPercentualProducao, 1, 0, 1, 2);
    topo->addWidget(pnlProcesso);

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
    Edit2 = new QLineEdit(produto);
    Edit2->setObjectName("Edit2");
    Edit2->setMaximumWidth(140);
    SpeedButton1 = new QPushButton("...", produto);
    SpeedButton1->setObjectName("SpeedButton1");
    SpeedButton1->setFixedWidth(30);
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    lblDescricaoProduto = rotulo(produto, "lblDescricaoProduto");
    lblDescricaoProduto->setMinimumWidth(180);
    lblLote = rotulo(produto, "lblLote");
    gp->addWidget(rotulo(produto, "lblCodigo", "Código:"), 0, 0);
    gp->addWidget(Edit2, 0, 1);
    gp->addWidget(SpeedButton1, 0, 2);
    gp->addWidget(lblDescricaoProduto, 0, 3, 1, 3);
    gp->addWidget(rotulo(produto, "lblTituloLote", "Lote:"), 1, 0);
    gp->addWidget(lblLote, 1, 1, 1, 2);
    DravikDateTimeEdit1 = new QDateEdit(produto);
    DravikDateTimeEdit1->setObjectName("DravikDateTimeEdit1");
    DravikDateTimeEdit1->setDisplayFormat("dd/MM/yyyy");
    DravikDateTimeEdit1->setCalendarPopup(true);
    Checkbox_Data = marca(produto, "Checkbox_Data", "Alterar data");
    cbDataFixa = marca(produto, "cbDataFixa", "Data fixa");
    gp->addWidget(rotulo(produto, "lblData", "Data impressão:"), 1, 3);
    gp->addWidget(DravikDateTimeEdit1, 1, 4);
    auto* datas = new QHBoxLayout;
    datas->addWidget(Checkbox_Data);
    datas->addWidget(cbDataFixa);
    gp->addLayout(datas, 1, 5);
    DravikSpinEdit1 = new QSpinBox(produto);
    DravikSpinEdit1->setObjectName("DravikSpinEdit1");
    DravikSpinEdit1->setRange(0, 99999);
    gp->addWidget(rotulo(produto, "lblPecas", "<F3> Peças:"), 2, 0);
    gp->addWidget(DravikSpinEdit1, 2, 1);
    esquerda->addWidget(produto);

    // Scale and weights.
    auto* pesagem = new QGroupBox("Pesagem", Corpo);
    pesagem->setObjectName("gbPesagem");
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
    lblPesoBruto = visor(pesagem, "lblPesoBruto");
    lblPesoLiquido = visor(pesagem, "lblPesoLiquido");
    gw->addWidget(rotulo(pesagem, "lblTituloBruto", "Peso Bruto"), 1, 0);
    gw->addWidget(lblPesoBruto, 1, 1);
    gw->addWidget(rotulo(pesagem, "lblTituloLiquido", "Peso Líquido"), 1, 2, 1, 2, Qt::AlignRight);
    gw->addWidget(lblPesoLiquido, 1, 4);
    LedConfirma = new Lampada(QColor(255, 200, 0), pesagem);
    LedConfirma->setObjectName("LedConfirma");
    LedConfirma->setToolTip("Peso pronto para confirmar");
    lblPesagemRealizada = rotulo(pesagem, "lblPesagemRealizada");
    lblPesagemRealizada->setAlignment(Qt::AlignCenter);
    gw->addWidget(LedConfirma, 2, 0);
    gw->addWidget(lblPesagemRealizada, 2, 1);
    CheckBox5 = marca(pesagem, "CheckBox5", "Peso Padrão");
    cbPesoPadraoVariavel = marca(pesagem, "cbPesoPadraoVariavel", "&Peso Padrão Variável");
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
    gw->addLayout(opcoes, 3, 0, 1, 5);
    esquerda->addWidget(pesagem);

    // Slaughter lots, piece traceability and pallets.
    pnlLoteAbate = painel(Corpo, "pnlLoteAbate");
    auto* lote = new QHBoxLayout(pnlLoteAbate);
    lote->addWidget(rotulo(pnlLoteAbate, "lblLoteAbate", "Lote abate:"));
    edtNumeroLoteAbate = new QLineEdit(pnlLoteAbate);
    edtNumeroLoteAbate->setObjectName("edtNumeroLoteAbate");
    edtPecasLoteAbate = new QLineEdit(pnlLoteAbate);
    edtPecasLoteAbate->setObjectName("edtPecasLoteAbate");
    lote->addWidget(edtNumeroLoteAbate);
    lote->addWidget(rotulo(pnlLoteAbate, "lblPecasLoteAbate", "Peças:"));
    lote->addWidget(edtPecasLoteAbate);
    b_confirmaLote = new QPushButton("Confirma (F5)", pnlLoteAbate);
    b_confirmaLote->setObjectName("b_confirmaLote");
    lote->addWidget(b_confirmaLote);
    esquerda->addWidget(pnlLoteAbate);
    gbRastreabilidade = new QGroupBox("Rastreabilidade Peças", Corpo);
    gbRastreabilidade->setObjectName("gbRastreabilidade");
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
    pnlPallet->hide();
    gbRastreabilidade->hide();

    // The process product list.
    pnlProdutosProcessos = painel(Corpo, "pnlProdutosProcessos");
    pnlProdutosProcessos->setFixedWidth(240);
    auto* lista = new QVBoxLayout(pnlProdutosProcessos);
    cmbItens = new QComboBox(pnlProdutosProcessos);
    cmbItens->setObjectName("cmbItens");
    cmbItens->addItems({"Todos", "Minha Estação"});
    grdProdutosProcessos = new QTableView(pnlProdutosProcessos);
    grdProdutosProcessos->setObjectName("grdProdutosProcessos");
    grdProdutosProcessos->verticalHeader()->setDefaultSectionSize(50);
    lista->addWidget(cmbItens);
    lista->addWidget(grdProdutosProcessos, 1);
    raiz->addWidget(pnlProdutosProcessos);

    // The function-key buttons.
    auto* coluna = new QVBoxLayout;
    B_Producao = botao("B_Producao", "<F1> Pr&odução", "Iniciar a Produção");
    btnProduto = botao("btnProduto", "<F2> Produto");
    BitBtn3 = botao("BitBtn3", "<F5> Confirma", "Confirma Impressão da Etiqueta");
    B_Tara = botao("B_Tara", "<Alt+F6>Tara");
    B_Lote = botao("B_Lote", "<Alt+F9>&Lote");
    btnLerPreEtiqueta = botao("btnLerPreEtiqueta", "<F9> &Ler Pré-Etiqueta");
    B_UltimaEtiqueta = botao("B_UltimaEtiqueta", "<F8> Última Etq");
    B_SegundaVia = botao("B_SegundaVia", "<F10>2ª &Via");
    B_Estorno = botao("B_Estorno", "<F11>&Estorno");
    b_EstornaUltimaEtiqueta = botao("b_EstornaUltimaEtiqueta", "<Alt+F11>&Est. Última");
    B_SaldoProducao = botao("B_SaldoProducao", "Saldo &Produção");
    B_Reprocessamento = botao("B_Reprocessamento", "<F7>Repro&cessar");
    B_Reprocessamento->hide();
    btnCarregarGRF = botao("btnCarregarGRF", "&Carregar GRF", "Carregar GRF");
    btnCarregarGRF->hide();
    for (QPushButton* b : {B_Producao, btnProduto, BitBtn3, B_Tara, B_Lote, btnLerPreEtiqueta, B_UltimaEtiqueta,
                           B_SegundaVia, B_Estorno, b_EstornaUltimaEtiqueta, B_SaldoProducao, B_Reprocessamento,
                           btnCarregarGRF})
        coluna->addWidget(b);
    coluna->addStretch(1);
    raiz->addLayout(coluna);
}
