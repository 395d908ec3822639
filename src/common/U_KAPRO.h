#pragma once

// Small database tasks every window repeats: who is logged in, the current company, the
// server's time, sequences, one value by key, IN lists through KAPRO.CLAUSULA_IN, optional
// SQL blocks switched by comment markers, the station's name and a few text helpers. Each
// routine that touches the database runs one statement on "Data_Base" and keeps no state.

#include "Texto.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>


namespace kapro::db {
class Query;
}

QString NomeEmpresa(double codigo);
QString UsuarioAtual();
QVariant BuscaValor(const QString& Tabela, const QString& Campo, const QString& CampoChave, const QString& Condicao,
                    const QVariant& Valor);
QVariant BuscaConfiguracao(const QString& Campo);
QVariant EmpresaPacote();
double ProximoSequencial(const QString& Sequencia);
QDateTime DataHoraServidor();
void LimpaClausulaIn(int Chave);
void InsereClausulaIn(int Chave, const QVariant& Valor);
QString LeParametrosSessao();
void AtualizaDataUtilizacaoLayout(const QString& BaseDados, double IdLayout);
void ProcessaMarcadoresSQL(kapro::db::Query& Consulta, const QStringList& Marcadores, bool Ativar);
void SubstituiTextoSQL(kapro::db::Query& Consulta, const QString& Antigo, const QString& Novo);

QString NomeEstacao();

// The database component every query of the library runs on.
inline const char* const BancoPrincipal = "Data_Base";
