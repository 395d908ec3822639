#pragma once

// What the label pipeline's proof runs share: a database of the run's own (a copy of the test
// services' template, dropped at the end), printer stand-ins of their own, a job of the demo
// plant, counting window effects, and the checks of the station's promise over the run's labels.

#include "labels/EfeitosGeraEtiqueta.h"
#include "labels/TEtiqueta.h"

#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <mutex>

namespace kapro::db {
class Database;
class DbHandle;
}

namespace prova {

// Fails the run with the message (the process ends with status 1).
[[noreturn]] void falha(const QString& mensagem);

// The run's database: created from kapro_modelo on the test services (KAPRO_TEST_PGHOST/PORT,
// superuser over the socket), dropped when the object goes.
class Banco {
public:
    explicit Banco(const QString& prefixo);
    // A run's database made by another process of the run: neither made nor dropped here.
    static Banco existente(const QString& nome);
    ~Banco();
    Banco(Banco&& outro) noexcept : nome_(std::move(outro.nome_)), dono_(outro.dono_) { outro.dono_ = false; }
    const QString& nome() const { return nome_; }
    // As the superuser on the run's database: statements, and the first column of the rows.
    void exec(const QString& sql) const;
    QStringList coluna(const QString& sql) const;
    QString valor(const QString& sql) const { return coluna(sql).value(0); }
    // A connection of the "Default" session as OPERADOR, prepared as the host prepares it.
    kapro::db::DbHandle* conectaOperador() const;

private:
    Banco() = default;
    QString nome_;
    bool dono_ = true;
};

// A "Data_Base" component on an operator's connection, as the station has it.
class Estacao {
public:
    explicit Estacao(const Banco& banco);
    ~Estacao();
    kapro::db::DbHandle* handle() const { return handle_; }

private:
    kapro::db::DbHandle* handle_;
    kapro::db::Database* db_;
};

// A kapro-printer-sink of the run's own (network port, optionally a pseudo-terminal too).
class Impressora {
public:
    explicit Impressora(bool pty = false);
    ~Impressora();
    quint16 porta() const { return porta_; }
    QString endereco() const { return QStringLiteral("127.0.0.1:%1").arg(porta_); }
    QString pty() const { return pty_; }
    QString pasta() const { return dir_.path(); }
    QString comando(const QString& linha) const;
    // The labels it holds, by kind (prn printed, retida held, cortada cut, cancelada), as texts.
    QStringList etiquetas(const QString& tipo) const;

private:
    QTemporaryDir dir_;
    QProcess processo_;
    quint16 porta_ = 0;
    quint16 controle_ = 0;
    QString pty_;
};

// The labels of a printer folder ("etiqueta-*.<tipo>") as texts.
QStringList etiquetasNaPasta(const QString& pasta, const QString& tipo);

// Window effects that only count and keep the messages (no window in these runs).
class EfeitosContados : public EfeitosGeraEtiqueta {
public:
    void MostraMensagemSincronizada(const QString& texto, int, bool) override;
    void IniciaStatusImpressao(int) override {}
    void IniciaBarraProgresso(int) override {}
    void AvancaBarraProgresso() override {}
    void AtualizaStatusImpressao(int, int) override {}
    void AtualizaRastreabilidade() override {}
    void AtualizaResumo() override {}
    void AtualizaPallet() override {}
    void AtualizaSaldoProducao() override {}
    void MostraConfirmacaoPesagem() override {}
    void OcultaConfirmacaoPesagem() override {}
    void AtualizaEtiquetaInterna() override {}
    int mensagens() const { return mensagens_.load(); }
    QStringList textos() const;

private:
    std::atomic<int> mensagens_{0};
    mutable std::mutex m_;
    QStringList textos_;
};

// A template layout (id 990) that prints the stored label's box number between ^FD and ^FS,
// read by the label's id; and a classic one (id 991) doing the same through a label file.
void criaLayouts(const Banco& banco);

// One label of the demo plant's deboning order (picanha), by layout 990.
TEtiqueta trabalhoDemo(const QString& terminal);

// The promise over the labels of `terminal`, against what the printers hold:
//   stored labels whose box number no printer holds, printer labels with no stored row,
//   take-backs without a numbered reason ("01-".."06-").
struct Promessa {
    int guardadas = 0;
    int devolvidas = 0;
    int naImpressora = 0;
    QStringList guardadasSemBytes;
    QStringList bytesSemRegistro;
    QStringList devolucoesSemMotivo;
    QMap<QString, int> motivos;  // reason prefix -> take-backs
    bool cumprida() const {
        return guardadasSemBytes.isEmpty() && bytesSemRegistro.isEmpty() && devolucoesSemMotivo.isEmpty();
    }
};
// `caixasImpressas`: box numbers of the run found in the printers' printed (and held) labels.
Promessa confere(const Banco& banco, const QString& terminal, const QStringList& caixasImpressas);
// The same, reading the printers again for a while when stored labels are not there yet.
Promessa confere(const Banco& banco, const QString& terminal, const std::function<QStringList()>& caixasImpressas);

// Sends the station log of this run to a file of `pasta` (the run's own settings file, a copy
// of the current one with the log's path) and returns that file.
QString registroDaProva(const QString& pasta);
// Boxes named by the take-back lines of the log `arquivo` whose number starts with `prefixo`.
QStringList devolucoesNoRegistro(const QString& arquivo, const QString& prefixo);

// The box number inside a label's text (between the first ^FD and ^FS).
QString caixaDaEtiqueta(const QString& etiqueta);

} // namespace prova
