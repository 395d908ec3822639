/*
 * Finds the label that a correction dialog works on, from a typed box number, a bar code cut by
 * its registered layout, a pre-label id or a product code, and keeps the found row open in
 * Q_Etiqueta. Every lookup first closes Q_Etiqueta, so a lookup that finds nothing leaves no row
 * open, and the later confirmation refuses. A found label goes through verifica, which applies the
 * last-label time limit and the open-order rule chosen by opcoes. RecusaConfirmacao then checks
 * cancellation and the reason id against its table before OK is accepted. Helpers read bar code
 * layouts and company parameters from the main database.
 */
#include "IdentificacaoEtiqueta.h"

#include "common/U_KAPRO.h"

using kapro::db::Query;

namespace {

// Labels the corrections may work on: not shipped, not returned, not received, not tied to
// an order lot.
const QStringList FiltroEstoque{
    "   AND l.expedido = 0",
    "   AND l.id_item_lote_devolucao IS NULL",
    "   AND l.id_item_recepcao_produto IS NULL",
    "   AND l.id_item_pedido_lote IS NULL",
};

// The columns of Q_Etiqueta. The seconds since the label was stored are whole seconds of the
// server's clock, whose fraction of the current second is dropped: a label exactly at the
// limit is at the limit, not a fraction past it.
QStringList ColunasEtiqueta(bool preEtiqueta) {
    // In the box-number branch the pre-label columns are typed Nulls of the same types, so both
    // halves of the UNION ALL line up column for column.
    return {
        "SELECT /*PRG# 4903*/ l.numero_caixa, l.data_producao, l.peso, pl.numero_lote, l.data_validade,",
        "       l.quantidade, l.tara_total, l.exclui_estoque,",
        "       to_char(p.codigo_produto, 'FM00000000') codigo_produto, p.descricao, p.id_embalagem,",
        "       CAST(NULL AS varchar) registro_rotulo, CAST(NULL AS varchar) descricao_ministerio,",
        "       p.quantidade_embalagem, emb.peso peso_embalagem, l.tara_caixa, l.reprocessamento,",
        "       COALESCE(l.peso, 0) + COALESCE(l.tara_total, 0) peso_bruto, l.peso peso_liquido,",
        "       CASE WHEN l.segunda_via = 1 THEN '2ª VIA' ELSE '' END segunda_via,",
        "       l.sequencial_produto, COALESCE(l.codigo_almoxarifado, m.codigo_almoxarifado) codigo_almoxarifado,",
        "       l.id_lote_entrada, l.tipo_movimento, l.especie_movimento, i.id_idioma, l.usuario_criacao,",
        "       l.cancelado, l.id_linha_producao, l.id_lote_anterior, l.id_tabela_pcp,",
        "       COALESCE((SELECT MAX(pd.pesagem_gerada_processo_autom)",
        "                   FROM kapro_pec.pesagem_desossa pd",
        "                  WHERE pd.id_lote_entrada = l.id_lote_entrada), 0) pesagem_gerada_processo_autom,",
        preEtiqueta ? "       pa.mensagem_erro, pa.id_pre_etiqueta,"
                    : "       CAST(NULL AS varchar) mensagem_erro, CAST(NULL AS numeric) id_pre_etiqueta,",
        "       l.data_etiqueta,",
        "       CAST(FLOOR(EXTRACT(EPOCH FROM (kapro.data_hora_servidor() - l.data_etiqueta))) AS bigint)",
        "         limite_segundos_etiqueta",
        "  FROM kapro_pcp.lote_entrada l",
        "  JOIN kapro_ven.produto p ON p.sequencial_produto = l.sequencial_produto",
        "  LEFT JOIN kapro_mat.material m ON m.codigo_material = p.codigo_material",
        "  LEFT JOIN kapro_ven.embalagem emb ON emb.id_embalagem = p.id_embalagem",
        "  LEFT JOIN kapro_pcp.parametro_lote pl ON pl.id_parametro_lote = l.id_parametro_lote",
        "  LEFT JOIN kapro_pcp.item_tabela_pcp i ON i.id_item_tabela_pcp = l.id_item_tabela_pcp",
    };
}

// Q_Etiqueta: the label by box number (:PRE_ETIQUETA 0, :NUMERO_CAIXA) or by the pre-label
// whose production it became (:PRE_ETIQUETA 1, :ID_PRE_ETIQUETA). Where a box number repeats,
// the newest label comes first.
QStringList ComandoEtiqueta() {
    // Both branches are always in the statement, and the :PRE_ETIQUETA test lets only one of them
    // return rows. The ORDER BY sorts the whole union, so detalhes reads the highest id first.
    QStringList sql = ColunasEtiqueta(false);
    sql << " WHERE :PRE_ETIQUETA = 0"
        << "   AND l.numero_caixa = :NUMERO_CAIXA" << FiltroEstoque << "UNION ALL" << ColunasEtiqueta(true)
        << "  JOIN kapro_pcp.producao_automatica pa ON pa.id_lote_entrada = l.id_lote_entrada"
        << " WHERE :PRE_ETIQUETA = 1"
        << "   AND pa.id_pre_etiqueta = :ID_PRE_ETIQUETA" << FiltroEstoque << " ORDER BY id_lote_entrada DESC";
    return sql;
}

// Q_Produto: the box number of the product's unshipped production label with the highest
// number (numbers compared as numbers).
QStringList ComandoProduto() {
    // Numeric box numbers sort as numbers, so "100" comes before "99" even though text order would
    // put "99" first. Non-numeric numbers come last, and ties fall to the text and then to the id.
    QStringList sql{
        "SELECT /*PRG# 4903*/ l.numero_caixa, l.id_lote_entrada",
        "  FROM kapro_pcp.lote_entrada l",
        "  JOIN kapro_ven.produto p ON p.sequencial_produto = l.sequencial_produto",
        " WHERE p.codigo_produto = :CODIGO_PRODUTO",
        "   AND l.producao = 1",
    };
    sql << FiltroEstoque
        << " ORDER BY CASE WHEN l.numero_caixa ~ '^[0-9]{1,30}$' THEN CAST(l.numero_caixa AS numeric) END"
        << "          DESC NULLS LAST, l.numero_caixa DESC, l.id_lote_entrada DESC"
        << " LIMIT 1";
    return sql;
}

// A whole number typed or read (pre-label ids, product codes, reason ids).
std::optional<double> Numero(const QString& texto) {
    const QString t = texto.trimmed();
    // At most 15 ASCII digits, with no sign, spaces or decimal point. Every such value is below
    // 2^53, so it is held exactly as a double.
    if (t.isEmpty() || t.size() > 15) return std::nullopt;
    for (const QChar c : t)
        if (!c.isDigit() || c.unicode() > 127) return std::nullopt;
    return t.toDouble();
}

QString Descricao(const QString& tabela, const QString& chave, const QString& id) {
    const auto n = Numero(id);
    // A non-number or 0 gives an empty description without a lookup.
    if (!n || *n == 0) return {};
    // The id is passed as integer text, so "007" looks up 7.
    const QVariant v = BuscaValor(tabela, "DESCRICAO", chave, {}, QString::number(qint64(*n)));
    return v.isNull() ? QString() : v.toString();
}

bool MotivoExiste(const QString& tabela, const QString& chave, const QString& id) {
    const auto n = Numero(id);
    // Unlike Descricao, an id of 0 is still looked up here.
    if (!n) return false;
    return !BuscaValor(tabela, chave, chave, {}, QString::number(qint64(*n))).isNull();
}

} // namespace

// Callers pass the length of the read code as campoChave. An empty column name returns every piece
// of the layout. Only the layout with the lowest id for that key is used, and its pieces come in
// position order.
LayoutCodigoBarras LocalizaParametros(const QString& colunaRelacionada, int campoChave) {
    Query q(BancoPrincipal);
    q.setSql(QStringList{
        "SELECT /*PRG# 4903*/ i.coluna_relacionada, i.posicao, i.qtd_digitos",
        "  FROM kapro_pcp.parametro_codigo_barras pcb",
        "  JOIN kapro_pcp.item_parametro_codigo_barras i",
        "    ON i.id_parametro_codigo_barras = pcb.id_parametro_codigo_barras",
        " WHERE pcb.campo_chave = :CAMPO_CHAVE",
        "   AND (CAST(:COLUNA_RELACIONADA AS varchar) = ''",
        "        OR i.coluna_relacionada = CAST(:COLUNA_RELACIONADA AS varchar))",
        // One layout per length; should two share it, the first one registered is the one read.
        "   AND pcb.id_parametro_codigo_barras = (SELECT MIN(x.id_parametro_codigo_barras)",
        "                                           FROM kapro_pcp.parametro_codigo_barras x",
        "                                          WHERE x.campo_chave = :CAMPO_CHAVE)",
        " ORDER BY i.posicao, i.id_item_parametro_codigo_barras",
    });
    q.paramByName("CAMPO_CHAVE").setAsInteger(campoChave);
    // The column name is matched trimmed and upper-cased, the same way the pieces are stored in
    // the loop below.
    q.paramByName("COLUNA_RELACIONADA").setAsString(colunaRelacionada.trimmed().toUpper());
    q.open();
    LayoutCodigoBarras layout;
    for (; !q.eof(); q.next())
        layout << PecaCodigoBarras{q.fieldByName("coluna_relacionada").asString().trimmed().toUpper(),
                                   int(q.fieldByName("posicao").asInteger()),
                                   int(q.fieldByName("qtd_digitos").asInteger())};
    return layout;
}

bool ImprimeEmpresa(const QVariant& codigoEmpresa) {
    Query q(BancoPrincipal);
    q.setSql(QStringList{"SELECT /*PRG# 4903*/ imprime_empresa FROM kapro_pcp.parametro_numero_etiqueta ",
                         " WHERE codigo_empresa = :codigo_empresa "});
    q.paramByName("codigo_empresa").setValue(codigoEmpresa);
    q.open();
    // No parameter row for the company means the company is not printed.
    return !q.eof() && q.fieldByName("imprime_empresa").asInteger() == 1;
}

int LimiteTempoEstornoEtiqueta(const QVariant& codigoEmpresa) {
    Query q(BancoPrincipal);
    q.setSql(QStringList{"SELECT /*PRG# 4903*/ COALESCE(P.LIMITE_TEMPO_ESTORNO_ETIQUETA, 5) LIMITE",
                         "  FROM KAPRO_PCP.PARAMETROS P", " WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA"});
    q.paramByName("CODIGO_EMPRESA").setValue(codigoEmpresa);
    q.open();
    // Falls back to 5 seconds both when the company has no row and when its limit is Null.
    return q.eof() ? 5 : int(q.fieldByName("LIMITE").asInteger());
}

// Positions are 1-based. When the company is printed, the box slice is widened by the factory
// piece's digits. For example, a box piece at position 5 with 6 digits plus a 2-digit factory
// piece takes 8 characters from index 4, so the trimmed code needs at least 12 characters.
std::optional<QString> NumeroCaixaDoCodigo(const QString& codigo, const LayoutCodigoBarras& layout,
                                           bool imprimeEmpresa) {
    const PecaCodigoBarras* caixa = nullptr;
    const PecaCodigoBarras* fabrica = nullptr;
    for (const PecaCodigoBarras& p : layout) {
        if (!caixa && p.colunaRelacionada == "NUMERO_CAIXA") caixa = &p;
        if (!fabrica && p.colunaRelacionada == "CODIGO_FABRICA") fabrica = &p;
    }
    // A layout with no box piece, or one with a position or length below 1, cuts nothing.
    if (!caixa || caixa->posicao < 1 || caixa->qtdDigitos < 1) return std::nullopt;
    int n = caixa->qtdDigitos;
    if (imprimeEmpresa && fabrica) n += fabrica->qtdDigitos;
    const QString t = codigo.trimmed();
    const int inicio = caixa->posicao - 1;
    // A code too short for the slice gives nothing rather than a partial number.
    if (inicio + n > t.size()) return std::nullopt;
    return t.mid(inicio, n);
}

// ------------------------------------------------------------------ IdentificacaoEtiqueta

IdentificacaoEtiqueta::IdentificacaoEtiqueta() : Q_Etiqueta(BancoPrincipal), Q_Produto(BancoPrincipal) {
    // The statements are set once here; each lookup only rebinds their parameters.
    Q_Etiqueta.setSql(ComandoEtiqueta());
    Q_Produto.setSql(ComandoProduto());
}

QString IdentificacaoEtiqueta::MensagemNaoEncontrada(bool preEtiqueta) {
    return preEtiqueta ? QStringLiteral("Pré-etiqueta não possui produção relacionada.!")
                       : QStringLiteral("Número de Etiqueta inexistente ou já expedida!\rCaso a etiqueta for "
                                        "expedida, utilize a reimpressão.");
}

QString IdentificacaoEtiqueta::MensagemLimiteTempo(int limite, const QDateTime& dataEtiqueta) {
    return "ATENÇÃO: Não foi possível estornar a útlima etiqueta produzida.\rA mesma ultrapassou o limite de " +
           QString::number(limite) + " segundos parametrizados. Data Produção Etiqueta: " +
           dataEtiqueta.toString("dd/MM/yyyy HH:mm:ss") + "!";
}

// True only while a lookup has left a row in Q_Etiqueta.
bool IdentificacaoEtiqueta::etiquetaAberta() const { return Q_Etiqueta.active() && !Q_Etiqueta.eof(); }

void IdentificacaoEtiqueta::Fecha() { Q_Etiqueta.close(); }

bool IdentificacaoEtiqueta::abre(const QString& numero, bool preEtiqueta) {
    Q_Etiqueta.close();
    // Both branch parameters are always bound, because the one statement names both of them.
    Q_Etiqueta.paramByName("PRE_ETIQUETA").setAsInteger(preEtiqueta ? 1 : 0);
    Q_Etiqueta.paramByName("NUMERO_CAIXA").setAsString(numero);
    // A pre-label is a number; anything else finds no pre-label.
    const auto id = preEtiqueta ? Numero(numero) : std::nullopt;
    // A non-numeric pre-label binds Null, which no pre-label id equals, so nothing is found.
    if (id)
        Q_Etiqueta.paramByName("ID_PRE_ETIQUETA").setAsFloat(*id);
    else
        Q_Etiqueta.paramByName("ID_PRE_ETIQUETA").clear();
    Q_Etiqueta.open();
    if (Q_Etiqueta.eof()) {
        // Closing on no rows keeps etiquetaAberta false after a failed lookup.
        Q_Etiqueta.close();
        return false;
    }
    return true;
}

DetalhesEtiqueta IdentificacaoEtiqueta::detalhes() const {
    DetalhesEtiqueta d;
    // With no open row, the details stay at their defaults.
    if (!etiquetaAberta()) return d;
    const Query& q = Q_Etiqueta;
    d.numeroCaixa = q.fieldByName("numero_caixa").asString();
    d.codigoProduto = q.fieldByName("codigo_produto").asString();
    d.descricao = q.fieldByName("descricao").asString();
    d.numeroLote = q.fieldByName("numero_lote").value();
    d.dataProducao = q.fieldByName("data_producao").asDateTime();
    d.quantidade = q.fieldByName("quantidade").asFloat();
    d.pesoBruto = q.fieldByName("peso_bruto").asFloat();
    d.tara = q.fieldByName("tara_total").asFloat();
    d.pesoLiquido = q.fieldByName("peso_liquido").asFloat();
    d.usuarioCriacao = q.fieldByName("usuario_criacao").asString();
    d.idPreEtiqueta = q.fieldByName("id_pre_etiqueta").value();
    d.idIdioma = q.fieldByName("id_idioma").value();
    d.idLoteEntrada = q.fieldByName("id_lote_entrada").asFloat();
    d.idTabelaPcp = q.fieldByName("id_tabela_pcp").value();
    d.cancelado = q.fieldByName("cancelado").asInteger() == 1;
    d.pesagemGeradaProcessoAutom = q.fieldByName("pesagem_gerada_processo_autom").asInteger() == 1;
    d.dataEtiqueta = q.fieldByName("data_etiqueta").asDateTime();
    d.segundosEtiqueta = q.fieldByName("limite_segundos_etiqueta").asInteger();
    return d;
}

// Called only after abre has found a row, so the details are those of the label now open.
ResultadoIdentificacao IdentificacaoEtiqueta::verifica(const QString& numero, bool preEtiqueta) {
    ResultadoIdentificacao r;
    r.preEtiqueta = preEtiqueta;
    r.numero = numero;
    r.detalhes = detalhes();
    // The last-label reversal: a label older than the limit is refused; exactly at it passes.
    if (opcoes.origemEstorno == "ULTIMA_ETIQUETA" && opcoes.limiteTempoEstorno < r.detalhes->segundosEtiqueta) {
        r.situacao = SituacaoIdentificacao::LimiteTempo;
        r.mensagem = MensagemLimiteTempo(opcoes.limiteTempoEstorno, r.detalhes->dataEtiqueta);
        return r;
    }
    // A reversal needs the label's order open. A label without an order has no order to close.
    if (opcoes.origemChamada == "ESTORNO_PRODUCAO" && !r.detalhes->idTabelaPcp.isNull()) {
        const QVariant id = r.detalhes->idTabelaPcp;
        const QVariant situacao = BuscaValor("KAPRO_PCP.TABELA_PCP", "SITUACAO", "ID_TABELA_PCP", {}, id);
        // Any status other than "A" refuses, including an empty value when the lookup returns
        // nothing.
        if (situacao.toString() != "A") {
            r.situacao = SituacaoIdentificacao::OrdemEncerrada;
            // The order id is printed as a whole number.
            r.mensagem = "A Ordem de Produção " + QString::number(qint64(id.toDouble())) + " já foi encerrada.";
            return r;
        }
    }
    r.situacao = SituacaoIdentificacao::Encontrada;
    return r;
}

ResultadoIdentificacao IdentificacaoEtiqueta::BuscaDigitada(const QString& entrada, bool preEtiqueta) {
    QString numero = entrada.trimmed();
    ResultadoIdentificacao r;
    r.preEtiqueta = preEtiqueta;
    Q_Etiqueta.close();
    // A blank entry returns with the default situation and no message.
    if (numero.isEmpty()) return r;
    // A keyboard reader types whole bar codes: a code its layout cuts is the box number inside it.
    if (opcoes.tipoLeitor == "L") {
        // The length of the typed code selects the layout. When no layout cuts a box number from
        // it, the text is searched as typed.
        const LayoutCodigoBarras layout = LocalizaParametros({}, int(numero.size()));
        if (!layout.isEmpty())
            if (const auto n = NumeroCaixaDoCodigo(numero, layout, ImprimeEmpresa(opcoes.empresa))) numero = *n;
    }
    if (!abre(numero, preEtiqueta)) {
        r.situacao = SituacaoIdentificacao::NaoEncontrada;
        r.mensagem = MensagemNaoEncontrada(preEtiqueta);
        return r;
    }
    return verifica(numero, preEtiqueta);
}

ResultadoIdentificacao IdentificacaoEtiqueta::DecompoeCodigoBarras(const QString& codigo, bool preEtiqueta) {
    ResultadoIdentificacao r;
    r.preEtiqueta = preEtiqueta;
    // The result stays Ignorada when the code is blank, has no layout or cannot be cut. Only a box
    // number that was cut but matches no label reports NaoEncontrada.
    r.situacao = SituacaoIdentificacao::Ignorada;
    // A new read replaces whatever the last one found, also when it finds nothing.
    Q_Etiqueta.close();
    const QString dados = codigo.trimmed();
    if (dados.isEmpty()) return r;
    const LayoutCodigoBarras layout = LocalizaParametros({}, int(dados.size()));
    if (layout.isEmpty()) return r;
    const auto numero = NumeroCaixaDoCodigo(dados, layout, ImprimeEmpresa(opcoes.empresa));
    if (!numero) return r;
    if (!abre(*numero, preEtiqueta)) {
        r.situacao = SituacaoIdentificacao::NaoEncontrada;
        r.mensagem = QStringLiteral("Número de Etiqueta inexistente !");
        return r;
    }
    return verifica(*numero, preEtiqueta);
}

ResultadoIdentificacao IdentificacaoEtiqueta::BuscaProduto(const QString& codigoProduto) {
    ResultadoIdentificacao r;
    Q_Etiqueta.close();
    if (codigoProduto.trimmed().isEmpty()) return r;
    // A non-blank code that fails at any later step keeps this refusal.
    r.situacao = SituacaoIdentificacao::NaoEncontrada;
    r.mensagem = QStringLiteral("Produto inválido ou com caixas já expedidas!\rCaso as caixas forem expedidas, "
                                "utilize a reimpressão.");
    const auto codigo = Numero(codigoProduto);
    // A code that is not a whole number is refused without a query.
    if (!codigo) return r;
    Q_Produto.close();
    Q_Produto.paramByName("CODIGO_PRODUTO").setAsFloat(*codigo);
    Q_Produto.open();
    const QString numero = Q_Produto.eof() ? QString() : Q_Produto.fieldByName("numero_caixa").asString().trimmed();
    Q_Produto.close();
    // The box is then found as a typed box number is, so the callers read its number and the
    // same checks apply.
    if (numero.isEmpty() || !abre(numero, false)) return r;
    return verifica(numero, false);
}

std::optional<IdentificacaoEtiqueta::Recusa>
IdentificacaoEtiqueta::RecusaConfirmacao(const QString& motivoEstorno, const QString& motivoSegundaVia) const {
    // OK confirms a label found by the last lookup, never an empty field or a refused label.
    if (!etiquetaAberta()) return Recusa{MensagemNaoEncontrada(false), false};
    // A cancelled label is refused unless its weighing was generated by the automatic process.
    // Cancellation is checked before the reason.
    if (opcoes.origemChamada == "ESTORNO_PRODUCAO") {
        const DetalhesEtiqueta d = detalhes();
        if (d.cancelado && !d.pesagemGeradaProcessoAutom) return Recusa{"Etiqueta está Cancelada!", false};
        const QString id = motivoEstorno.trimmed();
        if (id.isEmpty()) return Recusa{"É necessário informar o motivo do Estorno!"};
        if (!MotivoExiste("KAPRO_PCP.MOTIVO_ESTORNO_PRODUCAO", "ID_MOTIVO_ESTORNO", id))
            return Recusa{"O Motivo de Estorno informado(" + id + ") não foi encontrado!"};
    } else if (opcoes.origemChamada == "NORMAL") {
        const QString id = motivoSegundaVia.trimmed();
        if (id.isEmpty()) return Recusa{"É necessário informar o motivo!"};
        if (!MotivoExiste("KAPRO_PCP.MOTIVO_SEGUNDA_VIA", "ID_MOTIVO_SEGUNDA_VIA", id))
            return Recusa{"O Motivo de Estorno informado(" + id + ") não foi encontrado!"};
    }
    return std::nullopt;
}

QString IdentificacaoEtiqueta::DescricaoMotivoEstorno(const QString& id) {
    // Empty for a non-number or an id of 0, as Descricao returns.
    return Descricao("KAPRO_PCP.MOTIVO_ESTORNO_PRODUCAO", "ID_MOTIVO_ESTORNO", id);
}

QString IdentificacaoEtiqueta::DescricaoMotivoSegundaVia(const QString& id) {
    return Descricao("KAPRO_PCP.MOTIVO_SEGUNDA_VIA", "ID_MOTIVO_SEGUNDA_VIA", id);
}
