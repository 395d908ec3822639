#pragma once

// The rows of a layout's statement, read once, with its columns named as the plant's database
// reports them. The server folds unquoted names to lower case where the plant's upper-cases
// them; the layouts' markers and fields name the columns in upper case, so a name without
// capitals is upper-cased (a name with capitals was quoted and stays as written).

#include <QString>
#include <QVariant>

#include <vector>

namespace kapro::db {
class Query;
}

enum class TipoColuna { Numero, DataHora, Texto, Outro };

struct ColunaDados {
    QString nome;
    TipoColuna tipo;
};

struct ValorDados {
    QVariant valor;  // double, QDateTime or QString; invalid when Null
    QString texto;   // the value as text, as a template marker receives it
};

struct DadosLayout {
    std::vector<ColunaDados> colunas;
    std::vector<std::vector<ValorDados>> linhas;
    // -1 when no column has exactly that name.
    int indice(const QString& nome) const;
};

QString NomeColunaOracle(const QString& nome);

// Reads every row of an open query.
DadosLayout LeDadosLayout(kapro::db::Query& q);
