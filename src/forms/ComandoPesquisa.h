#pragma once

// The statement of the search windows, as lines: the caller's SELECT wrapped so that the
// window can put its own WHERE and ORDER BY lines after two marker lines and replace them on
// every search or re-ordering. The value searched for always travels as the bound parameter
// VALOR_PESQUISA; only column names the statement itself returned are written into the text.

#include <QString>
#include <QStringList>

// List only, or list with the search bar.
enum pgStyle { pgSingle, pgWordSearch };

// The letter-case options of the search bar.
enum class CaixaPesquisa { Maiusculas, Minusculas, Identico };

// The condition for the WHERE line and the value bound to its parameter.
struct TPredicado {
    QString condicao;  // "LIKE :VALOR_PESQUISA", "<= :VALOR_PESQUISA"
    QString valor;     // "%PICANHA%", "1001"
};

namespace pesquisa {

inline constexpr char MarcadorWhere[] = "/* Clausula WHERE */";
inline constexpr char MarcadorOrderBy[] = "/* Clausula ORDER BY */";
inline constexpr char ParametroValor[] = "VALOR_PESQUISA";

// The operators of the column-search windows.
QStringList OperadoresIniciadoPrimeiro();   // "Iniciado", "Finalizado", "Contendo", "=", ...
QStringList OperadoresContendoPrimeiro();   // "Contendo", "Iniciado", "Finalizado", "=", ...

// "SELECT * FROM (", the caller's statement, ") pesquisa", the two markers and, when a column
// is given, "ORDER BY" with it in double quotes.
QStringList MontaComando(const QString& sql, const QString& campoOrdem = {});

// The column name in double quotes, inner double quotes doubled.
QString Aspas(const QString& campo);

// Replaces everything from the WHERE marker up to the ORDER BY marker with the marker and the
// given lines. Raises when the statement lacks the markers.
void TrocaClausulaWhere(QStringList& linhas, const QStringList& novas);
// Replaces the ORDER BY marker and everything after it with the marker and the given line
// (none when empty). Raises when the statement lacks the marker.
void TrocaClausulaOrderBy(QStringList& linhas, const QString& linhaOrdem);

// The search text in the case the option compares in.
QString ValorNaCaixa(const QString& texto, CaixaPesquisa caixa);
// The three LIKE forms ("Contendo", "Iniciado", "Finalizado").
bool OperadorLike(const QString& operador);
// The compared column: Upper(...) / Lower(...) of the quoted name, or the name itself. A column
// that is not text is compared as text where the server would not convert it by itself
// (inside Upper/Lower and with LIKE).
QString ExpressaoColuna(const QString& campo, CaixaPesquisa caixa, const QString& operador, bool campoTexto = true);
// The condition for an operator of the lists and the value to bind, trimmed; an operator
// outside the lists raises instead of reaching the statement.
TPredicado Predicado(const QString& operador, const QString& valor);

// The name of a column as the statement returns it: exact match first, then any case; the
// name as given (trimmed) when the statement has no such column.
QString ResolveCampo(const QStringList& campos, const QString& nome);

// For statements prepared by the caller: ORDER BY the column, ascending the first time and
// descending when the ascending order by that column is already in place. The caller's
// statement (with its WHERE part and parameters) is kept whole inside the wrapper.
QStringList OrdenaComando(const QStringList& linhas, const QString& campo);

// How the text-only search binds its WordSearch parameter.
enum class ModoWordSearch { Conteudo, IniciadoPor, FinalizadoPor };
QStringList ModosWordSearch();  // "Conteúdo", "Iniciado por", "Finalizado por"
QString ValorWordSearch(const QString& texto, ModoWordSearch modo);

} // namespace pesquisa
