#pragma once

#include "forms/TF_Single_Form5.h"
#include "common/EntradaProduto.h"
#include "common/LotesAbate.h"
#include "platform/db/Query.h"
#include "weighing/PesagemConfirmada.h"
#include "weighing/Rotinas.h"

#include <QColor>
#include <QDateTime>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>

class AnfitriaoTarefas;
class EfeitosEstacao;
class TGeraEtiquetaTesteira;
struct ConfiguracaoGeraEtiqueta;
struct EstacaoImpressao;
struct LayoutsProduto;
struct TEtiqueta;
class QAbstractItemDelegate;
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
class QFocusEvent;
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
class PesagemBalanca;
class CanalBalanca;
class LeitorPacotes;
struct ContextoPesagem;
struct ResultadoPreEtiqueta;
struct ResultadoLeitura;

namespace kapro::ui {
class QueryTableModel;
}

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
    QString codigo_produto_new_pecas, codigo_produto_old_pecas;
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
    // Tare parts, recipient and rods, standard weight, the last confirmation.
    double vUtilizaEmbalagemPlastica = 0, vtaraVara = 0, vTaraTotalRecipiente = 0, vTaraTotalVara = 0;
    double peso_bruto_repl = 0, peso_liq_repl = 0, tara_repl = 0;
    bool validou = false;
    // The scale: channel, packet reader and decoders (objBalanca is its generic decoder), and
    // the serial bar-code reader's channel with its packet reader.
    PesagemBalanca* pesagem = nullptr;
    CanalBalanca* canalLeitor = nullptr;
    LeitorPacotes* DataPacketLeitor = nullptr;
    // The weighing handed to the print flow by the last confirmation (or kept for the
    // multiple-label dialog).
    PesagemConfirmada ultimaPesagemConfirmada;

    // ---------------------------------------------------------------- printing
    QString numero_caixa;
    double id_lote_anterior = 0;
    QString layout_impressao;
    double idioma = 0, idioma_padrao = 0;
    bool controla_prateleira = false;
    QString tipo_prateleira;
    // The last label job: kept readable (processoTerminado) until the next job replaces it or
    // the window closes; the window's job host keeps every job until it has ended.
    std::shared_ptr<TGeraEtiquetaTesteira> v_gera_etiqueta;
    // The label jobs' side of the window: jobs reach the controls only through these, on this
    // thread. Closed (encerra) when the window closes, before its controls and the database go.
    std::unique_ptr<AnfitriaoTarefas> anfitriaoTarefas;
    std::unique_ptr<EfeitosEstacao> efeitosEstacao;
    // How a built job starts; unset: on its own thread through the window's job host. Tests of
    // the window that run inside a transaction of their own take the job here instead (a job's
    // thread works on a connection of its own and would wait for that transaction's locks).
    std::function<std::shared_ptr<TGeraEtiquetaTesteira>(const TEtiqueta&)> iniciaTrabalhoEtiqueta;
    // What the window knows of the labels its jobs printed: how many, and the last box number.
    int etiquetasImpressas = 0;
    QString ultimaCaixaImpressa;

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
    QString codigoProtudoEtiquetaInterna, codigoProtudoEtiquetaInternaOLD;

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
    kapro::db::Query Q_OrdemProducaoDefault;
    kapro::db::Query Q_Prioridade_OP;
    kapro::db::Query Q_CodigoBarra;
    kapro::db::Query Q_DetalhesProduto;
    kapro::db::Query Q_SaldoProducao;            // the process product list
    kapro::db::Query Q_ParametroLote;
    kapro::db::Query Q_ValidaLote;
    kapro::db::Query Q_Funcionario;
    kapro::db::Query Q_LoteAbateOrdemProducao;
    kapro::db::Query Q_UltimoLoteInformado;
    kapro::db::Query Q_ResumoLote;
    kapro::db::Query Q_Resumo;
    kapro::db::Query Q_ListaBalanca;
    kapro::db::Query Q_Tara;
    kapro::db::Query Q_RecipienteIndustrial;
    kapro::db::Query Q_Produto;                  // a stored label by its box number
    kapro::db::Query Q_Layout_Ordem;             // the product's layouts for the order (and its print flag)
    kapro::db::Query Q_Layout_Secundario;
    kapro::db::Query Q_Processo;                 // the line's current process, for the job
    kapro::db::Query Q_Rastreabilidade;          // pieces still allowed by the raw material
    // The slaughter lots typed for the next box (never sent to the database by itself).
    ListaLotesAbate Q_LoteAbate;
    kapro::ui::QueryTableModel* DS_OrdemProducao;
    kapro::ui::QueryTableModel* DS_SaldoProducao;
    kapro::ui::QueryTableModel* DS_Resumo;
    kapro::ui::QueryTableModel* DS_ResumoLote;

    // ---------------------------------------------------------------- owned objects
    TF_ImpressaoEtiquetasTara* F_ImpressaoEtiquetasTara = nullptr;
    TF_ImpressaoEtiquetaSaldoProducao* F_ImpressaoEtiquetaSaldoProducao = nullptr;
    TF_ImpressaoEtiquetaQuantidade* F_ImpressaoEtiquetaQuantidade = nullptr;
    TF_MensagemPadrao* F_MensagemPadrao = nullptr;
    TF_ControleParadaProducao* F_ControleParadaProducao = nullptr;

    // ---------------------------------------------------------------- controls
    QFrame* Panel3;               // upper panel: line, process, order
    QComboBox* DBLookupComboBox2; // the line: moves the login's line
    QLabel* lblProcesso;          // "Desossa", "Embutidos", ...
    QLabel* lblUsuario;
    QComboBox* cmbPrioridadeOP;   // the order (and item) of the product
    QFrame* pnlProcesso;
    QComboBox* cmbProcessoDetalhe;
    QProgressBar* pbProducao;
    QLabel* lblPercentualProducao;
    QFrame* pnlEtiqueta;
    QLineEdit* edtEtiqueta;
    QFrame* pnlProdutosProcessos;
    QComboBox* cmbItens;          // "Todos", "Minha Estação"
    QComboBox* cmbClassificar;    // "Descrição", "Código Produto", "Mais Produzido"
    QTableView* ctrlProdutos;     // the process's products
    QLineEdit* Edit2;             // product code
    QPushButton* SpeedButton1;    // product search
    QLabel* Label5;               // product description
    QLabel* Label22;              // production lot number ("0" or empty when none)
    QLabel* Label16;              // production lot description
    QLabel* Label17;              // "Lote Abate"
    QFrame* pnlDataAbate;
    QDateEdit* cxDataAbateRep;    // slaughter date of the item
    QLabel* lblPesoBruto;
    QLabel* lblPesoLiquido;
    QLabel* lblTara;
    QLabel* lblCarretilha;
    QLabel* lblGancheira;
    QGroupBox* GroupBox2;         // "Taras": the packaging weights of the product
    QLabel* lblPesoEmbalagem;     // "Embalagem"
    QLabel* lblPesoEmbalagemPlastica; // "Plástico"
    QLabel* lblEmbalagemIndividual;   // "Individual"
    QLabel* lblEmbalagemColetiva;     // "Coletiva"
    QFrame* pnlTaraRecipienteIndustrial;
    QComboBox* cmbRecipienteIndustrial;
    QLineEdit* edtVaras;
    QLabel* lblTaraRecipiente;
    QLabel* lblTaraVara;
    QLabel* lblDataImpressao;     // the print date's caption: toggles Checkbox_Data
    QLabel* lblFixar;             // cbDataFixa's caption: toggles it
    QLabel* lblPesagemRealizada;
    QComboBox* cmbBalanca;
    QCheckBox* b_Liga;
    Lampada* LedConfirma;
    Lampada* StatusBalanca;
    QLabel* lblEstadoBalanca;     // the scale's fault and retries, beside its lamp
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
    QLabel* lblRastreabilidade;   //   the pieces still allowed
    QFrame* pnlEtiquetaExpedida;  // "Pesagem": shown a moment after each printed box
    QGroupBox* PnlPesos;          // the weights and their switches
    QFrame* pnlLoteAbate;         // "Lote Abate (F3)"
    QGroupBox* GroupBox3;
    QLineEdit* dbeNumeroLote;     // the current slaughter-lot row: lot number
    QLineEdit* dbeQuantidadePecas;//                                 and pieces
    QTableView* DBCtrlGrid3;      // the slaughter-lot rows
    QFrame* pnlResumoLote;        // slaughter lots of the selected label
    QTableView* DBCtrlGrid2;
    QFrame* PnlResumo;            // last labels of this terminal
    QTableView* DBCtrlGrid1;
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
    // The scale port of a row of the port list (its name or address; empty when none).
    QString ObtemPortaBalanca(int indice) const;
    void ExibeSeletorBalanca();
    void ConfiguraRotinaBalanca();
    void ConectaBalanca();
    void ConectaLeitorSerial();
    // Closes the serial bar-code reader's port (the scale closes with pesagem->fecha()).
    void FechaPortaComunicacao();
    void cmbBalancaClick();
    void Timer2Timer();
    // The station's state at a scale reading, and what the window does with a reading.
    ContextoPesagem contextoPesagem() const;
    void AplicaLeitura(const ResultadoLeitura& r);
    // The scale's state as the window shows it: the lamp, the status text and, in a fault,
    // no offer and no weights.
    void AplicaEstadoBalanca();
    // The weight in force comes from the scale (not the standard weight, a station with a scale).
    bool pesoDaBalanca() const;
    // Empties the scale port's buffers when it is connected.
    void LimpaBuffersBalanca();
    // A request/response scale waits for the next weight: the confirm button offers the request.
    void RearmaBalancaPrix();
    void BitBtn3Click();
    // The confirmation of a weighing; `sender` is the scale (pesagem) when a request/response
    // scale answered.
    void BitBtn31Click(QObject* sender = nullptr);
    void B_TaraClick();
    void ConfiguraTarasProduto();

    // ---------------------------------------------------------------- line, process and order (...Ordem.cpp)
    void DBLookupComboBox2Enter();
    void DBLookupComboBox2CloseUp();
    void cmbProcessoDetalheEnter();
    void cmbProcessoDetalheCloseUp();
    void AbreOrdemProducao();
    void LocalizaOrdemProducao(const QString& codigo_produto);
    void LocalizaProximaOrdem();
    void cmbPrioridadeOPEnter();
    void cmbPrioridadeOPClick();
    void cmbPrioridadeOPCloseUp();
    void b_pararClick();

    // ---------------------------------------------------------------- product (...Produto.cpp)
    void btnProdutoClick();
    void Edit2Enter();
    void Edit2Change();
    void Edit2KeyDown(QKeyEvent* e);
    // A character typed into the product field; false when it never reaches the field.
    bool Edit2KeyPress(QChar Key);
    void Edit2Exit();
    void SpeedButton1Click();
    void TimerLeitorUSBTimer();
    void DataPacketLeitorPacket(const QString& Data);
    void VerificaQuantidadeProduzida();

    // ---------------------------------------------------------------- process product list (...ProdutosProcesso.cpp)
    void atualizarGridProdutosProcessos();
    void ctrlProdutosClick();
    void cmbItensCloseUp();
    void cmbClassificarCloseUp();

    // ---------------------------------------------------------------- production lot (...Lote.cpp)
    void BuscaLote();
    void CarregaParametroLote();
    void B_LoteClick();

    // ---------------------------------------------------------------- slaughter lots (...LoteAbate.cpp)
    void ConfiguraPainelLoteAbate();
    bool DestinoExigeLoteAbate(const QVariant& x);
    void CarregaLotesAbateOrdem(double x);
    void CarregaUltimosLotesAbate();
    void GroupBox3Enter();
    // Keys of the slaughter-lot rows; true when the key is used up.
    bool DBCtrlGrid3KeyDown(QKeyEvent* e);
    void ValidaLoteOP(LinhaLoteAbate& linha);
    void SomaPecasLotesAbate();
    void b_confirmaLoteClick();
    // Stores the slaughter-lot row being edited with what its fields hold; false when refused.
    bool gravaLoteAbate();
    // Up and Down in the lot fields: store (or give up a row without pieces), then move.
    void moveLoteAbate(int sentido);

    // ---------------------------------------------------------------- summaries and balance (...Resumo.cpp)
    void BuscaResumoProducao(const QString& NomeUser = {}, double vIdOp = 0);
    void Q_ResumoAfterScroll();
    void B_SaldoProducaoClick();

    // ---------------------------------------------------------------- standard weight and print date (...PesoPadrao.cpp)
    void ConfiguraPesoPadrao(bool ValidaTipoI = true);
    void CheckBox5Click();
    void AtualizaPesoPadrao();
    void ndtPesoPadraoEnter();
    void ndtPesoPadraoExit();
    bool ProdutoPesoPadraoAutomatico();
    double BuscaPesoLiquidoProduto(const QString& codigo_produto);
    void ConfiguraDataImpressao();
    void DefineDataProducao();
    void Checkbox_DataClick();
    void lblDataImpressaoClick();
    void lblFixarClick();
    void DravikDateTimeEdit1PropertiesChange();
    void DravikDateTimeEdit1Exit();

    // ---------------------------------------------------------------- tare, recipients, pieces (...Tara.cpp)
    void Atualiza_Tara();
    void VerificaRecipienteIndustrial(const QString& codigo_produto);
    void SugereRecipienteIndustrial();
    void CalculaTaraRecipiente();
    void cmbRecipienteIndustrialCloseUp();
    void edtVarasExit();
    void DravikSpinEdit1Enter();
    void DravikSpinEdit1Change();
    void DravikSpinEdit1Exit();
    // The pieces check of the exit (also run by the confirmation, which keeps the tare it
    // showed); false when the count was refused.
    bool VerificaPecas(bool recalculaTara);

    // ---------------------------------------------------------------- confirmation (...Confirmacao.cpp)
    void VerificaPrateleira();
    // The weighing as shown now, for the print flow.
    PesagemConfirmada pesagemMostrada() const;
    // The print flow's entry: builds the job of `quantidade` labels of one confirmed weighing and
    // starts its thread; returns the first box number (`numeroCaixa` when given, else a new
    // one; empty when there is no product). The window learns the outcome from the job.
    QString ImprimeEtiqueta(int quantidade, const PesagemConfirmada& pesagem, const QString& numeroCaixa = {},
                            bool somenteImpressao = false);
    // A full pallet is closed, its label printed and the next opened before the next box.
    void EncerraPalletCompleto();

    // ---------------------------------------------------------------- operations of other features (...Operacoes.cpp)
    bool LeEtiquetasInternas();
    void LocalizaProdutoGTIN();
    void habilitarPallet(bool imprimeEtiquetaPallet);

    // ---------------------------------------------------------------- printing (...Impressao.cpp)
    // Whether labels of the product are printed at all (its flag, and the line's process).
    bool ImprimirEtiqueta(const QString& codigo_produto);
    // The product's primary layout for the order (the station's own when it does not use the
    // product's), and its secondary one (0 when none or inactive).
    double BuscaLayoutImpressao();
    double buscaLayoutImpressaoSecundario();
    // Reopens the traceability of the product's pieces for the item; errors are ignored.
    void AtualizaRastreabilidadeProduto(const QString& codigo_produto, double id_item_tabela_pcp);
    // The same for the item it holds, after a printed box (only while the group is shown).
    void ReabreRastreabilidade();
    // Reprocessing (F7 while the label panel is hidden): identifies a stored box and sets the
    // station up to weigh and label it again under a new record.
    void B_ReprocessamentoClick();
    // Asks the operator for the box to reprocess through the label identification dialog; its
    // box number, none when cancelled.
    std::optional<QString> IdentificaEtiquetaReprocesso();
    // The label thread's settings for this station's jobs (the confirmation panel's pause from
    // the station's settings, [Etiquetas] PausaConfirmacaoMs, 800 by default).
    ConfiguracaoGeraEtiqueta configuracaoEtiquetas() const;
    // A label of a job was printed (the jobs' window side calls it).
    void EtiquetaConcluida(const QString& numeroCaixa);
    // Reopens the summary of this terminal's labels with its parameters, keeping the selection.
    void ReabreResumo();
    // Opens Q_Resumo without the labels still at the printer.
    void abreResumoSemEmCurso();
    // The open pallet's query after a printed box (pallets arrive with their feature).
    void AtualizaPalletImpressao();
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
    // Pallets (...Pallet.cpp): the panel re-read (Q_BuscaPallet opened and its AfterOpen), the
    // close of a pallet and its label.
    void Q_BuscaPalletAfterOpen();
    void ConcluirPallet(double idPallet);
    void ImprimeEtiquetaPallet(double idPallet);
    void btnLerPreEtiquetaClick();
    bool ProdutoIdentificadoPorCodigoBarras();
    // Whether the label reading of pre-labels takes F3 for itself.
    bool LeituraEtiquetaTomaF3();

    // ---------------------------------------------------------------- label reading (...Leitura.cpp)
    // The order label typed or scanned into edtEtiqueta; Enter there moves to the product.
    void edtEtiquetaExit();
    void edtEtiquetaKeyPress();
    // The station takes an accepted pre-label: its product, and its order when it has one.
    void tomaPreEtiqueta(const ResultadoPreEtiqueta& r);
    // Makes the order row of `idTabelaPcp` current; false when the order list does not hold it.
    bool selecionaOrdemLida(double idTabelaPcp);

    // The operations the station has run, in order (entry points of buttons, keys and the
    // operations whose work arrives with their features); for tests and diagnostics.
    QStringList chamadas;
    void registra(const char* operacao) { chamadas << QString::fromLatin1(operacao); }

    // The login's line and current selection.
    QVariant linha(const QString& campo) const;
    int empresa() const;
    QString tipoLinha() const;

    // The current row of the order query: its order (0 without one), item and columns.
    double idOrdemAtual() const;
    QVariant itemAtual() const;
    QVariant ordemProducao(const QString& campo) const;
    // The product details' column (Null while they are closed or empty).
    QVariant detalhe(const QString& campo) const;
    bool detalhesComProduto() const;
    // A confirmed product is in force (its details and its description shown): only then are
    // its tare applied and its weighing confirmed.
    bool produtoEmVigor() const;
    // The order selector's key (Null: none; 0: shows nothing); setting it finds that order.
    QVariant chaveOrdem() const { return chaveOrdem_; }
    void defineChaveOrdem(const QVariant& chave);
    // The station's message with OK only: the text in the main panel, or in the second line.
    int mensagem(const QString& texto, int fonte, const QColor& cor = corMensagem, const QString& segundaLinha = {});
    // The station's yes/no question; true when the operator answered "Sim".
    bool pergunta(const QString& texto);
    inline static const QColor corMensagem{191, 0, 0};

protected:
    bool teclaPrevia(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void montaTela();
    void montaTaras(QGroupBox* pesagem);
    void ligaSinais();
    void ligaPesagem();
    void ligaLeitura();
    // Events of the weighing controls (date, pieces, standard weight, rods, captions).
    bool filtraPesagem(QObject* o, QEvent* e);
    // Shows a scale weight with the tare in force (gross, net, Peso_Gravar).
    void mostraPesoBalanca(double peso);
    // Focus and keys of the product field, the selectors and the slaughter-lot fields.
    bool filtraControle(QObject* o, QEvent* e);
    void abreParametros();
    void abreBalancas();
    // Steps the show and a line change share.
    void configuraBalancasEstacao();
    void configuraPesoPadraoFuncionario();
    void verificaCodigoFabrica();
    void mostraTipoLinha(bool mudouLinha);
    // A line or process change: automatic weighing by the line, the mode and the product reset.
    void reiniciaSelecao();
    // The order query and the selector showing it, reopened for a product.
    void reabreOrdemProducao(const QString& codigo_produto);
    // The product details for the current order row.
    void reabreDetalhesProduto(const QVariant& item, const QString& codigo_produto);
    // The day the located orders are programmed for.
    QDate diaProducao();
    // The production-lot display reset when no lot is in force.
    void semLote();
    // A refused product leaves no product in force (description, details, tare, limits, the
    // product's lot, F5).
    void semProduto();
    // The product field focused again after a message, its text selected.
    void retomaCampoProduto();
    // Shows the slaughter-lot row that is current (or blank while a new one is typed).
    void mostraLoteAbateAtual();
    TF_ImpressaoEtiquetasLogin* login_;
    bool destruida_ = false;
    QVariant chaveOrdem_;
    // The selector's text at the last line or process change.
    QString textoLinhaAnterior_;
    QAbstractItemDelegate* formatoPeso_ = nullptr;
    // A product was refused: the next confirmation sets the product up in full.
    bool confirmacaoCompleta_ = false;
    bool mostrandoLoteAbate_ = false;
    bool digitandoLoteAbate_ = false;
    // The last weight the scale gave, shown again when the tare changes.
    bool temPesoBalanca_ = false;
    double ultimoPesoBalanca_ = 0;
    QString liquidoBalancaMostrado_;
    // Pieces bound to the tare query: kept while the pieces field is disabled.
    int pecasTara_ = 0;
    // A confirmation is running: readings do not start another one.
    bool confirmando_ = false;
    // The print flow's reads of the product's layouts, once per job.
    LayoutsProduto consultaLayouts();
    // The process of the line for the job (Q_Processo), reopened once per job.
    void reabreProcesso();
    // The station's state for a job, gathered from its fields, queries and the login.
    EstacaoImpressao estacaoImpressao(int quantidade, const PesagemConfirmada& pesagem, bool somenteImpressao);
    // The lot parameters of the lot shown (Q_ParametroLote), reopened when they are not those.
    void reabreParametroLote(double numeroLote);
    void MostraRastreabilidade();
    void carregaConfiguracaoEtiquetas();
    int pausaConfirmacaoMs_ = 800;
};

// Whether a control is shown white (ready for typing) or grey (locked).
void PintaFundo(QWidget* controle, const QColor& cor);
inline const QColor corBranca = Qt::white;
inline const QColor corCinza{0xC0, 0xC0, 0xC0};

extern TF_ImpressaoEtiquetas* F_ImpressaoEtiquetas;
