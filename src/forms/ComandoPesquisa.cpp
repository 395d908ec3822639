/*
 * Builds and edits search commands held as line lists. MontaComando wraps the caller's SQL as a
 * sub-select and appends marker lines, and TrocaClausulaWhere, TrocaClausulaOrderBy and
 * OrdenaComando then find those markers and replace the lines they bound. Predicado and
 * ExpressaoColuna give the two sides of one filter, with the value bound to the ParametroValor
 * parameter rather than spliced into the text. The edit functions throw Excecao when markers are
 * missing, so they need a command built by MontaComando or OrdenaComando.
 */
#include "ComandoPesquisa.h"

#include "common/Excecoes.h"

namespace pesquisa {

namespace {

// The marker lines are the last of their kind: the caller's own text comes before them.
int linhaDoMarcador(const QStringList& linhas, const char* marcador) {
    // Searching from the end returns the last matching line, or -1 when no line contains the
    // marker.
    for (int i = int(linhas.size()) - 1; i >= 0; --i)
        if (linhas[i].contains(QLatin1String(marcador))) return i;
    return -1;
}

const QString Parametro = QStringLiteral(":") + QLatin1String(ParametroValor);

} // namespace

QStringList OperadoresIniciadoPrimeiro() {
    return {"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"};
}

QStringList OperadoresContendoPrimeiro() {
    return {"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"};
}

QStringList MontaComando(const QString& sql, const QString& campoOrdem) {
    QStringList linhas{"SELECT * FROM ("};
    linhas << sql.split('\n');
    // The server wants a name for a sub-select in FROM.
    linhas << ") pesquisa" << MarcadorWhere << MarcadorOrderBy;
    if (!campoOrdem.trimmed().isEmpty()) linhas << "ORDER BY " + Aspas(campoOrdem.trimmed());
    return linhas;
}

// Inner double quotes are doubled: ab"c becomes "ab""c".
QString Aspas(const QString& campo) { return '"' + QString(campo).replace('"', "\"\"") + '"'; }

void TrocaClausulaWhere(QStringList& linhas, const QStringList& novas) {
    const int where = linhaDoMarcador(linhas, MarcadorWhere);
    const int orderBy = linhaDoMarcador(linhas, MarcadorOrderBy);
    // Throws when either marker is missing or when the ORDER BY marker comes first.
    if (where < 0 || orderBy < where) throw Excecao("Comando de pesquisa sem as marcas de cláusula");
    // The old conditions up to the ORDER BY marker are dropped together with the WHERE marker,
    // which is then put back, so conditions never accumulate and the ORDER BY lines stay.
    linhas.erase(linhas.begin() + where, linhas.begin() + orderBy);
    linhas.insert(where, MarcadorWhere);
    for (int i = 0; i < novas.size(); ++i) linhas.insert(where + 1 + i, novas[i]);
}

void TrocaClausulaOrderBy(QStringList& linhas, const QString& linhaOrdem) {
    const int orderBy = linhaDoMarcador(linhas, MarcadorOrderBy);
    if (orderBy < 0) throw Excecao("Comando de pesquisa sem as marcas de cláusula");
    // Everything from the marker to the end is removed, so ORDER BY must remain the last clause.
    linhas.erase(linhas.begin() + orderBy, linhas.end());
    linhas << MarcadorOrderBy;
    if (!linhaOrdem.isEmpty()) linhas << linhaOrdem;
}

QString ValorNaCaixa(const QString& texto, CaixaPesquisa caixa) {
    switch (caixa) {
    case CaixaPesquisa::Maiusculas: return texto.toUpper();
    case CaixaPesquisa::Minusculas: return texto.toLower();
    case CaixaPesquisa::Identico: break;
    }
    return texto;
}

bool OperadorLike(const QString& operador) {
    return operador == "Contendo" || operador == "Iniciado" || operador == "Finalizado";
}

QString ExpressaoColuna(const QString& campo, CaixaPesquisa caixa, const QString& operador, bool campoTexto) {
    const QString coluna = Aspas(campo);
    const QString comoTexto = campoTexto ? coluna : "CAST(" + coluna + " AS VARCHAR)";
    switch (caixa) {
    case CaixaPesquisa::Maiusculas: return "Upper(" + comoTexto + ")";
    case CaixaPesquisa::Minusculas: return "Lower(" + comoTexto + ")";
    case CaixaPesquisa::Identico: break;
    }
    // With Identico, comparison operators get the bare quoted column; only the LIKE operators get
    // the text form.
    return OperadorLike(operador) ? comoTexto : coluna;
}

TPredicado Predicado(const QString& operador, const QString& valor) {
    const QString v = valor.trimmed();
    // Iniciado with " ab " gives LIKE with the parameter and the value "ab%".
    if (operador == "Contendo") return {"LIKE " + Parametro, '%' + v + '%'};
    if (operador == "Iniciado") return {"LIKE " + Parametro, v + '%'};
    if (operador == "Finalizado") return {"LIKE " + Parametro, '%' + v};
    static const QStringList comparacoes{"=", "<", "<=", ">", ">=", "<>"};
    // Any operator outside the three LIKE words and these six comparisons throws.
    if (!comparacoes.contains(operador)) throw Excecao(QString("Operador de pesquisa inválido: %1").arg(operador));
    return {operador + ' ' + Parametro, v};
}

QString ResolveCampo(const QStringList& campos, const QString& nome) {
    const QString n = nome.trimmed();
    // An exact match wins, then the first case-insensitive match, and otherwise the trimmed name
    // is returned unchanged.
    if (campos.contains(n)) return n;
    for (const QString& c : campos)
        if (c.compare(n, Qt::CaseInsensitive) == 0) return c;
    return n;
}

QStringList OrdenaComando(const QStringList& linhas, const QString& campo) {
    const QString ordem = "ORDER BY " + Aspas(campo);
    const QString ascendente = ordem + " ASC /* ORDER ASC */";
    QStringList novas = linhas;
    const int marcador = linhaDoMarcador(novas, MarcadorOrderBy);
    if (marcador < 0) {
        // Wrapped once, so an ORDER BY of the caller's own never clashes with ours.
        novas.prepend("SELECT * FROM (");
        novas << ") pesquisa";
        novas << MarcadorOrderBy << ascendente;
        return novas;
    }
    // Becomes DESC only when the line after the marker is this column's ascending line; a DESC
    // line or another column's order resets to ASC.
    const bool jaAscendente = marcador + 1 < novas.size() && novas[marcador + 1] == ascendente;
    TrocaClausulaOrderBy(novas, jaAscendente ? ordem + " DESC /* ORDER DESC */" : ascendente);
    return novas;
}

QStringList ModosWordSearch() { return {"Conteúdo", "Iniciado por", "Finalizado por"}; }

QString ValorWordSearch(const QString& texto, ModoWordSearch modo) {
    // Trimmed and upper-cased before the wildcards are added: " ab " in Conteudo mode gives
    // "%AB%".
    const QString t = texto.trimmed().toUpper();
    switch (modo) {
    case ModoWordSearch::Conteudo: return '%' + t + '%';
    case ModoWordSearch::IniciadoPor: return t + '%';
    case ModoWordSearch::FinalizadoPor: return '%' + t;
    }
    return t;
}

} // namespace pesquisa
