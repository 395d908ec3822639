/*
 * Implements the lot list's state machine. abre and fecha switch between closed and browsing,
 * edita and acrescenta enter editing, grava and cancela leave it, and exclui and vaiPara act on
 * the current row. linhas_ already holds a row being inserted, so gravadas, and through it soma,
 * leave that row out while the state is Insercao. Each change fires its optional callback through
 * avisa.
 */
#include "LotesAbate.h"

#include <algorithm>
#include <stdexcept>

namespace {
// Blank text counts as 0, and toLongLong also gives 0 for text that is not a number.
qint64 inteiro(const QString& texto) { return texto.trimmed().isEmpty() ? 0 : texto.trimmed().toLongLong(); }
} // namespace

void ListaLotesAbate::abre() {
    linhas_.clear();
    atual_ = -1;
    estado_ = Estado::Navegacao;
}

void ListaLotesAbate::fecha() {
    linhas_.clear();
    atual_ = -1;
    estado_ = Estado::Fechada;
    avisa(depoisDeFechar);
}

QVector<LinhaLoteAbate> ListaLotesAbate::gravadas() const {
    QVector<LinhaLoteAbate> r = linhas_;
    if (estado_ == Estado::Insercao && atual_ >= 0) r.remove(atual_);
    return r;
}

void ListaLotesAbate::edita() {
    if (!aberta()) throw std::logic_error("lista de lotes de abate fechada");
    if (editando()) return;
    if (linhas_.isEmpty()) return acrescenta();
    estado_ = Estado::Edicao;
}

void ListaLotesAbate::acrescenta() {
    if (!aberta()) throw std::logic_error("lista de lotes de abate fechada");
    if (editando()) throw std::logic_error("grave a linha em edição antes de incluir outra");
    linhas_.append(LinhaLoteAbate{});
    atual_ = int(linhas_.size()) - 1;
    estado_ = Estado::Insercao;
    avisa(depoisDeIncluir);
}

void ListaLotesAbate::grava(const QString& sequencia, const QString& pecas) {
    if (!editando()) return;
    if (sequencia.trimmed().isEmpty() && pecas.trimmed().isEmpty()) return cancela();
    // The row is completed on a copy, so an exception from antesDeGravar leaves linhas_ and the
    // state untouched.
    LinhaLoteAbate nova = linhas_.at(atual_);
    nova.sequencia = inteiro(sequencia);
    nova.quantidade_peca = int(inteiro(pecas));
    if (antesDeGravar) antesDeGravar(nova, estado_);
    linhas_[atual_] = nova;
    estado_ = Estado::Navegacao;
    avisa(depoisDeGravar);
}

void ListaLotesAbate::cancela() {
    if (estado_ == Estado::Insercao) {
        linhas_.remove(atual_);
        // A new row is always the last one, so cancelling it makes the last stored row current, or
        // -1 when none is left.
        atual_ = linhas_.isEmpty() ? -1 : std::min(atual_, int(linhas_.size()) - 1);
        estado_ = Estado::Navegacao;
        avisa(depoisDeMover);
        return;
    }
    if (estado_ == Estado::Edicao) estado_ = Estado::Navegacao;
}

void ListaLotesAbate::exclui() {
    if (estado_ == Estado::Insercao) return cancela();
    if (atual_ < 0) return;
    estado_ = aberta() ? Estado::Navegacao : estado_;
    linhas_.remove(atual_);
    // The cursor keeps its index, clamped to the new end: deleting row 0 of 3 shows the former row
    // 1 at index 0, and deleting row 2 of 3 moves to index 1.
    atual_ = linhas_.isEmpty() ? -1 : std::min(atual_, int(linhas_.size()) - 1);
    // Deleting changes both the total and the current row, so both callbacks fire.
    avisa(depoisDeGravar);
    avisa(depoisDeMover);
}

void ListaLotesAbate::vaiPara(int linha) {
    if (editando()) throw std::logic_error("grave a linha em edição antes de mudar de linha");
    // An out-of-range index or the current row is ignored without any callback.
    if (linha < 0 || linha >= linhas_.size() || linha == atual_) return;
    atual_ = linha;
    avisa(depoisDeMover);
}

int ListaLotesAbate::localiza(qint64 sequencia) const {
    for (int i = 0; i < linhas_.size(); ++i)
        if (linhas_[i].sequencia == sequencia) return i;
    return -1;
}

int ListaLotesAbate::soma() const {
    int total = 0;
    for (const LinhaLoteAbate& l : gravadas()) total += l.quantidade_peca;
    return total;
}
