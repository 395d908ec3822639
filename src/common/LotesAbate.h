#pragma once

// The slaughter lots the operator lists for the next box, with the pieces of each: an
// in-memory list that is never sent to the database by itself (the print flow takes its rows),
// edited one row at a time as the station's lot grid edits it.

#include <QString>
#include <QVector>

#include <functional>

struct LinhaLoteAbate {
    qint64 numero_lote = 0;
    qint64 id_lote_abate = 0;
    int quantidade_peca = 0;
    qint64 sequencia = 0;   // the slaughter lot's number as the operator types it
};

class ListaLotesAbate {
public:
    enum class Estado { Fechada, Navegacao, Edicao, Insercao };

    // Before a row is stored: may complete it (the lot's id) or refuse it by raising, which
    // leaves the row being edited as it was typed.
    std::function<void(LinhaLoteAbate& linha, Estado estado)> antesDeGravar;
    // After a row was stored and after one was deleted: the total changed.
    std::function<void()> depoisDeGravar;
    // A new row was started.
    std::function<void()> depoisDeIncluir;
    // Another row became the current one.
    std::function<void()> depoisDeMover;
    // The list was closed (its rows are gone).
    std::function<void()> depoisDeFechar;

    // An empty list, open.
    void abre();
    void fecha();
    bool aberta() const { return estado_ != Estado::Fechada; }
    Estado estado() const { return estado_; }
    bool editando() const { return estado_ == Estado::Edicao || estado_ == Estado::Insercao; }

    // Rows shown, the one being inserted included.
    int quantidade() const { return int(linhas_.size()); }
    bool vazia() const { return linhas_.isEmpty(); }
    // Stored rows only.
    QVector<LinhaLoteAbate> gravadas() const;
    int atual() const { return atual_; }
    const LinhaLoteAbate& linha(int i) const { return linhas_.at(i); }

    // Starts editing the current row; on an empty list, starts a new row.
    void edita();
    // Starts a new, blank row at the end. Not while a row is being edited: store it first.
    void acrescenta();
    // Stores the current row with the values typed for it. A row typed blank (both values
    // empty) is dropped instead: there is nothing to store. Raises when refused.
    void grava(const QString& sequencia, const QString& pecas);
    // Gives up the edit: a new row goes, an edited row keeps its stored values.
    void cancela();
    // Deletes the current row.
    void exclui();
    // Makes another row the current one. Not while a row is being edited.
    void vaiPara(int linha);
    // The row whose lot number is `sequencia`; -1 when none.
    int localiza(qint64 sequencia) const;

    // The pieces of every stored row.
    int soma() const;

private:
    void avisa(const std::function<void()>& f) {
        if (f) f();
    }
    QVector<LinhaLoteAbate> linhas_;
    int atual_ = -1;
    Estado estado_ = Estado::Fechada;
};
