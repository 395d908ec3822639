#pragma once

// TGeraEtiquetaTesteira: the thread that runs one label job. For each label it numbers the
// box, validates the job, stores the label record with its companions and shelf position,
// marks second copies, prints the primary and the secondary layout, takes the record back
// when it was not printed, and reports to the window: messages, progress, refreshes and a
// short confirmation.
//
// The station's promise, kept label by label: a label is stored and printed, or not stored
// (taken back with its numbered reason); each label's outcome is its own; a job that ends
// early is a failure; progress counts only labels printed (or stored, for a job that does not
// print).
//
// How it runs:
//   - one job at a time per process for the printer ports: the port lock is taken before the
//     job numbers or reports anything, and held to its end (not for the spooler switch);
//   - each label's statements run inside a kapro::db::ThreadSessionScope (the thread's own
//     connection, or the station's serialised); the store is one transaction, the take-back
//     another;
//   - the window is reached only through EfeitosGeraEtiqueta, on the UI thread, and never
//     from inside a database scope: messages raised while a label is processed wait until the
//     label is done (its transaction closed) and are then shown in order, each waited for.

#include "ContextoImpressaoLayout.h"
#include "RegistroEtiqueta.h"
#include "TEtiqueta.h"
#include "TarefaSincronizada.h"

#include "platform/io/MapaPortas.h"
#include "platform/io/SaidaImpressora.h"

#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class EfeitosGeraEtiqueta;
class NumeradorCaixa;
class SaidaEtiqueta;
struct PedidoLayout;

// The process-wide port lock: one label job at a time prints on the station's ports.
class TFixCriticalSection {
public:
    void Enter() { m_.lock(); }
    void Leave() { m_.unlock(); }
    bool TryEnter() { return m_.try_lock(); }
    std::mutex& mutex() { return m_; }

private:
    std::mutex m_;
};
TFixCriticalSection& TravaPortaImpressora();

struct ConfiguracaoGeraEtiqueta {
    kapro::io::LimitesImpressao limites;
    // The station's port map when not given.
    std::optional<kapro::io::MapaPortas> mapa;
    // Folder of classic layouts' work files; empty: the station's own (PastaTrabalhoPadrao()).
    QString pastaTrabalho;
    // How long the confirmation panel stays on after a label (skipped while the window closes).
    int pausaConfirmacaoMs = 800;
    // Makes the printer outputs of one label (their messages go to the callback); the station's
    // roads (SaidaEstacao) when not given.
    std::function<std::unique_ptr<SaidaEtiqueta>(kapro::io::MostraMensagemImpressora)> criaSaida;
};

class TGeraEtiquetaTesteira : public TarefaSincronizada, private ContextoImpressaoLayout {
public:
    // Copies the job and starts it: through `anfitriao` when given (the window's), which then
    // keeps the job until it ends; otherwise on its own, with the effects called on the job's
    // thread. `efeitos` may be null: messages then go to the error output.
    static std::shared_ptr<TGeraEtiquetaTesteira> CriarEtq(const TEtiqueta& etq, EfeitosGeraEtiqueta* efeitos,
                                                           AnfitriaoTarefas* anfitriao,
                                                           ConfiguracaoGeraEtiqueta configuracao = {});
    ~TGeraEtiquetaTesteira() override;

    // Read these once processoTerminado() is true.
    const TEtiqueta& etiqueta() const { return etiqueta_; }
    // Labels printed (or stored, for a job that does not print).
    int etiquetasImpressas() const { return impressas_; }
    // The job ended early (an abort: the remaining labels were not processed).
    bool trabalhoAbortado() const { return abortado_; }
    // The job went through: every label printed and no abort.
    bool sucesso() const { return !abortado_ && impressas_ == etiqueta_.qtdEtiquetas; }
    // Statements the job sent to the database (round trips), for benches and tools.
    qint64 idasAoBanco() const { return idas_; }

    // The thread's fields, as the station names them.
    bool validouEtq = false;
    bool etiquetaImpressa = false;
    bool Impressaodll = false;
    QString mensagemSincronizada;
    int tamanhoFonteMsg = 0;
    bool disparaSomErro = false;
    QString dataBaseNameThread = QStringLiteral("data_base");

protected:
    void Execute() override;

private:
    TGeraEtiquetaTesteira(const TEtiqueta& etq, EfeitosGeraEtiqueta* efeitos, AnfitriaoTarefas* anfitriao,
                          ConfiguracaoGeraEtiqueta configuracao);

    struct Desfecho {
        bool sucesso = false;      // printed (or stored, when the job does not print)
        bool conta = false;        // counts in the progress
        bool abortado = false;     // the job ends here, without progress
        bool encerra = false;      // the job ends after this label's progress (return jobs)
        bool vinculouInternas = false;
    };
    Desfecho ProcessaEtiqueta(int indice, NumeradorCaixa& numerador);
    void Imprime(Desfecho& d);
    // One line of the station log per label: its box, layouts, printer road and outcome.
    void RegistraDesfecho(const Desfecho& d) const;
    PedidoLayout Pedido() const;

    // ContextoImpressaoLayout (the layout engine's calls, on this thread).
    void MostraMensagem(const QString& texto, int tamanhoFonte, bool disparaSomErro) override;
    void CancelaImpressao(const QString& motivo) override;

    // The messages of the label in hand, shown once it is done.
    void MostraMensagemSincronizada(const QString& texto, int tamanhoFonte, bool som);
    void DescarregaMensagens();
    template <typename F> void Efeito(bool dado, F f);

    TEtiqueta etiqueta_;
    EfeitosGeraEtiqueta* efeitos_;
    ConfiguracaoGeraEtiqueta cfg_;
    kapro::io::MapaPortas mapa_;

    EstadoEtiqueta estado_;
    QVariant idGeradoAnterior_;  // the job's last stored label before the label in hand
    std::unique_ptr<SaidaEtiqueta> saida_;
    int enviadas_ = 0;  // sends of the label in hand that reached the output
    bool anteriorReprocessado_ = false;
    // `producao` as the job was built: what validation sees for every label.
    int producaoDoTrabalho_ = 0;
    struct Mensagem {
        QString texto;
        int fonte;
        bool som;
    };
    std::vector<Mensagem> mensagens_;
    int impressas_ = 0;
    qint64 idas_ = 0;
    bool abortado_ = false;
};
