/*
 * Renders template layouts: the layout row supplies the data statement and one ZPL template per
 * resolution. The job's parameters are bound to that statement by upper-cased name. Each returned
 * row fills the template and goes to the output as one label. The layout checks all run before the
 * data statement is opened.
 */
#include "EtiquetaZPL.h"

#include "DadosLayout.h"
#include "ModeloZpl.h"
#include "SaidaImpressora.h"

#include "platform/db/Dialect.h"
#include "platform/db/Query.h"

using kapro::db::Query;

namespace {

// Reads the resolution code of this station's first parameter row (lowest id) in the session's
// company, or "1" when the station has no row.
QString resolucaoEstacao(const QString& baseDados) {
    Query q(baseDados);
    // The station is matched in upper case, as the station's own parameter lookups do.
    q.setSql(QStringList{
        "select B.RESOLUCAO_IMPRESSORA_ZEBRA from kapro_pcp.parametro_balanca b",
        "where b.codigo_empresa = " + kapro::db::dialect::routine("KAPRO.PKG_KAPRO.Get_Empresa") + "()",
        "and upper(b.estacao) = :estacao",
        "order by b.id_parametro_balanca"});
    q.paramByName("estacao").setAsString(NomeEstacao());
    q.open();
    return q.eof() ? QStringLiteral("1") : q.field(0).asString();
}

} // namespace

QString MensagemSemDados(double idLayout, Query& q) {
    QString texto = "Etiqueta não impressa, faça a pesagem novamente.Layout (" + TextoId(idLayout) + ") ! Parametros: ";
    const int n = q.paramCount();
    // Each parameter adds "NAME = value" and a carriage return, so parameters A and B end as "A =
    // x\rB = y\rTotal parametros: 2".
    for (int i = 0; i < n; ++i) texto += q.param(i).name() + " = " + TextoValor(q.param(i).value()) + "\r";
    return texto + "Total parametros: " + QString::number(n);
}

bool ImprimeEtiquetaZPL(const TParametrosEtiquetaList& Parametros, const QString& Porta, const QString& SqlFixa,
                        const QString& Resolucao, double IdLayout, SaidaImpressora& saida, const QString& baseDados,
                        int* enviadas) {
    // Zeroed first, so the caller's counter reads 0 when a check raises before any label.
    if (enviadas) *enviadas = 0;
    const QString id = TextoId(IdLayout);
    const QString resolucao = Resolucao.isEmpty() ? resolucaoEstacao(baseDados) : Resolucao;

    Query layout(baseDados);
    // Only a template layout (NOVO_LAYOUT = 1) is found here; each template's field index equals
    // its resolution code.
    layout.setSql(QStringList{
        "SELECT /*PRG #8214*/ L.SQL, L.LAYOUT_ETIQUETA, L.LAYOUT_ETIQUETA_300dpi, L.LAYOUT_ETIQUETA_600dpi",
        "FROM KAPRO_VEN.LAYOUT_EXP L WHERE L.ID_LAYOUT_EXP = :ID_LAYOUT_EXP AND L.NOVO_LAYOUT = 1"});
    layout.paramByName("ID_LAYOUT_EXP").setAsFloat(IdLayout);
    layout.open();
    if (layout.eof()) throw Excecao("Layout Etiqueta (" + id + ") não localizado. Por favor verifique.");
    const QString sqlLayout = layout.field(0).asString();
    if (sqlLayout.trimmed().isEmpty())
        throw Excecao("O campo Comando SQL do Layout Etiqueta (" + id + ") está vazio. Por favor verifique.");

    static const char* const Dpi[] = {"203 dpi", "300 dpi", "600 dpi"};
    // The code maps straight to the query column: "2" gives field(2), the 300 dpi template, and
    // Dpi[1] names it in the error.
    const int codigo = resolucao == "1" ? 1 : resolucao == "2" ? 2 : resolucao == "3" ? 3 : 0;
    if (codigo == 0)
        // No template belongs to any other code: that is a failure, never a label silently not sent.
        throw Excecao("Resolução da impressora (" + resolucao + ") não prevista para o Layout Etiqueta (" + id +
                      "): use 1 (203 dpi), 2 (300 dpi) ou 3 (600 dpi). Por favor verifique.");
    const QString modelo = layout.field(codigo).asString();
    if (modelo.trimmed().isEmpty())
        throw Excecao(QString("O campo Código ZPL %1 do Layout Etiqueta (").arg(Dpi[codigo - 1]) + id +
                      ") está vazio. Por favor verifique.");
    layout.close();

    Query dados(baseDados);
    dados.setSql(SqlFixa.isEmpty() ? sqlLayout : SqlFixa);
    // Written in the database, not here: one read-only statement.
    dados.setStoredStatement(true);
    const int n = dados.paramCount();
    // Every parameter is checked before any is bound, so an unknown name raises with nothing
    // assigned, and the next loop can dereference GetParam, which this loop proved non-null.
    for (int i = 0; i < n; ++i) {
        const QString nome = dados.param(i).name();
        if (!Parametros.GetParam(nome.toUpper()))
            throw Excecao("Parâmetro (" + nome + ") informado no SQL do Layout de Etiqueta (" + id +
                          ") não previsto na Rotina de Impressão");
    }
    for (int i = 0; i < n; ++i) AtribuiParametro(dados.param(i), *Parametros.GetParam(dados.param(i).name().toUpper()));
    dados.open();
    const DadosLayout linhas = LeDadosLayout(dados);
    // A job whose statement finds nothing has no label: that is a failure the operator sees.
    if (linhas.linhas.empty()) throw EtiquetaSemDados(MensagemSemDados(IdLayout, dados));
    dados.close();

    for (const std::vector<ValorDados>& linha : linhas.linhas) {
        std::vector<ValorModelo> valores;
        valores.reserve(linha.size());
        // Values are paired with their column's name by position, so the template's markers match
        // the statement's column names.
        for (size_t c = 0; c < linha.size(); ++c) valores.push_back({linhas.colunas[c].nome, linha[c].texto});
        const QString texto = PreencheModeloZpl(modelo, valores);
        try {
            saida.EnviaTextoImpressora(texto, Porta);
        } catch (const std::exception& e) {
            // Any output error becomes FalhaEnvioEtiqueta with the output's own text; labels
            // already sent stay counted.
            throw FalhaEnvioEtiqueta(textoExcecao(e));
        }
        // Counted only after the send returns: if the third label fails, enviadas ends at 2.
        if (enviadas) ++*enviadas;
        // The label is on the printer: recording the use must not turn it into a failure.
        try {
            AtualizaDataUtilizacaoLayout(baseDados, IdLayout);
        } catch (const std::exception&) {
        }
    }
    return true;
}
