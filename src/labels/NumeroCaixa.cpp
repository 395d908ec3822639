/*
 * Draws box numbers for a production line. On the first GeraNumeroCaixa, NumeradorCaixa loads the
 * line's factory code and the company's number format and IMPRIME_EMPRESA flag. Each call then
 * takes the next KAPRO_PCP.SQ_NUMERO_CAIXA value and has FormataNumeroCaixa write it. The loaded
 * values are kept until a failure clears carregado_, which makes the next call load them again.
 */
#include "NumeroCaixa.h"

#include "FormatoNumero.h"

#include "common/Excecoes.h"
#include "common/U_KAPRO.h"
#include "platform/db/Query.h"

using kapro::db::Query;

namespace {

const Separadores SemSeparadores{'.', ','};

} // namespace

QString FormataNumeroCaixa(double sequencial, const QString& formato, bool imprimeEmpresa, const QString& codigoFabrica) {
    // A blank or all-space format falls back to the "00000000" pattern; a format with text is
    // passed untrimmed.
    QString numero = FormatFloat(formato.trimmed().isEmpty() ? QStringLiteral("00000000") : formato, sequencial,
                                 SemSeparadores);
    if (imprimeEmpresa) {
        bool ok = false;
        // The code is read only when the company prints it, so a non-numeric code does no harm
        // otherwise; e.g. " 7 " parses as 7 and is appended through the "000" pattern.
        const double fabrica = codigoFabrica.trimmed().toDouble(&ok);
        if (!ok)
            throw Excecao("O Código de Fábrica (" + codigoFabrica.trimmed() +
                          ") da linha de produção não é um número! É necessário parametrizar o Código de Fábrica no "
                          "Cadastro de Linhas de Produção.");
        numero += FormatFloat(QStringLiteral("000"), fabrica, SemSeparadores);
    }
    return numero;
}

void NumeradorCaixa::carrega() {
    {
        // The factory code goes to the job whatever happens here.
        Query q(BancoPrincipal);
        q.setSql(QStringList{"select /*PRG #8214*/ lp.codigo_fabrica from kapro_pcp.linha_producao lp",
                             "where lp.id_linha_producao = :id_linha_producao"});
        q.paramByName("id_linha_producao").setAsFloat(idLinhaProducao_);
        // A failed or empty lookup leaves the code empty instead of stopping; only the format
        // query below can make carrega fail.
        try {
            q.open();
            codigoFabrica_ = q.eof() ? QString() : q.field(0).asString();
        } catch (const std::exception&) {
            codigoFabrica_.clear();
        }
    }
    const QVariant empresa =
        BuscaValor("KAPRO_PCP.LINHA_PRODUCAO", "CODIGO_EMPRESA", "ID_LINHA_PRODUCAO", {}, idLinhaProducao_);
    Query q(BancoPrincipal);
    q.setSql(QStringList{"select /*PRG #8214*/ p.*, e.sif, p.imprime_empresa",
                         "from kapro_pcp.parametro_numero_etiqueta p, kapro_fis.empresa e",
                         "where p.codigo_empresa = e.codigo_empresa and e.codigo_empresa = :codigo_empresa"});
    q.paramByName("codigo_empresa").setValue(empresa);
    q.open();
    formato_ = q.eof() ? QString() : q.fieldByName("FORMATO_NUMERO_CAIXA").asString();
    // No parameter row for the company means no format (so the default pattern) and no factory
    // code appended.
    imprimeEmpresa_ = !q.eof() && q.fieldByName("IMPRIME_EMPRESA").asInteger() == 1;
    carregado_ = true;
}

QString NumeradorCaixa::GeraNumeroCaixa(QString& codigoFabricaCodBar) {
    try {
        if (!carregado_) carrega();
        codigoFabricaCodBar = codigoFabrica_;
        const double n = ProximoSequencial("KAPRO_PCP.SQ_NUMERO_CAIXA");
        const QString numero = FormataNumeroCaixa(n, formato_, imprimeEmpresa_, codigoFabrica_);
        if (numero.trimmed().isEmpty()) throw Excecao("O formato do número da caixa não gerou nenhum número.");
        return numero;
    } catch (const std::exception& e) {
        // Forces a fresh load on the next call, so a corrected line or parameter is picked up
        // without a new NumeradorCaixa.
        carregado_ = false;
        throw Excecao("Não foi possível gerar o número da caixa! A etiqueta não foi gravada nem impressa.\r" +
                      textoExcecao(e));
    }
}
