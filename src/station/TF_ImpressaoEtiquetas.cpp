/*
 * Runs the production output station window, where labels are printed from weighed or counted
 * boxes. The constructor binds every query to BancoPrincipal, builds the table models that the
 * combos and grids read, creates the timers and the scale and reader channels, and connects the
 * buttons. ligaSinais then adds the selector, focus, key and slaughter-lot list handlers.
 * FormCreate must run before FormShow: it creates the child windows, points objBalanca into the
 * weighing decoder and switches the process-wide number format to a dot decimal. FormShow resets
 * the station, reads the company parameters, the scales, the line type and the order, and may stop
 * with Abort. FormClose ends running label jobs, and FormDestroy, which runs only once, frees what
 * FormCreate made and restores the comma decimal.
 */
#include "TF_ImpressaoEtiquetas.h"

#include "TF_ControleParadaProducao.h"
#include "TF_ImpressaoEtiquetaSaldoProducao.h"
#include "TF_ImpressaoEtiquetasLogin.h"
#include "station/TF_ImpressaoEtiquetaQuantidade.h"
#include "station/TF_ImpressaoEtiquetasMensagem.h"
#include "forms/Lampada.h"
#include "forms/NumEdit.h"
#include "forms/Saida.h"
#include "forms/TF_MensagemPadrao.h"
#include "platform/db/Database.h"
#include "platform/env/FormatSettings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/QueryTableModel.h"
#include "common/ComandosLote.h"
#include "common/ComandosOrdem.h"
#include "common/Excecoes.h"
#include "common/U_KAPRO.h"
#include "weighing/PesagemBalanca.h"
#include "weighing/TBalanca.h"
#include "station/TF_ImpressaoEtiquetasTara.h"
#include "EfeitosEstacao.h"
#include "labels/ComandosImpressao.h"
#include "labels/TGeraEtiquetaTesteira.h"
#include "labels/TarefaSincronizada.h"

#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QTableView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSerialPort>
#include <QSpinBox>
#include <QTcpSocket>
#include <QTimer>

// Global handle to the station window; the destructor clears it only while it still points at the
// instance being destroyed.
TF_ImpressaoEtiquetas* F_ImpressaoEtiquetas = nullptr;

namespace {
// Hands the events of some controls to a function of the window.
class FiltroEventos : public QObject {
public:
    // Every event of a watched control goes to the stored function; returning true from it
    // swallows the event, so the control never receives it. The parent deletes the filter.
    FiltroEventos(std::function<bool(QObject*, QEvent*)> f, QObject* pai) : QObject(pai), f_(std::move(f)) {}
    bool eventFilter(QObject* o, QEvent* e) override { return f_(o, e); }

private:
    std::function<bool(QObject*, QEvent*)> f_;
};
} // namespace

// Sets the Base role, the background of text-entry controls; the station uses it with corCinza to
// show an input as locked.
void PintaFundo(QWidget* controle, const QColor& cor) {
    QPalette p = controle->palette();
    p.setColor(QPalette::Base, cor);
    controle->setPalette(p);
}

QColor TF_ImpressaoEtiquetas::CorPorCondicao(bool condicao, const QColor& seVerdadeiro, const QColor& seFalso) {
    return condicao ? seVerdadeiro : seFalso;
}

// Every query shares the main database connection, and login_ keeps the login window, which
// supplies the line, the company and the process model.
TF_ImpressaoEtiquetas::TF_ImpressaoEtiquetas(TF_ImpressaoEtiquetasLogin* login)
    : TF_Single_Form5(login), Q_Parametros(BancoPrincipal), qryBalanca(BancoPrincipal),
      Q_ParametroNumeroEtiqueta(BancoPrincipal), Q_OrdemProducao(BancoPrincipal), Q_CarneComOsso(BancoPrincipal),
      Q_BuscaLote(BancoPrincipal), Q_BuscaLoteOP(BancoPrincipal), Q_OrdemProducaoDefault(BancoPrincipal),
      Q_Prioridade_OP(BancoPrincipal), Q_CodigoBarra(BancoPrincipal), Q_DetalhesProduto(BancoPrincipal),
      Q_SaldoProducao(BancoPrincipal), Q_ParametroLote(BancoPrincipal), Q_ValidaLote(BancoPrincipal),
      Q_Funcionario(BancoPrincipal), Q_LoteAbateOrdemProducao(BancoPrincipal), Q_UltimoLoteInformado(BancoPrincipal),
      Q_ResumoLote(BancoPrincipal), Q_Resumo(BancoPrincipal), Q_GRF(BancoPrincipal),
      Q_CarregaGRF(BancoPrincipal), Q_ListaBalanca(BancoPrincipal), Q_Tara(BancoPrincipal),
      Q_RecipienteIndustrial(BancoPrincipal), Q_Produto(BancoPrincipal), Q_Layout_Ordem(BancoPrincipal),
      Q_Layout_Secundario(BancoPrincipal), Q_Processo(BancoPrincipal), Q_Rastreabilidade(BancoPrincipal), login_(login) {
    setObjectName("F_ImpressaoEtiquetas");
    setWindowTitle("Saída da Produção");
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    montaTela();
    // The height is 748 plus the toolbar's preferred height, so the area below the toolbar keeps
    // 748 pixels whatever the toolbar needs.
    resize(1019, 748 + Panel_ToolBar->sizeHint().height());

    // Gives one row per company. The LEFT JOINs keep that row when a movement type or the
    // livestock parameters are missing, so only the species or HABILITADO_UE come back null.
    // COALESCE turns a missing HABILITADO_UE into 0 and a missing estorno time limit into 5.
    // HORA_TRANSACAO is read from the database clock, not the terminal's.
    Q_Parametros.setSql(QStringList{
        "SELECT /*PRG# 4902*/ P.PRODUCAO, P.REPROCESSAMENTO, P.RECLASSIFICACAO, P.MIUDOS, P.DESOSSA,",
        "       TO_CHAR(P.HORA_INICIO_DIA, 'HH24:MI') HORA_INICIO_DIA,",
        "       TO_CHAR(LOCALTIMESTAMP, 'HH24:MI') HORA_TRANSACAO,",
        "       P.ATUALIZA_TARA_EMBALAGEM, P.INFORMAR_LAYOUT_REPROCESSO, P.IMPRESSAO_AUTOMATICA_PRODUCAO,",
        "       P.IMPRESSAO_AUTOMATICA_MIUDOS, P.IMPRESSAO_AUTOMATICA_TENDAL, P.SQL_CARNE_COM_OSSO,",
        "       P.UTILIZA_ESTOCAGEM_PRODUCAO, P.UTILIZA_ESTOCAGEM_MIUDOS, P.TIPO_MOV_INDUSTRIALIZADO,",
        "       P.TARA_CARRETILHA, P.TARA_GANCHEIRA, P.DESMONTAR_PALLET_LER_ETQ_EXP,",
        "       COALESCE(PE.HABILITADO_UE, 0) HABILITADO_UE,",
        "       P.IMPRIME_LOTE_ABATE_TESTEIRA, P.UTILIZA_CONTROLE_PARADAS, P.ID_MOTIVO_ESTORNO,",
        "       COALESCE(P.LIMITE_TEMPO_ESTORNO_ETIQUETA, 5) LIMITE_TEMPO_ESTORNO_ETIQUETA,",
        "       P.UTILIZA_COLETA_AMOSTRA_LOTE, P.QUANTIDADE_SEGUNDA_VIA, P.CONFIRMAR_PRODUTO_SAIDA_PROD,",
        // The species of the three movement types, read with them.
        "       MP.CODIGO_ESPECIE ESPECIE_PRODUCAO, MR.CODIGO_ESPECIE ESPECIE_REPROCESSAMENTO,",
        "       MC.CODIGO_ESPECIE ESPECIE_RECLASSIFICACAO",
        "  FROM KAPRO_PCP.PARAMETROS P",
        "  LEFT JOIN KAPRO_PEC.PARAMETROS PE ON PE.CODIGO_EMPRESA = P.CODIGO_EMPRESA",
        "  LEFT JOIN KAPRO_MAT.TIPO_MOVIMENTACAO MP ON MP.CODIGO_TIPO_MOVIMENTACAO = P.PRODUCAO",
        "  LEFT JOIN KAPRO_MAT.TIPO_MOVIMENTACAO MR ON MR.CODIGO_TIPO_MOVIMENTACAO = P.REPROCESSAMENTO",
        "  LEFT JOIN KAPRO_MAT.TIPO_MOVIMENTACAO MC ON MC.CODIGO_TIPO_MOVIMENTACAO = P.RECLASSIFICACAO",
        " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA"});
    // INDICE is a zero-based number that is shared by scale items using the same serial port. For
    // example, items on ports A, A and B get 0, 0 and 1. Items with no serial port are told apart
    // by IP port and IP, because the CASE expressions are null whenever PORTA is set.
    qryBalanca.setSql(QStringList{
        "SELECT /*PRG# 4902*/ PBI.DESCRICAO_BALANCA, PBI.ID_BALANCA, PBI.ID_PARAMETRO_BALANCA_ITEM, PBI.PORTA,",
        "       PBI.ID_PARAMETRO_BALANCA,",
        "       DENSE_RANK() OVER (ORDER BY PBI.PORTA,",
        "                                   CASE WHEN PBI.PORTA IS NULL THEN PBI.IP_PORTA END,",
        "                                   CASE WHEN PBI.PORTA IS NULL THEN PBI.IP END) - 1 INDICE,",
        "       PBI.PADRAO, P.CODIGO_EMPRESA, B.NOME_MODELO_BALANCA",
        "  FROM KAPRO_PCP.PARAMETRO_BALANCA P",
        "  JOIN KAPRO_PCP.PARAMETRO_BALANCA_ITEM PBI ON PBI.ID_PARAMETRO_BALANCA = P.ID_PARAMETRO_BALANCA",
        "  LEFT JOIN KAPRO_PCP.BALANCA B ON B.ID_BALANCA = PBI.ID_BALANCA",
        " WHERE P.ESTACAO = :NOME_ESTACAO", "   AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA",
        " ORDER BY " + OrdemItensBalanca()});
    // The inner JOIN with the company gives no row when the company has no label-number
    // parameters; verificaCodigoFabrica then skips its factory-code check.
    Q_ParametroNumeroEtiqueta.setSql(QStringList{
        "SELECT /*PRG# 4902*/ P.*, E.SIF", "  FROM KAPRO_PCP.PARAMETRO_NUMERO_ETIQUETA P",
        "  JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = P.CODIGO_EMPRESA",
        " WHERE E.CODIGO_EMPRESA = :CODIGO_EMPRESA"});

    // The remaining statements come from the shared command builders. FormCreate keeps copies of
    // the two lot-search statements, taken after they are set here.
    Q_OrdemProducao.setSql(comandos::OrdemProducao());
    Q_OrdemProducaoDefault.setSql(comandos::OrdemProducaoDefault());
    Q_Prioridade_OP.setSql(comandos::PrioridadeOP());
    Q_CodigoBarra.setSql(comandos::CodigoBarra());
    Q_DetalhesProduto.setSql(comandos::DetalhesProduto());
    Q_SaldoProducao.setSql(comandos::SaldoProducaoProcesso());
    Q_BuscaLote.setSql(comandos::BuscaLote());
    Q_BuscaLoteOP.setSql(comandos::BuscaLoteOP());
    Q_ParametroLote.setSql(comandos::ParametroLote());
    Q_ValidaLote.setSql(comandos::ValidaLote());
    Q_Funcionario.setSql(comandos::Funcionario());
    Q_LoteAbateOrdemProducao.setSql(comandos::LoteAbateOrdemProducao());
    Q_UltimoLoteInformado.setSql(comandos::UltimoLoteInformado());
    Q_ResumoLote.setSql(comandos::ResumoLote());
    Q_Resumo.setSql(comandos::Resumo());
    Q_Produto.setSql(comandos::EtiquetaPorCaixa());
    Q_Layout_Ordem.setSql(comandos::LayoutsProduto());
    Q_Layout_Secundario.setSql(comandos::LayoutSecundario());
    Q_Processo.setSql(comandos::ProcessoEstacao());
    Q_Rastreabilidade.setSql(comandos::Rastreabilidade());

    // The combos and grids read the queries through QueryTableModel. Each model is parented to the
    // window, so it is freed with it.
    cmbBalanca->setModel(new kapro::ui::QueryTableModel(&qryBalanca, this));
    // The line and process selectors share the login's own models, so both windows list the same
    // rows.
    DBLookupComboBox2->setModel(login_->DS_Linha);
    // The selector shows the login's current line, whatever changes it.
    connect(login_->DBLookupComboBox2, &QComboBox::currentIndexChanged, DBLookupComboBox2,
            &QComboBox::setCurrentIndex);
    cmbProcessoDetalhe->setModel(login_->DS_Processo);
    DS_OrdemProducao = new kapro::ui::QueryTableModel(&Q_OrdemProducao, this);
    cmbPrioridadeOP->setModel(DS_OrdemProducao);
    DS_SaldoProducao = new kapro::ui::QueryTableModel(&Q_SaldoProducao, this);
    ctrlProdutos->setModel(DS_SaldoProducao);
    DS_Resumo = new kapro::ui::QueryTableModel(&Q_Resumo, this);
    // The entry-lot id stays in the model for the code but is not shown as a column.
    DS_Resumo->setColumnHidden("ID_LOTE_ENTRADA");
    for (const auto& [campo, titulo] : {std::pair{"NUMERO_CAIXA", "Caixa"}, std::pair{"PESO", "Peso"},
                                        std::pair{"HORA", "Hora"}, std::pair{"CODIGO_PRODUTO", "Produto"},
                                        std::pair{"SITUACAO", "Situação"}})
        DS_Resumo->setCaption(campo, titulo);
    DBCtrlGrid1->setModel(DS_Resumo);
    DS_ResumoLote = new kapro::ui::QueryTableModel(&Q_ResumoLote, this);
    for (const char* c : {"NUMERO_LOTE", "ID_LOTE_ENTRADA_LOTE_ABATE", "ID_LOTE_ENTRADA", "ID_LOTE_ABATE"})
        DS_ResumoLote->setColumnHidden(c);
    DS_ResumoLote->setCaption("QUANTIDADE_PECA", "Peças");
    DS_ResumoLote->setCaption("SEQUENCIA", "Lote Abate");
    DBCtrlGrid2->setModel(DS_ResumoLote);

    // Each timer is parented to the window. Only Timer1 runs from construction, every 500 ms; the
    // others are created stopped.
    auto temporizador = [this](int ms, bool ligado) {
        auto* t = new QTimer(this);
        t->setInterval(ms);
        if (ligado) t->start();
        return t;
    };
    Timer1 = temporizador(500, true);
    Timer2 = temporizador(500, false);
    TimerEtiquetaLida = temporizador(4000, false);
    TimerLeitorUSB = temporizador(200, false);
    connect(Timer1, &QTimer::timeout, this, &TF_ImpressaoEtiquetas::Timer1Timer);
    // Once started, after four seconds this hides the shipped-label panel and stops itself.
    connect(TimerEtiquetaLida, &QTimer::timeout, this, [this] {
        if (pnlEtiquetaExpedida->isVisible()) {
            pnlEtiquetaExpedida->hide();
            TimerEtiquetaLida->stop();
        }
    });

    // The scale and the reader: their ports are the channels' own.
    pesagem = new PesagemBalanca(this);
    // The serial and TCP ports of the scale, and the reader's serial port, are pointers into
    // channels owned by the window. FormDestroy closes these channels.
    ComPortBalanca = pesagem->canal().serial();
    ssClientBalanca = pesagem->canal().tcp();
    canalLeitor = new CanalBalanca(this);
    DataPacketLeitor = new LeitorPacotes(this);
    ComPortLeitor = canalLeitor->serial();

    connect(B_Producao, &QPushButton::clicked, this, &TF_ImpressaoEtiquetas::B_ProducaoClick);
    connect(btnProduto, &QPushButton::clicked, this, &TF_ImpressaoEtiquetas::btnProdutoClick);
    connect(b_confirmaLote, &QPushButton::clicked, this, &TF_ImpressaoEtiquetas::b_confirmaLoteClick);
    connect(BitBtn3, &QPushButton::clicked, this, &TF_ImpressaoEtiquetas::BitBtn3Click);
    connect(B_Tara, &QPushButton::clicked, this, &TF_ImpressaoEtiquetas::B_TaraClick);
    connect(B_UltimaEtiqueta, &QPushButton::clicked, this, &TF_ImpressaoEtiquetas::B_UltimaEtiquetaClick);
    connect(B_Lote, &QPushButton::clicked, this, &TF_ImpressaoEtiquetas::B_LoteClick);
    connect(btnLerPreEtiqueta, &QPushButton::clicked, this, &TF_ImpressaoEtiquetas::btnLerPreEtiquetaClick);
    connect(B_SegundaVia, &QPushButton::clicked, this, &TF_ImpressaoEtiquetas::B_SegundaViaClick);
    connect(B_Estorno, &QPushButton::clicked, this, &TF_ImpressaoEtiquetas::B_EstornoClick);
    connect(b_EstornaUltimaEtiqueta, &QPushButton::clicked, this,
            &TF_ImpressaoEtiquetas::b_EstornaUltimaEtiquetaClick);
    connect(b_pallet, &QPushButton::clicked, this, &TF_ImpressaoEtiquetas::b_palletClick);
    connect(b_reabrirpallet, &QPushButton::clicked, this, &TF_ImpressaoEtiquetas::b_reabrirpalletClick);
    connect(b_parar, &QPushButton::clicked, this, &TF_ImpressaoEtiquetas::b_pararClick);
    connect(B_SaldoProducao, &QPushButton::clicked, this, &TF_ImpressaoEtiquetas::B_SaldoProducaoClick);
    connect(B_Reprocessamento, &QPushButton::clicked, this, &TF_ImpressaoEtiquetas::B_ReprocessamentoClick);
    connect(btnCarregarGRF, &QPushButton::clicked, this, &TF_ImpressaoEtiquetas::btnCarregarGRFClick);
    connect(SpeedButton1, &QPushButton::clicked, this, &TF_ImpressaoEtiquetas::SpeedButton1Click);
    // Both check boxes share one handler. toggled also fires when code changes CheckBox1, while
    // clicked fires for CheckBox2 only on a user click.
    connect(CheckBox1, &QCheckBox::toggled, this, &TF_ImpressaoEtiquetas::CheckBox1Click);
    connect(CheckBox2, &QCheckBox::clicked, this, &TF_ImpressaoEtiquetas::CheckBox1Click);
    // Checking the switch turns the scale link on, and unchecking it turns the link off.
    connect(b_Liga, &QCheckBox::toggled, this, [this](bool ligado) { ligado ? Liga() : Desliga(); });
    // These run last because ligaSinais connects TimerLeitorUSB and the widgets made above.
    ligaSinais();
    ligaPesagem();
    ligaLeitura();
}

// Connects the selectors, the focus and key filter, the slaughter-lot fields and the callbacks of
// the slaughter-lot list Q_LoteAbate.
void TF_ImpressaoEtiquetas::ligaSinais() {
    // The line and process selectors move the login's selection, then set the station up for it.
    connect(DBLookupComboBox2, &QComboBox::activated, this, [this](int i) {
        // activated fires only on a user choice. The login's currentIndexChanged then sets this
        // combo to the index it already has, so nothing loops.
        login_->DBLookupComboBox2->setCurrentIndex(i);
        DBLookupComboBox2CloseUp();
    });
    connect(cmbProcessoDetalhe, &QComboBox::activated, this, [this](int i) {
        login_->cmbProcessos->setCurrentIndex(i);
        cmbProcessoDetalheCloseUp();
    });
    connect(cmbPrioridadeOP, &QComboBox::activated, this, [this](int i) {
        // Ignores a pick when the order query is closed or the index falls outside its rows, so
        // setRecNo is only given a valid row. The chosen row's ID_TABELA_PCP is kept in
        // chaveOrdem_ before the click and close-up handlers run, in that order.
        if (!Q_OrdemProducao.active() || i < 0 || i >= Q_OrdemProducao.recordCount()) return;
        Q_OrdemProducao.setRecNo(i);
        chaveOrdem_ = ordemProducao("ID_TABELA_PCP");
        cmbPrioridadeOPClick();
        cmbPrioridadeOPCloseUp();
    });
    connect(cmbItens, &QComboBox::activated, this, &TF_ImpressaoEtiquetas::cmbItensCloseUp);
    connect(cmbClassificar, &QComboBox::activated, this, &TF_ImpressaoEtiquetas::cmbClassificarCloseUp);
    connect(ctrlProdutos, &QTableView::clicked, this, &TF_ImpressaoEtiquetas::ctrlProdutosClick);
    connect(DBCtrlGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TF_ImpressaoEtiquetas::Q_ResumoAfterScroll);
    connect(TimerLeitorUSB, &QTimer::timeout, this, &TF_ImpressaoEtiquetas::TimerLeitorUSBTimer);
    connect(Edit2, &QLineEdit::textChanged, this, &TF_ImpressaoEtiquetas::Edit2Change);
    // Edit2Exit is registered through defineSaida instead of a focus-out connection.
    defineSaida(Edit2, [this] { Edit2Exit(); });
    // One filter serves all six controls; filtraControle tells them apart by the object pointer.
    auto* filtro = new FiltroEventos([this](QObject* o, QEvent* e) { return filtraControle(o, e); }, this);
    for (QWidget* w : std::initializer_list<QWidget*>{Edit2, dbeNumeroLote, dbeQuantidadePecas, cmbPrioridadeOP,
                                                      DBLookupComboBox2, cmbProcessoDetalhe})
        w->installEventFilter(filtro);

    // Typing into the slaughter-lot fields edits the current row (or starts one).
    for (QLineEdit* campo : {dbeNumeroLote, dbeQuantidadePecas})
        connect(campo, &QLineEdit::textEdited, this, [this] {
            // textEdited fires only on typing. The guard ignores the window's own filling of the
            // fields (mostrandoLoteAbate_), a list that is not open, and a row already being
            // edited. digitandoLoteAbate_ is set around edita so that, if edita starts a row,
            // depoisDeIncluir leaves the user's typing in place.
            if (mostrandoLoteAbate_ || !Q_LoteAbate.aberta() || Q_LoteAbate.editando()) return;
            digitandoLoteAbate_ = true;
            Q_LoteAbate.edita();
            digitandoLoteAbate_ = false;
        });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* agora) {
        // GroupBox3Enter runs only when focus moves from outside the group box to a control inside
        // it, and only while the window is visible. Moving between two fields inside the box does
        // not trigger it, and neither does entering from nowhere.
        if (!agora || !GroupBox3->isAncestorOf(agora) || (antes && GroupBox3->isAncestorOf(antes))) return;
        if (isVisible()) GroupBox3Enter();
    });
    // Each row is checked by ValidaLoteOP before it is saved, whatever its state.
    Q_LoteAbate.antesDeGravar = [this](LinhaLoteAbate& l, ListaLotesAbate::Estado) { ValidaLoteOP(l); };
    Q_LoteAbate.depoisDeGravar = [this] {
        // The total, then the tare that follows it.
        SomaPecasLotesAbate();
        // qtdePecaLoteOld takes the piece count of the current row, or 0 when there is no current
        // row (atual() below 0).
        qtdePecaLoteOld = Q_LoteAbate.atual() >= 0 ? Q_LoteAbate.linha(Q_LoteAbate.atual()).quantidade_peca : 0;
        Atualiza_Tara();
        mostraLoteAbateAtual();
    };
    Q_LoteAbate.depoisDeIncluir = [this] {
        // A row inserted by the window gets empty fields and the focus on the lot number. A row
        // started by typing keeps what was typed, because of the early return.
        mostraLoteAbateAtual();
        if (digitandoLoteAbate_) return;
        mostrandoLoteAbate_ = true;
        dbeNumeroLote->clear();
        dbeQuantidadePecas->clear();
        mostrandoLoteAbate_ = false;
        dbeNumeroLote->setFocus();
        dbeNumeroLote->selectAll();
    };
    Q_LoteAbate.depoisDeMover = [this] {
        // Moving to another row updates the remembered piece count the same way as after a save:
        // the row's count, or 0 with no row.
        qtdePecaLoteOld = Q_LoteAbate.atual() >= 0 ? Q_LoteAbate.linha(Q_LoteAbate.atual()).quantidade_peca : 0;
        mostraLoteAbateAtual();
    };
    Q_LoteAbate.depoisDeFechar = [this] {
        // Closing the list sets DravikSpinEdit1 back to 0.
        DravikSpinEdit1->setValue(0);
        mostraLoteAbateAtual();
    };
}

// Returning true swallows the event. FocusIn runs the Enter handler of the matching control. On
// KeyPress in Edit2, Edit2KeyDown always runs first. Edit2KeyPress then gets the first character
// of the key's text, and a false result swallows the key. Keys with no text, such as arrows, reach
// Edit2. In the two lot fields, a true result from DBCtrlGrid3KeyDown swallows the key. Every
// other event passes through.
bool TF_ImpressaoEtiquetas::filtraControle(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusIn) {
        const auto motivo = static_cast<QFocusEvent*>(e)->reason();
        // Coming back from another window or a menu is not entering the control.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) {
            if (o == Edit2) Edit2Enter();
            if (o == cmbPrioridadeOP) cmbPrioridadeOPEnter();
            if (o == DBLookupComboBox2) DBLookupComboBox2Enter();
            if (o == cmbProcessoDetalhe) cmbProcessoDetalheEnter();
        }
    }
    if (e->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(e);
        if (o == Edit2) {
            Edit2KeyDown(tecla);
            const QString texto = tecla->text();
            if (!texto.isEmpty() && !Edit2KeyPress(texto.at(0))) return true;
        }
        if ((o == dbeNumeroLote || o == dbeQuantidadePecas) && DBCtrlGrid3KeyDown(tecla)) return true;
    }
    return false;
}

TF_ImpressaoEtiquetas::~TF_ImpressaoEtiquetas() {
    // FormDestroy guards itself with destruida_, so an earlier call is not repeated here.
    FormDestroy();
    if (F_ImpressaoEtiquetas == this) F_ImpressaoEtiquetas = nullptr;
}

// Line fields, the company and the line type all come from the login window's current line.
QVariant TF_ImpressaoEtiquetas::linha(const QString& campo) const { return login_->linha(campo); }

int TF_ImpressaoEtiquetas::empresa() const { return login_->empresaLinha(); }

QString TF_ImpressaoEtiquetas::tipoLinha() const { return login_->v_origem; }

// ------------------------------------------------------------------ create

void TF_ImpressaoEtiquetas::FormCreate() {
    TF_Single_Form5::FormCreate();
    vPreEtiquetasID = 0;
    gerandoCaixaEmLoteEspecificadoPeloUsuario = false;

    F_ImpressaoEtiquetasTara = Cria<TF_ImpressaoEtiquetasTara>(this);
    F_ImpressaoEtiquetaSaldoProducao = Cria<TF_ImpressaoEtiquetaSaldoProducao>(this);
    F_ImpressaoEtiquetaQuantidade = Cria<TF_ImpressaoEtiquetaQuantidade>(this);
    F_MensagemPadrao = Cria<TF_MensagemPadrao>(this);
    if (!F_ImpressaoEtiquetasMensagem) F_ImpressaoEtiquetasMensagem = Cria<TF_ImpressaoEtiquetasMensagem>();
    // Points into the weighing decoder owned by pesagem. FormDestroy sets it to null before
    // pesagem is closed.
    objBalanca = &pesagem->decodificador().objBalanca();

    // This changes the process-wide format settings, not just this window's. FormDestroy restores
    // a comma decimal and a dot thousands separator.
    kapro::env::formatSettings().decimalSeparator = '.';
    kapro::env::formatSettings().thousandSeparator = ',';

    // Keeps the lot-search statements as set in the constructor.
    sqlBuscaLoteOP = Q_BuscaLoteOP.sql();
    sqlBuscaLote = Q_BuscaLote.sql();

    F_ControleParadaProducao = Cria<TF_ControleParadaProducao>(this);

    // The label jobs' side of the window, on this (the UI) thread.
    anfitriaoTarefas = std::make_unique<AnfitriaoTarefas>();
    efeitosEstacao = std::make_unique<EfeitosEstacao>(this);
    // Label configuration is loaded after the job host and the station effects exist.
    carregaConfiguracaoEtiquetas();
}

// ------------------------------------------------------------------ show

void TF_ImpressaoEtiquetas::FormShow() {
    // 1. A clean state.
    vUtilizaPrePesagem = multiplas_etiquetas = utilizaControlePC = DataProducaoDataAbate = false;
    // generica starts at 1, while every other counter and flag starts at zero or false.
    verifica_tara = pesagemAtiva = leituraEtiquetaPorcionado = ler_peso = false;
    qtdePecaLoteOld = 0;
    p_pesoCarretilha = p_pesoGancheira = p_tara = idioma = 0;
    replicar = contador_botao = 0;
    generica = 1;
    codigoEAN13Lido.clear();
    codigoEAN13LidoOld.clear();
    numero_caixa.clear();
    gbRastreabilidade->hide();
    btnCarregarGRF->hide();
    Label22->clear();
    Label16->clear();
    Edit2->clear();
    Label5->clear();
    // configuraPesoPadraoFuncionario later reads this label as the username, so the label must be
    // set before that call.
    lblUsuario->setText(UsuarioAtual());

    // 2. - 4. Print date, mode, and the input locked until production starts.
    DravikDateTimeEdit1->setDate(DataHoraServidor().date());
    Operacao = "PR";
    reimpressao = reprocessa = reclassifica = producao = Estorno = false;
    layout_padrao = true;
    // Locked inputs are disabled and painted grey.
    Edit2->setEnabled(false);
    PintaFundo(Edit2, corCinza);
    SpeedButton1->setEnabled(false);
    DravikSpinEdit1->setEnabled(false);
    PintaFundo(DravikSpinEdit1, corCinza);
    Checkbox_Data->setEnabled(false);
    cbDataFixa->setEnabled(false);
    // The date takes typing only while its switch is checked.
    DravikDateTimeEdit1->setEnabled(Checkbox_Data->isChecked());
    // A locked station offers no lot change and no tare: the lot comes with F1, the tare with a
    // product that uses industrial recipients.
    B_Lote->setEnabled(false);
    B_Tara->setEnabled(false);

    // 5. - 8. Configuration, the login's line, the company parameters.
    const QVariant rendimento = BuscaConfiguracao("utiliza_rendimento");
    // A missing setting counts as 0. The abate-date permission is on only when the setting is
    // exactly 1.
    utiliza_rendimento = rendimento.isNull() ? QVariant(0) : rendimento;
    v_permite_data_abate_impres_etq = BuscaConfiguracao("permite_data_abate_impres_etq").toInt() == 1;
    // Showing the login's line lays the panels out for it, now that this window exists.
    DBLookupComboBox2->setModelColumn(login_->DBLookupComboBox2->modelColumn());
    DBLookupComboBox2->setCurrentIndex(login_->DBLookupComboBox2->currentIndex());
    textoLinhaAnterior_ = DBLookupComboBox2->currentText();
    login_->Q_LinhaAfterScroll();
    LimpaBuffersBalanca();
    // abreParametros throws Abort when the company has no production parameters, so nothing below
    // it runs; the fields read next always come from an existing row.
    abreParametros();
    vHabilitado_UE = Q_Parametros.fieldByName("HABILITADO_UE").asInteger() == 1;

    // 9. - 11. The station's scales and peripherals.
    configuraBalancasEstacao();

    // 12. - 15. Line type and what it allows.
    if (!Q_Parametros.fieldByName("SQL_CARNE_COM_OSSO").isNull())
        Q_CarneComOsso.setSql(Q_Parametros.fieldByName("SQL_CARNE_COM_OSSO").asString());
    // The company's own statement: one read-only statement.
    Q_CarneComOsso.setStoredStatement(true);
    const QString tipo = tipoLinha();
    // replicar was set to 0 above, so at show time this depends only on the line type. Any line
    // other than D or E starts with the confirm button disabled and its LED off.
    if (replicar == 0 && tipo != "D" && tipo != "E") {
        BitBtn3->setEnabled(false);
        LedConfirma->setAcesa(false);
    }
    mostraTipoLinha(false);
    // The production movement type is kept as a number read from the PRODUCAO field.
    tipo_movimento = Q_Parametros.fieldByName("PRODUCAO").asFloat();

    // 16. Standard weight by the employee.
    configuraPesoPadraoFuncionario();

    // 17. - 18. The factory code the labels print.
    verificaCodigoFabrica();
    AplicaPermissaoEstorno();

    // 19. - 20. Order, lots, label reading and stops.
    AbreOrdemProducao();
    nomeTerminal = NomeEstacao();
    ConfiguraPainelLoteAbate();
    Q_LoteAbate.fecha();
    // The slaughter-lot list is closed and reopened, so the station starts with a fresh list.
    Q_LoteAbate.abre();
    edtEtiqueta->setEnabled(false);
    PintaFundo(edtEtiqueta, corCinza);
    pnlParar->setVisible(Q_Parametros.fieldByName("UTILIZA_CONTROLE_PARADAS").asInteger() == 1);
    // isHidden tests the panel's own flag, set on the line before, whatever the visibility of the
    // window itself. Stops are managed only when the company uses stop control.
    if (!pnlParar->isHidden())
        F_ControleParadaProducao->gerenciarParada(TPrograma::SaidaProducao, linha("ID_LINHA_PRODUCAO").toInt());

    // 21. The process product list, filtered to this station when it is an output terminal.
    if (!pnlProcesso->isHidden()) {
        kapro::db::Query q(BancoPrincipal);
        q.setSql(QStringList{
            "select /*PRG# 4902*/ 1", "  from kapro_pcp.linha_proc_terminal_produto ltp",
            "  join kapro_pcp.linha_producao_proc_terminal lt on lt.id_linha_producao_proc_term = "
            "ltp.id_linha_producao_proc_term",
            "  join kapro_pcp.parametro_balanca p on p.id_parametro_balanca = lt.id_parametro_balanca",
            " where lt.tipo = 'S'", "   and p.estacao = :nome_computador"});
        q.paramByName("nome_computador").setAsString(nomeTerminal);
        q.open();
        // The query returns a row for each product of an output ('S') terminal whose scale
        // parameter belongs to this station. Any row selects item 1 of cmbItens; no row selects
        // item 0.
        cmbItens->setCurrentIndex(q.eof() ? 0 : 1);
        atualizarGridProdutosProcessos();
    }

    // 22. - 25.
    lblPesagemRealizada->setText("Pesagem\r\nRealizada");
    ConfiguraTarasProduto();
    AtualizaBotaoPreEtiqueta();
    // Commits a transaction still open on the order query's connection, so the show does not start
    // inside it.
    if (Q_OrdemProducao.active() && Q_OrdemProducao.database() && Q_OrdemProducao.database()->inTransaction())
        Q_OrdemProducao.database()->commit();
    vAumomatizarLeituraPreEtiquetaSaidaProducao = false;
    // The summary is for the current user and order. With no order, idOrdemAtual gives 0.
    BuscaResumoProducao(UsuarioAtual(), idOrdemAtual());
}

// Loads the station's scales and its peripheral settings, then sets up the serial reader and the
// on/off switch for them.
void TF_ImpressaoEtiquetas::configuraBalancasEstacao() {
    abreBalancas();
    // The peripheral settings are read for the first scale item, or for item 0 when the station
    // has no scale.
    const int item = qryBalanca.eof() ? 0 : int(qryBalanca.fieldByName("ID_PARAMETRO_BALANCA_ITEM").asInteger());
    parametroPeriferico = CarregaParametrizacaoPeriferico(empresa(), NomeEstacao(), item);
    // A start or end character of 0 means no delimiter and gives an empty string.
    inicioPacoteBalanca = parametroPeriferico.CaracterInicio ? QString(QChar(parametroPeriferico.CaracterInicio)) : QString();
    fimPacoteBalanca = parametroPeriferico.CaracterFim ? QString(QChar(parametroPeriferico.CaracterFim)) : QString();
    // A terminal without a serial port shows no on/off switch and stays unparametrized. Otherwise
    // the reader is connected only when a port is named, and the switch appears only when the
    // login has a scale file.
    if (parametroPeriferico.TerminalSemPortaSerial != 0) {
        b_Liga->hide();
        parametrizado = false;
    } else {
        if (!parametroPeriferico.PortaComunicacaoLeitor.isEmpty()) ConectaLeitorSerial();
        b_Liga->setVisible(!login_->arquivo_balanca.isEmpty());
        parametrizado = true;
        CriaListaBalancas();
    }
}

// Only the entry whose letter matches the line type acts, so an unknown type changes nothing. For
// example, "M" shows "Miúdos" and sets Origem to "M", while "D" shows "Desossa" and sets Origem to
// "P".
void TF_ImpressaoEtiquetas::mostraTipoLinha(bool mudouLinha) {
    static const QList<QPair<QString, QString>> tipos{
        {"D", "Desossa"}, {"E", "Embutidos"}, {"M", "Miúdos"}, {"I", "Industrializados"}, {"T", "Tendal"}};
    const QString tipo = tipoLinha();
    for (const auto& [letra, nome] : tipos) {
        if (tipo != letra) continue;
        lblProcesso->setText(nome);
        Origem = letra == "D" ? QString("P") : letra;
        // A change of line names the sausages button by the line; the show keeps the usual caption.
        B_Producao->setText(mudouLinha && letra == "E" ? QString("F1-Embutidos") : QString("<F1> Pr&odução"));
        B_SegundaVia->setEnabled(true);
        B_UltimaEtiqueta->setEnabled(true);
        AplicaPermissaoEstorno();
    }
}

void TF_ImpressaoEtiquetas::configuraPesoPadraoFuncionario() {
    // The standard-weight check box starts disabled and its field hidden. The check box is shown
    // or hidden only when the user has an employee record; with no record, its visibility is left
    // as it was.
    CheckBox5->setEnabled(false);
    ndtPesoPadrao->hide();
    kapro::db::Query q(BancoPrincipal);
    q.setSql(QStringList{"SELECT /*PRG# 4902*/ UTILIZA_PESO_PADRAO FROM KAPRO_RH.FUNCIONARIO",
                         "WHERE UPPER(USERNAME) = UPPER(:USERNAME)"});
    q.paramByName("USERNAME").setAsString(lblUsuario->text()); // the database user, shown at show
    q.open();
    if (!q.eof()) CheckBox5->setVisible(q.fieldByName("UTILIZA_PESO_PADRAO").asInteger() == 1);
}

// Stops the show with Abort when the line has no factory code and the company's label parameters
// ask for the company to be printed. When the company has no such parameters, there is no check.
void TF_ImpressaoEtiquetas::verificaCodigoFabrica() {
    vEmpresaEtiqueta = linha("CODIGO_FABRICA").toString();
    Q_ParametroNumeroEtiqueta.close();
    Q_ParametroNumeroEtiqueta.paramByName("CODIGO_EMPRESA").setAsInteger(empresa());
    Q_ParametroNumeroEtiqueta.open();
    if (vEmpresaEtiqueta.isEmpty() && !Q_ParametroNumeroEtiqueta.eof() &&
        Q_ParametroNumeroEtiqueta.fieldByName("IMPRIME_EMPRESA").asInteger() == 1) {
        kapro::ui::messageBox("É necessário preencher o Código de Fábrica no Cadastro de Linhas de Produção!",
                              windowTitle(), {"OK"}, "erro", this);
        throw Abort();
    }
}

// ------------------------------------------------------------------ shared lookups

double TF_ImpressaoEtiquetas::idOrdemAtual() const { return ordemProducao("ID_TABELA_PCP").toDouble(); }

QVariant TF_ImpressaoEtiquetas::itemAtual() const { return ordemProducao("ID_ITEM_TABELA_PCP"); }

// Returns a null QVariant when the order query is closed or has no current row, so callers never
// read from a missing record.
QVariant TF_ImpressaoEtiquetas::ordemProducao(const QString& campo) const {
    if (!Q_OrdemProducao.active() || Q_OrdemProducao.eof()) return {};
    return Q_OrdemProducao.fieldByName(campo).value();
}

// Same rule for product details: a null value when the details query has no product row.
QVariant TF_ImpressaoEtiquetas::detalhe(const QString& campo) const {
    if (!detalhesComProduto()) return {};
    return Q_DetalhesProduto.fieldByName(campo).value();
}

bool TF_ImpressaoEtiquetas::detalhesComProduto() const {
    return Q_DetalhesProduto.active() && !Q_DetalhesProduto.eof();
}

// A font size of 0 or less means 13. Returns the message window's Informa result.
int TF_ImpressaoEtiquetas::mensagem(const QString& texto, int fonte, const QColor& cor, const QString& segundaLinha) {
    if (!F_ImpressaoEtiquetasMensagem) F_ImpressaoEtiquetasMensagem = Cria<TF_ImpressaoEtiquetasMensagem>();
    // Messages that name no size take the station's usual one.
    F_ImpressaoEtiquetasMensagem->defineFonte(fonte > 0 ? fonte : 13, cor);
    return F_ImpressaoEtiquetasMensagem->Informa(texto, segundaLinha);
}

// Counts as yes only when the dialog closes with OK and its own result is Yes; any other way of
// closing is a no.
bool TF_ImpressaoEtiquetas::pergunta(const QString& texto) {
    if (!F_ImpressaoEtiquetasMensagem) F_ImpressaoEtiquetasMensagem = Cria<TF_ImpressaoEtiquetasMensagem>();
    F_ImpressaoEtiquetasMensagem->defineFonte(13, corMensagem);
    return F_ImpressaoEtiquetasMensagem->Pergunta(texto) == kapro::ui::mrOk &&
           F_ImpressaoEtiquetasMensagem->resultado == kapro::ui::mrYes;
}

// Reopens the parameters for the line's company, then validates them; the validation throws Abort
// when they are unusable.
void TF_ImpressaoEtiquetas::abreParametros() {
    Q_Parametros.close();
    Q_Parametros.paramByName("CODIGO_EMPRESA").setAsInteger(empresa());
    Q_Parametros.open();
    Q_ParametrosAfterOpen();
}

void TF_ImpressaoEtiquetas::Q_ParametrosAfterOpen() {
    // A missing row or an empty production movement type stops the station with Abort.
    if (Q_Parametros.eof() || Q_Parametros.fieldByName("PRODUCAO").asString().isEmpty()) {
        kapro::ui::messageBox(
            "É necessário configurar a especie de movimentação da produção nos Parâmetros de Produção!",
            windowTitle(), {"OK"}, "erro", this);
        throw Abort();
    }
    // The species of each movement type (KAPRO_MAT.TIPO_MOVIMENTACAO.CODIGO_ESPECIE by
    // CODIGO_TIPO_MOVIMENTACAO), read by the parameters' own statement.
    v_especieMovimento = Q_Parametros.fieldByName("ESPECIE_PRODUCAO").asString();
    v_especieReprocessamento = Q_Parametros.fieldByName("ESPECIE_REPROCESSAMENTO").asString();
    v_especieReclassificacao = Q_Parametros.fieldByName("ESPECIE_RECLASSIFICACAO").asString();
}

// Reopens the station's scale items, then refreshes the model so the combo sees the new rows. A
// negative column for the description falls back to column 0.
void TF_ImpressaoEtiquetas::abreBalancas() {
    qryBalanca.close();
    qryBalanca.paramByName("NOME_ESTACAO").setAsString(NomeEstacao());
    qryBalanca.paramByName("CODIGO_EMPRESA").setAsInteger(empresa());
    qryBalanca.open();
    auto* modelo = static_cast<kapro::ui::QueryTableModel*>(cmbBalanca->model());
    modelo->refresh();
    cmbBalanca->setModelColumn(std::max(0, modelo->columnOfField("DESCRICAO_BALANCA")));
    // Without any scale item, production cannot start, and the combo shows no selection.
    if (qryBalanca.eof()) {
        kapro::ui::messageBox("ATENÇÃO! Não existem balanças parametrizadas. Por favor verifique.", windowTitle(),
                              {"OK"}, "aviso", this);
        B_Producao->setEnabled(false);
    } else {
        B_Producao->setEnabled(true);
    }
    cmbBalanca->setCurrentIndex(qryBalanca.eof() ? -1 : 0);
    // The cursor returns to the first item, which configuraBalancasEstacao reads.
    qryBalanca.first();
    ExibeSeletorBalanca();
}

// Shows the station modally and returns the dialog result from execModal.
int TF_ImpressaoEtiquetas::Mostra() {
    kapro::ui::Shown s;
    s.kind = "janela";
    s.title = windowTitle();
    return kapro::ui::execModal(this, s);
}

// ------------------------------------------------------------------ close and destroy

void TF_ImpressaoEtiquetas::FormClose(bool&) {
    // The close is never refused, because podeFechar is left untouched. The serial port is closed
    // only when the reader type is "S".
    pesagemAtiva = false;
    // Jobs still running finish their labels without the window: its controls and its
    // database connection stay until they have.
    if (anfitriaoTarefas) anfitriaoTarefas->encerra();
    if (parametroPeriferico.TipoLeitor == "S") FechaPortaComunicacao();
}

// Runs only once, from the destructor or earlier. It ends the jobs, stops the timers, deletes the
// child windows and sets their pointers to null.
void TF_ImpressaoEtiquetas::FormDestroy() {
    if (destruida_) return;
    destruida_ = true;
    if (anfitriaoTarefas) anfitriaoTarefas->encerra();
    v_gera_etiqueta.reset();
    Timer1->stop();
    Timer2->stop();
    delete F_ImpressaoEtiquetasTara;
    delete F_ImpressaoEtiquetaSaldoProducao;
    delete F_ImpressaoEtiquetaQuantidade;
    delete F_MensagemPadrao;
    delete F_ControleParadaProducao;
    F_ImpressaoEtiquetasTara = nullptr;
    F_ImpressaoEtiquetaSaldoProducao = nullptr;
    F_ImpressaoEtiquetaQuantidade = nullptr;
    F_MensagemPadrao = nullptr;
    F_ControleParadaProducao = nullptr;
    // The shared pointer is cleared before the delete, so nothing reached during the deletion can
    // find the message window through it.
    if (TF_ImpressaoEtiquetasMensagem* mensagem = F_ImpressaoEtiquetasMensagem) {
        F_ImpressaoEtiquetasMensagem = nullptr;
        delete mensagem;
    }
    objBalanca = nullptr;
    leitorPacoteAnexado = false;
    // Closes the scale and reader channels, then restores the number format that FormCreate
    // changed.
    pesagem->fecha();
    canalLeitor->fecha();
    FListaDeBalanca.clear();
    kapro::env::formatSettings().decimalSeparator = ',';
    kapro::env::formatSettings().thousandSeparator = '.';
}
