/*
 * Copies a query's whole result into memory. Column names (adjusted by NomeColunaOracle) and their
 * types are read first, then every row as a value plus its text; indice later finds a column by
 * exact name.
 */
#include "DadosLayout.h"

#include "platform/db/Query.h"

int DadosLayout::indice(const QString& nome) const {
    for (size_t i = 0; i < colunas.size(); ++i)
        if (colunas[i].nome == nome) return int(i);
    return -1;
}

// For example, "codigo" becomes "CODIGO", while "Codigo" and "CODIGO" stay unchanged.
QString NomeColunaOracle(const QString& nome) { return nome == nome.toLower() ? nome.toUpper() : nome; }

DadosLayout LeDadosLayout(kapro::db::Query& q) {
    using Kind = kapro::db::Field::Kind;
    DadosLayout d;
    const int n = q.fieldCount();
    for (int c = 0; c < n; ++c) {
        const kapro::db::Field f = q.field(c);
        TipoColuna tipo = TipoColuna::Outro;
        switch (f.kind()) {
        case Kind::Number: tipo = TipoColuna::Numero; break;
        case Kind::DateTime: tipo = TipoColuna::DataHora; break;
        case Kind::Text: tipo = TipoColuna::Texto; break;
        // Boolean and Time columns keep the type Outro.
        case Kind::Boolean: case Kind::Time: break;
        }
        d.colunas.push_back({NomeColunaOracle(f.fieldName()), tipo});
    }
    // q.first() rewinds the query, so rows the cursor has already passed are read as well.
    for (q.first(); !q.eof(); q.next()) {
        std::vector<ValorDados> linha;
        linha.reserve(size_t(n));
        for (int c = 0; c < n; ++c) {
            const kapro::db::Field f = q.field(c);
            if (f.isNull())
                linha.push_back({});
            else
                linha.push_back({f.value(), f.asString()});
        }
        d.linhas.push_back(std::move(linha));
    }
    return d;
}
