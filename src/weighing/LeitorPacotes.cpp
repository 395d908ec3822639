/*
 * SeparadorPacotes keeps the unfinished bytes between calls in pendente_ and returns every whole
 * packet each chunk completes. LeitorPacotes wraps it as a Qt object: it turns character codes
 * into one-byte strings and emits each packet as Latin-1 text.
 */
#include "LeitorPacotes.h"

void SeparadorPacotes::Configura(const QByteArray& inicio, const QByteArray& fim) {
    inicio_ = inicio;
    fim_ = fim;
    // Clearing pendente_ keeps bytes cut by the old strings from joining packets cut by the new
    // ones.
    pendente_.clear();
}

QList<QByteArray> SeparadorPacotes::Recebe(const QByteArray& dados) {
    QList<QByteArray> pacotes;
    if (inicio_.isEmpty() && fim_.isEmpty()) {
        if (!dados.isEmpty()) pacotes << dados;
        return pacotes;
    }
    pendente_ += dados;
    for (;;) {
        if (!inicio_.isEmpty()) {
            const qsizetype i = pendente_.indexOf(inicio_);
            if (i < 0) {
                // Keep only a tail that may still become a start string.
                pendente_ = pendente_.right(inicio_.size() - 1);
                break;
            }
            pendente_.remove(0, i);
            if (fim_.isEmpty()) {
                // Searching from inicio_.size() skips the start string that now sits at position
                // 0.
                const qsizetype proximo = pendente_.indexOf(inicio_, inicio_.size());
                if (proximo < 0) break;
                pacotes << pendente_.left(proximo);
                pendente_.remove(0, proximo);
                continue;
            }
            const qsizetype f = pendente_.indexOf(fim_, inicio_.size());
            const qsizetype outro = pendente_.indexOf(inicio_, inicio_.size());
            if (outro >= 0 && (f < 0 || outro < f)) {
                // A packet cut short by a new one: only the new one is whole.
                pendente_.remove(0, outro);
                continue;
            }
            // A start with no stop yet stays pending, from its start string on, for the next
            // chunk.
            if (f < 0) break;
            pacotes << pendente_.left(f + fim_.size());
            pendente_.remove(0, f + fim_.size());
            continue;
        }
        const qsizetype f = pendente_.indexOf(fim_);
        if (f < 0) break;
        pacotes << pendente_.left(f + fim_.size());
        pendente_.remove(0, f + fim_.size());
    }
    if (pendente_.size() > LimitePendente) {
        // A packet that never ends: what has waited longest goes first.
        pendente_ = pendente_.right(LimitePendente);
        if (!inicio_.isEmpty()) {
            // The head left after the cut is a cut packet. Only what follows the next start after
            // position 0 is kept; with no such start, everything is dropped.
            const qsizetype i = pendente_.indexOf(inicio_, 1);
            pendente_ = i < 0 ? QByteArray() : pendente_.mid(i);
        }
    }
    return pacotes;
}

LeitorPacotes::LeitorPacotes(QObject* parent) : QObject(parent) {}

void LeitorPacotes::ConfiguraCodigos(int caracterInicio, int caracterFim) {
    auto texto = [](int codigo) {
        // Codes outside 1..255 give an empty string, so 0 turns that side off.
        return codigo > 0 && codigo < 256 ? QByteArray(1, char(codigo)) : QByteArray();
    };
    separador_.Configura(texto(caracterInicio), texto(caracterFim));
}

void LeitorPacotes::recebe(const QByteArray& dados) {
    for (const QByteArray& p : separador_.Recebe(dados))
        emit pacote(QString::fromLatin1(p));
}
