/*
 * Bridges job threads and the UI thread with blocking calls. Synchronize hands its function to
 * executa, which queues a Chamada, posts roda to the host's thread and sleeps on the condition
 * variable until roda or encerra ends the call. Both change a call's state under one mutex, so
 * each call gets a single answer: Feita from roda, NaoExecutada or Liberada from encerra. The host
 * keeps each job it started in tarefas_ until terminou or encerra has waited for it.
 */
#include "TarefaSincronizada.h"

#include <QEventLoop>
#include <QMetaObject>

#include <algorithm>
#include <cstdio>

struct AnfitriaoTarefas::Chamada {
    // Pendente until roda claims it, Executando while f runs; encerra turns these into
    // NaoExecutada and Liberada; only roda sets Feita.
    enum class Estado { Pendente, Executando, Feita, NaoExecutada, Liberada };
    std::function<void()> f;
    Estado estado = Estado::Pendente;
    std::exception_ptr erro;
};

AnfitriaoTarefas::AnfitriaoTarefas(QObject* parent) : QObject(parent) {}

AnfitriaoTarefas::~AnfitriaoTarefas() { encerra(); }

void AnfitriaoTarefas::inicia(const std::shared_ptr<TarefaSincronizada>& tarefa) {
    if (encerrando()) {
        // No window to report to: the job still does its work, with its calls answered "not run".
        tarefa->start();
        tarefa->wait();
        return;
    }
    tarefas_.push_back(tarefa);
    TarefaSincronizada* t = tarefa.get();
    // Queued, so terminou runs on the host's thread; the raw pointer stays valid while tarefas_
    // holds the job.
    connect(t, &QThread::finished, this, [this, t] { terminou(t); }, Qt::QueuedConnection);
    tarefa->start();
}

void AnfitriaoTarefas::terminou(TarefaSincronizada* t) {
    const auto it = std::find_if(tarefas_.begin(), tarefas_.end(), [t](const auto& p) { return p.get() == t; });
    // Nothing is found when encerra has already cleared the list.
    if (it == tarefas_.end()) return;
    t->wait();
    // The station may still hold it to read processoTerminado; otherwise it goes now.
    tarefas_.erase(it);
}

bool AnfitriaoTarefas::executa(const std::function<void()>& f) {
    // Posting and waiting here would deadlock: the thread that must run roda is the one that would
    // wait.
    if (QThread::currentThread() == thread()) {
        if (encerrando()) return false;
        f();
        return true;
    }
    auto c = std::make_shared<Chamada>();
    c->f = f;
    {
        std::lock_guard lock(mutex_);
        // Checked under the mutex that encerra takes to set the flag, so a call is either refused
        // here or seen and answered by encerra.
        if (encerrando_) return false;
        pendentes_.push_back(c);
    }
    // The lambda owns its own copy of the Chamada pointer, so a released call outlives executa's
    // return.
    QMetaObject::invokeMethod(this, [this, c] { roda(c); }, Qt::QueuedConnection);
    std::unique_lock lock(mutex_);
    using E = Chamada::Estado;
    cv_.wait(lock, [&] { return c->estado == E::Feita || c->estado == E::NaoExecutada || c->estado == E::Liberada; });
    if (c->estado != E::Feita) return false;
    if (c->erro) std::rethrow_exception(c->erro);
    return true;
}

void AnfitriaoTarefas::roda(const std::shared_ptr<Chamada>& c) {
    using E = Chamada::Estado;
    {
        std::lock_guard lock(mutex_);
        // A call that encerra already marked NaoExecutada is not run.
        if (c->estado != E::Pendente) return;
        c->estado = E::Executando;
    }
    std::exception_ptr erro;
    try {
        c->f();
    } catch (...) {
        erro = std::current_exception();
    }
    {
        std::lock_guard lock(mutex_);
        // A call released meanwhile keeps Liberada: its result and exception are dropped, since
        // the job has already gone on.
        if (c->estado == E::Executando) {
            c->estado = E::Feita;
            c->erro = erro;
        }
        pendentes_.erase(std::remove(pendentes_.begin(), pendentes_.end(), c), pendentes_.end());
    }
    cv_.notify_all();
}

void AnfitriaoTarefas::aguarda(TarefaSincronizada& tarefa, bool interrompe) {
    if (interrompe) tarefa.Terminate();
    // Off the UI thread, or once closing has answered every call, a plain wait cannot block the
    // job.
    if (QThread::currentThread() != thread() || encerrando()) {
        tarefa.wait();
        return;
    }
    QEventLoop laco;
    connect(&tarefa, &QThread::finished, &laco, &QEventLoop::quit, Qt::QueuedConnection);
    // Started and not yet ended: wait here, answering its calls.
    if (tarefa.isRunning() && !tarefa.processoTerminado()) laco.exec();
    tarefa.wait();
}

void AnfitriaoTarefas::encerra() {
    using E = Chamada::Estado;
    {
        std::lock_guard lock(mutex_);
        if (encerrando_) return;
        encerrando_ = true;
        // A call in progress is on the UI thread's stack (the close came from inside it), so its
        // job is released rather than left waiting.
        for (const auto& c : pendentes_) c->estado = c->estado == E::Executando ? E::Liberada : E::NaoExecutada;
        pendentes_.clear();
    }
    cv_.notify_all();
    // No job waits for this thread any more.
    const auto tarefas = tarefas_;
    for (const auto& t : tarefas) t->wait();
    tarefas_.clear();
}

int AnfitriaoTarefas::tarefasAtivas() const {
    // Finished jobs still listed until terminou runs are not counted.
    return int(std::count_if(tarefas_.begin(), tarefas_.end(), [](const auto& t) { return !t->isFinished(); }));
}

TarefaSincronizada::TarefaSincronizada(AnfitriaoTarefas* anfitriao) : anfitriao_(anfitriao) {}

TarefaSincronizada::~TarefaSincronizada() {
    // Waiting from the job's own thread would never return.
    if (QThread::currentThread() != this) wait();
}

bool TarefaSincronizada::Synchronize(const std::function<void()>& f) {
    if (!anfitriao_) {
        f();
        return true;
    }
    return anfitriao_->executa(f);
}

void TarefaSincronizada::run() {
    try {
        Execute();
    } catch (const std::exception& e) {
        // Execute reports its own failures; this is the last word for what escaped it.
        std::fprintf(stderr, "kapro: tarefa encerrada por erro: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "kapro: tarefa encerrada por erro desconhecido\n");
    }
    // Set even after an exception, so waiters and readers see the end of every run.
    processoTerminado_ = true;
}
