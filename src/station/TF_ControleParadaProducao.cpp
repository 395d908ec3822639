/*
 * Watches a station for inactivity and, once the idle time has passed, books a production stop and
 * shows a maximized window where the operator picks a category and a reason to close that stop.
 * gerenciarParada installs an application-wide event filter, and every key press, left or right
 * click, or posted activity event restarts a single-shot idle timer while the window is hidden.
 * When the timer fires, RegistraParada either resumes an open stop or registers a new one against
 * the active order, and mostraParada then runs the window modally. FormShow fills the labels,
 * loads the categories and starts a one-second chronometer. FormClose requires both choices before
 * it writes the reason, while Logoff leaves the stop open and quits.
 */
#include "TF_ControleParadaProducao.h"

#include "common/Excecoes.h"
#include "common/U_KAPRO.h"
#include "platform/env/Clock.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Background of the chosen entry once the click flash ends.
const QColor corSelecao(Qt::yellow);
// Background of every entry that is not chosen; pintaGrade resets a whole list to this colour.
const QColor corLivre(255, 206, 206);
// The work-space colour the clicked entry takes for a moment, so the operator sees the click.
const QColor corClique(0xAB, 0xAB, 0xAB);
// Length of the click flash in milliseconds; after it, the entry turns corSelecao.
constexpr int duracaoPiscaMs = 150;

// Creates a label with the given point size and weight. Callers pass an empty nome for caption
// labels that need no object name.
QLabel* rotulo(const QString& nome, const QString& texto, QWidget* pai, int pontos = 16, bool negrito = false) {
    auto* l = new QLabel(texto, pai);
    l->setObjectName(nome);
    QFont f = l->font();
    f.setPointSize(pontos);
    f.setBold(negrito);
    l->setFont(f);
    return l;
}

// A list used as a touch grid. Selection is off, so the choice is shown only by background colour
// (see pisca), and the current item is tracked separately from what is painted.
QListWidget* grade(const QString& nome, QWidget* pai) {
    auto* g = new QListWidget(pai);
    g->setObjectName(nome);
    QFont f = g->font();
    f.setPointSize(16);
    g->setFont(f);
    g->setSpacing(4);
    g->setSelectionMode(QAbstractItemView::NoSelection);
    return g;
}

// Formats seconds as zero-padded HH:MM:SS, so 3725 gives "01:02:05". Negative values, where the
// server clock is behind the start, show 00:00:00. Hours are padded but not wrapped, so 100 hours
// gives "100:00:00".
QString cronometro(qint64 segundos) {
    if (segundos < 0) segundos = 0;
    return QString("%1:%2:%3")
        .arg(segundos / 3600, 2, 10, QChar('0'))
        .arg(segundos / 60 % 60, 2, 10, QChar('0'))
        .arg(segundos % 60, 2, 10, QChar('0'));
}

} // namespace

TF_ControleParadaProducao::TF_ControleParadaProducao(QWidget* parent)
    : TF_Single_Form5(parent), Q_Categoria(BancoPrincipal), Q_Motivo(BancoPrincipal) {
    setObjectName("F_ControleParadaProducao");
    setWindowTitle("Controle Parada Produção");
    // A frameless, maximized dialog, so the stop screen covers the whole display.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowState(Qt::WindowMaximized);
    Panel_ToolBar->hide();

    Q_Categoria.setSql(QStringList{"SELECT /*PRG# 4902*/ ID_CATEGORIA_PARADA, DESCRICAO",
                                   "  FROM KAPRO_PCP.CATEGORIA_PARADA", " ORDER BY DESCRICAO"});
    // The :ID_CATEGORIA_PARADA parameter is set from the current category in carregaMotivos before
    // each open.
    Q_Motivo.setSql(QStringList{"SELECT /*PRG# 4902*/ ID_CATEGORIA_PARADA_MOTIVO, DESCRICAO, ID_CATEGORIA_PARADA",
                                "  FROM KAPRO_PCP.CATEGORIA_PARADA_MOTIVO",
                                " WHERE ID_CATEGORIA_PARADA = :ID_CATEGORIA_PARADA", " ORDER BY DESCRICAO"});

    auto* raiz = new QVBoxLayout(Corpo);
    raiz->setContentsMargins(24, 16, 24, 16);
    lblTitulo = rotulo("lblTitulo", "Estação de Trabalho Parada", Corpo, 28, true);
    lblTitulo->setAlignment(Qt::AlignCenter);
    raiz->addWidget(lblTitulo);

    auto* dados = new QGridLayout;
    lblOperador = rotulo("lblOperador", {}, Corpo, 16, true);
    lblEstacaoTrabalho = rotulo("lblEstacaoTrabalho", {}, Corpo, 16, true);
    lblLinhaProducao = rotulo("lblLinhaProducao", {}, Corpo, 16, true);
    lblParadoDesde = rotulo("lblParadoDesde", {}, Corpo, 16, true);
    // Pairs of caption and value label, laid out one pair per grid row in this order.
    const std::pair<const char*, QLabel*> linhas[] = {{"Operador", lblOperador},
                                                      {"Estação de Trabalho", lblEstacaoTrabalho},
                                                      {"Linha de Produção", lblLinhaProducao},
                                                      {"Parado desde", lblParadoDesde}};
    int i = 0;
    for (const auto& [titulo, valor] : linhas) {
        dados->addWidget(rotulo({}, titulo, Corpo), i, 0);
        dados->addWidget(valor, i++, 1);
    }
    // Column 1 stretches, so the values take all the width left after the captions.
    dados->setColumnStretch(1, 1);
    raiz->addLayout(dados);
    lblCronometro = rotulo("lblCronometro", "00:00:00", Corpo, 44, true);
    lblCronometro->setAlignment(Qt::AlignCenter);
    raiz->addWidget(lblCronometro);

    auto* escolhas = new QHBoxLayout;
    auto* colunaCategoria = new QVBoxLayout;
    colunaCategoria->addWidget(rotulo({}, "Categoria", Corpo, 18, true));
    grdCategoria = grade("grdCategoria", Corpo);
    colunaCategoria->addWidget(grdCategoria, 1);
    auto* colunaMotivo = new QVBoxLayout;
    colunaMotivo->addWidget(rotulo({}, "Motivo", Corpo, 18, true));
    grdMotivo = grade("grdMotivo", Corpo);
    colunaMotivo->addWidget(grdMotivo, 1);
    escolhas->addLayout(colunaCategoria, 1);
    escolhas->addLayout(colunaMotivo, 1);
    raiz->addLayout(escolhas, 1);

    auto* botoes = new QHBoxLayout;
    btnLogoff = new QPushButton("&Logoff", Corpo);
    btnLogoff->setObjectName("btnLogoff");
    btnVoltar = new QPushButton("&Voltar", Corpo);
    btnVoltar->setObjectName("btnVoltar");
    // Large buttons for touch use. autoDefault is off so that Enter does not press them.
    for (QPushButton* b : {btnLogoff, btnVoltar}) {
        b->setMinimumSize(180, 56);
        b->setAutoDefault(false);
        QFont f = b->font();
        f.setPointSize(16);
        b->setFont(f);
    }
    botoes->addWidget(btnLogoff);
    botoes->addStretch(1);
    botoes->addWidget(btnVoltar);
    raiz->addLayout(botoes);

    // Single-shot so that it fires once per inactivity period; activity restarts it. The 30 s set
    // here holds only until gerenciarParada applies the company's interval.
    TimerOcioso = new QTimer(this);
    TimerOcioso->setSingleShot(true);
    TimerOcioso->setInterval(30000);
    // A repeating one-second timer that refreshes the chronometer while the window is shown.
    cronoTimer = new QTimer(this);
    cronoTimer->setInterval(1000);
    connect(TimerOcioso, &QTimer::timeout, this, &TF_ControleParadaProducao::TimerOciosoTimer);
    connect(cronoTimer, &QTimer::timeout, this, &TF_ControleParadaProducao::cronoTimerTimer);
    connect(btnVoltar, &QPushButton::clicked, this, &TF_ControleParadaProducao::btnVoltarClick);
    connect(btnLogoff, &QPushButton::clicked, this, &TF_ControleParadaProducao::btnLogoffClick);
    connect(grdCategoria, &QListWidget::itemClicked, this, &TF_ControleParadaProducao::selecionaCategoria);
    connect(grdMotivo, &QListWidget::itemClicked, this, &TF_ControleParadaProducao::selecionaMotivo);
}

// The filter is removed only if gerenciarParada installed it.
TF_ControleParadaProducao::~TF_ControleParadaProducao() {
    if (gerenciando && qApp) qApp->removeEventFilter(this);
}

// Registers a custom event type once, through a static local, so every call returns the same value
// and eventFilter can recognise the events posted by sinalizaAtividade.
QEvent::Type TF_ControleParadaProducao::eventoAtividade() {
    static const auto tipo = QEvent::Type(QEvent::registerEventType());
    return tipo;
}

// Posts the activity event to the application object. The filter on qApp treats it like a key
// press and restarts the idle count, which lets code without a key or click count as activity.
void TF_ControleParadaProducao::sinalizaAtividade() {
    if (qApp) QCoreApplication::postEvent(qApp, new QEvent(eventoAtividade()));
}

// ------------------------------------------------------------------ monitoring

void TF_ControleParadaProducao::gerenciarParada(TPrograma programa, int linhaProducaoDefault) {
    // Trimmed so that the name matches the one used to look up and register stops.
    nomeTerminal = NomeEstacao().trimmed();
    programaAtivo = programa;
    vIdLinhaProducaoAtiva = linhaProducaoDefault;
    // The idle interval comes from the company setting; paradas::intervaloOciosoMs falls back to
    // 30 s.
    TimerOcioso->setInterval(paradas::intervaloOciosoMs(EmpresaPacote()));
    // Guarded by gerenciando, so the filter is installed only on the first call; the destructor
    // removes it.
    if (!gerenciando && qApp) qApp->installEventFilter(this);
    gerenciando = true;
    parada = paradas::paradaAberta(nomeTerminal);
    if (parada) {
        // The station was left during a stop: it is taken over by whoever is logged in now.
        paradas::retoma(*parada);
        // The chronometer counts from the stored start of the stop, not from now.
        dataInicial = parada->inicio;
        mostraParada();
        return;
    }
    // With no open stop, the idle count begins here.
    TimerOcioso->start();
}

// The new line is used by the next registration. Restarting the timer here counts the change as
// activity while the window is hidden.
void TF_ControleParadaProducao::atualizaLinhaProducao(int novaLinha) {
    vIdLinhaProducaoAtiva = novaLinha;
    if (gerenciando && !isVisible()) TimerOcioso->start();
}

bool TF_ControleParadaProducao::eventFilter(QObject* o, QEvent* e) {
    // Any key press or posted activity event counts. For mouse presses the flag is reassigned, so
    // only left and right buttons count and other buttons do not.
    bool atividade = e->type() == QEvent::KeyPress || e->type() == eventoAtividade();
    if (e->type() == QEvent::MouseButtonPress) {
        const auto botao = static_cast<QMouseEvent*>(e)->button();
        atividade = botao == Qt::LeftButton || botao == Qt::RightButton;
    }
    // The idle time counts from the last key, click or weighing confirmation.
    if (atividade && gerenciando && !isVisible()) TimerOcioso->start();
    // The event is never consumed; it always continues to its target.
    return QObject::eventFilter(o, e);
}

void TF_ControleParadaProducao::TimerOciosoTimer() {
    TimerOcioso->stop();
    // A stop already on screen is not registered a second time.
    if (isVisible()) return;
    // The stop began when the inactivity did.
    dataInicial = DataHoraServidor().addMSecs(-TimerOcioso->interval());
    RegistraParada(false);
}

// A stop started by hand begins now, and it warns when no order is active.
void TF_ControleParadaProducao::ativaParadaProducao() {
    dataInicial = DataHoraServidor();
    RegistraParada(true);
}

// Only a stop that was found or registered reaches mostraParada. When there is no order or an
// error occurs, the idle timer is restarted so that later inactivity tries again.
void TF_ControleParadaProducao::RegistraParada(bool avisaSemOrdem) {
    std::optional<OrdemAtivaParada> ordem;
    try {
        // A station never has two open stops: one still open is resumed instead.
        parada = paradas::paradaAberta(nomeTerminal);
        if (!parada) {
            // Without an order chosen, the labels of the production day (by the company's start
            // hour, so a night shift's labels count) say which order is running.
            const QDate dia = vIdTabelaPCP == 0 ? paradas::diaProducaoAtual(EmpresaPacote()) : QDate();
            ordem = paradas::ordemAtiva(nomeTerminal, vIdLinhaProducaoAtiva, vIdTabelaPCP, dia);
            if (!ordem) {
                // Only the manual path warns; an idle timeout with no order stays silent.
                if (avisaSemOrdem)
                    kapro::ui::messageBox("ATENÇÃO! Não existe Ordem de Produção Ativa.", windowTitle(), {"OK"},
                                          "aviso", parentWidget());
                TimerOcioso->start();
                return;
            }
            // registra raises when the station already has an open stop; the catch below handles
            // that.
            parada = paradas::registra(nomeTerminal, dataInicial, *ordem, EmpresaPacote());
        } else {
            paradas::retoma(*parada);
            dataInicial = parada->inicio;
        }
    } catch (const std::exception&) {
        // Cleared so that no half-registered stop is later shown or closed.
        parada.reset();
        kapro::ui::messageBox("Erro na inserção da Parada!", windowTitle(), {"OK"}, "aviso", parentWidget());
        TimerOcioso->start();
        return;
    }
    mostraParada();
}

// ------------------------------------------------------------------ the stop window

void TF_ControleParadaProducao::mostraParada() {
    // Stopped while the modal window runs, so no second stop can start. execModal blocks until the
    // window closes.
    TimerOcioso->stop();
    kapro::ui::Shown s;
    s.kind = "janela";
    s.title = windowTitle();
    kapro::ui::execModal(this, s);
    // FormClose clears parada after writing the reason, so idle watching resumes. After Logoff,
    // parada is still set and the timer stays off.
    if (gerenciando && !parada) TimerOcioso->start();
}

void TF_ControleParadaProducao::FormShow() {
    TF_Single_Form5::FormShow();
    // Cleared on each show, so FormClose again requires a reason.
    encerrando_ = false;
    lblOperador->setText(parada ? parada->operador : QString());
    // Prefers the station's description, falls back to its code, and uses the terminal name when
    // there is no stop.
    lblEstacaoTrabalho->setText(parada ? (parada->descricaoEstacao.isEmpty() ? parada->estacaoTrabalho
                                                                            : parada->descricaoEstacao)
                                       : nomeTerminal);
    lblLinhaProducao->setText(parada ? parada->descricaoLinha : QString());
    lblParadoDesde->setText(dataInicial.toString("dd/MM/yyyy HH:mm:ss"));
    carregaCategorias();
    // One reading of the server's clock; the chronometer counts on from it here.
    segundosNoInicio_ = dataInicial.secsTo(DataHoraServidor());
    inicioLocal_ = kapro::env::clock().now();
    // Called once at once, so the label does not keep its old value for the first second.
    cronoTimerTimer();
    cronoTimer->start();
}

void TF_ControleParadaProducao::cronoTimerTimer() {
    lblCronometro->setText(cronometro(segundosNoInicio_ + inicioLocal_.secsTo(kapro::env::clock().now())));
}

// Reloads the categories on each show. The first row becomes current, and its reasons are listed,
// but the chosen category stays 0 until the operator clicks one, so FormClose demands a click.
void TF_ControleParadaProducao::carregaCategorias() {
    grdCategoria->clear();
    Q_Categoria.close();
    Q_Categoria.open();
    for (; !Q_Categoria.eof(); Q_Categoria.next()) {
        auto* item = new QListWidgetItem(Q_Categoria.fieldByName("DESCRICAO").asString(), grdCategoria);
        // The id is kept as a double in UserRole. It filters the reasons and lets pisca find the
        // entry again.
        item->setData(Qt::UserRole, Q_Categoria.fieldByName("ID_CATEGORIA_PARADA").asFloat());
    }
    vUltimaCategoriaParadaSelecionada = 0;
    pintaGrade(grdCategoria);
    grdCategoria->setCurrentRow(grdCategoria->count() > 0 ? 0 : -1);
    carregaMotivos();
}

// Always clears the reason choice. With no current category, the reason list stays empty.
void TF_ControleParadaProducao::carregaMotivos() {
    grdMotivo->clear();
    vUltimoMotivoParadaSelecioado = 0;
    QListWidgetItem* categoria = grdCategoria->currentItem();
    if (!categoria) return;
    Q_Motivo.close();
    Q_Motivo.paramByName("ID_CATEGORIA_PARADA").setAsFloat(categoria->data(Qt::UserRole).toDouble());
    Q_Motivo.open();
    for (; !Q_Motivo.eof(); Q_Motivo.next()) {
        auto* item = new QListWidgetItem(Q_Motivo.fieldByName("DESCRICAO").asString(), grdMotivo);
        item->setData(Qt::UserRole, Q_Motivo.fieldByName("ID_CATEGORIA_PARADA_MOTIVO").asFloat());
    }
    pintaGrade(grdMotivo);
}

void TF_ControleParadaProducao::pintaGrade(QListWidget* g) {
    for (int i = 0; i < g->count(); ++i) g->item(i)->setBackground(corLivre);
}

// Paints the whole list free and the clicked entry grey. After duracaoPiscaMs, the entry carrying
// the same id turns yellow. It is looked up again by id because the list may have been rebuilt and
// the item pointer discarded in the meantime.
void TF_ControleParadaProducao::pisca(QListWidget* g, QListWidgetItem* item) {
    pintaGrade(g);
    item->setBackground(corClique);
    const QVariant id = item->data(Qt::UserRole);
    // Uses the list as context, so the callback does not run if the list is destroyed first.
    QTimer::singleShot(duracaoPiscaMs, g, [g, id] {
        for (int i = 0; i < g->count(); ++i)
            if (g->item(i)->data(Qt::UserRole) == id) g->item(i)->setBackground(corSelecao);
    });
}

void TF_ControleParadaProducao::selecionaCategoria(QListWidgetItem* item) {
    // Set before carregaMotivos, which reads the current item to pick the reasons.
    grdCategoria->setCurrentItem(item);
    // A new category loads its reasons: the reason chosen before no longer stands.
    carregaMotivos();
    pisca(grdCategoria, item);
    // Recorded after carregaMotivos, which resets only the reason choice.
    vUltimaCategoriaParadaSelecionada = item->data(Qt::UserRole).toDouble();
}

void TF_ControleParadaProducao::selecionaMotivo(QListWidgetItem* item) {
    grdMotivo->setCurrentItem(item);
    pisca(grdMotivo, item);
    vUltimoMotivoParadaSelecioado = item->data(Qt::UserRole).toDouble();
}

// Closing goes through FormClose, which can refuse.
void TF_ControleParadaProducao::btnVoltarClick() { close(); }

void TF_ControleParadaProducao::FormClose(bool& podeFechar) {
    // During Logoff, or with no stop, the window closes without asking for a reason.
    if (encerrando_ || !parada) return;
    if (vUltimaCategoriaParadaSelecionada == 0 || vUltimoMotivoParadaSelecioado == 0) {
        kapro::ui::messageBox("ATENÇÃO! É obrigatório informar o motivo da parada!", windowTitle(), {"OK"}, "aviso",
                              this);
        podeFechar = false;
        return;
    }
    try {
        paradas::encerra(*parada, vUltimoMotivoParadaSelecioado);
    } catch (const std::exception&) {
        // The stop stays open with the operator's choice on screen, to be written again.
        kapro::ui::messageBox("Erro ao gravar o motivo da parada!", windowTitle(), {"OK"}, "erro", this);
        podeFechar = false;
        return;
    }
    // Reached only after the write succeeds. Clearing parada lets mostraParada restart the idle
    // count.
    cronoTimer->stop();
    parada.reset();
}

void TF_ControleParadaProducao::btnLogoffClick() {
    // The stop is assigned to the current user before the question. If that fails, the exception
    // text is shown and nothing else happens.
    if (parada) {
        try {
            paradas::retoma(*parada);
        } catch (const std::exception& e) {
            kapro::ui::messageBox(textoExcecao(e), windowTitle(), {"OK"}, "erro", this);
            return;
        }
    }
    if (kapro::ui::messageBox("Confirma o Logoff da Aplicação?", windowTitle(), {"&Sim", "&Não"}, "pergunta",
                              this) != kapro::ui::mrYes)
        return;
    // The stop stays open and is resumed at the next start. Only this host ends: other
    // sessions of the same program on the machine are other operators'.
    encerrando_ = true;
    cronoTimer->stop();
    TimerOcioso->stop();
    // Returns mrAbort, then calls the shutdown callback when one is set, or else ends the event
    // loop with code 0.
    done(kapro::ui::mrAbort);
    if (encerraAplicacao)
        encerraAplicacao();
    else
        QCoreApplication::exit(0);
}
