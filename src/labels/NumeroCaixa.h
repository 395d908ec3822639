#pragma once

// Box numbers of the label thread (GeraNumeroCaixa): the next value of KAPRO_PCP.SQ_NUMERO_CAIXA
// written with the company's format (KAPRO_PCP.PARAMETRO_NUMERO_ETIQUETA.FORMATO_NUMERO_CAIXA,
// "00000000" when it has none), followed by the line's factory code as "000" when the company
// prints it (IMPRIME_EMPRESA = 1).
//
// A box number that cannot be made is never an empty number stored on a label: it raises
// Excecao with the operator's message, and the label is refused.

#include <QString>
#include <QVariant>

#include <optional>

// The number for sequence value `sequencial`. Raises Excecao when the factory code is needed
// and is not a number.
QString FormataNumeroCaixa(double sequencial, const QString& formato, bool imprimeEmpresa, const QString& codigoFabrica);

// Numbers the boxes of one job on "Data_Base" (the thread's session). What the format needs is
// read with the job's first number and kept for the rest of the job.
class NumeradorCaixa {
public:
    explicit NumeradorCaixa(double idLinhaProducao) : idLinhaProducao_(idLinhaProducao) {}

    // A new box number; `codigoFabricaCodBar` receives the line's factory code. Raises Excecao
    // with "Não foi possível gerar o número da caixa! ..." and the reason.
    QString GeraNumeroCaixa(QString& codigoFabricaCodBar);

private:
    void carrega();

    double idLinhaProducao_;
    bool carregado_ = false;
    QString codigoFabrica_;
    QString formato_;
    bool imprimeEmpresa_ = false;
};
