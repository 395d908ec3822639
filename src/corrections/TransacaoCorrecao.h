#pragma once

// One correction, one transaction: everything a reversal, a pallet close or a reopen writes
// is kept together or not at all. Begun on "Data_Base" when it is not already inside a
// transaction; inside one (a caller that groups several steps) it is a savepoint, so the
// correction still goes back alone. Leaving the scope without confirma() undoes it.

#include <QString>

class TransacaoCorrecao {
public:
    explicit TransacaoCorrecao(const QString& nome = QStringLiteral("correcao"));
    ~TransacaoCorrecao();
    TransacaoCorrecao(const TransacaoCorrecao&) = delete;
    TransacaoCorrecao& operator=(const TransacaoCorrecao&) = delete;

    void confirma();

private:
    QString nome_;
    bool aninhada_ = false;
    bool aberta_ = false;
};
