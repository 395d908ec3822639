#pragma once

// Named values of a print job, bound to the parameters of a layout's statement
// (":NUMERO_CAIXA", ":PESO_LIQUIDO"...). The label thread fills one list per job from its job
// record; the layout engine binds from it the names a statement uses.

#include <QString>
#include <QVariant>

#include <vector>

namespace kapro::db {
class Param;
}

// Type a value is bound with. The numbers are the ones the operator reads in the binding
// failure message ("... e tipo de dados 6").
enum class TipoDados : int { Texto = 1, Inteiro = 3, Real = 6, Data = 9, DataHora = 11 };

struct TParametrosEtiqueta {
    QString nome;
    QVariant valor;  // an invalid or null variant is Null
    TipoDados tipoDados = TipoDados::Texto;
};
using PParametrosEtiqueta = TParametrosEtiqueta*;

// Owns its items; copies are deep, so a job carries its own values.
class TParametrosEtiquetaList {
public:
    // Appends and returns the index.
    int Add(const TParametrosEtiqueta& Value);
    int Add(const QString& nome, const QVariant& valor, TipoDados tipo = TipoDados::Texto);
    // Replaces the value of the first item of that name, or appends one.
    void Define(const QString& nome, const QVariant& valor, TipoDados tipo = TipoDados::Texto);
    const TParametrosEtiqueta& Get(int Index) const { return itens_.at(size_t(Index)); }
    TParametrosEtiqueta& Get(int Index) { return itens_.at(size_t(Index)); }
    // The first item whose name equals ParamName compared in upper case; nullptr when none.
    const TParametrosEtiqueta* GetParam(const QString& ParamName) const;
    int Count() const { return int(itens_.size()); }
    void Clear() { itens_.clear(); }

private:
    std::vector<TParametrosEtiqueta> itens_;
};

// The names a layout statement may use, in the order the engine offers them, with the type
// each is bound with in template layouts. Classic layouts bind DATA_VALIDADE as a date and
// leave the names marked soModelo unset.
struct ParametroPrevisto {
    const char* nome;
    TipoDados tipo;
    bool soModelo;
};
const std::vector<ParametroPrevisto>& ParametrosPrevistos();
// nullptr when the name is not one of them (compared in upper case).
const ParametroPrevisto* ParametroPrevistoDe(const QString& nome);

// Binds an item's value with its type; a value that is not of that type raises
// "Atenção Problemas no parâmetro NOME com valor V e tipo de dados N".
void AtribuiParametro(kapro::db::Param& param, const TParametrosEtiqueta& item);

// A value as the station writes it in messages: numbers in their shortest form ("12", not
// "12.0"), dates as dd/MM/yyyy (with the time when there is one), Null as nothing.
QString TextoValor(const QVariant& valor);
QString TextoId(double id);
