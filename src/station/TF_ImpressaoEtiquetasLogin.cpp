/*
 * Login dialog for the label station. On show, the employee's label rights fill IN-clause key 0,
 * which limits the company's active lines to the process types he may print; the default line is
 * then preselected, and the station settings of the line's company are loaded. Choosing a line
 * lays out its processes and, through the global F_ImpressaoEtiquetas, the panels and size of an
 * open station window, and it reloads the settings when the company changes. OK stores the printer
 * port, checks the password, line, active order and production place, then shows the station and
 * closes the login when it returns.
 */
#include "TF_ImpressaoEtiquetasLogin.h"

#include "TF_ImpressaoEtiquetas.h"
#include "forms/Saida.h"
#include "forms/TF_MensagemPadrao.h"
#include "forms/VerificacaoSenha.h"
#include "platform/env/RegistroEstacao.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/QueryTableModel.h"
#include "common/Excecoes.h"
#include "common/U_KAPRO.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <memory>

// Points at the open login; the destructor clears it only when it still points at that instance.
TF_ImpressaoEtiquetasLogin* F_ImpressaoEtiquetasLogin = nullptr;

namespace {

// The label rights of the employee and the line type each one opens.
const std::pair<const char*, const char*> direitos[] = {
    {"IMPRIMIR_ETIQUETA_DESOSSA", "D"},   {"IMPRIMIR_ETIQUETA_MIUDOS", "M"},
    {"IMPRIMIR_ETIQUETA_TENDAL", "T"},    {"IMPRIMIR_ETIQUETA_EMBUTIDOS", "E"},
    {"IMPRIMIR_ETIQ_INDUSTRIALIZADO", "I"},
};

// Shared by the line query and the default-line query. With no rights, key 0 is empty, the IN
// subquery returns nothing, and no line qualifies.
const QStringList filtroLinhas{
    " WHERE L.CODIGO_EMPRESA = :CODIGO_EMPRESA",
    "   AND KAPRO.PERMISSAO_EMPRESA(L.CODIGO_EMPRESA) = 1",
    "   AND EXISTS (SELECT 1",
    "                 FROM KAPRO_PCP.USUARIO_LINHA_PRODUCAO U",
    "                WHERE U.ID_LINHA_PRODUCAO = L.ID_LINHA_PRODUCAO",
    "                  AND U.USUARIO = TRIM(SESSION_USER))",
    "   AND L.TIPO_PROCESSO IN (SELECT C.CARACTER FROM KAPRO.CLAUSULA_IN C WHERE C.CHAVE = 0)",
};

QStringList sqlLinha() {
    QStringList sql{
        "SELECT /*PRG# 4901*/ L.ID_LINHA_PRODUCAO, L.CODIGO_EMPRESA, L.DESCRICAO, L.TIPO_PROCESSO,",
        "       L.CODIGO_ALMOXARIFADO_PRODUCAO, L.CODIGO_FABRICA, L.DESATIVAR_CONTROLE_PC_PRODUZ,",
        "       L.PERMITE_SELECIONAR_OP, L.LOTE_ABATE_ETIQUETA_OP_DESTINO, L.INFORMAR_QTDE_PECAS,",
        "       L.POSSUI_ETAPAS_PRODUCAO, L.LOCALIZA_OP_SAID_PROD_CODBARRA, L.IDENTIFICA_PRODUTO_PRODUZIR,",
        "       L.PERMITE_ALT_DT_IMPRES_SD_PRD, L.ID_LAYOUT_ETQ_ENTRADA_DESOSSA, L.UTILIZA_ESTEIRA_AUTOMATIZADA,",
        "       L.OBRIGA_ORDEM_RECEBIMENTO_OP, L.UTILIZA_PRE_ETQ_QUANTIDADE,",
        "       COALESCE(L.PRE_ETIQUETA_SAIDA_PRODUCAO, 0) PRE_ETIQUETA_SAIDA_PRODUCAO,",
        "       L.FORNECEDOR_ESTEIRA_AUTOMAT,",
        "       COALESCE(L.PRE_ETIQUETA_IDALFANUMERICO, 0) PRE_ETIQUETA_IDALFANUMERICO,",
        "       COALESCE(L.PRE_ETIQUETA_ID_TABELA_PCP, 0) PRE_ETIQUETA_ID_TABELA_PCP",
        "  FROM KAPRO_PCP.LINHA_PRODUCAO L",
    };
    sql << filtroLinhas;
    // Inserted before the last filter line, so the active-line condition stays inside the WHERE
    // and ahead of the ORDER BY. This is the only difference from the default-line query.
    sql.insert(sql.size() - 1, "   AND L.ATIVA = 1");
    sql << " ORDER BY L.DESCRICAO";
    return sql;
}

// Lacks the active filter, so it may name an inactive line that the selectable list does not hold.
QStringList sqlLinhaPadrao() {
    QStringList sql{"SELECT /*PRG# 4901*/ L.ID_LINHA_PRODUCAO, L.TIPO_PROCESSO", "  FROM KAPRO_PCP.LINHA_PRODUCAO L"};
    sql << filtroLinhas << " ORDER BY L.DESCRICAO";
    return sql;
}

// A query of the window reopened with an integer parameter.
void reabre(kapro::db::Query& q, const QString& parametro, qint64 valor) {
    // Closed before the parameter is set, so the new value takes effect on open.
    q.close();
    q.paramByName(parametro).setAsInteger(valor);
    q.open();
}

} // namespace

TF_ImpressaoEtiquetasLogin::TF_ImpressaoEtiquetasLogin(QWidget* parent)
    : TCF_Login(parent, "Database_Login_Etiqueta"), Q_Linha(BancoPrincipal), Q_LinhaPadrao(BancoPrincipal),
      Q_Processo(BancoPrincipal), Q_Direitos(BancoPrincipal), Q_DireitosUsuarioEstorno(BancoPrincipal) {
    setObjectName("F_ImpressaoEtiquetasLogin");
    setWindowTitle("Login");
    teclasConfirmam_ = true;
    SpeedButton2->setToolTip("Loga o usuário");
    SpeedButton1->setToolTip("Fecha a tela");
    Edit1->setReadOnly(true);

    Q_Linha.setSql(sqlLinha());
    Q_LinhaPadrao.setSql(sqlLinhaPadrao());
    // Only processes with manual exit weighing ('M') are offered, in their sequence order.
    Q_Processo.setSql(QStringList{
        "SELECT /*PRG# 4901*/ LP.ID_LINHA_PRODUCAO_PROCESSO, LP.ID_LINHA_PRODUCAO, LP.ID_PROCESSO,",
        "       P.DESCRICAO DESCRICAO_PROCESSO, LP.SEQUENCIA,",
        "       LP.PESAGEM_ENTRADA,",
        "       CASE WHEN LP.PESAGEM_ENTRADA = 'A' THEN 'Automática' ELSE 'Manual' END DESCRICAO_ENTRADA,",
        "       LP.PESAGEM_SAIDA,",
        "       CASE WHEN LP.PESAGEM_SAIDA = 'A' THEN 'Automática' ELSE 'Manual' END DESCRICAO_SAIDA,",
        "       LP.AGRUPAR, LP.IMPRIMIR_ETIQUETA, LP.CODIGO_ALMOXARIFADO",
        "  FROM KAPRO_PCP.PROCESSO P",
        "  JOIN KAPRO_PCP.LINHA_PRODUCAO_PROCESSO LP ON LP.ID_PROCESSO = P.ID_PROCESSO",
        " WHERE LP.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO",
        "   AND LP.PESAGEM_SAIDA = 'M'",
        " ORDER BY LP.SEQUENCIA"});
    Q_Direitos.setSql(QStringList{
        "SELECT /*PRG# 4901*/ IMPRIMIR_ETIQUETA_DESOSSA, IMPRIMIR_ETIQUETA_MIUDOS, IMPRIMIR_ETIQUETA_TENDAL,",
        "       IMPRIMIR_ETIQUETA_EMBUTIDOS, IMPRIMIR_ETIQ_INDUSTRIALIZADO", "  FROM KAPRO_RH.FUNCIONARIO",
        " WHERE USERNAME = SESSION_USER"});
    Q_DireitosUsuarioEstorno.setSql(QStringList{
        "SELECT /*PRG# 4901*/ CODIGO_EMPRESA, TIPO_PERMISSAO_ESTORNO, FORMA_LEITURA, USUARIO",
        "  FROM KAPRO_PCP.PARAMETRO_USUARIO_ESTORNO", " WHERE UPPER(USUARIO) = UPPER(SESSION_USER)",
        "   AND CODIGO_EMPRESA = :codigo_empresa"});
    DS_Linha = new kapro::ui::QueryTableModel(&Q_Linha, this);
    DS_Processo = new kapro::ui::QueryTableModel(&Q_Processo, this);

    // The body layout is taken to be a grid, and the line, process and port rows are added at rows
    // 3 to 5.
    auto* grade = static_cast<QGridLayout*>(Corpo->layout());
    DBLookupComboBox2 = new QComboBox(Corpo);
    DBLookupComboBox2->setObjectName("DBLookupComboBox2");
    DBLookupComboBox2->setModel(DS_Linha);
    lblProcessos = new QLabel("Processo", Corpo);
    lblProcessos->setObjectName("lblProcessos");
    cmbProcessos = new QComboBox(Corpo);
    cmbProcessos->setObjectName("cmbProcessos");
    cmbProcessos->setModel(DS_Processo);
    gbPortaImpressora = new QGroupBox("Porta Impressora", Corpo);
    gbPortaImpressora->setObjectName("gbPortaImpressora");
    ComboBox1 = new QComboBox(gbPortaImpressora);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->setEditable(true);
    // Editable, so a port outside this list can also be typed.
    ComboBox1->addItems({"TSPRN", "GENERIC", "PRN", "LPT1", "LPT2", "LPT3", "COM1", "COM2", "COM3"});
    auto* porta = new QHBoxLayout(gbPortaImpressora);
    porta->addWidget(ComboBox1);
    grade->addWidget(new QLabel("Linha", Corpo), 3, 0);
    grade->addWidget(DBLookupComboBox2, 3, 1);
    grade->addWidget(lblProcessos, 4, 0);
    grade->addWidget(cmbProcessos, 4, 1);
    grade->addWidget(gbPortaImpressora, 5, 0, 1, 2);
    resize(420, 300);

    PopupMenu1 = new QMenu(this);
    Ok1 = PopupMenu1->addAction("&Ok");
    Ok1->setObjectName("Ok1");
    Cancel1 = PopupMenu1->addAction("&Cancel");
    Cancel1->setObjectName("Cancel1");
    connect(Ok1, &QAction::triggered, this, &TF_ImpressaoEtiquetasLogin::B_OkClick);
    connect(Cancel1, &QAction::triggered, this, &TF_ImpressaoEtiquetasLogin::B_CancelClick);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(mapToGlobal(p)); });

    // A change of index lays out the chosen line, picking from the list refreshes its type and
    // production-place mode, and leaving the field does both.
    connect(DBLookupComboBox2, &QComboBox::currentIndexChanged, this, &TF_ImpressaoEtiquetasLogin::aoEscolherLinha);
    connect(DBLookupComboBox2, &QComboBox::activated, this, &TF_ImpressaoEtiquetasLogin::DBLookupComboBox2CloseUp);
    defineSaida(DBLookupComboBox2, [this] { DBLookupComboBox2Exit(); });
    connect(cmbProcessos, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Index -1 sets the record number to recordCount, one past the last row, so there is no
        // current process.
        if (Q_Processo.active()) Q_Processo.setRecNo(i < 0 ? Q_Processo.recordCount() : i);
    });
}

TF_ImpressaoEtiquetasLogin::~TF_ImpressaoEtiquetasLogin() {
    if (F_ImpressaoEtiquetasLogin == this) F_ImpressaoEtiquetasLogin = nullptr;
}

// ------------------------------------------------------------------ the current selection

bool TF_ImpressaoEtiquetasLogin::temLinhaAtual() const { return Q_Linha.active() && !Q_Linha.eof(); }

// Returns a null QVariant without a current line, so callers get 0 or an empty string from it.
QVariant TF_ImpressaoEtiquetasLogin::linha(const QString& campo) const {
    return temLinhaAtual() ? Q_Linha.fieldByName(campo).value() : QVariant();
}

int TF_ImpressaoEtiquetasLogin::empresaLinha() const { return linha("CODIGO_EMPRESA").toInt(); }

QVariant TF_ImpressaoEtiquetasLogin::processo(const QString& campo) const {
    return Q_Processo.active() && !Q_Processo.eof() ? Q_Processo.fieldByName(campo).value() : QVariant();
}

// Empty until the reversal rights have been opened after a successful login, or when the user has
// no row.
QString TF_ImpressaoEtiquetasLogin::permissaoEstorno() const {
    if (!Q_DireitosUsuarioEstorno.active() || Q_DireitosUsuarioEstorno.eof()) return {};
    return Q_DireitosUsuarioEstorno.fieldByName("TIPO_PERMISSAO_ESTORNO").asString();
}

// A null id leaves the index at -1. Qt does not signal a change to the same index, so in that case
// aoEscolherLinha is called directly to lay the line out anyway.
void TF_ImpressaoEtiquetasLogin::selecionaLinha(const QVariant& idLinha) {
    int indice = -1;
    for (int i = 0; i < Q_Linha.recordCount() && !idLinha.isNull(); ++i) {
        Q_Linha.setRecNo(i);
        if (Q_Linha.fieldByName("ID_LINHA_PRODUCAO").asFloat() == idLinha.toDouble()) {
            indice = i;
            break;
        }
    }
    // A line the list does not hold leaves no line selected, and no current line either: OK then
    // refuses instead of opening a line the operator never saw chosen.
    if (DBLookupComboBox2->currentIndex() == indice)
        aoEscolherLinha(indice);
    else
        DBLookupComboBox2->setCurrentIndex(indice);
}

void TF_ImpressaoEtiquetasLogin::aoEscolherLinha(int indice) {
    if (!Q_Linha.active()) return;
    // Index -1 moves past the last row, which clears the current line.
    Q_Linha.setRecNo(indice < 0 ? Q_Linha.recordCount() : indice);
    Q_LinhaAfterScroll();
    // Settings are reloaded only after a first load and only when the company differs, for example
    // when moving from a line of company 1 to one of company 2.
    if (perifericoCarregado_ && empresaLinha() != empresaPeriferico_) carregaPeriferico();
}

void TF_ImpressaoEtiquetasLogin::carregaPeriferico() {
    // The station's settings belong to the line's company: loaded again when the line's company
    // changes (a preselected line that is inactive leaves none at first), so the port typed here
    // is stored for the right station row. A port the operator typed stays as typed.
    const QString portaAnterior = parametroPeriferico.portaImpressora1;
    parametroPeriferico = CarregaParametrizacaoPadrao(empresaLinha(), NomeEstacao());
    empresaPeriferico_ = empresaLinha();
    perifericoCarregado_ = true;
    // If the old port was "COM1" and the field still shows "COM1", the new company's port replaces
    // it; a typed "LPT2" stays.
    if (ComboBox1->currentText().isEmpty() || ComboBox1->currentText() == portaAnterior)
        ComboBox1->setCurrentText(parametroPeriferico.portaImpressora1);
}

void TF_ImpressaoEtiquetasLogin::Q_LinhaAfterScroll() { ConfiguraProcessos(); }

void TF_ImpressaoEtiquetasLogin::DBLookupComboBox2CloseUp() {
    v_origem = linha("TIPO_PROCESSO").toString();
    UsandoLocalProducao = ProducaoPorLocal();
}

void TF_ImpressaoEtiquetasLogin::DBLookupComboBox2Exit() {
    DBLookupComboBox2CloseUp();
    ConfiguraProcessos();
}

// Must run before each open, since the company comes from the line current at that moment.
void TF_ImpressaoEtiquetasLogin::Q_DireitosUsuarioEstornoBeforeOpen() {
    Q_DireitosUsuarioEstorno.paramByName("codigo_empresa").setAsInteger(empresaLinha());
}

// ------------------------------------------------------------------ show and activation

void TF_ImpressaoEtiquetasLogin::FormShow() {
    // -1 means no production place until the OK checks find one.
    ID_Local_Producao = -1;

    // Reread on every show, so rights changed since the last login apply. Without an employee row,
    // key 0 stays empty.
    Q_Direitos.close();
    Q_Direitos.open();
    LimpaClausulaIn(0);
    if (!Q_Direitos.eof())
        for (const auto& [direito, tipo] : direitos)
            if (Q_Direitos.fieldByName(direito).asInteger() == 1) InsereClausulaIn(0, QString(tipo));

    const int empresa = EmpresaPacote().toInt();
    {
        // Signals are blocked while the model is rebuilt, so aoEscolherLinha does not fire
        // part-way through. Processes are laid out once afterwards.
        const QSignalBlocker bloqueio(DBLookupComboBox2);
        reabre(Q_Linha, "CODIGO_EMPRESA", empresa);
        DS_Linha->refresh();
        DBLookupComboBox2->setModelColumn(std::max(0, DS_Linha->columnOfField("DESCRICAO")));
        DBLookupComboBox2->setCurrentIndex(Q_Linha.isEmpty() ? -1 : 0);
        Q_Linha.first();
    }
    ConfiguraProcessos();
    UsandoLocalProducao = ProducaoPorLocal();

    reabre(Q_LinhaPadrao, "CODIGO_EMPRESA", empresa);
    // The first default row names the line. If it is missing or not in the list, no line is
    // selected.
    selecionaLinha(Q_LinhaPadrao.eof() ? QVariant() : Q_LinhaPadrao.fieldByName("ID_LINHA_PRODUCAO").value());
    v_origem = linha("TIPO_PROCESSO").toString();

    // Ends with an empty port text and empty settings, so carregaPeriferico always takes the port
    // stored for the company.
    ComboBox1->setCurrentText("TSPRN");
    parametroPeriferico = {};
    ComboBox1->setCurrentText(QString());
    carregaPeriferico();

    // A missing setting gives an empty scale-file name, which the station reads as no file to
    // watch.
    const QVariant arquivo = BuscaConfiguracao("arquivo_balanca");
    arquivo_balanca = arquivo.isNull() ? QString() : arquivo.toString();
}

void TF_ImpressaoEtiquetasLogin::FormActivate() { mostraUsuarioAtual(); }


// ------------------------------------------------------------------ OK and Cancel

void TF_ImpressaoEtiquetasLogin::B_OkClick() {
    // Recomputed for the line current at OK, whichever way it was chosen.
    v_origem = linha("TIPO_PROCESSO").toString();
    UsandoLocalProducao = ProducaoPorLocal();

    // The port is stored for the station before the password is looked at.
    {
        // Written even when the password is then refused, using the settings row loaded for the
        // line's company.
        kapro::db::Query q(BancoPrincipal);
        q.setSql(QStringList{"update kapro_pcp.parametro_balanca", "   set porta_impressora_1 = :porta_impressora_1",
                             " where id_parametro_balanca = :id_parametro_balanca"});
        q.paramByName("porta_impressora_1").setAsString(ComboBox1->currentText());
        q.paramByName("id_parametro_balanca").setAsInteger(qint64(parametroPeriferico.id_parametro_balanca));
        q.execSql();
    }

    // The login connection is closed and its parameters dropped, so nothing from an earlier
    // attempt carries over. The password field is cleared whatever the result.
    Database_Login.close();
    Database_Login.params().clear();
    conectou = conectaVerificacao(Database_Login, {}, Edit1->text(), Edit2->text());
    Edit2->clear();
    // On refusal, the dialog stays open with no current user and focus on the password.
    if (!conectou) {
        kapro::env::registra("login", "recusado: senha não confere para " + Edit1->text());
        kapro::ui::messageBox("Senha e usuário não combinam !", windowTitle(), {"OK"}, "erro", this);
        current_user.clear();
        Edit2->setFocus();
        return;
    }

    // Reversal rights are read for the company of the line just accepted.
    Q_DireitosUsuarioEstorno.close();
    Q_DireitosUsuarioEstornoBeforeOpen();
    Q_DireitosUsuarioEstorno.open();
    current_user = Edit1->text();
    codigo_user = IdUsuarioBanco({"SELECT /*PRG# 4901*/ user_id id FROM all_users", "WHERE  username = :usuario "},
                                 current_user);
    // Each of these throws Abort after its message, leaving before the station is created and
    // without closing the dialog.
    ValidaLinhaSelecionada();
    ValidaOrdemProducaoAtiva();
    kapro::env::registra("login", current_user + " na estação " + NomeEstacao() + ", linha " +
                                      linha("ID_LINHA_PRODUCAO").toString() + " - " + linha("DESCRICAO").toString() +
                                      ", porta da impressora " + ComboBox1->currentText());

    // The global is set before ValidaLocalProducao and the show, so ConfiguraProcessos and the
    // station's handlers reach this window. fechaEstacao clears it before deleting the window.
    std::unique_ptr<TF_ImpressaoEtiquetas> estacao(Cria<TF_ImpressaoEtiquetas>(this));
    F_ImpressaoEtiquetas = estacao.get();
    auto fechaEstacao = [&estacao] {
        F_ImpressaoEtiquetas = nullptr;
        estacao.reset();
    };
    // An Abort, whether from the production-place check or from the station, falls through to the
    // normal close: the exit is logged and the login ends with mrOk. Any other exception closes
    // the station, ends the login with mrCancel and propagates.
    try {
        ValidaLocalProducao();
        estacao->Mostra();
    } catch (const Abort&) {
        // The station stopped its own opening and has said why; the login closes with it.
    } catch (...) {
        fechaEstacao();
        done(kapro::ui::mrCancel);
        throw;
    }
    fechaEstacao();
    kapro::env::registra("login", current_user + " saiu da estação");
    done(kapro::ui::mrOk);
}

void TF_ImpressaoEtiquetasLogin::B_CancelClick() {
    Database_Login.close();
    done(kapro::ui::mrCancel);
}

// ------------------------------------------------------------------ checks

bool TF_ImpressaoEtiquetasLogin::ProducaoPorLocal() {
    try {
        kapro::db::Query q(BancoPrincipal);
        q.setSql(QStringList{"SELECT /*PRG# 4901*/ COALESCE(PRODUCAO_POR_LOCAL, 0) PRODUCAO_POR_LOCAL",
                             "  FROM KAPRO_PCP.PARAMETROS", " WHERE CODIGO_EMPRESA = :codigo_empresa"});
        q.paramByName("codigo_empresa").setAsInteger(empresaLinha());
        q.open();
        return !q.eof() && q.fieldByName("PRODUCAO_POR_LOCAL").asInteger() == 1;
    } catch (const std::exception&) {
        return false;
    }
}

// Takes the lowest-numbered place assigned to the user. With none, ID_Local_Producao returns to
// -1, and any std::exception yields false.
bool TF_ImpressaoEtiquetasLogin::LocalizaLocalProducao() {
    try {
        kapro::db::Query q(BancoPrincipal);
        q.setSql(QStringList{"SELECT /*PRG# 4901*/ L.ID_LOCAL_PRODUCAO,",
                             "       L.ID_LOCAL_PRODUCAO || ' - ' || L.DESCRICAO DESCRICAO",
                             "  FROM KAPRO_PCP.PARAMETROS P",
                             "  JOIN KAPRO_PCP.LOCAL_PRODUCAO_USUARIO LU ON LU.ID_PARAMETROS = P.ID_PARAMETROS",
                             "  JOIN KAPRO_PCP.LOCAL_PRODUCAO L ON L.ID_LOCAL_PRODUCAO = LU.ID_LOCAL_PRODUCAO",
                             " WHERE P.CODIGO_EMPRESA = :codigo_empresa",
                             "   AND UPPER(LU.USUARIO) = UPPER(SESSION_USER)", " ORDER BY L.ID_LOCAL_PRODUCAO"});
        q.paramByName("codigo_empresa").setAsInteger(empresaLinha());
        q.open();
        if (q.eof()) {
            ID_Local_Producao = -1;
            return false;
        }
        ID_Local_Producao = int(q.fieldByName("ID_LOCAL_PRODUCAO").asInteger());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TF_ImpressaoEtiquetasLogin::ValidaLocalProducao() {
    // Checked only for companies that produce by place.
    if (!UsandoLocalProducao || LocalizaLocalProducao()) return;
    kapro::env::registra("login", "recusado: " + current_user + " sem local de produção cadastrado");
    kapro::ui::messageBox("Nenhhum \"Local de Produção\" cadastrado para o usuário " + current_user + "." + "\r" +
                              " Informe o Local de Produção nos Parâmetros para continuar !",
                          windowTitle(), {"OK"}, "erro", this);
    throw Abort();
}

// Fails when no line is selected or the user may print none.
void TF_ImpressaoEtiquetasLogin::ValidaLinhaSelecionada() {
    if (temLinhaAtual()) return;
    kapro::env::registra("login", "recusado: " + current_user + " sem linha com permissão nesta estação");
    kapro::ui::messageBox("O Usuário sem permissão para esta operação ! ", windowTitle(), {"OK"}, "aviso", this);
    throw Abort();
}

// Passes when the line has an unclosed order with an open hours-history row in situation A or S.
void TF_ImpressaoEtiquetasLogin::ValidaOrdemProducaoAtiva() {
    kapro::db::Query q(BancoPrincipal);
    q.setSql(QStringList{"SELECT /*PRG# 4901*/ DISTINCT H.ID_TABELA_PCP",
                         "  FROM KAPRO_PCP.HISTORICO_HORAS_TABELA_PCP H",
                         "  JOIN KAPRO_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = H.ID_TABELA_PCP",
                         " WHERE H.SITUACAO IN ('A','S')", "   AND T.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO",
                         "   AND T.DATA_ENCERRAMENTO IS NULL", "   AND H.DATA_FIM IS NULL"});
    q.paramByName("ID_LINHA_PRODUCAO").setAsInteger(linha("ID_LINHA_PRODUCAO").toLongLong());
    q.open();
    if (!q.eof()) return;
    kapro::env::registra("login", "recusado: " + current_user + " na linha " + linha("ID_LINHA_PRODUCAO").toString() +
                                      " - " + linha("DESCRICAO").toString() + " sem ordem de produção ativa");
    MostraMensagemPadrao("Não é possível iniciar a pesagem! \rNão existe Ordem de Produção ativa  para a linha " +
                             linha("ID_LINHA_PRODUCAO").toString() + " - " + linha("DESCRICAO").toString() + " !",
                         27, true);
    throw Abort();
}

// ------------------------------------------------------------------ processes and the station's panels

void TF_ImpressaoEtiquetasLogin::reabreProcessos() {
    const QVariant idLinha = linha("ID_LINHA_PRODUCAO");
    // Laying the same line out again (the station's show does) keeps the process the operator
    // chose; only a change of line starts again from the first process.
    const QVariant manter = idLinha == linhaDosProcessos_ ? processo("ID_PROCESSO") : QVariant();
    const QSignalBlocker bloqueio(cmbProcessos);
    reabre(Q_Processo, "ID_LINHA_PRODUCAO", idLinha.toLongLong());
    DS_Processo->refresh();
    cmbProcessos->setModelColumn(std::max(0, DS_Processo->columnOfField("DESCRICAO_PROCESSO")));
    // Defaults to the first process. When a match is found, its index is kept.
    int indice = Q_Processo.isEmpty() ? -1 : 0;
    for (int i = 0; !manter.isNull() && i < Q_Processo.recordCount(); ++i) {
        Q_Processo.setRecNo(i);
        if (Q_Processo.fieldByName("ID_PROCESSO").asFloat() == manter.toDouble()) indice = i;
    }
    cmbProcessos->setCurrentIndex(indice);
    // The cursor is reset after the scan, since the scan left it on the last row.
    Q_Processo.setRecNo(indice < 0 ? Q_Processo.recordCount() : indice);
    linhaDosProcessos_ = idLinha;
}

void TF_ImpressaoEtiquetasLogin::ConfiguraProcessos() {
    // Null while only the login is open; then only the login's own widgets change.
    TF_ImpressaoEtiquetas* estacao = F_ImpressaoEtiquetas;
    const bool etapas = linha("POSSUI_ETAPAS_PRODUCAO").toInt() == 1;
    if (!etapas) {
        lblProcessos->hide();
        cmbProcessos->hide();
        if (estacao) {
            estacao->pnlProcesso->hide();
            estacao->pnlProdutosProcessos->hide();
            estacao->B_SaldoProducao->show();
            // Without steps the station takes 1035 minus the width of the hidden products panel.
            // With steps it takes 1023.
            estacao->resize(1035 - estacao->pnlProdutosProcessos->width(), estacao->height());
        }
    } else {
        lblProcessos->show();
        cmbProcessos->show();
        reabreProcessos();
        if (estacao) {
            estacao->pnlProcesso->show();
            estacao->pnlProdutosProcessos->show();
            estacao->B_SaldoProducao->hide();
            // The station's process combo mirrors the login's column and selection.
            estacao->cmbProcessoDetalhe->setModelColumn(cmbProcessos->modelColumn());
            estacao->cmbProcessoDetalhe->setCurrentIndex(cmbProcessos->currentIndex());
            estacao->resize(1023, estacao->height());
        }
    }
    if (estacao) {
        estacao->pnlEtiqueta->setVisible(linha("LOCALIZA_OP_SAID_PROD_CODBARRA").toInt() == 1);
        // Panel3 starts at 195 and loses the height of each hidden panel. For example, a hidden
        // 40-high label panel with the process panel shown gives 155.
        int altura = 195;
        if (estacao->pnlEtiqueta->isHidden()) altura -= estacao->pnlEtiqueta->height();
        if (estacao->pnlProcesso->isHidden()) altura -= estacao->pnlProcesso->height();
        estacao->Panel3->setFixedHeight(altura);
    }
}
