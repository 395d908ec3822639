/*
 * Configures TF_PesquisaColunas with Iniciado first and the Localizar button with its tool tip,
 * and adds a Tabela button that starts hidden. `Open` hands the SQL, defaults, order column and
 * parameters to `abre`, then returns one column of the chosen row.
 */
#include "TF_PesquisaGlobal5.h"

#include "platform/ui/Dialogs.h"

#include <QPushButton>

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent)
    : TF_PesquisaColunas({pesquisa::OperadoresIniciadoPrimeiro(), "B_Localiza", "&Localizar", "Localiza um registro", true},
                         parent) {
    setObjectName("F_PesquisaGlobal5");
    B_Localiza = botaoPesquisa();
    B_Tabela = novoBotao("B_Tabela", "&Tabela");
    B_Tabela->hide();
}

QVariant TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style, const QString& OrderField, const ParametrosConsulta& Parametros) {
    abre(SQL, DefaultField, DefaultOperator, Style, OrderField, Parametros);
    QVariant valor;
    // `ResultField` is 1-based, so column 1 is read as index 0; `valor` stays Null when no row is
    // chosen.
    escolhe([&] { valor = valorDaLinhaAtual(ResultField - 1); });
    return valor;
}
