/*
 * Runs the station's screens from a 100 ms timer as a state machine over Passo. Each tick finds
 * top-level windows by object name and reads their labels, buttons and the dynamic properties the
 * station sets (etiquetasImpressas, ultimaEtiquetaImpressa, pesagemConfirmada). It then either
 * waits or acts by posting keys, setting text or clicking, and moves on with vaiPara, which
 * restarts the tick count espera_ and the step clock desde_ that the retries and the time limit
 * read. Most steps first let respondeMensagem clear a message in the way. When a step overruns the
 * limit, desiste reports and ends the run; the corrections and reading steps are handed to
 * passoCorrecoes and passoLeitura until they return true.
 */
#include "Autopilot.h"

#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QDir>
#include <QProgressBar>
#include <QSpinBox>
#include <QLabel>
#include <QMessageBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>

namespace {
// At 100 ms a tick, a retry every 10 ticks comes about once a second, and one every 50 ticks about
// every five seconds.
constexpr int intervaloMs = 100;

// Each step waits for something the station does (a window, a field, a weight, a label it
// reports printed), however long a busy machine takes; the limit only ends a run that went
// wrong. KAPRO_PILOTO_LIMITE_S changes it.
qint64 limiteEtapaMs() {
    bool ok = false;
    // An unset, non-numeric, zero or negative value falls back to 300 s; KAPRO_PILOTO_LIMITE_S=60
    // gives 60000 ms. The variable is read again on every tick.
    const int s = qEnvironmentVariableIntValue("KAPRO_PILOTO_LIMITE_S", &ok);
    return (ok && s > 0 ? s : 300) * 1000LL;
}
} // namespace

// caixas is raised to at least 1, so the weighing loop runs once even for 0. The timer is parented
// to this object, so it is deleted with it.
Autopilot::Autopilot(QString senha, QString pasta, QString produto, int caixas, QObject* parent)
    : QObject(parent), senha_(std::move(senha)), pasta_(std::move(pasta)), produto_(std::move(produto)),
      caixas_(std::max(1, caixas)), timer_(new QTimer(this)) {
    timer_->setInterval(intervaloMs);
    connect(timer_, &QTimer::timeout, this, &Autopilot::tick);
}

// The picture folder and its parents are made before any salva. desde_ is started here because the
// first step, Login, is never entered through vaiPara.
void Autopilot::inicia() {
    QDir().mkpath(pasta_);
    desde_.start();
    timer_->start();
}

// Restarting both counters makes retry pacing and the time limit count from the step's start, not
// from the run's.
void Autopilot::vaiPara(Passo passo) {
    passo_ = passo;
    espera_ = 0;
    desde_.restart();
}

// The text desiste prints. Concluido waits for nothing, so it gives an empty string.
QString Autopilot::aguardando() const {
    switch (passo_) {
    case Passo::Login: return "a janela de login com o campo da senha";
    case Passo::Estacao: return "a janela da estação aberta";
    case Passo::Liberada: return "F1 liberar o campo do produto";
    case Passo::Produto: return QString("a ordem e a descrição do produto %1").arg(produto_);
    case Passo::Peso:
    case Passo::Multiplas: return "a balança oferecer um peso (F5 habilitado e peso bruto maior que zero)";
    case Passo::Confirmacao: return "a estação dizer o que a pesagem confirmada mandou imprimir";
    case Passo::Impressa: return "a estação dizer que a etiqueta da caixa foi impressa";
    case Passo::Quantidade: return "o diálogo de quantidade imprimir 2 etiquetas";
    case Passo::Reprocesso: return "a estação pronta para F7 (o diálogo de quantidade fechado)";
    case Passo::Identificacao: return QString("o diálogo de identificação aceitar a caixa %1 e fechar").arg(primeiraCaixa_);
    case Passo::ReprocessoPeso:
        return QString("a balança oferecer um peso para reprocessar a caixa %1 (F5 habilitado e peso bruto maior que zero)")
            .arg(primeiraCaixa_);
    case Passo::ReprocessoImpresso: return QString("a etiqueta que reprocessa a caixa %1 impressa").arg(primeiraCaixa_);
    case Passo::Correcoes:
        return QString("a reimpressão (F8) e o estorno (Alt+F11) da caixa %1, passo %2").arg(caixaCorrigida_).arg(etapaCorrecoes_);
    case Passo::Leitura: return QString("a leitura da pré-etiqueta e a confirmação da sua caixa, passo %1").arg(etapaLeitura_);
    case Passo::Concluido: return {};
    }
    return {};
}

void Autopilot::desiste() {
    // Elapsed milliseconds divided by 1000 give whole seconds: 300999 ms prints 300.
    std::printf("Piloto: a etapa %d não terminou em %lld s: aguardava %s\n", int(passo_), desde_.elapsed() / 1000,
                qPrintable(aguardando()));
    if (QWidget* estacao = janela("F_ImpressaoEtiquetas")) {
        auto texto = [estacao](const char* nome) {
            auto* l = estacao->findChild<QLabel*>(nome);
            return l ? l->text() : QString("?");
        };
        auto* confirma = estacao->findChild<QPushButton*>("BitBtn3");
        auto* produto = estacao->findChild<QLineEdit*>("Edit2");
        auto* ordem = estacao->findChild<QComboBox*>("cmbPrioridadeOP");
        std::printf("Piloto: a estação mostrava: produto \"%s\", ordem \"%s\", bruto \"%s\", tara \"%s\", "
                    "F5 %s, etiquetas impressas %d\n",
                    produto ? qPrintable(produto->text()) : "?", ordem ? qPrintable(ordem->currentText()) : "?",
                    qPrintable(texto("lblPesoBruto")), qPrintable(texto("lblTara")),
                    confirma && confirma->isEnabled() ? "habilitado" : "desabilitado", impressas(estacao));
    }
    // Every visible top-level window is listed with its non-empty label texts, joined and cut to
    // 200 characters.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) {
            QStringList textos;
            for (QLabel* l : w->findChildren<QLabel*>())
                if (!l->text().trimmed().isEmpty()) textos << l->text().trimmed();
            std::printf("Piloto: janela aberta: %s %s %s\n", qPrintable(w->objectName()), w->metaObject()->className(),
                        qPrintable(textos.join(" | ").left(200)));
        }
    // The timer stops before the windows are closed, so no tick acts on windows that are closing.
    // Closing every visible window ends the run.
    timer_->stop();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) w->close();
}

// Only visible windows match, so a hidden window counts as absent; the first match in
// topLevelWidgets order is returned.
QWidget* Autopilot::janela(const char* nome) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == nome && w->isVisible()) return w;
    return nullptr;
}

void Autopilot::salva(QWidget* w, const QString& nome) {
    // The picture goes to pasta_ under the step's name plus ".png": "login" gives
    // pasta_/login.png.
    const QString arquivo = QDir(pasta_).filePath(nome + ".png");
    w->grab().save(arquivo);
    std::printf("Imagem: %s\n", qPrintable(arquivo));
}

void Autopilot::tecla(QWidget* janela, int key, const QString& texto) {
    // Keys go where the operator's would: to the control that has the focus.
    QWidget* alvo = janela->focusWidget() ? janela->focusWidget() : janela;
    // postEvent queues the event and Qt takes ownership of it. The key is handled later in the
    // event loop, so its effect shows on a later tick. Press and release together make one typed
    // key.
    QCoreApplication::postEvent(alvo, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, texto));
    QCoreApplication::postEvent(alvo, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, texto));
}

// Returns true when it handled something, and callers then return and look again on the next tick.
// Only one message is handled per call.
bool Autopilot::respondeMensagem() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* caixa = qobject_cast<QMessageBox*>(w); caixa && caixa->isVisible()) {
            std::printf("Piloto: mensagem: %s\n", qPrintable(caixa->text().trimmed()));
            // Default button first, else the first button; a box with neither is only printed.
            if (QAbstractButton* b = caixa->defaultButton() ? caixa->defaultButton() : caixa->buttons().value(0)) b->click();
            return true;
        }
    for (const char* nome : {"F_ImpressaoEtiquetasMensagem", "F_MensagemPadrao", "TF_MensagemPadrao"}) {
        QWidget* mensagem = janela(nome);
        // When no window has the name as its object name, its class name is tried; the last
        // visible match wins.
        if (!mensagem)
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && QByteArray(w->metaObject()->className()) == nome) mensagem = w;
        if (!mensagem) continue;
        QStringList textos;
        for (QLabel* l : mensagem->findChildren<QLabel*>())
            if (!l->text().trimmed().isEmpty()) textos << l->text().trimmed();
        std::printf("Piloto: mensagem: %s\n", qPrintable(textos.join(" ")));
        // Sets the refusal flag the quantity step reads to press "&Imprimir" again.
        if (textos.join(" ").contains("Processo em andamento")) recusado_ = true;
        for (QPushButton* b : mensagem->findChildren<QPushButton*>())
            if (b->isVisible() && (b->text().contains("OK", Qt::CaseInsensitive) || b->objectName() == "btnOk")) {
                b->click();
                return true;
            }
        // With no OK button found, Esc is sent to dismiss the message.
        tecla(mensagem, Qt::Key_Escape);
        return true;
    }
    return false;
}

void Autopilot::tick() {
    // Counted before anything else, so the first tick of a step sees espera_ 1, and espera_ % 10
    // == 0 first holds on the tenth tick, about one second in.
    ++espera_;
    if (desde_.elapsed() > limiteEtapaMs()) return desiste();
    switch (passo_) {
    case Passo::Login:
        if (QWidget* login = janela("F_ImpressaoEtiquetasLogin")) {
            auto* senha = login->findChild<QLineEdit*>("Edit2");
            if (!senha) return;
            salva(login, "login");
            senha->setText(senha_);
            std::printf("Piloto: senha digitada no login\n");
            // Focus goes to the password field so the posted Enter reaches it through tecla's
            // focus lookup.
            senha->setFocus();
            tecla(login, Qt::Key_Return);
            vaiPara(Passo::Estacao);
        }
        return;
    case Passo::Estacao:
        if (QWidget* estacao = janela("F_ImpressaoEtiquetas")) {
            auto* producao = estacao->findChild<QPushButton*>("B_Producao");
            auto* produto = estacao->findChild<QLineEdit*>("Edit2");
            std::printf("Piloto: estação aberta; produto %s\n", produto && produto->isEnabled() ? "liberado" : "bloqueado");
            salva(estacao, "estacao_bloqueada");
            // F1 is sent on every tick the station window is visible, and a picture is saved each
            // time, until the production button is found.
            tecla(estacao, Qt::Key_F1);
            if (producao) {
                vaiPara(Passo::Liberada);
            }
        }
        return;
    case Passo::Liberada:
        if (QWidget* estacao = janela("F_ImpressaoEtiquetas")) {
            auto* produto = estacao->findChild<QLineEdit*>("Edit2");
            if (!produto || !produto->isEnabled()) {
                // A key sent while the window was still settling can be lost: press again, as
                // an operator would (F1 on a started station does nothing).
                if (espera_ % 10 == 0) tecla(estacao, Qt::Key_F1);
                return;
            }
            std::printf("Piloto: F1 liberou a estação\n");
            salva(estacao, "estacao_liberada");
            // The demo product, typed as the operator (or a reader) does, and Enter.
            produto->setFocus();
            // Each digit becomes its own key code: '7' gives Qt::Key_0 + 7, that is Qt::Key_7,
            // with "7" as the key's text.
            for (QChar c : produto_) tecla(estacao, Qt::Key_0 + (c.unicode() - '0'), QString(c));
            tecla(estacao, Qt::Key_Return, "\r");
            std::printf("Piloto: produto %s digitado\n", qPrintable(produto_));
            vaiPara(Passo::Produto);
        }
        return;
    case Passo::Produto:
        if (respondeMensagem()) return;
        if (QWidget* estacao = janela("F_ImpressaoEtiquetas")) {
            auto* ordem = estacao->findChild<QComboBox*>("cmbPrioridadeOP");
            auto* descricao = estacao->findChild<QLabel*>("Label5");
            auto* lote = estacao->findChild<QLabel*>("Label22");
            // The product counts as found only once the station has filled both the order box and
            // the description label.
            if (!ordem || ordem->currentText().isEmpty() || !descricao || descricao->text().isEmpty()) return;
            std::printf("Piloto: produto %s na ordem %s\n", qPrintable(produto_), qPrintable(ordem->currentText()));
            std::printf("Piloto: %s, lote %s\n", qPrintable(descricao->text()), lote ? qPrintable(lote->text()) : "");
            salva(estacao, "estacao_produto");
            vaiPara(Passo::Peso);
        }
        return;
    case Passo::Peso:
        // The scale offers a weight: the confirm button is enabled with a weight on the display.
        if (respondeMensagem()) return;
        if (QWidget* estacao = janela("F_ImpressaoEtiquetas")) {
            // Reset on every tick until the weight is confirmed, so the baseline is the count just
            // before F5, which Impressa compares against.
            impressasAntes_ = impressas(estacao);
            // Only the first weighing saves a picture.
            if (!confirmaPeso(estacao, pesadas_ == 0 ? "estacao_peso" : QString())) return;
            vaiPara(Passo::Confirmacao);
        }
        return;
    case Passo::Confirmacao:
        if (respondeMensagem()) return;
        if (QWidget* estacao = janela("F_ImpressaoEtiquetas")) {
            // What the confirmation handed to printing.
            const QString pesagem = estacao->property("pesagemConfirmada").toString();
            if (pesagem.isEmpty()) return;
            std::printf("Piloto: pesagem confirmada: %s\n", qPrintable(pesagem));
            // Cleared so a later confirmation is seen fresh and this one is not read again.
            estacao->setProperty("pesagemConfirmada", QString());
            vaiPara(Passo::Impressa);
        }
        return;
    case Passo::Impressa:
        // The label job tells the window each box it printed.
        if (respondeMensagem()) return;
        if (QWidget* estacao = janela("F_ImpressaoEtiquetas")) {
            if (impressas(estacao) <= impressasAntes_) return;
            const QString caixa = ultimaCaixa(estacao);
            if (primeiraCaixa_.isEmpty()) primeiraCaixa_ = caixa;
            std::printf("Piloto: etiqueta %s impressa\n", qPrintable(caixa));
            // The loop for caixas: with 3, Peso, Confirmacao and Impressa run three times before
            // the multiple-label weighing.
            if (++pesadas_ == 1) salva(estacao, "estacao_confirmada");
            if (pesadas_ < caixas_) {
                vaiPara(Passo::Peso);
                return;
            }
            // Multiple labels: the next weighing becomes two identical boxes.
            if (auto* multiplas = estacao->findChild<QCheckBox*>("CheckBox1"); multiplas && multiplas->isEnabled()) {
                multiplas->setChecked(true);
                std::printf("Piloto: múltiplas etiquetas ligado\n");
                vaiPara(Passo::Multiplas);
                return;
            }
            // Multiple labels go with a standard weight the operator may use; otherwise on to
            // reprocessing.
            std::printf("Piloto: múltiplas etiquetas indisponíveis nesta pesagem\n");
            vaiPara(Passo::Reprocesso);
        }
        return;
    case Passo::Multiplas:
        if (respondeMensagem()) return;
        if (QWidget* estacao = janela("F_ImpressaoEtiquetas")) {
            impressasAntes_ = impressas(estacao);
            if (!confirmaPeso(estacao, {})) return;
            vaiPara(Passo::Quantidade);
        }
        return;
    case Passo::Quantidade:
        if (respondeMensagem()) return;
        if (QWidget* dialogo = janela("F_ImpressaoEtiquetaQuantidade")) {
            auto* barra = dialogo->findChild<QProgressBar*>("Gauge1");
            auto* sair = dialogo->findChild<QPushButton*>("B_Sair");
            auto* status = dialogo->findChild<QLabel*>("Label2");
            // Only after the two labels were asked for, a refusal and an empty status label press
            // "&Imprimir" once more; the flag is cleared so it is pressed once per refusal.
            if (multiplas_ && recusado_ && status && status->text().isEmpty()) {
                recusado_ = false;
                // Refused while the box before was still printing: "&Imprimir" again.
                if (auto* imprimir = dialogo->findChild<QPushButton*>("SpeedButton2"))
                    QTimer::singleShot(0, imprimir, &QPushButton::click);
                return;
            }
            if (!multiplas_) {
                // Two labels: the quantity, then "&Imprimir".
                auto* quantidade = dialogo->findChild<QLineEdit*>("nedQtdEtq");
                if (!quantidade) return;
                auto* imprimir = dialogo->findChild<QPushButton*>("SpeedButton2");
                if (!imprimir) return;
                // The field's value is set through its "Value" property. The click is deferred
                // with singleShot(0) so it runs from the event loop, after tick returns.
                quantidade->setProperty("Value", 2.0);
                QTimer::singleShot(0, imprimir, &QPushButton::click);
                std::printf("Piloto: 2 etiquetas pedidas\n");
                multiplas_ = true;
                return;
            }
            QWidget* estacao = janela("F_ImpressaoEtiquetas");
            // Done only when the station reports at least two more labels than before and the
            // gauge has reached 2.
            if (!estacao || impressas(estacao) < impressasAntes_ + 2 || !barra || barra->value() < 2) return;
            std::printf("Piloto: %d etiquetas de uma pesagem impressas, até %s\n", barra->maximum(),
                        qPrintable(ultimaCaixa(estacao)));
            salva(dialogo, "quantidade_etiquetas");
            // Reprocesso then waits for this dialog to close before sending F7.
            if (sair) sair->click();
            vaiPara(Passo::Reprocesso);
        }
        return;
    case Passo::Reprocesso:
        if (respondeMensagem()) return;
        if (janela("F_ImpressaoEtiquetaQuantidade")) return;
        if (QWidget* estacao = janela("F_ImpressaoEtiquetas")) {
            // F7: the box to reprocess is asked for.
            pedeReprocesso(estacao);
            std::printf("Piloto: F7 reprocessa a caixa %s\n", qPrintable(primeiraCaixa_));
            vaiPara(Passo::Identificacao);
        }
        return;
    case Passo::Identificacao:
        if (respondeMensagem()) return;
        if (QWidget* dialogo = janela("F_ImpressaoEtiquetasDetalhe")) {
            auto* numero = dialogo->findChild<QLineEdit*>("Edit1");
            auto* motivo = dialogo->findChild<QLineEdit*>("Edit3");
            auto* ok = dialogo->findChild<QPushButton*>("SpeedButton2");
            if (!numero || !motivo || !ok) return;
            // Until the field holds the first box's number, it is typed and Enter is sent, and the
            // next tick checks again.
            if (numero->text().trimmed() != primeiraCaixa_) {
                // Typed, and Enter moves on: leaving the field looks the box up.
                numero->setFocus();
                numero->setText(primeiraCaixa_);
                tecla(dialogo, Qt::Key_Return, "\r");
                return;
            }
            // After the first attempt, F5 is repeated only every tenth tick while the dialog stays
            // open.
            if (!ok->isEnabled() || (reprocesso_ && espera_ % 10 != 0)) return;
            // The reason, and OK (again, should leaving a field have taken the first click).
            motivo->setFocus();
            motivo->setText("1");
            if (!reprocesso_) salva(dialogo, "identificacao_reprocesso");
            reprocesso_ = true;
            // F5 is what is sent in the dialog; the OK button is only checked for being enabled.
            tecla(dialogo, Qt::Key_F5);
            return;
        }
        // While no attempt was made and the dialog has not come, F7 is sent again every 50 ticks,
        // about five seconds, and only when no modal window is active.
        if (!reprocesso_) {
            // A key sent while the window was busy can be lost: F7 again, as an operator would.
            if (espera_ % 50 == 0 && !QApplication::activeModalWidget())
                if (QWidget* estacao = janela("F_ImpressaoEtiquetas")) pedeReprocesso(estacao);
            return;
        }
        {
            // The dialog is gone after an attempt: the box counts as identified.
            std::printf("Piloto: caixa %s identificada para reprocessar\n", qPrintable(primeiraCaixa_));
            vaiPara(Passo::ReprocessoPeso);
        }
        return;
    case Passo::ReprocessoPeso:
        if (respondeMensagem()) return;
        // The dialog reappearing sends the run back to identification. reprocesso_ stays true
        // there, so F5 is repeated every tenth tick.
        if (janela("F_ImpressaoEtiquetasDetalhe")) {
            // Still (or again) asking for the box: the identification goes on.
            vaiPara(Passo::Identificacao);
            return;
        }
        if (QWidget* estacao = janela("F_ImpressaoEtiquetas")) {
            impressasAntes_ = impressas(estacao);
            if (!confirmaPeso(estacao, {})) return;
            vaiPara(Passo::ReprocessoImpresso);
        }
        return;
    case Passo::ReprocessoImpresso:
        if (respondeMensagem()) return;
        if (QWidget* dialogo = janela("F_ImpressaoEtiquetasDetalhe")) {
            // The station asks for the next box to reprocess: none.
            if (auto* cancela = dialogo->findChild<QPushButton*>("SpeedButton1")) cancela->click();
            return;
        }
        if (QWidget* estacao = janela("F_ImpressaoEtiquetas")) {
            // As with Impressa, a label counts only once the station reports more than the
            // baseline taken before F5.
            if (impressas(estacao) <= impressasAntes_) return;
            std::printf("Piloto: caixa %s reprocessada na etiqueta %s\n", qPrintable(primeiraCaixa_),
                        qPrintable(ultimaCaixa(estacao)));
            salva(estacao, "estacao_reprocesso");
            pesagemAnterior_ = estacao->property("pesagemConfirmada").toString();
            vaiPara(Passo::Correcoes);
        }
        return;
    case Passo::Correcoes:
        // passoCorrecoes is called on every tick until it returns true.
        if (QWidget* estacao = janela("F_ImpressaoEtiquetas"); estacao && passoCorrecoes(estacao)) {
            vaiPara(Passo::Leitura);
        }
        return;
    case Passo::Leitura:
        if (QWidget* estacao = janela("F_ImpressaoEtiquetas"); estacao && passoLeitura(estacao)) {
            // Concluido is set directly and the timer stopped, so concluido() turns true and no
            // tick runs again.
            tecla(estacao, Qt::Key_Escape);
            passo_ = Passo::Concluido;
            timer_->stop();
        }
        return;
    case Passo::Concluido: return;
    }
}

void Autopilot::pedeReprocesso(QWidget* estacao) {
    // F7; on a line whose label panel takes F7 for order labels, the command's own button.
    auto* painel = estacao->findChild<QWidget*>("pnlEtiqueta");
    auto* botao = estacao->findChild<QPushButton*>("B_Reprocessamento");
    // The button's click is deferred with singleShot(0), as in the quantity dialog.
    if (painel && painel->isVisible() && botao)
        QTimer::singleShot(0, botao, &QPushButton::click);
    else
        tecla(estacao, Qt::Key_F7);
}

// A missing property reads as 0 through toInt, so a station that sets none counts no labels
// printed.
int Autopilot::impressas(QWidget* estacao) { return estacao->property("etiquetasImpressas").toInt(); }

QString Autopilot::ultimaCaixa(QWidget* estacao) { return estacao->property("ultimaEtiquetaImpressa").toString(); }

bool Autopilot::confirmaPeso(QWidget* estacao, const QString& imagem) {
    auto* confirma = estacao->findChild<QPushButton*>("BitBtn3");
    auto texto = [estacao](const char* nome) {
        auto* l = estacao->findChild<QLabel*>(nome);
        return l ? l->text() : QString();
    };
    // While the confirm button is disabled, the standard-weight field, if shown and enabled, is
    // focused and Tab is sent on ticks 5, 15, 25 and so on. Leaving the field makes the station
    // offer that weight.
    if (confirma && !confirma->isEnabled()) {
        // A standard weight is offered once its field is left, as the operator does with Tab.
        auto* padrao = estacao->findChild<QLineEdit*>("ndtPesoPadrao");
        if (padrao && padrao->isVisible() && padrao->isEnabled() && espera_ % 10 == 5) {
            QApplication::setActiveWindow(estacao);
            padrao->setFocus();
            tecla(estacao, Qt::Key_Tab, "\t");
        }
        return false;
    }
    if (!confirma || texto("lblPesoBruto").toDouble() <= 0) return false;
    std::printf("Piloto: balança ofereceu %s kg bruto, tara %s kg, líquido %s kg\n",
                qPrintable(texto("lblPesoBruto")), qPrintable(texto("lblTara")), qPrintable(texto("lblPesoLiquido")));
    if (!imagem.isEmpty()) salva(estacao, imagem);
    tecla(estacao, Qt::Key_F5);
    return true;
}
