#include "TF_ImpressaoEtiquetas.h"

#include "TF_ControleParadaProducao.h"
#include "TF_ImpressaoEtiquetaSaldoProducao.h"
#include "TF_ImpressaoEtiquetasLogin.h"
#include "station/TF_ImpressaoEtiquetaQuantidade.h"
#include "station/TF_ImpressaoEtiquetasMensagem.h"
#include "forms/Lampada.h"
#include "forms/NumEdit.h"
#include "forms/TF_MensagemPadrao.h"
#include "platform/db/Database.h"
#include "platform/env/FormatSettings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/QueryTableModel.h"
#include "common/Excecoes.h"
#include "common/U_KAPRO.h"
#include "weighing/TBalanca.h"
#include "station/TF_ImpressaoEtiquetasTara.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSerialPort>
#include <QSpinBox>
#include <QTcpSocket>
#include <QTimer>

TF_ImpressaoEtiquetas* F_ImpressaoEtiquetas = nullptr;

void PintaFundo(QWidget* controle, const QColor& cor) {
    QPalette p = controle->palette();
    p.setColor(QPalette::Base, cor);
    controle->setPalette(p);
}

QColor TF_ImpressaoEtiquetas::CorPorCondicao(bool condicao, const QColor& seVerdadeiro, const QColor& seFalso) {
    return condicao ? seVerdadeiro : seFalso;
}

TF_ImpressaoEtiquetas::TF_ImpressaoEtiquetas(TF_ImpressaoEtiquetasLogin* login)
    : TF_Single_Form5(login), Q_Parametros(BancoPrincipal), qryBalanca(BancoPrincipal),
      Q_ParametroNumeroEtiqueta(BancoPrincipal), Q_OrdemProducao(BancoPrincipal), Q_CarneComOsso(BancoPrincipal),
      Q_BuscaLote(BancoPrincipal), Q_BuscaLoteOP(BancoPrincipal), Q_GRF(BancoPrincipal), Q_CarregaGRF(BancoPrincipal),
      login_(login) {
    setObjectName("F_ImpressaoEtiquetas");
    setWindowTitle("Saída da Produção");
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    montaTela();
    resize(1019, 748 + Panel_ToolBar->sizeHint().height());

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
        "       P.UTILIZA_COLETA_AMOSTRA_LOTE, P.QUANTIDADE_SEGUNDA_VIA, P.CONFIRMAR_PRODUTO_SAIDA_PROD",
        "  FROM KAPRO_PCP.PARAMETROS P",
        "  LEFT JOIN KAPRO_PEC.PARAMETROS PE ON PE.CODIGO_EMPRESA = P.CODIGO_EMPRESA",
        " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA"});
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
    Q_ParametroNumeroEtiqueta.setSql(QStringList{
        "SELECT /*PRG# 4902*/ P.*, E.SIF", "  FROM KAPRO_PCP.PARAMETRO_NUMERO_ETIQUETA P",
        "  JOIN KAPRO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = P.CODIGO_EMPRESA",
        " WHERE E.CODIGO_EMPRESA = :CODIGO_EMPRESA"});

    cmbBalanca->setModel(new kapro::ui::QueryTableModel(&qryBalanca, this));
    cmbLinha->setModel(login_->DS_Linha);
    cmbLinha->setEnabled(false);
    // The selector shows the login's current line, whatever changes it.
    connect(login_->DBLookupComboBox2, &QComboBox::currentIndexChanged, cmbLinha, &QComboBox::setCurrentIndex);
    cmbProcessoDetalhe->setModel(login_->DS_Processo);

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

    ComPortBalanca = new QSerialPort(this);
    ComPortBalanca->setPortName("COM1");
    ComPortBalanca->setBaudRate(9600);
    ComPortLeitor = new QSerialPort(this);
    ComPortLeitor->setPortName("COM2");
    ComPortLeitor->setBaudRate(9600);
    ssClientBalanca = new QTcpSocket(this);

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
    connect(SpeedButton1, &QPushButton::clicked, this, &TF_ImpressaoEtiquetas::btnProdutoClick);
    connect(CheckBox1, &QCheckBox::clicked, this, &TF_ImpressaoEtiquetas::CheckBox1Click);
    connect(CheckBox2, &QCheckBox::clicked, this, &TF_ImpressaoEtiquetas::CheckBox1Click);
    connect(b_Liga, &QCheckBox::toggled, this, [this](bool ligado) { ligado ? Liga() : Desliga(); });
}

TF_ImpressaoEtiquetas::~TF_ImpressaoEtiquetas() {
    FormDestroy();
    if (F_ImpressaoEtiquetas == this) F_ImpressaoEtiquetas = nullptr;
}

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
    objBalanca = new TBalanca;

    kapro::env::formatSettings().decimalSeparator = '.';
    kapro::env::formatSettings().thousandSeparator = ',';

    sqlBuscaLoteOP = Q_BuscaLoteOP.sql();
    sqlBuscaLote = Q_BuscaLote.sql();

    F_ControleParadaProducao = Cria<TF_ControleParadaProducao>(this);
}

// ------------------------------------------------------------------ show

void TF_ImpressaoEtiquetas::FormShow() {
    // 1. A clean state.
    vUtilizaPrePesagem = multiplas_etiquetas = utilizaControlePC = DataProducaoDataAbate = false;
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
    lblLote->clear();
    Edit2->clear();
    lblDescricaoProduto->clear();
    lblUsuario->setText(UsuarioAtual());

    // 2. - 4. Print date, mode, and the input locked until production starts.
    DravikDateTimeEdit1->setDate(DataHoraServidor().date());
    Operacao = "PR";
    reimpressao = reprocessa = reclassifica = producao = Estorno = false;
    layout_padrao = true;
    Edit2->setEnabled(false);
    PintaFundo(Edit2, corCinza);
    SpeedButton1->setEnabled(false);
    DravikSpinEdit1->setEnabled(false);
    PintaFundo(DravikSpinEdit1, corCinza);
    Checkbox_Data->setEnabled(false);
    cbDataFixa->setEnabled(false);
    // A locked station offers no lot change and no tare: the lot comes with F1, the tare with a
    // product that uses industrial recipients.
    B_Lote->setEnabled(false);
    B_Tara->setEnabled(false);

    // 5. - 8. Configuration, the login's line, the company parameters.
    const QVariant rendimento = BuscaConfiguracao("utiliza_rendimento");
    utiliza_rendimento = rendimento.isNull() ? QVariant(0) : rendimento;
    v_permite_data_abate_impres_etq = BuscaConfiguracao("permite_data_abate_impres_etq").toInt() == 1;
    // Showing the login's line lays the panels out for it, now that this window exists.
    cmbLinha->setModelColumn(login_->DBLookupComboBox2->modelColumn());
    cmbLinha->setCurrentIndex(login_->DBLookupComboBox2->currentIndex());
    login_->Q_LinhaAfterScroll();
    if (ComPortBalanca->isOpen()) ComPortBalanca->clear();
    abreParametros();
    vHabilitado_UE = Q_Parametros.fieldByName("HABILITADO_UE").asInteger() == 1;

    // 9. - 11. The station's scales and peripherals.
    abreBalancas();
    const int item = qryBalanca.eof() ? 0 : int(qryBalanca.fieldByName("ID_PARAMETRO_BALANCA_ITEM").asInteger());
    parametroPeriferico = CarregaParametrizacaoPeriferico(empresa(), NomeEstacao(), item);
    inicioPacoteBalanca = parametroPeriferico.CaracterInicio ? QString(QChar(parametroPeriferico.CaracterInicio)) : QString();
    fimPacoteBalanca = parametroPeriferico.CaracterFim ? QString(QChar(parametroPeriferico.CaracterFim)) : QString();
    if (parametroPeriferico.TerminalSemPortaSerial != 0) {
        b_Liga->hide();
        parametrizado = false;
    } else {
        if (!parametroPeriferico.PortaComunicacaoLeitor.isEmpty()) ConectaLeitorSerial();
        b_Liga->setVisible(!login_->arquivo_balanca.isEmpty());
        parametrizado = true;
        CriaListaBalancas();
    }

    // 12. - 15. Line type and what it allows.
    if (!Q_Parametros.fieldByName("SQL_CARNE_COM_OSSO").isNull())
        Q_CarneComOsso.setSql(Q_Parametros.fieldByName("SQL_CARNE_COM_OSSO").asString());
    const QString tipo = tipoLinha();
    if (replicar == 0 && tipo != "D" && tipo != "E") {
        BitBtn3->setEnabled(false);
        LedConfirma->setAcesa(false);
    }
    static const QList<QPair<QString, QString>> tipos{
        {"D", "Desossa"}, {"E", "Embutidos"}, {"M", "Miúdos"}, {"I", "Industrializados"}, {"T", "Tendal"}};
    for (const auto& [letra, nome] : tipos) {
        if (tipo != letra) continue;
        lblProcesso->setText(nome);
        Origem = letra == "D" ? QString("P") : letra;
        B_Producao->setText("<F1> Pr&odução");
        B_SegundaVia->setEnabled(true);
        B_UltimaEtiqueta->setEnabled(true);
        AplicaPermissaoEstorno();
    }
    tipo_movimento = Q_Parametros.fieldByName("PRODUCAO").asFloat();

    // 16. Standard weight by the employee.
    CheckBox5->setEnabled(false);
    ndtPesoPadrao->hide();
    {
        kapro::db::Query q(BancoPrincipal);
        q.setSql(QStringList{"SELECT /*PRG# 4902*/ UTILIZA_PESO_PADRAO FROM KAPRO_RH.FUNCIONARIO",
                             "WHERE UPPER(USERNAME) = UPPER(:USERNAME)"});
        q.paramByName("USERNAME").setAsString(lblUsuario->text()); // the database user, read at step 1
        q.open();
        if (!q.eof()) CheckBox5->setVisible(q.fieldByName("UTILIZA_PESO_PADRAO").asInteger() == 1);
    }

    // 17. - 18. The factory code the labels print.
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
    AplicaPermissaoEstorno();

    // 19. - 20. Order, lots, label reading and stops.
    AbreOrdemProducao();
    nomeTerminal = NomeEstacao();
    ConfiguraPainelLoteAbate();
    edtEtiqueta->setEnabled(false);
    PintaFundo(edtEtiqueta, corCinza);
    pnlParar->setVisible(Q_Parametros.fieldByName("UTILIZA_CONTROLE_PARADAS").asInteger() == 1);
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
        cmbItens->setCurrentIndex(q.eof() ? 0 : 1);
        atualizarGridProdutosProcessos();
    }

    // 22. - 25.
    lblPesagemRealizada->setText("Pesagem\r\nRealizada");
    ConfiguraTarasProduto();
    AtualizaBotaoPreEtiqueta();
    if (Q_OrdemProducao.active() && Q_OrdemProducao.database() && Q_OrdemProducao.database()->inTransaction())
        Q_OrdemProducao.database()->commit();
    vAumomatizarLeituraPreEtiquetaSaidaProducao = false;
    BuscaResumoProducao();
}

void TF_ImpressaoEtiquetas::abreParametros() {
    Q_Parametros.close();
    Q_Parametros.paramByName("CODIGO_EMPRESA").setAsInteger(empresa());
    Q_Parametros.open();
    Q_ParametrosAfterOpen();
}

void TF_ImpressaoEtiquetas::Q_ParametrosAfterOpen() {
    if (Q_Parametros.eof() || Q_Parametros.fieldByName("PRODUCAO").asString().isEmpty()) {
        kapro::ui::messageBox(
            "É necessário configurar a especie de movimentação da produção nos Parâmetros de Produção!",
            windowTitle(), {"OK"}, "erro", this);
        throw Abort();
    }
    auto especie = [this](const char* parametro) {
        const QString tipo = Q_Parametros.fieldByName(parametro).asString();
        if (tipo.isEmpty()) return QString();
        return BuscaValor("KAPRO_MAT.TIPO_MOVIMENTACAO", "CODIGO_ESPECIE", "CODIGO_TIPO_MOVIMENTACAO", "", tipo)
            .toString();
    };
    v_especieMovimento = especie("PRODUCAO");
    v_especieReprocessamento = especie("REPROCESSAMENTO");
    v_especieReclassificacao = especie("RECLASSIFICACAO");
}

void TF_ImpressaoEtiquetas::abreBalancas() {
    qryBalanca.close();
    qryBalanca.paramByName("NOME_ESTACAO").setAsString(NomeEstacao());
    qryBalanca.paramByName("CODIGO_EMPRESA").setAsInteger(empresa());
    qryBalanca.open();
    auto* modelo = static_cast<kapro::ui::QueryTableModel*>(cmbBalanca->model());
    modelo->refresh();
    cmbBalanca->setModelColumn(std::max(0, modelo->columnOfField("DESCRICAO_BALANCA")));
    if (qryBalanca.eof()) {
        kapro::ui::messageBox("ATENÇÃO! Não existem balanças parametrizadas. Por favor verifique.", windowTitle(),
                              {"OK"}, "aviso", this);
        B_Producao->setEnabled(false);
    } else {
        B_Producao->setEnabled(true);
    }
    cmbBalanca->setCurrentIndex(qryBalanca.eof() ? -1 : 0);
    qryBalanca.first();
    ExibeSeletorBalanca();
}

int TF_ImpressaoEtiquetas::Mostra() {
    kapro::ui::Shown s;
    s.kind = "janela";
    s.title = windowTitle();
    return kapro::ui::execModal(this, s);
}

// ------------------------------------------------------------------ close and destroy

void TF_ImpressaoEtiquetas::FormClose(bool&) {
    pesagemAtiva = false;
    if (parametroPeriferico.TipoLeitor == "S") FechaPortaComunicacao();
}

void TF_ImpressaoEtiquetas::FormDestroy() {
    if (destruida_) return;
    destruida_ = true;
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
    if (TF_ImpressaoEtiquetasMensagem* mensagem = F_ImpressaoEtiquetasMensagem) {
        F_ImpressaoEtiquetasMensagem = nullptr;
        delete mensagem;
    }
    delete objBalanca;
    objBalanca = nullptr;
    leitorPacoteAnexado = false;
    if (ComPortBalanca->isOpen()) ComPortBalanca->close();
    if (ComPortLeitor->isOpen()) ComPortLeitor->close();
    ssClientBalanca->abort();
    FListaDeBalanca.clear();
    kapro::env::formatSettings().decimalSeparator = ',';
    kapro::env::formatSettings().thousandSeparator = '.';
}
