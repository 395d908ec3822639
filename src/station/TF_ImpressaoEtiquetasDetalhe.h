#pragma once

#include "corrections/IdentificacaoEtiqueta.h"
#include "forms/TFilter5.h"
#include "weighing/DeteccaoPorta.h"
#include "weighing/Rotinas.h"

#include <QVariant>

#include <memory>

class CanalBalanca;
class LeitorPacotes;
class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class TF_ImpressaoEtiquetas;
class TF_ImpressaoEtiquetasMensagem;

// The label identification dialog ("Informe o Número da Etiqueta...."): one stored production
// label found by its box number, its pre-label, a product's newest box, or a scanned bar code,
// with its details and, by the caller, the reason of a reversal or of a second copy. Created
// per command with the station as owner (or any parent) and released by that command.
//
// The caller sets origemChamada, v_OrigemEstorno, empresaLinha, the caption and which entry
// radio buttons are enabled, shows it with Mostra() and reads back: the modal result, CheckBox3
// (pre-label mode), Edit1 (box number), Q_Etiqueta (numero_caixa, ID_LOTE_ENTRADA of the label
// found), edtMotivoEstorno (reversal reason id) and Edit3 (second-copy reason id). OK is
// enabled only while the last lookup found a usable label, and then Edit1 (Edit4 in pre-label
// mode) names that label. The last-label reversal does not show it: it checks "Manual" and
// "Etiqueta", writes the box number in Edit1 and calls Edit1Exit, which raises Abort after the
// time-limit warning; etiquetaEncontrada() then tells whether the label may be reversed.
class TF_ImpressaoEtiquetasDetalhe : public TFilter5 {
    Q_OBJECT
public:
    explicit TF_ImpressaoEtiquetasDetalhe(QWidget* owner = nullptr);
    ~TF_ImpressaoEtiquetasDetalhe() override;

    // ---------------------------------------------------------------- fields
    QString origemChamada = QStringLiteral("NORMAL");      // or "ESTORNO_PRODUCAO"
    QString v_OrigemEstorno = QStringLiteral("ESTORNO");   // or "ULTIMA_ETIQUETA"
    QVariant empresaLinha;                                 // EmpresaPacote() until the caller sets it
    bool cancelou = false;
    QString DadosEntrada;
    TParametrizacaoPeriferico parametroPeriferico;
    // Without a station as owner: whether the pre-label entry is offered (set before showing).
    bool utilizaPreEtiqueta = false;
    // Where the reader port's settings are kept, and how port names become devices.
    QString arquivoPortas;
    ResolvePorta resolvePorta;

    // ---------------------------------------------------------------- what callers read back
    IdentificacaoEtiqueta identificacao;
    // The label found; closed when the last lookup found none.
    kapro::db::Query& Q_Etiqueta;
    // The last lookup's outcome.
    ResultadoIdentificacao ultimoResultado;
    bool etiquetaEncontrada() const { return ultimoResultado.habilitaOk() && identificacao.etiquetaAberta(); }
    // The box number the callers use: Q_Etiqueta's in pre-label mode, else Edit1's (trimmed).
    QString numeroCaixa() const;

    // ---------------------------------------------------------------- controls
    QRadioButton* DravikRadioButton1;  // "Leitor"
    QRadioButton* DravikRadioButton2;  // "Manual"
    QCheckBox* CheckBox1;              // "Etiqueta"
    QCheckBox* CheckBox2;              // "Produto"
    QCheckBox* CheckBox3;              // "Pré-Etiqueta"
    QLineEdit* Edit1;                  // box number
    QLineEdit* Edit2;                  // product code
    QLineEdit* Edit4;                  // pre-label number
    QPushButton* SpeedButton3;         // looks up Edit1
    QPushButton* SpeedButton4;         // product search
    QPushButton* SpeedButton5;         // looks up Edit4
    QLabel* ComLed3;                   // red: scanner port closed; green: open
    QPushButton* B_ConfigScanner;
    QFrame* pnlPreEtiqueta;
    QGroupBox* GroupBox1;              // "Detalhes da Etiqueta"
    QLabel* lblProduto;
    QLabel* lblDataProducao;
    QLabel* lblQuantidade;
    QLabel* lblNumeroSerie;
    QLabel* lblPesoBruto;
    QLabel* lblTara;
    QLabel* lblPesoLiquido;
    QLabel* lblLote;
    QLabel* lblUsuario;
    QFrame* pnlIDPreEtiqueta;
    QLabel* lblIDPreEtiqueta;
    QGroupBox* pnlMotivoEstorno;
    QLineEdit* edtMotivoEstorno;
    QPushButton* btnMotivoEstorno;
    QLabel* lblMotivoEstorno;
    QGroupBox* pnlMotivoSegundaVia;
    QLineEdit* Edit3;
    QPushButton* SpeedButton6;
    QLabel* Label21;
    QMenu* PopupMenu1;
    QAction* OK1;               // F5
    QAction* Cancela1;          // F4
    QAction* ExecutaPesquisa1;  // F9
    QAction* Configurar1;       // F8
    CanalBalanca* ComPortLeitor;
    LeitorPacotes* DataPacketLeitor;

    // ---------------------------------------------------------------- handlers
    void FormShow() override;
    void FormClose(bool& podeFechar) override;
    void SpeedButton2Click() override;  // OK
    void SpeedButton1Click() override;  // Cancel
    void reject() override;
    // Lookup of the typed entry (also F9 and the search buttons). Raises Abort after the
    // time-limit warning of the last-label reversal.
    void Edit1Exit();
    void DataPacketLeitorPacket(const QString& Data);
    void DecompoeCodigoBarras();
    void SuspendeLeitor();
    void LiberaLeitor();
    void TocaSomOk();
    void AbreLeitor();
    void B_ConfigScannerClick();
    void DravikRadioButton1Click();
    void DravikRadioButton2Click();
    void CheckBoxClick(QCheckBox* marcada);
    void SpeedButton4Click();
    void btnMotivoEstornoClick();
    void SpeedButton6Click();
    void edtMotivoEstornoExit();
    void Edit3Exit();

    // Shows the dialog modally; the modal result.
    int Mostra();

protected:
    bool teclaPrevia(QKeyEvent* e) override;

private:
    void montaTela();
    void limpaDetalhes();
    void mostraDetalhes(const DetalhesEtiqueta& d);
    // The scanner mode: "Etiqueta" checked, every entry cleared and locked.
    void modoLeitor();
    // The manual mode of the entry kind checked.
    void modoManual();
    // The lookup forgets its label (an entry field was cleared or changed its meaning).
    void esqueceEtiqueta();
    void preparaOpcoes();
    // Shows what a lookup found. Raises Abort after the time-limit warning.
    void aplica(const ResultadoIdentificacao& r, bool leitura);
    void mensagem(const QString& texto);
    void atualizaLed();
    void fechaLeitor();
    QString leitorPesquisa(const QString& sql);

    TF_ImpressaoEtiquetas* estacao_;
    std::unique_ptr<TF_ImpressaoEtiquetasMensagem> mensagemPropria_;
    bool processandoPacote_ = false;
};
