#pragma once

#include "ParadasProducao.h"
#include "forms/TF_Single_Form5.h"
#include "platform/db/Query.h"

#include <QDateTime>
#include <QEvent>

#include <functional>
#include <optional>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTimer;

// Which program watches for production stops; this station is always the output.
enum class TPrograma { EntradaProducao, SaidaProducao };

// The production stop window ("Controle Parada Produção"): watches the station for idle time
// and takes manual stops (F12); while a stop is open it covers the station until the operator
// has chosen the stop's category and reason. An open stop found at start is resumed at once.
class TF_ControleParadaProducao : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ControleParadaProducao(QWidget* parent = nullptr);
    ~TF_ControleParadaProducao() override;

    TPrograma programaAtivo = TPrograma::SaidaProducao;
    QString nomeTerminal;
    int vIdLinhaProducaoAtiva = 0;
    double vIdTabelaPCP = 0;
    QDateTime dataInicial;
    double vUltimaCategoriaParadaSelecionada = 0;
    double vUltimoMotivoParadaSelecioado = 0;
    // The stop open now (none while monitoring).
    std::optional<ParadaProducao> parada;
    bool gerenciando = false;

    kapro::db::Query Q_Categoria;
    kapro::db::Query Q_Motivo;

    QLabel* lblTitulo;
    QLabel* lblOperador;
    QLabel* lblEstacaoTrabalho;
    QLabel* lblLinhaProducao;
    QLabel* lblParadoDesde;
    QLabel* lblCronometro;
    QListWidget* grdCategoria;
    QListWidget* grdMotivo;
    QPushButton* btnLogoff;
    QPushButton* btnVoltar;
    QTimer* TimerOcioso;
    QTimer* cronoTimer;

    double IdTabelaPCP() const { return vIdTabelaPCP; }
    void setIdTabelaPCP(double idTabelaPCP) { vIdTabelaPCP = idTabelaPCP; }
    // A newly chosen line; the idle time starts again from here.
    void atualizaLinhaProducao(int novaLinha);
    void gerenciarParada(TPrograma programa, int linhaProducaoDefault);
    // F12: a stop from now, warning when there is no active order.
    void ativaParadaProducao();
    void RegistraParada(bool avisaSemOrdem);
    void TimerOciosoTimer();
    void cronoTimerTimer();
    void btnVoltarClick();
    void btnLogoffClick();
    void FormShow() override;
    void FormClose(bool& podeFechar) override;

    // The station's weighing confirmation counts as activity, as a key does (an event posted to
    // the application, which the watching stop window sees).
    static void sinalizaAtividade();
    static QEvent::Type eventoAtividade();
    // Ends the host when the operator logs off (this process only); tests replace it.
    static inline std::function<void()> encerraAplicacao;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void mostraParada();
    void carregaCategorias();
    void carregaMotivos();
    void selecionaCategoria(QListWidgetItem* item);
    void selecionaMotivo(QListWidgetItem* item);
    void pisca(QListWidget* grade, QListWidgetItem* item);
    void pintaGrade(QListWidget* grade);
    // Elapsed time of the stop counted here from one reading of the server's clock.
    qint64 segundosNoInicio_ = 0;
    QDateTime inicioLocal_;
    bool encerrando_ = false;
};
