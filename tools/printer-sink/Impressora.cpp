/*
 * Keeps the simulated printer's counters and files: each Trabalho feeds its bytes through recebe
 * and guarda, asks the printer at every ^XZ whether the label prints or is held, and hands the
 * finished job to grava. Held labels are counted in retidas_ and their files listed in
 * arquivosRetidos_, so liberaRetidas or cancelaRetidas can later rename them. Jobs register in
 * vivos_ while alive, so those two calls also reach jobs not yet stored.
 */
#include "Impressora.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

#include <utility>

namespace {
constexpr char STX = '\x02';
constexpr char ETX = '\x03';
}

// mid(9, 6) skips the nine characters of "etiqueta-" and reads the six digits, so
// etiqueta-000042.prn gives 42 and the next label is 000043; digits that do not parse give 0 and
// leave the maximum as it was.
Impressora::Impressora(QString pasta) : pasta_(std::move(pasta)) {
    QDir().mkpath(pasta_);
    // A stand-in started again on the same folder numbers on, never over an earlier label.
    for (const QString& nome : QDir(pasta_).entryList({"etiqueta-*"}, QDir::Files))
        numero_ = std::max(numero_, nome.mid(9, 6).toLong());
}

QByteArray Impressora::respostaStatus(bool formatoParcial) const {
    // An empty roll alone is not paper-out: with papel 1 the first ^XZ prints and leaves 0, and
    // only the next one, held, makes retidas_ 1 and turns the flag on.
    const bool semPapel = situacao == Situacao::SemPapel || (papel == 0 && retidas_ > 0);
    const QByteArray l1 = QString::asprintf("030,%d,%d,1218,%03ld,0,0,%d,000,0,0,0", semPapel ? 1 : 0,
                                            situacao == Situacao::Pausada ? 1 : 0, retidas_, formatoParcial ? 1 : 0)
                              .toLatin1();
    const QByteArray l2 = QString::asprintf("001,0,%d,%d,1,2,6,0,00000000,1,000", situacao == Situacao::CabecaAberta ? 1 : 0,
                                            situacao == Situacao::SemFita ? 1 : 0)
                              .toLatin1();
    const QByteArray l3 = "1234,0";
    QByteArray r;
    for (const QByteArray& l : {l1, l2, l3}) r += STX + l + ETX + "\r\n";
    return r;
}

bool Impressora::formatoConcluido() {
    if (podeImprimir()) {
        // -1 stands for an endless roll, so only a positive count goes down.
        if (papel > 0) --papel;
        ++impressas_;
        return false;
    }
    ++retidas_;
    return true;
}

// Jobs still arriving are marked cancelled so encerra names their file .cancelada; files already
// stored are renamed.
void Impressora::cancelaRetidas() {
    for (Trabalho* t : std::as_const(vivos_))
        if (t->retidas > 0) {
            t->cancelado = true;
            t->retidas = 0;
        }
    renomeiaRetidas(QStringLiteral("cancelada"));
    retidas_ = 0;
}

void Impressora::liberaRetidas() {
    if (!podeImprimir()) return;
    for (Trabalho* t : std::as_const(vivos_)) t->retidas = 0;
    renomeiaRetidas(QStringLiteral("prn"));
    impressas_ += retidas_;
    // Held labels come off the roll, clamped at 0: with papel 5 and 3 held, 2 are left; an endless
    // roll (-1) is left alone.
    if (papel > 0) papel = std::max(0L, papel - retidas_);
    retidas_ = 0;
}

void Impressora::renomeiaRetidas(const QString& extensao) {
    for (const QString& arquivo : std::as_const(arquivosRetidos_)) {
        const QFileInfo fi(arquivo);
        QFile::rename(arquivo, fi.dir().filePath(fi.completeBaseName() + '.' + extensao));
    }
    arquivosRetidos_.clear();
}

QString Impressora::grava(const QByteArray& dados, const QString& extensao) {
    // The number goes up before the write, so a failed write still uses it up; the caller then
    // gets an empty name and aoGravar is not called.
    const QString nome = QDir(pasta_).filePath(QString::asprintf("etiqueta-%06ld.", ++numero_) + extensao);
    QSaveFile f(nome); // whole or not at all: a reader never sees half a label
    if (!f.open(QIODevice::WriteOnly) || f.write(dados) != dados.size() || !f.commit()) return {};
    if (extensao == QLatin1String("retida")) arquivosRetidos_.append(nome);
    if (aoGravar) aoGravar(nome, dados);
    return nome;
}

QString Impressora::contagem() const {
    static const char* const nomes[] = {"ok", "paper-out", "head-open", "ribbon-out", "paused"};
    return QStringLiteral("status=%1 impressas=%2 retidas=%3 papel=%4 gravados=%5")
        .arg(QLatin1String(nomes[static_cast<int>(situacao)]))
        .arg(impressas_)
        .arg(retidas_)
        .arg(papel < 0 ? QStringLiteral("ilimitado") : QString::number(papel))
        .arg(numero_);
}

Trabalho::Trabalho(Impressora& impressora) : impressora_(impressora) { impressora_.registra(this); }

Trabalho::~Trabalho() { impressora_.esquece(this); }

// A tilde command is three bytes gathered in til_, which survives between calls, so "~H" in one
// packet and "S" in the next still get an answer.
QByteArray Trabalho::recebe(const QByteArray& bytes) {
    QByteArray resposta;
    for (const char c : bytes) {
        if (!til_.isEmpty()) {
            til_ += c;
            if (til_.size() < 3) continue;
            const QByteArray comando = til_.mid(1).toUpper();
            if (comando == "HS") {
                if (!impressora_.silenciosa) resposta += impressora_.respostaStatus(aberto_);
            } else if (comando == "JA") {
                impressora_.cancelaRetidas();
            } else {
                for (const char d : std::as_const(til_)) guarda(d);
            }
            til_.clear();
            continue;
        }
        if (c == '~') til_ = "~";
        else guarda(c);
    }
    return resposta;
}

void Trabalho::guarda(char c) {
    dados_ += c;
    // CR and LF after ^XZ leave acabou_ set, so the line breaks after a format do not start a new
    // job.
    if (c != '\r' && c != '\n') acabou_ = false;
    // Only the last three bytes are checked, for '^' followed by two letters in either case.
    if (dados_.size() < 3 || dados_[dados_.size() - 3] != '^') return;
    const QByteArray fim = dados_.right(2).toUpper();
    if (fim == "XA") {
        aberto_ = true;
    } else if (fim == "XZ" && aberto_) {
        aberto_ = false;
        acabou_ = true;
        // retidas counts this job's held formats so encerra names its file .retida.
        if (impressora_.formatoConcluido()) ++retidas;
    }
}

QString Trabalho::encerra(const QString& extensaoForcada) {
    dados_ += til_;
    QString nome;
    if (!dados_.isEmpty()) {
        // A forced extension wins, then cancelled, then held; otherwise the job is .prn.
        const QString extensao = !extensaoForcada.isEmpty() ? extensaoForcada
                                 : cancelado               ? QStringLiteral("cancelada")
                                 : retidas > 0             ? QStringLiteral("retida")
                                                           : QStringLiteral("prn");
        nome = impressora_.grava(dados_, extensao);
    }
    dados_.clear();
    til_.clear();
    aberto_ = acabou_ = cancelado = false;
    retidas = 0;
    return nome;
}
