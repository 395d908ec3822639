/*
 * Drives the label-printing station through a fixed road of faults and records how it behaves:
 * login, product 1001 with its order, a normal box, then the scale stopped and restarted, the
 * database restarted, a blocked product, a frozen printer, and finally Esc. monta builds the
 * ordered list of steps once; tick polls the current step's predicate every 100 ms and moves on
 * when it returns true or when, past its time limit, its timeout handler returns true, otherwise
 * the run is ended and the open windows are closed. Actions outside the program are asked of an
 * external script through pedido.txt in pasta_, and the script answers by writing the same
 * numbered line to feito.txt. Snapshots such as impressasAntes_, ordemAntes_ and listaAntes_ carry
 * what one step saw to the steps that check it, while ticks_ and desde_ measure the current step
 * only.
 */
#include "AutopilotFalhas.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>

namespace {

// Period of the poll: with ticks_ counted per step, a check like ticks_ >= 10 means roughly one
// second of polling.
constexpr int intervaloMs = 100;
// 1001 is the product the road labels; 1004 must be refused with the blocked-product message
// checked in the refusal step.
const QString produto = QStringLiteral("1001");
const QString produtoBloqueado = QStringLiteral("1004");
// The scale the script starts again offers another weight than the first one (19.850 kg), so a
// display left as it was is never taken for a reading.
constexpr double pesoBalancaReligada = 21.35;

// A message's text on one line of the run's output.
QString umaLinha(QString texto) {
    // Newlines become spaces and simplified collapses the runs of whitespace, so "Erro\n  ao
    // gravar" prints as "Erro ao gravar".
    texto.replace('\n', ' ');
    return texto.simplified();
}

// A weight the display shows as none: no figure at all (empty, dashes), or zero.
bool semPeso(const QString& texto) {
    QString t = texto.trimmed();
    // Text with no digit at all, such as "" or "---", counts as no weight without trying to parse
    // it.
    if (std::none_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); })) return true;
    t.replace(',', '.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    // Only a parsed zero counts as no weight: "19,850" gives false, and digits that fail to parse
    // also give false.
    return t.isEmpty() || (ok && v == 0);
}

} // namespace

// The timer is parented to this object, and the whole road is built here by monta, so inicia only
// has to start the polling.
AutopilotFalhas::AutopilotFalhas(QString senha, QString pasta, QObject* parent)
    : QObject(parent), senha_(std::move(senha)), pasta_(std::move(pasta)), timer_(new QTimer(this)) {
    timer_->setInterval(intervaloMs);
    connect(timer_, &QTimer::timeout, this, &AutopilotFalhas::tick);
    monta();
}

void AutopilotFalhas::inicia() {
    // Any request or answer left in the folder is removed first, so atendido can only match an
    // answer written during this run.
    QDir().mkpath(pasta_);
    QFile::remove(QDir(pasta_).filePath("pedido.txt"));
    QFile::remove(QDir(pasta_).filePath("feito.txt"));
    // desde_ times the first step's limit from the moment the polling starts.
    desde_.start();
    timer_->start();
}

// Steps run in the order they are added; aguardando is only printed when the step runs out of
// time.
void AutopilotFalhas::etapa(QString aguardando, std::function<bool()> feita, int limiteS,
                            std::function<bool()> aoEsgotar) {
    etapas_.push_back({std::move(aguardando), std::move(feita), limiteS, std::move(aoEsgotar)});
}

void AutopilotFalhas::verificado(const QString& texto) { std::printf("Piloto: verificado: %s\n", qPrintable(texto)); }

// A failure is collected and printed but does not stop the road; only a step timing out without a
// handler does.
void AutopilotFalhas::falhou(const QString& texto) {
    falhas_ << texto;
    std::printf("Piloto: FALHOU: %s\n", qPrintable(texto));
}

void AutopilotFalhas::tick() {
    // A step that clicks may open a window with a loop of its own, where the timer goes on.
    if (atual_ >= etapas_.size() || emTick_) return;
    // The Fim guard clears emTick_ on every way out of this call, including the early return after
    // encerra.
    emTick_ = true;
    struct Fim {
        bool& b;
        ~Fim() { b = false; }
    } fim{emTick_};
    // ticks_ is 1 on a step's first poll, which the steps that do a one-time setup on ticks_ == 1
    // depend on.
    ++ticks_;
    Etapa& e = etapas_[atual_];
    bool feita = e.feita();
    // The limit is in seconds and compared in 64-bit milliseconds: a limit of 30 expires once
    // desde_ passes 30000 ms.
    if (!feita && desde_.elapsed() > e.limiteS * 1000LL) {
        // A handler returning true counts the step as done, which lets the road go on after
        // recording a failure; no handler, or false, dumps the state and ends the run.
        if (e.aoEsgotar && e.aoEsgotar()) {
            feita = true;
        } else {
            std::printf("Piloto: a etapa %zu não terminou em %d s: aguardava %s\n", atual_ + 1, e.limiteS,
                        qPrintable(e.aguardando));
            // The station's fields are printed to show what it displayed when the wait ran out.
            if (estacao())
                std::printf("Piloto: a estação mostrava: produto \"%s\", ordem \"%s\", bruto \"%s\", tara \"%s\", F5 %s\n",
                            qPrintable(produtoDigitado()),
                            qPrintable(ordem()), qPrintable(rotulo("lblPesoBruto")), qPrintable(rotulo("lblTara")),
                            f5Habilitado() ? "habilitado" : "desabilitado");
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible())
                    std::printf("Piloto: janela aberta: %s %s\n", qPrintable(w->objectName()), w->metaObject()->className());
            // encerra moves atual_ past the last step, so every later tick returns at once.
            encerra();
            return;
        }
    }
    if (!feita) return;
    // Moving on resets ticks_ and desde_, so the next step's limit and first-tick setup start from
    // zero.
    ++atual_;
    ticks_ = 0;
    desde_.restart();
    // Output is flushed at each step so the log keeps up with the road.
    std::fflush(stdout);
    // concluido_ is set only when the last step finished; encerra stops the timer without setting
    // it.
    if (atual_ >= etapas_.size()) {
        concluido_ = true;
        timer_->stop();
    }
}

void AutopilotFalhas::encerra() {
    timer_->stop();
    // Marks the road as finished before closing the windows, so a tick from a nested event loop
    // does nothing.
    atual_ = etapas_.size();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) w->close();
}

// ------------------------------------------------------------------ the script's side

void AutopilotFalhas::pede(const QString& acao) {
    // Each request is numbered, e.g. "3 banco-reinicia", so an answer still holding "2
    // balanca-religa" never matches the new one.
    pedido_ = QString("%1 %2").arg(++pedidos_).arg(acao);
    // Written aside and renamed, so the script never reads half a line.
    const QString destino = QDir(pasta_).filePath("pedido.txt");
    QFile f(destino + ".novo");
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        f.write(pedido_.toUtf8() + "\n");
        f.close();
        // The old file is removed first because QFile::rename does not overwrite an existing
        // target.
        QFile::remove(destino);
        f.rename(destino);
    }
    std::printf("Piloto: pedido ao roteiro: %s\n", qPrintable(acao));
    std::fflush(stdout);
}

// Until the script writes feito.txt with exactly the current request line, this returns false and
// the step keeps polling.
bool AutopilotFalhas::atendido() const {
    QFile f(QDir(pasta_).filePath("feito.txt"));
    if (!f.open(QIODevice::ReadOnly)) return false;
    return QString::fromUtf8(f.readAll()).trimmed() == pedido_;
}

// ------------------------------------------------------------------ what the station shows

QWidget* AutopilotFalhas::janela(const char* nome) {
    // Only visible windows match, so a hidden station counts as absent and the helpers below
    // return empty values.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == nome && w->isVisible()) return w;
    return nullptr;
}

QWidget* AutopilotFalhas::estacao() const { return janela("F_ImpressaoEtiquetas"); }

QString AutopilotFalhas::rotulo(const char* nome) const {
    QWidget* w = estacao();
    auto* l = w ? w->findChild<QLabel*>(nome) : nullptr;
    return l ? l->text() : QString();
}

bool AutopilotFalhas::lampada(const char* nome) const {
    QWidget* w = estacao();
    QWidget* l = w ? w->findChild<QWidget*>(nome) : nullptr;
    // A lamp is lit only if its widget exists and carries a true "acesa" property.
    return l && l->property("acesa").toBool();
}

bool AutopilotFalhas::f5Habilitado() const {
    QWidget* w = estacao();
    // F5 is the BitBtn3 button; its enabled state is taken as whether F5 would be accepted.
    auto* b = w ? w->findChild<QPushButton*>("BitBtn3") : nullptr;
    return b && b->isEnabled();
}

bool AutopilotFalhas::pesoReligado() const {
    QString bruto = rotulo("lblPesoBruto");
    bruto.replace(',', '.');
    // "21,350" becomes 21.35 and matches within 0.0005; the first scale's 19.850 does not, and
    // unparsable text reads as 0.
    return qAbs(bruto.toDouble() - pesoBalancaReligada) < 0.0005;
}

bool AutopilotFalhas::pesoOferecido() const {
    QString bruto = rotulo("lblPesoBruto");
    bruto.replace(',', '.');
    // A weight counts as offered only when F5 is enabled and the gross weight is above zero.
    return f5Habilitado() && bruto.toDouble() > 0;
}

int AutopilotFalhas::impressas() const {
    QWidget* w = estacao();
    // The print counter is compared with impressasAntes_, taken by confirma just before each F5.
    return w ? w->property("etiquetasImpressas").toInt() : 0;
}

QString AutopilotFalhas::ultimaCaixa() const {
    QWidget* w = estacao();
    return w ? w->property("ultimaEtiquetaImpressa").toString() : QString();
}

QString AutopilotFalhas::produtoDigitado() const {
    QWidget* w = estacao();
    auto* campo = w ? w->findChild<QLineEdit*>("Edit2") : nullptr;
    return campo ? campo->text() : QString();
}

QString AutopilotFalhas::ordem() const {
    QWidget* w = estacao();
    auto* c = w ? w->findChild<QComboBox*>("cmbPrioridadeOP") : nullptr;
    return c ? c->currentText() : QString();
}

// Each row's cells are joined with spaces and rows with " | ", giving one string to compare before
// and after.
QString AutopilotFalhas::ultimasCaixas() const {
    QWidget* w = estacao();
    auto* grade = w ? w->findChild<QTableView*>("DBCtrlGrid1") : nullptr;
    QAbstractItemModel* m = grade ? grade->model() : nullptr;
    if (!m) return {};
    QStringList linhas;
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList celulas;
        for (int c = 0; c < m->columnCount(); ++c) celulas << m->index(r, c).data().toString();
        linhas << celulas.join(" ");
    }
    return linhas.join(" | ");
}

// Returns the first visible message window, either a QMessageBox or one of the station's own
// message and error windows matched by name or class; texto is filled only when given.
QWidget* AutopilotFalhas::mensagem(QString* texto) const {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible()) continue;
        if (auto* caixa = qobject_cast<QMessageBox*>(w)) {
            if (texto) *texto = umaLinha(QStringList{caixa->text(), caixa->informativeText()}.join(" "));
            return w;
        }
        const QByteArray classe = w->metaObject()->className();
        if (w->objectName() == "F_ImpressaoEtiquetasMensagem" || w->objectName() == "F_Erro" ||
            classe == "TF_MensagemPadrao" || classe == "TF_Erro") {
            if (texto) {
                QStringList textos;
                for (QLabel* l : w->findChildren<QLabel*>())
                    if (!l->isHidden() && !l->text().trimmed().isEmpty()) textos << l->text().trimmed();
                for (QTextEdit* t : w->findChildren<QTextEdit*>())
                    if (!t->isHidden() && !t->toPlainText().trimmed().isEmpty()) textos << t->toPlainText().trimmed();
                for (QPlainTextEdit* t : w->findChildren<QPlainTextEdit*>())
                    if (!t->isHidden() && !t->toPlainText().trimmed().isEmpty()) textos << t->toPlainText().trimmed();
                *texto = textos.isEmpty() ? QString("(%1 sem texto)").arg(w->objectName()) : umaLinha(textos.join(" "));
            }
            return w;
        }
    }
    return nullptr;
}

void AutopilotFalhas::respondeComClique(QWidget* m) {
    if (auto* caixa = qobject_cast<QMessageBox*>(m)) {
        // A QMessageBox is answered with its default button, or the first button when none is the
        // default.
        if (QAbstractButton* b = caixa->defaultButton() ? caixa->defaultButton() : caixa->buttons().value(0)) b->click();
        return;
    }
    // The station's own windows are answered by the first visible button showing OK or named
    // btnOk; without one the window is closed.
    for (QPushButton* b : m->findChildren<QPushButton*>())
        if (b->isVisible() && (b->text().contains("OK", Qt::CaseInsensitive) || b->objectName() == "btnOk")) {
            b->click();
            return;
        }
    m->close();
}

bool AutopilotFalhas::escolheBalanca(int indice) {
    QWidget* w = estacao();
    auto* c = w ? w->findChild<QComboBox*>("cmbBalanca") : nullptr;
    // Returns false when there is no scale list or the index is past its end; true only means the
    // choice was scheduled.
    if (!c || indice >= c->count()) return false;
    // Outside the tick: choosing a scale may show a message with a loop of its own.
    QTimer::singleShot(0, c, [c, indice] {
        c->setCurrentIndex(indice);
        // activated is emitted by hand because setCurrentIndex does not emit it, so code connected
        // to it runs as for a user's choice.
        emit c->activated(indice);
    });
    std::printf("Piloto: balança %d escolhida: %s\n", indice, qPrintable(c->itemText(indice)));
    return true;
}

void AutopilotFalhas::tecla(QWidget* alvo, int key, const QString& texto) {
    // Keys go where the operator's would: to the control that has the focus.
    QWidget* destino = alvo->focusWidget() ? alvo->focusWidget() : alvo;
    // The key events are posted, so they are handled after this tick returns.
    QCoreApplication::postEvent(destino, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, texto));
    QCoreApplication::postEvent(destino, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, texto));
}

void AutopilotFalhas::digitaProduto(const QString& codigo) {
    QWidget* w = estacao();
    auto* campo = w ? w->findChild<QLineEdit*>("Edit2") : nullptr;
    if (!campo) return;
    QApplication::setActiveWindow(w);
    campo->setFocus();
    // Selecting all first makes the typed code replace the previous one.
    campo->selectAll();
    // Each digit maps to its key, e.g. '4' gives Qt::Key_0 + 4, which is Qt::Key_4; codes are
    // expected to be digits only.
    for (QChar c : codigo) tecla(w, Qt::Key_0 + (c.unicode() - '0'), QString(c));
    tecla(w, Qt::Key_Return, "\r");
    std::printf("Piloto: produto %s digitado\n", qPrintable(codigo));
}

void AutopilotFalhas::confirma() {
    QWidget* w = estacao();
    if (!w) return;
    // The print count and a cleared pesagemConfirmada are the baseline against which the effect of
    // this F5 is judged.
    impressasAntes_ = impressas();
    w->setProperty("pesagemConfirmada", QString());
    std::printf("Piloto: F5 (bruto \"%s\", líquido \"%s\")\n", qPrintable(rotulo("lblPesoBruto")),
                qPrintable(rotulo("lblPesoLiquido")));
    tecla(w, Qt::Key_F5);
}

bool AutopilotFalhas::nadaConfirmado(int minimoMs) {
    QWidget* w = estacao();
    if (w && !w->property("pesagemConfirmada").toString().isEmpty()) return true; // seen by the caller
    // A change in the print count also means the F5 did something.
    if (impressas() != impressasAntes_) return true;
    // The key has long been handled when the time and some ticks have passed.
    return desde_.elapsed() >= minimoMs && ticks_ >= 10;
}

// ------------------------------------------------------------------ the road

void AutopilotFalhas::monta() {
    // The login, the unlocked station and the demo product with its order.
    etapa("a janela de login com o campo da senha", [this] {
        // The password goes straight into the login's Edit2 field and Return submits it.
        QWidget* login = janela("F_ImpressaoEtiquetasLogin");
        auto* senha = login ? login->findChild<QLineEdit*>("Edit2") : nullptr;
        if (!senha) return false;
        senha->setText(senha_);
        senha->setFocus();
        tecla(login, Qt::Key_Return);
        std::printf("Piloto: senha digitada no login\n");
        return true;
    });
    etapa("F1 liberar o campo do produto", [this] {
        QWidget* w = estacao();
        if (!w) return false;
        auto* campo = w->findChild<QLineEdit*>("Edit2");
        if (campo && campo->isEnabled()) {
            std::printf("Piloto: F1 liberou a estação\n");
            digitaProduto(produto);
            return true;
        }
        // F1 is sent on ticks 1, 11, 21 and so on, once a second, until the product field is
        // enabled.
        if (ticks_ % 10 == 1) tecla(w, Qt::Key_F1);
        return false;
    });
    // Shared by several steps: any open message is printed and answered, and the step waits until
    // the order and the description are filled, then snapshots order, description, lot and tare.
    auto produtoComOrdem = [this] {
        QString texto;
        if (QWidget* m = mensagem(&texto)) {
            std::printf("Piloto: mensagem: %s\n", qPrintable(texto));
            respondeComClique(m);
            return false;
        }
        if (ordem().isEmpty() || rotulo("Label5").isEmpty()) return false;
        ordemAntes_ = ordem();
        descricaoAntes_ = rotulo("Label5");
        loteAntes_ = rotulo("Label22");
        taraAntes_ = rotulo("lblTara");
        std::printf("Piloto: produto %s na ordem %s: %s, lote %s, tara %s\n", qPrintable(produto), qPrintable(ordemAntes_),
                    qPrintable(descricaoAntes_), qPrintable(loteAntes_), qPrintable(taraAntes_));
        return true;
    };
    etapa("a ordem e a descrição do produto 1001", produtoComOrdem);

    // A box labelled as usual: the network printer of the road is there.
    auto rotulaCaixa = [this](const QString& quando) {
        // Each call adds two steps: wait for a weight and press F5, then wait for the print count
        // to rise.
        etapa("a balança oferecer um peso (F5 habilitado e peso bruto maior que zero) " + quando, [this] {
            QString texto;
            if (QWidget* m = mensagem(&texto)) {
                std::printf("Piloto: mensagem: %s\n", qPrintable(texto));
                respondeComClique(m);
                return false;
            }
            if (!pesoOferecido()) return false;
            confirma();
            return true;
        });
        etapa("a etiqueta da caixa impressa " + quando, [this, quando] {
            QString texto;
            if (QWidget* m = mensagem(&texto)) {
                std::printf("Piloto: mensagem: %s\n", qPrintable(texto));
                respondeComClique(m);
                return false;
            }
            if (impressas() <= impressasAntes_) return false;
            std::printf("Piloto: etiqueta %s impressa %s\n", qPrintable(ultimaCaixa()), qPrintable(quando));
            return true;
        }, 120, [this, quando] {
            falhou("nenhuma etiqueta impressa " + quando);
            return true;
        });
    };
    rotulaCaixa("antes das falhas");

    // 1. The scale taken away: no weight, no confirmation.
    etapa("o roteiro parar a balança", [this] {
        // The request is written once; later polls only check whether the script has answered it.
        if (pedido_.isEmpty() || !pedido_.endsWith("balanca-para")) pede("balanca-para");
        return atendido();
    });
    etapa("os pesos em branco, as lâmpadas apagadas e F5 desabilitado sem a balança", [this] {
        // All four must hold at once: both weights blank or zero, F5 disabled and the confirmation
        // lamp off.
        if (!semPeso(rotulo("lblPesoBruto")) || !semPeso(rotulo("lblPesoLiquido")) || f5Habilitado() ||
            lampada("LedConfirma"))
            return false;
        verificado(QString("sem a balança: bruto \"%1\", líquido \"%2\", F5 desabilitado, lâmpada de confirmação apagada, "
                           "lâmpada da balança %3")
                       .arg(rotulo("lblPesoBruto"), rotulo("lblPesoLiquido"), lampada("StatusBalanca") ? "acesa" : "apagada"));
        return true;
    }, 30, [this] {
        falhou(QString("30 s depois de a balança parar a estação ainda mostrava bruto \"%1\", líquido \"%2\", F5 %3, "
                       "lâmpada de confirmação %4")
                   .arg(rotulo("lblPesoBruto"), rotulo("lblPesoLiquido"), f5Habilitado() ? "habilitado" : "desabilitado",
                        lampada("LedConfirma") ? "acesa" : "apagada"));
        return true;
    });
    // One-poll step: the F5 is pressed here and judged in the next step.
    etapa("F5 sem a balança", [this] {
        confirma();
        return true;
    });
    etapa("F5 sem a balança não confirmar nada", [this] {
        // Waits at least 1.5 s and 10 ticks, unless a confirmation or a print shows up sooner.
        if (!nadaConfirmado(1500)) return false;
        QWidget* w = estacao();
        const QString confirmada = w ? w->property("pesagemConfirmada").toString() : QString();
        if (!confirmada.isEmpty() || impressas() != impressasAntes_)
            falhou("F5 sem a balança confirmou uma pesagem: " + confirmada);
        else
            verificado("F5 sem a balança não confirmou nenhuma caixa");
        // Any message the refused F5 raised is answered before moving on.
        if (QWidget* m = mensagem()) respondeComClique(m);
        return true;
    });
    etapa("o roteiro religar a balança", [this] {
        if (!pedido_.endsWith("balanca-religa")) pede("balanca-religa");
        return atendido();
    });
    etapa("a estação voltar a ler a balança religada no mesmo caminho (bruto 21,350 kg)", [this] {
        if (!pesoOferecido() || !pesoReligado()) return false;
        verificado("a estação voltou a ler a balança religada sem ação do operador: bruto " + rotulo("lblPesoBruto"));
        return true;
    }, 60, [this] {
        falhou("60 s depois de religada, a estação não voltou a ler a balança; o operador troca de balança e volta");
        // The operator's way around it: another scale, then back (the next step).
        trocouBalanca_ = escolheBalanca(1);
        return true;
    });
    etapa("a balança de plataforma escolhida de novo", [this] {
        // With no switch made, this step passes on its first poll.
        if (!trocouBalanca_) return true;
        if (QWidget* m = mensagem()) {
            respondeComClique(m);
            return false;
        }
        // The other scale is left for at least a second before the first one is chosen again.
        if (desde_.elapsed() < 1000 || ticks_ < 10) return false;
        escolheBalanca(0);
        trocouBalanca_ = false;
        return true;
    });
    rotulaCaixa("depois de a balança voltar");

    // 2. The database restarted under the station: the next box with the same order.
    etapa("o roteiro reiniciar o PostgreSQL", [this] {
        // The order, product and lot are snapshot before the restart, and the message list and F5
        // count are reset for the next step.
        if (!pedido_.endsWith("banco-reinicia")) {
            ordemAntes_ = ordem();
            produtoAntes_ = produtoDigitado();
            loteAntes_ = rotulo("Label22");
            mensagensVistas_.clear();
            tentativasF5_ = 0;
            pede("banco-reinicia");
        }
        return atendido();
    });
    etapa("a caixa seguinte etiquetada depois de o banco voltar (no máximo uma mensagem antes)", [this] {
        QString texto;
        if (QWidget* m = mensagem(&texto)) {
            mensagensVistas_ << texto;
            std::printf("Piloto: mensagem: %s\n", qPrintable(texto));
            respondeComClique(m);
            return false;
        }
        // Success needs at least one F5 sent by this step and a rise in the print count.
        if (tentativasF5_ > 0 && impressas() > impressasAntes_) {
            std::printf("Piloto: etiqueta %s impressa depois de o banco voltar\n", qPrintable(ultimaCaixa()));
            // One message is tolerated after the restart; two or more count as a failure.
            if (mensagensVistas_.size() > 1)
                falhou(QString("depois de o banco voltar a estação deu %1 mensagens antes da caixa: %2")
                           .arg(mensagensVistas_.size())
                           .arg(mensagensVistas_.join(" / ")));
            else
                verificado(QString("caixa %1 etiquetada depois de o banco voltar, com %2 F5 e %3 mensagem(ns)")
                               .arg(ultimaCaixa())
                               .arg(tentativasF5_)
                               .arg(mensagensVistas_.size()));
            const QString agora = ordem();
            const QString produtoAgora = produtoDigitado();
            if (agora != ordemAntes_ || produtoAgora != produtoAntes_ || rotulo("Label22") != loteAntes_)
                falhou(QString("depois de o banco voltar: ordem \"%1\" (antes \"%2\"), produto \"%3\" (antes \"%4\"), lote "
                               "\"%5\" (antes \"%6\")")
                           .arg(agora, ordemAntes_, produtoAgora, produtoAntes_, rotulo("Label22"), loteAntes_));
            else
                verificado("a estação manteve a ordem " + agora + ", o produto " + produtoAgora + " e o lote " +
                           loteAntes_);
            return true;
        }
        // A job in hand (confirmed, not yet printed) is waited for; the next F5 only once the
        // station had time to answer the one before.
        QWidget* w = estacao();
        // While a confirmed weighing has not printed yet, no new F5 is sent.
        if (!w || (!w->property("pesagemConfirmada").toString().isEmpty() && impressas() == impressasAntes_))
            return false;
        // At most three F5 presses are made while waiting for the database.
        if (!pesoOferecido() || tentativasF5_ >= 3) return false;
        // Presses are spaced 3 s apart: after one at 4000 ms the next waits until 7000 ms.
        if (tentativasF5_ > 0 && desde_.elapsed() - ultimoF5Ms_ < 3000) return false;
        ++tentativasF5_;
        ultimoF5Ms_ = desde_.elapsed();
        confirma();
        return false;
    }, 120, [this] {
        falhou(QString("a estação não etiquetou a caixa depois de o banco voltar (%1 F5, mensagens: %2); ordem \"%3\" "
                       "(antes \"%4\")")
                   .arg(tentativasF5_)
                   .arg(mensagensVistas_.join(" / "), ordem(), ordemAntes_));
        // The operator types the product again, to go on.
        digitaProduto(produto);
        return true;
    });
    etapa("a ordem e a descrição do produto 1001 antes do produto bloqueado", [this, produtoComOrdem] {
        // Should the order be gone, the operator types another product of the order and then
        // this one again, until the order is back.
        if (ticks_ % 50 == 1 && !mensagem() && (ordem().isEmpty() || produtoDigitado() != produto))
            digitaProduto(produtoDigitado() == produto ? QStringLiteral("1002") : produto);
        // Done only when the field holds 1001 and the order and description are back.
        return produtoDigitado() == produto && produtoComOrdem();
    });

    // 3. A blocked product: the station message answered with Enter, F5 refused, tare kept.
    etapa("a recusa do produto bloqueado", [this] {
        // First poll: tare and description are kept, then the blocked product is typed; the
        // message is looked for on later polls.
        if (ticks_ == 1) {
            taraAntes_ = rotulo("lblTara");
            descricaoAntes_ = rotulo("Label5");
            digitaProduto(produtoBloqueado);
            return false;
        }
        QString texto;
        QWidget* m = mensagem(&texto);
        if (!m) return false;
        std::printf("Piloto: mensagem: %s\n", qPrintable(texto));
        // The refusal must be this exact station message; any other text is a failure.
        if (texto.contains("O Produto informado está bloqueado. Verifique!"))
            verificado("o produto 1004 foi recusado: " + texto);
        else
            falhou("o produto 1004 deu outra mensagem: " + texto);
        // Enter, as an operator answers it.
        QApplication::setActiveWindow(m);
        tecla(m, Qt::Key_Return, "\r");
        std::printf("Piloto: mensagem respondida com Enter\n");
        return true;
    });
    etapa("a mensagem respondida com Enter não voltar", [this] {
        QString texto;
        if (QWidget* m = mensagem(&texto)) {
            // A message seen within 500 ms may be the one still closing, so it is not counted yet.
            if (desde_.elapsed() < 500) return false; // the answer may still be on its way
            falhou("a mensagem voltou depois do Enter: " + texto);
            respondeComClique(m);
            return true;
        }
        // With no message for 2 s and 20 ticks, the Enter is taken as having closed it for good.
        if (desde_.elapsed() < 2000 || ticks_ < 20) return false;
        verificado("a mensagem fechou com Enter e não voltou");
        return true;
    });
    etapa("F5 recusado para o produto bloqueado", [this] {
        if (ticks_ == 1) {
            if (f5Habilitado())
                falhou("F5 continuou habilitado depois do produto bloqueado");
            else
                verificado("F5 desabilitado depois do produto bloqueado");
            const QString tara = rotulo("lblTara");
            // The tare counts as kept when it is unchanged or shows no weight at all.
            if (tara == taraAntes_ || semPeso(tara))
                verificado(QString("a tara não passou a ser de outro produto: \"%1\" (antes \"%2\")").arg(tara, taraAntes_));
            else
                falhou(QString("a tara mudou com o produto bloqueado: \"%1\" (antes \"%2\")").arg(tara, taraAntes_));
            std::printf("Piloto: descrição depois da recusa: \"%s\" (antes \"%s\")\n", qPrintable(rotulo("Label5")),
                        qPrintable(descricaoAntes_));
            // F5 is pressed on the first poll; later polls wait for nadaConfirmado before judging
            // it.
            confirma();
            return false;
        }
        if (!nadaConfirmado(1500)) return false;
        QWidget* w = estacao();
        const QString confirmada = w ? w->property("pesagemConfirmada").toString() : QString();
        if (!confirmada.isEmpty() || impressas() != impressasAntes_)
            falhou("F5 confirmou uma pesagem com o produto bloqueado: " + confirmada);
        else
            verificado("F5 não confirmou nada com o produto bloqueado");
        if (QWidget* m = mensagem()) respondeComClique(m);
        return true;
    });
    etapa("o produto 1001 de novo", [this] {
        if (QWidget* m = mensagem()) {
            respondeComClique(m);
            return false;
        }
        // 1001 is typed again once no message is open; the next step waits for its order.
        digitaProduto(produto);
        return true;
    });
    etapa("a ordem e a descrição do produto 1001 de novo", produtoComOrdem);

    // 4. A printer that stops answering: nothing in the list until the take-back.
    etapa("o roteiro congelar a impressora", [this] {
        if (!pedido_.endsWith("impressora-congela")) pede("impressora-congela");
        return atendido();
    });
    etapa("a balança oferecer um peso com a impressora parada", [this] {
        if (QWidget* m = mensagem()) {
            respondeComClique(m);
            return false;
        }
        if (!pesoOferecido()) return false;
        // The list and the last box are snapshot before pressing F5 with the printer frozen.
        listaAntes_ = ultimasCaixas();
        caixaAntes_ = ultimaCaixa();
        listaMostrouCaixa_ = false;
        std::printf("Piloto: Últimas Caixas antes: %s\n", qPrintable(listaAntes_));
        confirma();
        return true;
    });
    etapa("a estação devolver a etiqueta que a impressora não recebeu", [this] {
        QString texto;
        if (QWidget* m = mensagem(&texto)) {
            std::printf("Piloto: mensagem: %s\n", qPrintable(texto));
            // A message ends the wait; if the list never changed meanwhile, that is recorded as
            // verified.
            if (!listaMostrouCaixa_) verificado("Últimas Caixas não mostrou caixa nova durante a espera pela impressora");
            respondeComClique(m);
            return true;
        }
        if (!listaMostrouCaixa_ && ultimasCaixas() != listaAntes_) {
            listaMostrouCaixa_ = true;
            falhou("Últimas Caixas mudou durante a espera pela impressora: " + ultimasCaixas());
        }
        // A rising print count while the printer is frozen is a failure and ends the step.
        if (impressas() > impressasAntes_) {
            falhou("a etiqueta " + ultimaCaixa() + " foi dada como impressa com a impressora parada");
            return true;
        }
        return false;
    }, 120);
    etapa("Últimas Caixas depois da devolução", [this] {
        if (QWidget* m = mensagem()) {
            respondeComClique(m);
            return false;
        }
        // The list is judged only after a second and 10 ticks, giving it time to refresh.
        if (desde_.elapsed() < 1000 || ticks_ < 10) return false;
        if (ultimasCaixas() == listaAntes_)
            verificado("Últimas Caixas não mostra a caixa devolvida");
        else
            falhou("Últimas Caixas mostra outra lista depois da devolução: " + ultimasCaixas() + " (antes: " + listaAntes_ + ")");
        return true;
    });
    etapa("o roteiro matar e religar a impressora", [this] {
        if (!pedido_.endsWith("impressora-religa")) pede("impressora-religa");
        return atendido();
    });
    rotulaCaixa("depois de a impressora voltar");

    etapa("a estação fechada com Esc", [this] {
        if (QWidget* m = mensagem()) {
            respondeComClique(m);
            return false;
        }
        // Esc goes to the station to close it; this is the last step, so the next tick sets
        // concluido_.
        if (QWidget* w = estacao()) tecla(w, Qt::Key_Escape);
        std::printf("Piloto: Esc\n");
        return true;
    });
}
