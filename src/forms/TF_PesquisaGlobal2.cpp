/*
 * Configures TF_PesquisaColunas for this window through its option set, with Contendo first and no
 * tool tip. `Open` passes the statement and defaults to `abre` and returns one column of the
 * chosen row.
 */
#include "TF_PesquisaGlobal2.h"

#include "platform/ui/Dialogs.h"

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent)
    : TF_PesquisaColunas({pesquisa::OperadoresContendoPrimeiro(), "B_Pesquisa", "&Pesquisar", {}, false}, parent) {
    setObjectName("F_PesquisaGlobal2");
    B_Pesquisa = botaoPesquisa();
}

QVariant TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style) {
    abre(SQL, DefaultField, DefaultOperator, Style, {});
    QVariant valor;
    // `ResultField - 1` turns the 1-based column into the 0-based index `valorDaLinhaAtual` reads;
    // `valor` stays Null when no row is chosen.
    escolhe([&] { valor = valorDaLinhaAtual(ResultField - 1); });
    return valor;
}
