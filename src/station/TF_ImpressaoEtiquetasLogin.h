#pragma once

#include "forms/TCF_Login.h"
#include "platform/db/Query.h"
#include "weighing/Rotinas.h"

class QAction;
class QComboBox;
class QGroupBox;
class QMenu;

namespace kapro::ui {
class QueryTableModel;
}

// The station's first window: confirms the connected user's password, lets the operator
// choose the production line (and the process on lines with production stages) and the
// label printer port, checks that the line has an active production order, then opens the
// station window. It stays open while the station works: the station reads the chosen line,
// process, rights and settings from it.
class TF_ImpressaoEtiquetasLogin : public TCF_Login {
    Q_OBJECT
public:
    explicit TF_ImpressaoEtiquetasLogin(QWidget* parent = nullptr);
    ~TF_ImpressaoEtiquetasLogin() override;

    QString v_origem;
    bool UsandoLocalProducao = false;
    int ID_Local_Producao = -1;
    bool conectou = false;
    QString current_user;
    int codigo_user = 0;
    QString arquivo_balanca;
    TParametrizacaoPeriferico parametroPeriferico;

    kapro::db::Query Q_Linha;
    kapro::db::Query Q_LinhaPadrao;
    kapro::db::Query Q_Processo;
    kapro::db::Query Q_Direitos;
    kapro::db::Query Q_DireitosUsuarioEstorno;
    kapro::ui::QueryTableModel* DS_Linha;
    kapro::ui::QueryTableModel* DS_Processo;

    QComboBox* DBLookupComboBox2; // line
    QLabel* lblProcessos;
    QComboBox* cmbProcessos;      // process
    QGroupBox* gbPortaImpressora;
    QComboBox* ComboBox1;         // printer port
    QMenu* PopupMenu1;
    QAction* Ok1;
    QAction* Cancel1;

    void FormShow() override;
    void FormActivate() override;
    void B_OkClick() override;
    void B_CancelClick() override;
    void SpeedButton2Click() override { B_OkClick(); }
    void SpeedButton1Click() override { B_CancelClick(); }
    void DBLookupComboBox2CloseUp();
    void DBLookupComboBox2Exit();
    void Q_LinhaAfterScroll();
    void Q_DireitosUsuarioEstornoBeforeOpen();

    // The current line's column (Null when no line is selected).
    QVariant linha(const QString& campo) const;
    bool temLinhaAtual() const;
    // The current line's company (0 without a line).
    int empresaLinha() const;
    // The current process row's column (Null without one).
    QVariant processo(const QString& campo) const;
    // The user's reversal permission for the line's company: "T", "U" or empty.
    QString permissaoEstorno() const;

    bool ProducaoPorLocal();
    bool LocalizaLocalProducao();
    void ValidaLocalProducao();
    void ValidaLinhaSelecionada();
    void ValidaOrdemProducaoAtiva();
    void ConfiguraProcessos();


private:
    // Makes the line of that id the current one (none when it is not listed).
    void selecionaLinha(const QVariant& idLinha);
    void aoEscolherLinha(int indice);
    void reabreProcessos();
    void carregaPeriferico();
    bool perifericoCarregado_ = false;
    int empresaPeriferico_ = 0;
    // The line whose processes the process list holds.
    QVariant linhaDosProcessos_;
};

extern TF_ImpressaoEtiquetasLogin* F_ImpressaoEtiquetasLogin;
