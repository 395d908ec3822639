// Jobs on their own thread with blocking calls onto the UI thread, on the test's real event
// loop (this program's main thread is the UI thread). A deadlock here would hang: every wait
// in these tests is bounded by a watchdog that fails the program instead.

#include "support/CaoDeGuarda.h"
#include "labels/TarefaSincronizada.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// A job that runs the given body on its thread.
class Tarefa : public TarefaSincronizada {
public:
    Tarefa(AnfitriaoTarefas* a, std::function<void(Tarefa&)> corpo) : TarefaSincronizada(a), corpo_(std::move(corpo)) {}
    ~Tarefa() override { wait(); }
    using TarefaSincronizada::Synchronize;
    using TarefaSincronizada::janelaEncerrando;
    using TarefaSincronizada::Terminated;

protected:
    void Execute() override { corpo_(*this); }

private:
    std::function<void(Tarefa&)> corpo_;
};

// Runs the event loop until the condition holds.
void processaAte(const std::function<bool()>& condicao) {
    while (!condicao()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
}

} // namespace

TEST(TarefaSincronizada, AsChamadasRodamNaInterfaceEmOrdemEAJanelaEspera) {
    CaoDeGuarda guarda(60);
    AnfitriaoTarefas anfitriao;
    std::vector<int> ordem;
    std::vector<Qt::HANDLE> threads;
    QString erro;
    auto t = std::make_shared<Tarefa>(&anfitriao, [&](Tarefa& self) {
        for (int i = 0; i < 5; ++i)
            EXPECT_TRUE(self.Synchronize([&, i] {
                ordem.push_back(i);
                threads.push_back(QThread::currentThreadId());
            }));
        // An exception of the call reaches the job.
        try {
            self.Synchronize([] { throw std::runtime_error("falha na janela"); });
        } catch (const std::runtime_error& e) {
            erro = e.what();
        }
    });
    anfitriao.inicia(t);
    anfitriao.aguarda(*t);

    EXPECT_TRUE(t->processoTerminado());
    EXPECT_EQ(ordem, (std::vector<int>{0, 1, 2, 3, 4}));
    for (Qt::HANDLE h : threads) EXPECT_EQ(h, QThread::currentThreadId());
    EXPECT_EQ(erro, "falha na janela");
}

TEST(TarefaSincronizada, FecharComUmaChamadaPendenteNaoTravaENaoPerdeOTrabalho) {
    CaoDeGuarda guarda(60);
    auto anfitriao = std::make_unique<AnfitriaoTarefas>();
    std::atomic<bool> pediu{false};
    std::atomic<bool> rodou{false};
    std::atomic<int> trabalhoDepois{0};
    bool respostaDaChamada = true;
    bool viuEncerrando = false;
    auto t = std::make_shared<Tarefa>(anfitriao.get(), [&](Tarefa& self) {
        pediu = true;
        respostaDaChamada = self.Synchronize([&] { rodou = true; });
        viuEncerrando = self.janelaEncerrando();
        // The job goes on to its end; further calls answer at once.
        for (int i = 0; i < 3; ++i) {
            EXPECT_FALSE(self.Synchronize([&] { rodou = true; }));
            ++trabalhoDepois;
        }
    });
    anfitriao->inicia(t);
    // The job is waiting for the UI thread, which does not answer: it closes instead.
    while (!pediu) QThread::msleep(1);
    QThread::msleep(20);
    anfitriao->encerra();

    EXPECT_TRUE(t->processoTerminado());
    EXPECT_FALSE(rodou);
    EXPECT_FALSE(respostaDaChamada);
    EXPECT_TRUE(viuEncerrando);
    EXPECT_EQ(trabalhoDepois, 3);
    // The window goes away; the job object stays readable for whoever kept it.
    anfitriao.reset();
    EXPECT_TRUE(t->processoTerminado());
}

TEST(TarefaSincronizada, FecharDeDentroDeUmaChamadaLiberaATarefa) {
    CaoDeGuarda guarda(60);
    AnfitriaoTarefas anfitriao;
    std::atomic<bool> tarefaSeguiu{false};
    bool resposta = true;
    bool chamadaTerminou = false;
    auto t = std::make_shared<Tarefa>(&anfitriao, [&](Tarefa& self) {
        // A message on screen; the station closes while it is still up.
        resposta = self.Synchronize([&anfitriao, &chamadaTerminou] {
            anfitriao.encerra();
            chamadaTerminou = true;
        });
        tarefaSeguiu = true;
    });
    anfitriao.inicia(t);
    processaAte([&] { return t->processoTerminado(); });

    EXPECT_TRUE(tarefaSeguiu);
    EXPECT_TRUE(chamadaTerminou);
    // Released, not answered: the job knows the call did not finish for it.
    EXPECT_FALSE(resposta);
}

TEST(TarefaSincronizada, AguardarRespondeAsChamadasEPedirParaPararParaEntreUmaEtapaEOutra) {
    CaoDeGuarda guarda(60);
    AnfitriaoTarefas anfitriao;
    std::atomic<int> etapas{0};
    std::atomic<bool> comecou{false};
    auto t = std::make_shared<Tarefa>(&anfitriao, [&](Tarefa& self) {
        comecou = true;
        for (int i = 0; i < 1000 && !self.Terminated(); ++i) {
            self.Synchronize([] {});
            ++etapas;
            QThread::msleep(1);
        }
    });
    anfitriao.inicia(t);
    while (!comecou) QThread::msleep(1);
    anfitriao.aguarda(*t, true);
    EXPECT_TRUE(t->processoTerminado());
    EXPECT_LT(etapas, 1000);
    EXPECT_EQ(anfitriao.tarefasAtivas(), 0);
}

TEST(TarefaSincronizada, VariasTarefasFechandoNoMeio) {
    CaoDeGuarda guarda(60);
    auto anfitriao = std::make_unique<AnfitriaoTarefas>();
    std::atomic<int> chamadas{0};
    std::vector<std::shared_ptr<Tarefa>> tarefas;
    for (int k = 0; k < 8; ++k) {
        tarefas.push_back(std::make_shared<Tarefa>(anfitriao.get(), [&](Tarefa& self) {
            for (int i = 0; i < 200; ++i) self.Synchronize([&] { ++chamadas; });
        }));
        anfitriao->inicia(tarefas.back());
    }
    processaAte([&] { return chamadas > 50; });
    anfitriao.reset();
    for (const auto& t : tarefas) EXPECT_TRUE(t->processoTerminado());
    EXPECT_GT(chamadas, 50);
}

TEST(TarefaSincronizada, SemAnfitriaoAsChamadasRodamNaPropriaTarefa) {
    Qt::HANDLE onde = nullptr;
    Tarefa t(nullptr, [&](Tarefa& self) { self.Synchronize([&] { onde = QThread::currentThreadId(); }); });
    t.start();
    t.wait();
    EXPECT_NE(onde, nullptr);
    EXPECT_NE(onde, QThread::currentThreadId());
}
