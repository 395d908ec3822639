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
constexpr int intervaloMs = 100;
constexpr int limiteTicks = 300; // 30 s for each step
} // namespace

Autopilot::Autopilot(QString senha, QString pasta, QString produto, int caixas, QObject* parent)
    : QObject(parent), senha_(std::move(senha)), pasta_(std::move(pasta)), produto_(std::move(produto)),
      caixas_(std::max(1, caixas)), timer_(new QTimer(this)) {
    timer_->setInterval(intervaloMs);
    connect(timer_, &QTimer::timeout, this, &Autopilot::tick);
}

void Autopilot::inicia() {
    QDir().mkpath(pasta_);
    timer_->start();
}

QWidget* Autopilot::janela(const char* nome) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == nome && w->isVisible()) return w;
    return nullptr;
}

void Autopilot::salva(QWidget* w, const QString& nome) {
    const QString arquivo = QDir(pasta_).filePath(nome + ".png");
    w->grab().save(arquivo);
    std::printf("Imagem: %s\n", qPrintable(arquivo));
}

void Autopilot::tecla(QWidget* janela, int key, const QString& texto) {
    // Keys go where the operator's would: to the control that has the focus.
    QWidget* alvo = janela->focusWidget() ? janela->focusWidget() : janela;
    QCoreApplication::postEvent(alvo, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, texto));
    QCoreApplication::postEvent(alvo, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, texto));
}

bool Autopilot::respondeMensagem() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* caixa = qobject_cast<QMessageBox*>(w); caixa && caixa->isVisible()) {
            std::printf("Piloto: mensagem: %s\n", qPrintable(caixa->text().trimmed()));
            if (QAbstractButton* b = caixa->defaultButton() ? caixa->defaultButton() : caixa->buttons().value(0)) b->click();
            return true;
        }
    for (const char* nome : {"F_ImpressaoEtiquetasMensagem", "F_MensagemPadrao", "TF_MensagemPadrao"}) {
        QWidget* mensagem = janela(nome);
        if (!mensagem)
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && QByteArray(w->metaObject()->className()) == nome) mensagem = w;
        if (!mensagem) continue;
        QStringList textos;
        for (QLabel* l : mensagem->findChildren<QLabel*>())
            if (!l->text().trimmed().isEmpty()) textos << l->text().trimmed();
        std::printf("Piloto: mensagem: %s\n", qPrintable(textos.join(" ")));
        if (textos.join(" ").contains("Processo em andamento")) recusado_ = true;
        for (QPushButton* b : mensagem->findChildren<QPushButton*>())
            if (b->isVisible() && (b->text().contains("OK", Qt::CaseInsensitive) || b->objectName() == "btnOk")) {
                b->click();
                return true;
            }
        tecla(mensagem, Qt::Key_Escape);
        return true;
    }
    return false;
}

void Autopilot::tick() {
    if (++espera_ > limiteTicks) {
        std::printf("Piloto: a etapa %d não terminou a tempo\n", int(passo_));
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) {
                QStringList textos;
                for (QLabel* l : w->findChildren<QLabel*>())
                    if (!l->text().trimmed().isEmpty()) textos << l->text().trimmed();
                std::printf("Piloto: janela aberta: %s %s %s\n", qPrintable(w->objectName()), w->metaObject()->className(),
                            qPrintable(textos.join(" | ").left(200)));
            }
        timer_->stop();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->close();
        return;
    }
    switch (passo_) {
    case Passo::Login:
        if (QWidget* login = janela("F_ImpressaoEtiquetasLogin")) {
            auto* senha = login->findChild<QLineEdit*>("Edit2");
            if (!senha) return;
            salva(login, "login");
            senha->setText(senha_);
            std::printf("Piloto: senha digitada no login\n");
            senha->setFocus();
            tecla(login, Qt::Key_Return);
            passo_ = Passo::Estacao;
            espera_ = 0;
        }
        return;
    case Passo::Estacao:
        if (QWidget* estacao = janela("F_ImpressaoEtiquetas")) {
            auto* producao = estacao->findChild<QPushButton*>("B_Producao");
            auto* produto = estacao->findChild<QLineEdit*>("Edit2");
            std::printf("Piloto: estação aberta; produto %s\n", produto && produto->isEnabled() ? "liberado" : "bloqueado");
            salva(estacao, "estacao_bloqueada");
            tecla(estacao, Qt::Key_F1);
            if (producao) {
                passo_ = Passo::Liberada;
                espera_ = 0;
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
            for (QChar c : produto_) tecla(estacao, Qt::Key_0 + (c.unicode() - '0'), QString(c));
            tecla(estacao, Qt::Key_Return, "\r");
            std::printf("Piloto: produto %s digitado\n", qPrintable(produto_));
            passo_ = Passo::Produto;
            espera_ = 0;
        }
        return;
    case Passo::Produto:
        if (respondeMensagem()) return;
        if (QWidget* estacao = janela("F_ImpressaoEtiquetas")) {
            auto* ordem = estacao->findChild<QComboBox*>("cmbPrioridadeOP");
            auto* descricao = estacao->findChild<QLabel*>("Label5");
            auto* lote = estacao->findChild<QLabel*>("Label22");
            if (!ordem || ordem->currentText().isEmpty() || !descricao || descricao->text().isEmpty()) return;
            std::printf("Piloto: produto %s na ordem %s\n", qPrintable(produto_), qPrintable(ordem->currentText()));
            std::printf("Piloto: %s, lote %s\n", qPrintable(descricao->text()), lote ? qPrintable(lote->text()) : "");
            salva(estacao, "estacao_produto");
            passo_ = Passo::Peso;
            espera_ = 0;
        }
        return;
    case Passo::Peso:
        // The scale offers a weight: the confirm button is enabled with a weight on the display.
        if (respondeMensagem()) return;
        if (QWidget* estacao = janela("F_ImpressaoEtiquetas")) {
            impressasAntes_ = impressas(estacao);
            if (!confirmaPeso(estacao, pesadas_ == 0 ? "estacao_peso" : QString())) return;
            passo_ = Passo::Confirmacao;
            espera_ = 0;
        }
        return;
    case Passo::Confirmacao:
        if (respondeMensagem()) return;
        if (QWidget* estacao = janela("F_ImpressaoEtiquetas")) {
            // What the confirmation handed to printing.
            const QString pesagem = estacao->property("pesagemConfirmada").toString();
            if (pesagem.isEmpty()) return;
            std::printf("Piloto: pesagem confirmada: %s\n", qPrintable(pesagem));
            estacao->setProperty("pesagemConfirmada", QString());
            passo_ = Passo::Impressa;
            espera_ = 0;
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
            if (++pesadas_ == 1) salva(estacao, "estacao_confirmada");
            espera_ = 0;
            if (pesadas_ < caixas_) {
                passo_ = Passo::Peso;
                return;
            }
            // Multiple labels: the next weighing becomes two identical boxes.
            if (auto* multiplas = estacao->findChild<QCheckBox*>("CheckBox1"); multiplas && multiplas->isEnabled()) {
                multiplas->setChecked(true);
                std::printf("Piloto: múltiplas etiquetas ligado\n");
                passo_ = Passo::Multiplas;
                return;
            }
            // Multiple labels go with a standard weight the operator may use; otherwise on to
            // reprocessing.
            std::printf("Piloto: múltiplas etiquetas indisponíveis nesta pesagem\n");
            passo_ = Passo::Reprocesso;
        }
        return;
    case Passo::Multiplas:
        if (respondeMensagem()) return;
        if (QWidget* estacao = janela("F_ImpressaoEtiquetas")) {
            impressasAntes_ = impressas(estacao);
            if (!confirmaPeso(estacao, {})) return;
            passo_ = Passo::Quantidade;
            espera_ = 0;
        }
        return;
    case Passo::Quantidade:
        if (respondeMensagem()) return;
        if (QWidget* dialogo = janela("F_ImpressaoEtiquetaQuantidade")) {
            auto* barra = dialogo->findChild<QProgressBar*>("Gauge1");
            auto* sair = dialogo->findChild<QPushButton*>("B_Sair");
            auto* status = dialogo->findChild<QLabel*>("Label2");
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
                quantidade->setProperty("Value", 2.0);
                QTimer::singleShot(0, imprimir, &QPushButton::click);
                std::printf("Piloto: 2 etiquetas pedidas\n");
                multiplas_ = true;
                return;
            }
            QWidget* estacao = janela("F_ImpressaoEtiquetas");
            if (!estacao || impressas(estacao) < impressasAntes_ + 2 || !barra || barra->value() < 2) return;
            std::printf("Piloto: %d etiquetas de uma pesagem impressas, até %s\n", barra->maximum(),
                        qPrintable(ultimaCaixa(estacao)));
            salva(dialogo, "quantidade_etiquetas");
            if (sair) sair->click();
            passo_ = Passo::Reprocesso;
            espera_ = 0;
        }
        return;
    case Passo::Reprocesso:
        if (respondeMensagem()) return;
        if (janela("F_ImpressaoEtiquetaQuantidade")) return;
        if (QWidget* estacao = janela("F_ImpressaoEtiquetas")) {
            // F7: the box to reprocess is asked for. On a line whose label panel takes F7 for
            // order labels, the command's own button.
            auto* painel = estacao->findChild<QWidget*>("pnlEtiqueta");
            auto* botao = estacao->findChild<QPushButton*>("B_Reprocessamento");
            if (painel && painel->isVisible() && botao)
                QTimer::singleShot(0, botao, &QPushButton::click);
            else
                tecla(estacao, Qt::Key_F7);
            std::printf("Piloto: F7 reprocessa a caixa %s\n", qPrintable(primeiraCaixa_));
            passo_ = Passo::Identificacao;
            espera_ = 0;
        }
        return;
    case Passo::Identificacao:
        if (respondeMensagem()) return;
        if (QWidget* dialogo = janela("F_ImpressaoEtiquetasDetalhe")) {
            auto* numero = dialogo->findChild<QLineEdit*>("Edit1");
            auto* motivo = dialogo->findChild<QLineEdit*>("Edit3");
            auto* ok = dialogo->findChild<QPushButton*>("SpeedButton2");
            if (!numero || !motivo || !ok) return;
            if (numero->text().trimmed() != primeiraCaixa_) {
                // Typed, and Enter moves on: leaving the field looks the box up.
                numero->setFocus();
                numero->setText(primeiraCaixa_);
                tecla(dialogo, Qt::Key_Return, "\r");
                return;
            }
            if (!ok->isEnabled() || (reprocesso_ && espera_ % 10 != 0)) return;
            // The reason, and OK (again, should leaving a field have taken the first click).
            motivo->setFocus();
            motivo->setText("1");
            if (!reprocesso_) salva(dialogo, "identificacao_reprocesso");
            reprocesso_ = true;
            tecla(dialogo, Qt::Key_F5);
            return;
        }
        if (reprocesso_) {
            std::printf("Piloto: caixa %s identificada para reprocessar\n", qPrintable(primeiraCaixa_));
            passo_ = Passo::ReprocessoPeso;
            espera_ = 0;
        }
        return;
    case Passo::ReprocessoPeso:
        if (respondeMensagem()) return;
        if (janela("F_ImpressaoEtiquetasDetalhe")) return;
        if (QWidget* estacao = janela("F_ImpressaoEtiquetas")) {
            impressasAntes_ = impressas(estacao);
            if (!confirmaPeso(estacao, {})) return;
            passo_ = Passo::ReprocessoImpresso;
            espera_ = 0;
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
            if (impressas(estacao) <= impressasAntes_) return;
            std::printf("Piloto: caixa %s reprocessada na etiqueta %s\n", qPrintable(primeiraCaixa_),
                        qPrintable(ultimaCaixa(estacao)));
            salva(estacao, "estacao_reprocesso");
            pesagemAnterior_ = estacao->property("pesagemConfirmada").toString();
            passo_ = Passo::Correcoes;
            espera_ = 0;
        }
        return;
    case Passo::Correcoes:
        if (QWidget* estacao = janela("F_ImpressaoEtiquetas"); estacao && passoCorrecoes(estacao)) {
            passo_ = Passo::Leitura;
            espera_ = 0;
        }
        return;
    case Passo::Leitura:
        if (QWidget* estacao = janela("F_ImpressaoEtiquetas"); estacao && passoLeitura(estacao)) {
            tecla(estacao, Qt::Key_Escape);
            passo_ = Passo::Concluido;
            timer_->stop();
        }
        return;
    case Passo::Concluido: return;
    }
}

int Autopilot::impressas(QWidget* estacao) { return estacao->property("etiquetasImpressas").toInt(); }

QString Autopilot::ultimaCaixa(QWidget* estacao) { return estacao->property("ultimaEtiquetaImpressa").toString(); }

bool Autopilot::confirmaPeso(QWidget* estacao, const QString& imagem) {
    auto* confirma = estacao->findChild<QPushButton*>("BitBtn3");
    auto texto = [estacao](const char* nome) {
        auto* l = estacao->findChild<QLabel*>(nome);
        return l ? l->text() : QString();
    };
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
