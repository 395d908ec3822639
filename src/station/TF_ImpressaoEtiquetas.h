#pragma once

#include "forms/TF_Single_Form5.h"
#include "platform/db/Query.h"
#include "weighing/Rotinas.h"

#include <QColor>
#include <QDateTime>
#include <QVector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QProgressBar;
class QSerialPort;
class QSpinBox;
class QTableView;
class QTcpSocket;
class QTimer;
class Lampada;
class TBalanca;
class TF_ControleParadaProducao;
class TF_ImpressaoEtiquetaQuantidade;
class TF_ImpressaoEtiquetaSaldoProducao;
class TF_ImpressaoEtiquetasLogin;
class TF_ImpressaoEtiquetasMensagem;
class TF_ImpressaoEtiquetasTara;
class TF_MensagemPadrao;
class TNumEdit;

// A portioned-product label read into the product field.
struct TEtiquetaPorcionado {
    int codigoProduto = 0;
    double pesoBruto = 0;
    double pesoLiquido = 0;
    int quantidadePeca = 0;
    QDateTime dataProducao;
};

// An internal label read at the station.
struct TEtiquetaInterna {
    double ID = 0;
    double CODIGO_PRODUTO = 0;
    QString CODIGO_BARRA;
};

// Sort orders of the process product list.
enum class TOrdemProdutosProcesso { DESCRICAO, CODIGO_PRODUTO, MAIS_PRODUZIDO };

// The station window, "Saída da Produção": where the operator produces labels. It holds the
// whole state of the station; its handlers live with the subsystems that own them (weighing,
// labels, corrections), this folder holds its life cycle, modes, keys and timers.
class TF_ImpressaoEtiquetas : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ImpressaoEtiquetas(TF_ImpressaoEtiquetasLogin* login);
    ~TF_ImpressaoEtiquetas() override;

    TF_ImpressaoEtiquetasLogin* login() const { return login_; }

    // ---------------------------------------------------------------- mode and operation
    QString Operacao;
    QString Origem;
    bool producao = false;
    bool segunda_via = false;
    bool reimpressao = false;
    bool reprocessa = false;
    bool reclassifica = false;
    bool ultima_etiqueta = false;
    bool Estorno = false;
    bool layout_padrao = true;
    bool multiplas_etiquetas = false;
    int replicar = 0;
    bool pesagemAtiva = false;
    bool Nova_Pesagem = false;
    double generica = 1;
    bool AbortaProcesso = false;
    int teclaPressionada = 0;

    // ---------------------------------------------------------------- parameters loaded at show
    double tipo_movimento = 0;
    QString v_especieMovimento;
    QString v_especieReprocessamento;
    QString v_especieReclassificacao;
    QVariant utiliza_rendimento;
    bool v_permite_data_abate_impres_etq = false;
    bool vHabilitado_UE = false;
    QString vEmpresaEtiqueta;
    QString nomeTerminal;
    bool permite_alterar_data_impressa = false;
    QVariant data_producao;
    QDate p_data;

    // ---------------------------------------------------------------- order and product
    QString codigo_produto_new, codigo_produto_old;
    QString id_item_tabela_pcp_new, id_item_tabela_pcp_old;
    QString id_tabela_pcp_new, id_tabela_pcp_old;
    double vIdTabelaPcP = -1;
    bool vProdutoExigeLeituraEtiqueta = false;

    // ---------------------------------------------------------------- production lot
    QVariant parametro_lote;
    QString operacao_lote;
    bool loteSobra = false;
    bool valida_qtde_peca = false;
    bool gerandoCaixaEmLoteEspecificadoPeloUsuario = false;
    QStringList sqlBuscaLote;
    QStringList sqlBuscaLoteOP;
    int qtdePecaLoteOld = 0;

    // ---------------------------------------------------------------- weighing
    double Peso_Gravar = 0, p_tara = 0, p_quantidade = 0, p_pesoCarretilha = 0, p_pesoGancheira = 0;
    double peso_embalagem_externa = 0, tara_embalagem = 0, peso_embalagem_agregado = 0, taraAgregada = 0;
    double vPesoPadraoReal = 0, peso_maximo = 0, peso_minimo = 0;
    bool validaPesoMinimoMaximo = false;
    double nPeso = 0, nPeso1 = 0, nPeso2 = 0, nPeso3 = 0, npeso4 = 0;
    int ligou = 0, contador = 0, contador_botao = 0, habilita_botao = 0;
    bool Gravou = false;
    bool verifica_tara = false;
    bool ler_peso = false;
    TBalanca* objBalanca = nullptr;
    QStringList FListaDeBalanca;
    bool parametrizado = false;
    TParametrizacaoPeriferico parametroPeriferico;
    // The scale packet reader's framing: one character each, empty when the code is 0.
    QString inicioPacoteBalanca, fimPacoteBalanca;
    bool leitorPacoteAnexado = true;
    // Rows of the process product list that fit its height.
    int linhasProdutosProcessos = 0;

    // ---------------------------------------------------------------- printing
    QString numero_caixa;
    double id_lote_anterior = 0;
    QString layout_impressao;
    double idioma = 0, idioma_padrao = 0;
    bool controla_prateleira = false;
    QString tipo_prateleira;
    QString clausula_in;
    QObject* v_gera_etiqueta = nullptr;

    // ---------------------------------------------------------------- pallets
    double nId_Pallet = 0, nId_PalletAnterior = 0;

    // ---------------------------------------------------------------- pre-labels and reading
    bool vUtilizaPrePesagem = false;
    double vPreEtiquetasID = 0;
    int vPreEtiquetasQtdePecas = 0;
    QString vPreEtiquetasEtiqueta;
    bool vAumomatizarLeituraPreEtiquetaSaidaProducao = false;
    bool vContinuar = false;
    QString DadosEntrada;
    QString codigoEAN13Lido, codigoEAN13LidoOld;
    bool v_lerQRCODE = false, v_utilizaQRCODE = false;
    bool leituraEtiquetaPorcionado = false;
    TEtiquetaPorcionado etiquetaPorcionado;
    QVector<TEtiquetaInterna> etiquetaInterna;
    double codigoProtudoEtiquetaInterna = 0;

    // ---------------------------------------------------------------- print-date rules
    bool utilizaControlePC = false;
    bool DataProducaoDataAbate = false;
    bool data_etiqueta_informada_op = false;
    bool v_imprime_data_abate_reprocesso = false;

    // ---------------------------------------------------------------- queries
    kapro::db::Query Q_Parametros;
    kapro::db::Query qryBalanca;
    kapro::db::Query Q_ParametroNumeroEtiqueta;
    kapro::db::Query Q_OrdemProducao;
    kapro::db::Query Q_CarneComOsso;
    kapro::db::Query Q_BuscaLote;
    kapro::db::Query Q_BuscaLoteOP;
    kapro::db::Query Q_GRF;
    kapro::db::Query Q_CarregaGRF;

    // ---------------------------------------------------------------- owned objects
    TF_ImpressaoEtiquetasTara* F_ImpressaoEtiquetasTara = nullptr;
    TF_ImpressaoEtiquetaSaldoProducao* F_ImpressaoEtiquetaSaldoProducao = nullptr;
    TF_ImpressaoEtiquetaQuantidade* F_ImpressaoEtiquetaQuantidade = nullptr;
    TF_MensagemPadrao* F_MensagemPadrao = nullptr;
    TF_ControleParadaProducao* F_ControleParadaProducao = nullptr;

    // ---------------------------------------------------------------- controls
    QFrame* Panel3;               // upper panel: line, process, order
    QComboBox* cmbLinha;          // the login's line
    QLabel* lblProcesso;          // "Desossa", "Embutidos", ...
    QLabel* lblUsuario;
    QFrame* pnlProcesso;
    QComboBox* cmbProcessoDetalhe;
    QProgressBar* pbProducao;
    QLabel* lblPercentualProducao;
    QFrame* pnlEtiqueta;
    QLineEdit* edtEtiqueta;
    QFrame* pnlProdutosProcessos;
    QComboBox* cmbItens;
    QTableView* grdProdutosProcessos;
    QLineEdit* Edit2;             // product code
    QPushButton* SpeedButton1;    // product search
    QLabel* lblDescricaoProduto;
    QLabel* lblLote;
    QLabel* lblPesoBruto;
    QLabel* lblPesoLiquido;
    QLabel* lblPesagemRealizada;
    QComboBox* cmbBalanca;
    QCheckBox* b_Liga;
    Lampada* LedConfirma;
    Lampada* StatusBalanca;
    QSpinBox* DravikSpinEdit1;    // pieces
    QDateEdit* DravikDateTimeEdit1; // print date
    QCheckBox* Checkbox_Data;
    QCheckBox* cbDataFixa;
    QCheckBox* CheckBox5;         // "Peso Padrão"
    QCheckBox* cbPesoPadraoVariavel;
    TNumEdit* ndtPesoPadrao;
    QCheckBox* CheckBox2;         // "&Pesagem Automática"
    QCheckBox* CheckBox1;         // "&Múltiplas Etiquetas"
    QGroupBox* gbRastreabilidade; // "Rastreabilidade Peças"
    QFrame* pnlLoteAbate;
    QLineEdit* edtNumeroLoteAbate;
    QLineEdit* edtPecasLoteAbate;
    QFrame* pnlPallet;
    QFrame* pnlParar;

    QPushButton* B_Producao;
    QPushButton* btnProduto;
    QPushButton* b_confirmaLote;
    QPushButton* BitBtn3;
    QPushButton* B_Tara;
    QPushButton* B_UltimaEtiqueta;
    QPushButton* B_Lote;
    QPushButton* btnLerPreEtiqueta;
    QPushButton* B_SegundaVia;
    QPushButton* B_Estorno;
    QPushButton* b_EstornaUltimaEtiqueta;
    QPushButton* b_pallet;
    QPushButton* b_reabrirpallet;
    QPushButton* b_parar;
    QPushButton* B_SaldoProducao;
    QPushButton* B_Reprocessamento;
    QPushButton* btnCarregarGRF;

    QTimer* Timer1;
    QTimer* Timer2;
    QTimer* TimerEtiquetaLida;
    QTimer* TimerLeitorUSB;
    QSerialPort* ComPortBalanca;
    QSerialPort* ComPortLeitor;
    QTcpSocket* ssClientBalanca;

    // ---------------------------------------------------------------- life cycle (station/)
    void FormCreate() override;
    void FormShow() override;
    void FormClose(bool& podeFechar) override;
    void FormDestroy();
    // Enter does nothing at window level: the fields' own handlers take it.
    void FormKeyPress(QChar& Key) override { (void)Key; }
    // The short cuts; returns true when the key is used up.
    bool FormKeyDown(QKeyEvent* e);
    void FormResize();
    void Q_ParametrosAfterOpen();
    // Shows the window modally; a refusal while opening (FormShow) ends it unopened.
    int Mostra();

    // ---------------------------------------------------------------- modes and buttons (station/)
    void B_ProducaoClick();
    void Habilita_Desabilita_Botoes(bool situacao);
    void AplicaPermissaoEstorno();
    void AtualizaBotaoPreEtiqueta();
    void CheckBox1Click();
    static QColor CorPorCondicao(bool condicao, const QColor& seVerdadeiro, const QColor& seFalso);

    // ---------------------------------------------------------------- weighing switch, lamps, readers (weighing/)
    void Liga();
    void Desliga();
    void Timer1Timer();
    bool TestaReal(const QString& Linha) const;
    QString RetornaValor(const QString& cIni, const QString& cFim, const QString& sS) const;
    void ProcessaDadosLeitor();
    void DescartaNulosBalanca();
    void LimpaBufferLeitor();
    void CriaListaBalancas();
    void ExibeSeletorBalanca();
    void ConfiguraRotinaBalanca();
    void ConectaBalanca();
    void ConectaLeitorSerial();
    void FechaPortaComunicacao();
    void BitBtn3Click();
    void B_TaraClick();
    void ConfiguraTarasProduto();

    // ---------------------------------------------------------------- order and product (station/)
    void btnProdutoClick();
    void Edit2Exit();
    void AbreOrdemProducao();
    void atualizarGridProdutosProcessos();

    // ---------------------------------------------------------------- lots and summaries (station/)
    void BuscaLote();
    void B_LoteClick();
    void b_confirmaLoteClick();
    void CarregaUltimosLotesAbate();
    void ConfiguraPainelLoteAbate();
    void BuscaResumoProducao();

    // ---------------------------------------------------------------- standard weight and print date (station/)
    void ConfiguraPesoPadrao();
    void ConfiguraDataImpressao();
    void DefineDataProducao();

    // ---------------------------------------------------------------- stops and balance (station/)
    void b_pararClick();
    void B_SaldoProducaoClick();

    // ---------------------------------------------------------------- printing
    void B_ReprocessamentoClick();
    // The graphic packages the order's layouts need (GRF): reopened when the product is left.
    void AbreQ_GRF();
    void Q_GRFBeforeOpen();
    void Q_GRFAfterOpen();
    void Q_CarregaGRFAfterOpen();
    void btnCarregarGRFClick();

    // ---------------------------------------------------------------- corrections (corrections/)
    void B_EstornoClick();
    void b_EstornaUltimaEtiquetaClick();
    void B_SegundaViaClick();
    void B_UltimaEtiquetaClick();
    void b_palletClick();
    void b_reabrirpalletClick();
    void btnLerPreEtiquetaClick();
    bool ProdutoIdentificadoPorCodigoBarras();
    // Whether the label reading of pre-labels takes F3 for itself.
    bool LeituraEtiquetaTomaF3();

    // The operations the station has run, in order (entry points of buttons, keys and the
    // operations whose work arrives with their features); for tests and diagnostics.
    QStringList chamadas;
    void registra(const char* operacao) { chamadas << QString::fromLatin1(operacao); }

    // The login's line and current selection.
    QVariant linha(const QString& campo) const;
    int empresa() const;
    QString tipoLinha() const;

protected:
    bool teclaPrevia(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void montaTela();
    void abreParametros();
    void abreBalancas();
    TF_ImpressaoEtiquetasLogin* login_;
    bool destruida_ = false;
};

// Whether a control is shown white (ready for typing) or grey (locked).
void PintaFundo(QWidget* controle, const QColor& cor);
inline const QColor corBranca = Qt::white;
inline const QColor corCinza{0xC0, 0xC0, 0xC0};

extern TF_ImpressaoEtiquetas* F_ImpressaoEtiquetas;
