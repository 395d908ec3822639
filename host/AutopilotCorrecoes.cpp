// The autopilot's corrections: the last box printed (the reprocessed one) reprinted with F8, authorized by
// the demo supervisor, then reversed with Alt+F11 while it is still within the plant's time
// limit for the last label.

#include "Autopilot.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

QWidget* visivelDaClasse(const char* classe) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && QByteArray(w->metaObject()->className()) == classe) return w;
    return nullptr;
}

// The station's own question window with its "Sim" button showing.
QPushButton* botaoSim(QWidget* mensagem) {
    if (!mensagem || !mensagem->isVisible()) return nullptr;
    auto* sim = mensagem->findChild<QPushButton*>("SpeedButton2");
    return sim && sim->isVisible() ? sim : nullptr;
}

} // namespace

bool Autopilot::passoCorrecoes(QWidget* estacao) {
    switch (etapaCorrecoes_) {
    case 0: {
        if (respondeMensagem()) return false;
        caixaCorrigida_ = ultimaCaixa(estacao);
        correcoesAntes_ = estacao->property("correcoesImpressas").toInt();
        auto* botao = estacao->findChild<QPushButton*>("B_UltimaEtiqueta");
        if (!botao || !botao->isEnabled()) return false;
        std::printf("Piloto: F8 reimprime a última etiqueta\n");
        QTimer::singleShot(0, botao, &QPushButton::click);
        etapaCorrecoes_ = 1;
        espera_ = 0;
        desde_.restart();
        return false;
    }
    case 1: {
        // Reprinting asks for the login of someone allowed to: the demo supervisor.
        QWidget* senha = visivelDaClasse("TF_VerificaSenha");
        if (!senha) return false;
        auto* usuario = senha->findChild<QLineEdit*>("Usuario");
        auto* campoSenha = senha->findChild<QLineEdit*>("Senha");
        if (!usuario || !campoSenha) return false;
        usuario->setText("SUPERVISOR");
        campoSenha->setText(senha_);
        QApplication::setActiveWindow(senha);
        campoSenha->setFocus();
        salva(senha, "reimpressao_senha");
        tecla(senha, Qt::Key_Return, "\r");
        std::printf("Piloto: reimpressão autorizada por SUPERVISOR\n");
        etapaCorrecoes_ = 2;
        espera_ = 0;
        desde_.restart();
        return false;
    }
    case 2: {
        if (respondeMensagem()) return false;
        if (visivelDaClasse("TF_VerificaSenha")) return false;
        if (estacao->property("correcoesImpressas").toInt() <= correcoesAntes_) return false;
        std::printf("Piloto: etiqueta %s reimpressa\n", qPrintable(estacao->property("ultimaCorrecaoImpressa").toString()));
        auto* botao = estacao->findChild<QPushButton*>("b_EstornaUltimaEtiqueta");
        if (!botao || !botao->isEnabled()) return false;
        std::printf("Piloto: Alt+F11 estorna a última etiqueta\n");
        QTimer::singleShot(0, botao, &QPushButton::click);
        etapaCorrecoes_ = 3;
        espera_ = 0;
        desde_.restart();
        return false;
    }
    case 3: {
        QPushButton* sim = botaoSim(janela("F_ImpressaoEtiquetasMensagem"));
        if (!sim) {
            // Refused while a box of the station is still at the printer: asked again after it.
            if (respondeMensagem()) etapaCorrecoes_ = 2;
            return false;
        }
        salva(janela("F_ImpressaoEtiquetasMensagem"), "estorno_pergunta");
        std::printf("Piloto: estorno confirmado\n");
        sim->click();
        etapaCorrecoes_ = 4;
        espera_ = 0;
        desde_.restart();
        return false;
    }
    case 4:
        // The outcome is the station's message ("Estorno de Etiqueta realizado com sucesso!", or
        // why not), answered and printed by respondeMensagem.
        if (respondeMensagem()) {
            etapaCorrecoes_ = 5;
            salva(estacao, "estacao_estorno");
        }
        return false;
    default:
        if (respondeMensagem()) return false;
        std::printf("Piloto: caixa %s reimpressa e estornada\n", qPrintable(caixaCorrigida_));
        // A reversal ends the production mode: F1 starts it again, as the operator does.
        tecla(estacao, Qt::Key_F1);
        std::printf("Piloto: F1 volta à produção\n");
        return true;
    }
}
