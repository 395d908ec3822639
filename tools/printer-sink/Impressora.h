#pragma once

// The state of the printer that kapro-printer-sink stands in for: what its status answer says,
// how much paper is left, the labels held in its buffer, and where received labels are stored.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class Trabalho;

class Impressora {
public:
    enum class Situacao { Pronta, SemPapel, CabecaAberta, SemFita, Pausada };

    explicit Impressora(QString pasta);

    // Faults the operator (or a test) sets.
    Situacao situacao = Situacao::Pronta;
    long papel = -1;     // labels left on the roll; -1 = never runs out
    bool silenciosa = false; // never answers the status query
    long corte = -1;     // a TCP job is cut after this many bytes; -1 = never
    // Called with each stored job's file name and bytes (the label pictures hang here).
    std::function<void(const QString&, const QByteArray&)> aoGravar;

    const QString& pasta() const { return pasta_; }
    // The three framed lines of the host-status answer.
    QByteArray respostaStatus(bool formatoParcial) const;
    // A label format ended (^XZ): printed, or held when the printer cannot print now.
    // Returns true when held.
    bool formatoConcluido();
    // "~JA": every held label is dropped (their files become .cancelada).
    void cancelaRetidas();
    // Paper loaded or the fault cleared: held labels print (their files become .prn).
    void liberaRetidas();

    // Stores a finished job; its extension says what became of it.
    QString grava(const QByteArray& dados, const QString& extensao);
    void registra(Trabalho* t) { vivos_.append(t); }
    void esquece(Trabalho* t) { vivos_.removeAll(t); }

    QString contagem() const;
    bool podeImprimir() const { return situacao == Situacao::Pronta && papel != 0; }

private:
    void renomeiaRetidas(const QString& extensao);

    QString pasta_;
    long numero_ = 0;
    long retidas_ = 0;
    long impressas_ = 0;
    QStringList arquivosRetidos_;
    QList<Trabalho*> vivos_;
};

// One job on its way in: the bytes to store (status queries and cancel commands taken out),
// the label formats it holds, and whether one is still open.
class Trabalho {
public:
    explicit Trabalho(Impressora& impressora);
    ~Trabalho();
    Trabalho(const Trabalho&) = delete;
    Trabalho& operator=(const Trabalho&) = delete;

    // Takes received bytes; returns what must be answered (status answers).
    QByteArray recebe(const QByteArray& bytes);
    // Stores the job (nothing when it holds no byte) and starts afresh. Returns the file name.
    QString encerra(const QString& extensaoForcada = {});

    const QByteArray& dados() const { return dados_; }
    bool formatoAberto() const { return aberto_; }
    // The last byte ended a format (^XZ) and no other is open.
    bool acabouFormato() const { return acabou_; }
    long retidas = 0;
    bool cancelado = false;

private:
    void guarda(char c);

    Impressora& impressora_;
    QByteArray dados_;
    QByteArray til_; // a "~" command being read
    bool aberto_ = false;
    bool acabou_ = false;
};
