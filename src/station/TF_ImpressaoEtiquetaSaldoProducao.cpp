/*
 * Shows the production balance of the station's current order item, refreshed every two seconds
 * while the window is visible. Each tick reopens the query with ID_TABELA_PCP and
 * SEQUENCIAL_PRODUTO read from the station at that moment, and Q_SaldoProducaoAfterOpen turns the
 * rows into ItemSaldo entries, groups them by unit with SaldoPorUnidade and writes one line per
 * unit into each quantity label. The timer starts on show and stops on close and on hide.
 */
#include "TF_ImpressaoEtiquetaSaldoProducao.h"

#include "TF_ImpressaoEtiquetas.h"
#include "platform/env/FormatSettings.h"
#include "common/ComandosOrdem.h"
#include "common/SaldoProducao.h"
#include "common/U_KAPRO.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A sunken read-only panel with a minimum width, used for every value.
QLabel* campo(QWidget* pai, const char* nome) {
    auto* l = new QLabel(pai);
    l->setObjectName(nome);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setMinimumWidth(220);
    return l;
}

// The same panel, right-aligned in large bold type for quantities.
QLabel* quantidade(QWidget* pai, const char* nome) {
    QLabel* l = campo(pai, nome);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont f = l->font();
    f.setPointSize(16);
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

TF_ImpressaoEtiquetaSaldoProducao::TF_ImpressaoEtiquetaSaldoProducao(TF_ImpressaoEtiquetas* estacao)
    : TF_Pesquisa5(estacao), Q_SaldoProducao(BancoPrincipal), estacao_(estacao) {
    setObjectName("F_ImpressaoEtiquetaSaldoProducao");
    setWindowTitle("Saldo Produção");
    Q_SaldoProducao.setSql(comandos::SaldoProducaoItens());

    auto* raiz = new QVBoxLayout(this);
    auto* dados = new QGridLayout;
    ID_TABELA_PCP = campo(this, "ID_TABELA_PCP");
    CONTRATO = campo(this, "CONTRATO");
    CLIENTE = campo(this, "CLIENTE");
    QUANTIDADE_PRODUZIR = quantidade(this, "QUANTIDADE_PRODUZIR");
    dados->addWidget(new QLabel("Ordem de Produção", this), 0, 0);
    dados->addWidget(ID_TABELA_PCP, 0, 1);
    dados->addWidget(new QLabel("Contrato", this), 1, 0);
    dados->addWidget(CONTRATO, 1, 1);
    dados->addWidget(new QLabel("Cliente", this), 2, 0);
    dados->addWidget(CLIENTE, 2, 1);
    dados->addWidget(new QLabel("Quantidade Estimada", this), 3, 0);
    dados->addWidget(QUANTIDADE_PRODUZIR, 3, 1);
    raiz->addLayout(dados);
    // Adds a titled group holding one quantity panel to the main column and returns that panel.
    auto grupo = [this, raiz](const QString& titulo, const char* nome) {
        auto* g = new QGroupBox(titulo, this);
        auto* l = new QVBoxLayout(g);
        QLabel* valor = quantidade(g, nome);
        l->addWidget(valor);
        raiz->addWidget(g);
        return valor;
    };
    QUANTIDADE_PRODUZIDA = grupo("Produzida", "QUANTIDADE_PRODUZIDA");
    FALTA_PRODUZIR = grupo("Falta Produzir", "FALTA_PRODUZIR");

    TimerSaldo = new QTimer(this);
    TimerSaldo->setInterval(2000);
    connect(TimerSaldo, &QTimer::timeout, this, &TF_ImpressaoEtiquetaSaldoProducao::TimerSaldoTimer);
    resize(420, 300);
}

void TF_ImpressaoEtiquetaSaldoProducao::FormShow() {
    TimerSaldo->start();
    // The figures at once, not two seconds later.
    TimerSaldoTimer();
}

void TF_ImpressaoEtiquetaSaldoProducao::FormClose(bool&) { TimerSaldo->stop(); }

// A hidden window stops querying too; the next FormShow starts the timer again.
void TF_ImpressaoEtiquetaSaldoProducao::hideEvent(QHideEvent* e) {
    TimerSaldo->stop();
    TF_Pesquisa5::hideEvent(e);
}

void TF_ImpressaoEtiquetaSaldoProducao::TimerSaldoTimer() {
    Q_SaldoProducao.close();
    // Read from the station on each tick, so a change of item there shows on the next refresh.
    Q_SaldoProducao.paramByName("ID_TABELA_PCP").setValue(estacao_->detalhe("ID_TABELA_PCP"));
    Q_SaldoProducao.paramByName("SEQUENCIAL_PRODUTO").setValue(estacao_->detalhe("SEQUENCIAL_PRODUTO"));
    Q_SaldoProducao.open();
    Q_SaldoProducaoAfterOpen();
}

void TF_ImpressaoEtiquetaSaldoProducao::Q_SaldoProducaoAfterOpen() {
    QVector<ItemSaldo> itens;
    for (Q_SaldoProducao.first(); !Q_SaldoProducao.eof(); Q_SaldoProducao.next())
        itens << ItemSaldo{Q_SaldoProducao.fieldByName("TIPO_UNIDADE_MEDIDA").asString(),
                           Q_SaldoProducao.fieldByName("QUANTIDADE_PRODUZIR").asFloat(),
                           Q_SaldoProducao.fieldByName("CAIXAS").asFloat(), Q_SaldoProducao.fieldByName("PESO").asFloat()};
    // Rewinds after the loop so the header fields come from the first row.
    Q_SaldoProducao.first();
    // With no rows the order, contract and client fields are cleared.
    const bool comLinha = !Q_SaldoProducao.eof();
    ID_TABELA_PCP->setText(comLinha ? Q_SaldoProducao.fieldByName("ID_TABELA_PCP").asString() : QString());
    CONTRATO->setText(comLinha ? Q_SaldoProducao.fieldByName("CONTRATO").asString() : QString());
    CLIENTE->setText(comLinha ? Q_SaldoProducao.fieldByName("CLIENTE").asString() : QString());
    const kapro::env::FormatSettings& formato = kapro::env::formatSettings();
    // Numbers follow the environment's decimal and thousands separators.
    const Separadores sep{formato.decimalSeparator, formato.thousandSeparator};
    QStringList produzir, produzida, falta;
    // One line per unit, added to all three lists together, so with two units the lines of
    // produce, produced and remaining match by position.
    for (const SaldoUnidade& s : SaldoPorUnidade(itens)) {
        produzir << TextoQuantidadeSaldo(s.quantidadeProduzir, s.tipoUnidadeMedida, sep);
        produzida << TextoQuantidadeSaldo(s.quantidadeProduzida, s.tipoUnidadeMedida, sep);
        falta << TextoQuantidadeSaldo(s.faltaProduzir, s.tipoUnidadeMedida, sep);
    }
    QUANTIDADE_PRODUZIR->setText(produzir.join('\n'));
    QUANTIDADE_PRODUZIDA->setText(produzida.join('\n'));
    FALTA_PRODUZIR->setText(falta.join('\n'));
}
