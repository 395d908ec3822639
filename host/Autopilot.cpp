#include "Autopilot.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {
constexpr int intervaloMs = 100;
constexpr int limiteTicks = 300; // 30 s for each step
} // namespace

Autopilot::Autopilot(QString senha, QString pasta, QString produto, QObject* parent)
    : QObject(parent), senha_(std::move(senha)), pasta_(std::move(pasta)), produto_(std::move(produto)),
      timer_(new QTimer(this)) {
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
    for (const char* nome : {"F_ImpressaoEtiquetasMensagem", "F_MensagemPadrao"}) {
        QWidget* mensagem = janela(nome);
        if (!mensagem) continue;
        QStringList textos;
        for (QLabel* l : mensagem->findChildren<QLabel*>())
            if (!l->text().trimmed().isEmpty()) textos << l->text().trimmed();
        std::printf("Piloto: mensagem: %s\n", qPrintable(textos.join(" ")));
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
            auto* confirma = estacao->findChild<QPushButton*>("BitBtn3");
            auto texto = [estacao](const char* nome) {
                auto* l = estacao->findChild<QLabel*>(nome);
                return l ? l->text() : QString();
            };
            if (!confirma || !confirma->isEnabled() || texto("lblPesoBruto").toDouble() <= 0) return;
            std::printf("Piloto: balança ofereceu %s kg bruto, tara %s kg, líquido %s kg\n",
                        qPrintable(texto("lblPesoBruto")), qPrintable(texto("lblTara")),
                        qPrintable(texto("lblPesoLiquido")));
            salva(estacao, "estacao_peso");
            tecla(estacao, Qt::Key_F5);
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
            salva(estacao, "estacao_confirmada");
            pesagemAnterior_ = pesagem;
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
