#pragma once

// Jobs that run on a thread of their own and reach the windows only through blocking calls
// onto the UI thread, the way the label jobs do.
//
// The UI side is an AnfitriaoTarefas, made on the UI thread (the station window owns one). A job
// (a TarefaSincronizada) calls Synchronize(f): f runs on the UI thread, between its events, and
// the job waits for it. The danger of such calls is the UI thread waiting for a job that waits
// for the UI thread. AnfitriaoTarefas never does that:
//   - encerra() (the window is closing) first answers every call: a call not yet started is
//     dropped, a call in progress (say, a message still on screen, with the close requested
//     from inside it) lets its job go on at once; from then on Synchronize returns false
//     without waiting. Only then it waits for the jobs, which can no longer wait for it.
//   - aguarda() (wait for one job, as the label-quantity dialog does) waits in a local event
//     loop, so the job's calls keep being answered.
// A job is never stopped in the middle: closing lets each job finish its work (its calls just
// stop reaching the window), so nothing it was doing is left half done.
//
// Because a released call may still be running on the UI thread after its job went on, the
// function given to Synchronize must own what it uses (capture by value).

#include <QObject>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class TarefaSincronizada;

class AnfitriaoTarefas : public QObject {
    Q_OBJECT
public:
    // On the UI thread: the calls of the jobs run on the thread that makes this object.
    explicit AnfitriaoTarefas(QObject* parent = nullptr);
    // encerra().
    ~AnfitriaoTarefas() override;

    // UI thread: starts the job and keeps it (and the object) until it has ended.
    void inicia(const std::shared_ptr<TarefaSincronizada>& tarefa);

    // Any thread: runs f on the UI thread and waits for it. On the UI thread itself f runs at
    // once. True when f ran to its end; false when it did not run, or when closing let the job
    // go on while f was still running. An exception of f is raised again to the caller (not
    // for a released call).
    bool executa(const std::function<void()>& f);

    // UI thread: waits until the job has ended, answering its calls meanwhile; asks it first
    // to stop after the piece of work in hand when `interrompe`.
    void aguarda(TarefaSincronizada& tarefa, bool interrompe = false);

    // UI thread: the window is closing. Answers every call (see above), then waits for every
    // job to end. Safe from inside a call in progress; a second call does nothing.
    void encerra();
    // Any thread: whether encerra() has begun. Jobs may skip what only the window would see.
    bool encerrando() const { return encerrando_.load(); }

    // UI thread: jobs started and not yet ended.
    int tarefasAtivas() const;

private:
    struct Chamada;
    void roda(const std::shared_ptr<Chamada>& c);
    void terminou(TarefaSincronizada* t);

    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<std::shared_ptr<Chamada>> pendentes_;
    std::vector<std::shared_ptr<TarefaSincronizada>> tarefas_;
    std::atomic<bool> encerrando_{false};
};

// A job on its own thread. Derive and write Execute(); start it with AnfitriaoTarefas::inicia
// (or start() directly when it has no UI side: Synchronize then runs its function at once on
// the job's own thread, which is what tests of the job's work without a window want).
class TarefaSincronizada : public QThread {
    Q_OBJECT
public:
    explicit TarefaSincronizada(AnfitriaoTarefas* anfitriao = nullptr);
    // Waits for the thread when it still runs (never call it from the job's own thread).
    ~TarefaSincronizada() override;

    // True once Execute has ended, also after a failure.
    bool processoTerminado() const { return processoTerminado_.load(); }
    // Asks the job to stop after the piece of work in hand.
    void Terminate() { requestInterruption(); }

protected:
    virtual void Execute() = 0;
    // Runs f on the UI thread and waits (AnfitriaoTarefas::executa); false when it did not run.
    bool Synchronize(const std::function<void()>& f);
    bool Terminated() const { return isInterruptionRequested(); }
    // Whether the window is closing: what only the window would see may be skipped.
    bool janelaEncerrando() const { return anfitriao_ && anfitriao_->encerrando(); }

private:
    void run() final;

    AnfitriaoTarefas* anfitriao_;
    std::atomic<bool> processoTerminado_{false};
};
