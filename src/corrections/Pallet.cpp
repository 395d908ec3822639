/*
 * Reads the palletising settings of an order item and keeps its open pallet in the database
 * through KAPRO_PCP queries and PKG_PALLET routines. LeItemPallet gives the ItemPallet that every
 * other function takes. BuscaPallet and BuscaPalletAnterior read the current and previous pallets,
 * and EstabelecePallet and AtualizaPainelPallet build the station's panel from them. CriaPallet,
 * ConcluirPallet and ReabrirPallet each run in their own transaction on BancoPrincipal, which
 * commits only after its last statement returns, and failures in closing or reopening reach the
 * caller as RecusaPallet. The remaining functions build the operator's texts, choose the pallet
 * label's layout and fill its print job.
 */
#include "Pallet.h"


#include "common/U_KAPRO.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

using kapro::db::Query;
namespace dialect = kapro::db::dialect;

namespace {

// Whole-number text for pallet ids in messages, so an id held as a double, such as 1234, prints as
// "1234" with no decimals or exponent.
QString id(double v) { return QString::number(v, 'f', 0); }
// A value counts as absent when it is either invalid or database null; both cases are treated
// alike below.
bool nulo(const QVariant& v) { return !v.isValid() || v.isNull(); }

} // namespace

std::optional<ItemPallet> LeItemPallet(const QVariant& idItemTabelaPcp) {
    // Without an item id there is no item; an id with no row, or whose order or product row is
    // missing (both are inner joins), also yields nothing.
    if (nulo(idItemTabelaPcp)) return std::nullopt;
    Query q(BancoPrincipal);
    // The flags are coalesced to 0, so a null column reads as false, and the company falls back to
    // the order's when the item has none; the warehouse comes from a left join and may be null.
    q.setSql(QStringList{
        "SELECT /*PRG# 4902*/ i.id_item_tabela_pcp, coalesce(i.imprime_etiqueta_pallet, 0) imprime_etiqueta_pallet,",
        "       i.id_layout_etiqueta_pallet, coalesce(i.quantidade_produzida_pallet, 0) quantidade_produzida_pallet,",
        "       i.unidade_produzida_pallet, coalesce(i.enderecar_automaticamente, 0) enderecar_automaticamente,",
        "       i.id_endereco_almoxarifado, coalesce(i.pallet_distinto, 0) pallet_distinto,",
        "       m.codigo_almoxarifado, coalesce(i.codigo_empresa, t.codigo_empresa) codigo_empresa, i.sequencial_produto",
        "  FROM kapro_pcp.item_tabela_pcp i",
        "  JOIN kapro_pcp.tabela_pcp t ON t.id_tabela_pcp = i.id_tabela_pcp",
        "  JOIN kapro_ven.produto p ON p.sequencial_produto = i.sequencial_produto",
        "  LEFT JOIN kapro_mat.material m ON m.codigo_material = p.codigo_material",
        " WHERE i.id_item_tabela_pcp = :id_item_tabela_pcp"});
    q.paramByName("id_item_tabela_pcp").setValue(idItemTabelaPcp);
    q.open();
    if (q.eof()) return std::nullopt;
    auto f = [&q](const char* c) { return q.fieldByName(c); };
    ItemPallet i;
    i.idItemTabelaPcp = f("id_item_tabela_pcp").value();
    i.paletizado = f("imprime_etiqueta_pallet").asInteger() == 1;
    i.idLayoutPallet = f("id_layout_etiqueta_pallet").value();
    i.programado = f("quantidade_produzida_pallet").asFloat();
    // Trimmed because ItemPallet::unidade compares the raw value with "C" exactly.
    i.unidadeItem = f("unidade_produzida_pallet").asString().trimmed();
    i.enderecarAutomaticamente = f("enderecar_automaticamente").asInteger() == 1;
    i.idEnderecoAlmoxarifado = f("id_endereco_almoxarifado").value();
    i.palletDistinto = f("pallet_distinto").asInteger() == 1;
    i.codigoAlmoxarifado = f("codigo_almoxarifado").value();
    i.codigoEmpresa = f("codigo_empresa").value();
    i.sequencialProduto = f("sequencial_produto").asFloat();
    return i;
}

std::optional<PalletAtual> BuscaPallet(const ItemPallet& item, const QString& nomeTerminal) {
    Query q(BancoPrincipal);
    // Only open ('I') pallets of origin 'P' count, from any terminal unless the item keeps pallets
    // per terminal; sorted newest first, so the row read is the highest open id.
    q.setSql(QStringList{
        "SELECT /*PRG# 4902*/ p.id_pallet, p.situacao,",
        "       coalesce(i.quantidade_produzida_pallet, 0) quantidade_programada, i.unidade_produzida_pallet,",
        "       kapro_pcp.pkg_pallet__quantidade_produzida(p.id_pallet, i.unidade_produzida_pallet) quantidade_produzida",
        "  FROM kapro_pcp.pallet p",
        "  JOIN kapro_pcp.item_tabela_pcp i ON i.id_item_tabela_pcp = p.id_item_tabela_pcp",
        " WHERE p.id_item_tabela_pcp = :id_item_tabela_pcp", "   AND p.situacao = 'I'", "   AND p.origem = 'P'",
        "   AND (coalesce(i.pallet_distinto, 0) <> 1 OR p.nome_terminal = :nome_terminal)",
        " ORDER BY p.id_pallet DESC"});
    q.paramByName("id_item_tabela_pcp").setValue(item.idItemTabelaPcp);
    q.paramByName("nome_terminal").setAsString(nomeTerminal);
    q.open();
    if (q.eof()) return std::nullopt;
    PalletAtual p;
    p.id = q.fieldByName("id_pallet").asFloat();
    p.programado = q.fieldByName("quantidade_programada").asFloat();
    p.produzido = q.fieldByName("quantidade_produzida").asFloat();
    // The balance is what remains of the programme: 40 programmed and 25 produced give 15; it is 0
    // or less once the pallet is full, which PainelPallet::completo tests.
    p.saldo = p.programado - p.produzido;
    return p;
}

std::optional<PalletAnterior> BuscaPalletAnterior(const ItemPallet& item, double idPallet, const QString& nomeTerminal) {
    Query q(BancoPrincipal);
    // Any pallet below the current id not in situation 'E' qualifies, closed ones included, and
    // LIMIT 1 with the descending order keeps the nearest; the per-terminal flag comes in as a
    // parameter instead of a join.
    q.setSql(QStringList{
        "SELECT /*PRG# 4902*/ p.id_pallet,",
        "       kapro_pcp.pkg_pallet__quantidade_produzida(p.id_pallet, CAST(:unidade_produzida AS text)) produzido",
        "  FROM kapro_pcp.pallet p", " WHERE p.id_item_tabela_pcp = :id_item_tabela_pcp",
        "   AND p.id_pallet < CAST(:id_pallet AS numeric)", "   AND p.situacao <> 'E'", "   AND p.origem = 'P'",
        "   AND (CAST(:pallet_distinto AS numeric) <> 1 OR p.nome_terminal = :nome_terminal)",
        " ORDER BY p.id_pallet DESC", " LIMIT 1"});
    q.paramByName("unidade_produzida").setAsString(item.unidadeItem);
    q.paramByName("id_item_tabela_pcp").setValue(item.idItemTabelaPcp);
    q.paramByName("id_pallet").setAsFloat(idPallet);
    q.paramByName("pallet_distinto").setAsInteger(item.palletDistinto ? 1 : 0);
    q.paramByName("nome_terminal").setAsString(nomeTerminal);
    q.open();
    if (q.eof()) return std::nullopt;
    PalletAnterior a;
    a.id = q.fieldByName("id_pallet").asFloat();
    a.produzido = q.fieldByName("produzido").asFloat();
    // With 40 programmed, 40 produced is complete and 39 is not; with 0 programmed, a produced
    // quantity of 0 or more already counts as complete.
    a.completo = a.produzido >= item.programado;
    return a;
}

double CriaPallet(const ItemPallet& item, const QVariant& codigoAlmoxarifado, const QString& nomeTerminal) {
    kapro::db::Transaction t(BancoPrincipal);
    Query q(BancoPrincipal);
    // ABRIR_PALLET answers in a one-row SELECT with the id of the pallet it opened, read before
    // the transaction commits.
    q.setSql(QStringList{"SELECT /*PRG# 4902*/ " + dialect::routine("KAPRO_PCP.PKG_PALLET.ABRIR_PALLET") +
                         "(:id_item_tabela_pcp, CAST(:nome_terminal AS text), :codigo_almoxarifado, :sequencial_produto) id_pallet"});
    q.paramByName("id_item_tabela_pcp").setValue(item.idItemTabelaPcp);
    q.paramByName("nome_terminal").setAsString(nomeTerminal);
    // An absent warehouse and a product sequence of 0 are both sent as SQL null.
    nulo(codigoAlmoxarifado) ? q.paramByName("codigo_almoxarifado").clear()
                             : q.paramByName("codigo_almoxarifado").setAsFloat(codigoAlmoxarifado.toDouble());
    item.sequencialProduto != 0 ? q.paramByName("sequencial_produto").setAsFloat(item.sequencialProduto)
                                : q.paramByName("sequencial_produto").clear();
    q.open();
    const double novo = q.fieldByName("id_pallet").asFloat();
    q.close();
    t.commit();
    return novo;
}

void ConcluirPallet(const ItemPallet& item, double idPallet) {
    kapro::db::Transaction t(BancoPrincipal);
    // Addressing runs first and in the same transaction as the close, so a failed addressing
    // raises before the close and the commit.
    if (item.enderecarAutomaticamente) {
        try {
            // The chamber is looked up from the item's warehouse address and passed to
            // ALOCAR_PALLET together with that address.
            const QVariant camara = BuscaValor("KAPRO_MAT.ENDERECO_ALMOXARIFADO", "ID_CAMARA", "ID_ENDERECO_ALMOXARIFADO", {},
                                               item.idEnderecoAlmoxarifado);
            Query q(BancoPrincipal);
            q.setSql(dialect::callProcedure("KAPRO_PCP.PKG_PALLET.ALOCAR_PALLET", {"id_pallet", "id_endereco", "id_camara"}));
            q.paramByName("id_pallet").setAsFloat(idPallet);
            q.paramByName("id_endereco").setValue(item.idEnderecoAlmoxarifado);
            q.paramByName("id_camara").setValue(camara);
            q.execSql();
        } catch (const std::exception& e) {
            // The database's own text follows the fixed message after a carriage return.
            throw RecusaPallet("Não foi possível endereçar o Pallet " + id(idPallet) + "!\r" + textoExcecao(e));
        }
    }
    Query q(BancoPrincipal);
    // Guarded on situation 'I', so only an open pallet closes; one already closed or given up
    // updates no row and is refused before the commit.
    q.setSql(QStringList{" update /*PRG# 4902*/ kapro_pcp.pallet  ", "    set situacao = 'C'  ",
                         "  where id_pallet = :id_pallet", "    and situacao = 'I'"});
    q.paramByName("id_pallet").setAsFloat(idPallet);
    q.execSql();
    if (q.rowsAffected() == 0) throw RecusaPallet("O Pallet " + id(idPallet) + " não está aberto e não pode ser encerrado!");
    t.commit();
}

void ReabrirPallet(double idAtual, double idAnterior, const QString& nomeTerminal) {
    kapro::db::Transaction t(BancoPrincipal);
    try {
        Query q(BancoPrincipal);
        q.setSql(dialect::callProcedure("KAPRO_PCP.PKG_PALLET.REABRIR_PALLET",
                                        {"id_pallet", "id_pallet_anterior", "nome_terminal"}));
        // An id of 0 or less goes as null, meaning there is no empty current pallet to give up.
        idAtual > 0 ? q.paramByName("id_pallet").setAsFloat(idAtual) : q.paramByName("id_pallet").clear();
        q.paramByName("id_pallet_anterior").setAsFloat(idAnterior);
        q.paramByName("nome_terminal").setAsString(nomeTerminal);
        q.execSql();
    } catch (const std::exception& e) {
        // Any failure of the routine reaches the operator as a RecusaPallet carrying the
        // database's text alone.
        throw RecusaPallet(textoExcecao(e));
    }
    t.commit();
}

namespace {

// "Reabrir" offers the previous pallet only while the current one is empty and the previous
// one has room.
void ofereceAnterior(PainelPallet& p, const ItemPallet& item, const QString& nomeTerminal) {
    // Cleared first so the panel hides "Reabrir" whenever a check below fails.
    p.nIdPalletAnterior = 0;
    // Nothing is offered without a current pallet, nor when the current one already has
    // production.
    if (!p.atual || p.atual->produzido > 0) return;
    const auto anterior = BuscaPalletAnterior(item, p.atual->id, nomeTerminal);
    if (anterior && !anterior->completo) p.nIdPalletAnterior = anterior->id;
}

} // namespace

PainelPallet EstabelecePallet(const ItemPallet& item, const QVariant& codigoAlmoxarifado, const QString& nomeTerminal,
                              bool estorno, bool produtoSelecionado) {
    PainelPallet p;
    p.atual = BuscaPallet(item, nomeTerminal);
    // Only a reversal may move back to the previous pallet, and only while the current one has
    // nothing produced.
    if (p.atual && p.atual->produzido <= 0 && estorno) {
        // A reversal took a box off the previous pallet: it becomes current again, and the empty
        // one is given up, so the item keeps one open pallet.
        const auto anterior = BuscaPalletAnterior(item, p.atual->id, nomeTerminal);
        if (anterior && !anterior->completo) {
            ReabrirPallet(p.atual->id, anterior->id, nomeTerminal);
            // Re-read so the panel shows the reopened pallet's quantities; if no open pallet is
            // found, the step below may open one.
            p.atual = BuscaPallet(item, nomeTerminal);
        }
    }
    if (!p.atual && produtoSelecionado) {
        // The returned id is not kept: BuscaPallet re-reads the new pallet, which also gives its
        // programmed and produced quantities.
        CriaPallet(item, codigoAlmoxarifado, nomeTerminal);
        p.atual = BuscaPallet(item, nomeTerminal);
    }
    if (p.atual) p.nIdPallet = p.atual->id;
    // Runs on every road, so a newly opened empty pallet can still offer an unfinished previous
    // one.
    ofereceAnterior(p, item, nomeTerminal);
    return p;
}

// Read-only: unlike EstabelecePallet it neither reopens nor opens a pallet.
PainelPallet AtualizaPainelPallet(const ItemPallet& item, const QString& nomeTerminal) {
    PainelPallet p;
    p.atual = BuscaPallet(item, nomeTerminal);
    if (p.atual) p.nIdPallet = p.atual->id;
    ofereceAnterior(p, item, nomeTerminal);
    return p;
}

std::optional<AvisoCorrecao> RecusaEncerrarPallet(const PainelPallet& p) {
    // No current pallet is refused with the same message as one with nothing produced.
    if (!p.atual || p.atual->produzido <= 0)
        return AvisoCorrecao::padrao("Atenção! Não é possível encerrar um pallet que ainda não começou a ser produzido!", 15,
                                     false);
    return std::nullopt;
}

QString PerguntaEncerrarPallet(double idPallet) {
    return "Deseja encerrar o Pallet: " + id(idPallet) + " e emitir a etiqueta do mesmo?";
}
QString PerguntaReabrirPallet(double idAnterior) { return "Deseja reabrir o Pallet: " + id(idAnterior) + " ?"; }
QString MensagemSemLayoutPallet() {
    return "Não existe Layout Pallet Homogêneo configurado nos parametros de produção ou o mesmo encontra-se Inativo!";
}

LayoutPallet LayoutEtiquetaPallet(const ItemPallet& item, const QVariant& codigoEmpresa) {
    LayoutPallet l;
    Query q(BancoPrincipal);
    // The item's own layout wins when set and not empty; a layout id with no row in LAYOUT_EXP
    // counts as inactive.
    if (!nulo(item.idLayoutPallet) && !item.idLayoutPallet.toString().isEmpty()) {
        l.id = item.idLayoutPallet;
        q.setSql(QStringList{"SELECT /*PRG# 4902*/ ativo FROM kapro_ven.layout_exp WHERE id_layout_exp = :id_layout_exp"});
        q.paramByName("id_layout_exp").setValue(l.id);
        q.open();
        l.ativo = !q.eof() && q.fieldByName("ativo").asInteger() == 1;
        return l;
    }
    q.setSql(QStringList{"select /*PRG# 4902*/ p.layout_pallet_homogeneo,", "       lh.ativo ativo_homogeneo",
                         "  from kapro_pcp.parametros p",
                         "  left join kapro_ven.layout_exp lh on lh.id_layout_exp = p.layout_pallet_homogeneo",
                         " where p.codigo_empresa = :codigo_empresa"});
    q.paramByName("codigo_empresa").setValue(codigoEmpresa);
    q.open();
    // No parameters row for the company, or no homogeneous layout in it, leaves the id empty and
    // ativo false.
    if (q.eof() || q.fieldByName("layout_pallet_homogeneo").isNull()) return l;
    l.id = q.fieldByName("layout_pallet_homogeneo").value();
    // Because of the left join, an id may come back whose layout row is absent; ativo is true only
    // when the joined ATIVO is 1.
    l.ativo = q.fieldByName("ativo_homogeneo").asInteger() == 1;
    return l;
}

QString MensagemLayoutPalletInativo(const QVariant& idLayout) {
    return "O Layout (" + idLayout.toString() + ") encontra-se inativo! Por favor, verifique! ";
}

TEtiqueta TrabalhoEtiquetaPallet(double idPallet, double idLayout, const QString& portaImpressora, double idLinhaProducao,
                                 const QVariant& codigoEmpresa) {
    TEtiqueta t;
    // One label on the trimmed port with the given layout, with no entry lot generated, no
    // validation and no fixed printing SQL.
    t.imprimeTesteira = true;
    t.geraLoteEntrada = false;
    t.validaTesteira = false;
    t.qtdEtiquetas = 1;
    t.sqlFixaImpressao.clear();
    t.portaImpressora = portaImpressora.trimmed();
    t.idLinhaProducao = idLinhaProducao;
    t.idLayoutImpressao = idLayout;
    t.idPallet = idPallet;
    t.codigoEmpresa = codigoEmpresa;
    t.numeroCaixa = QStringLiteral("ISENTO");
    return t;
}

QString FormataQuantidadePallet(double valor, const QString& unidade, const Separadores& sep) {
    // Boxes print as a rounded whole number, so 12.6 shows as 13; any other unit gets three
    // decimals with the station's separators.
    return unidade == "Cx" ? QString::number(qRound64(valor)) : RealParaTexto(valor, 3, sep, true);
}
