/*
 * Registers a station, or updates it, in KAPRO_PCP.PARAMETRO_BALANCA and rewrites its scales in
 * KAPRO_PCP.PARAMETRO_BALANCA_ITEM, all inside one transaction. registraEstacao checks what it can
 * before touching the database, locks the three tables, confirms the company, then finds the
 * station's row or takes a new id. It resolves each scale's model row through idModelo, which may
 * insert into KAPRO_PCP.BALANCA. It then builds the station's columns with junta, which refuses
 * repeated columns, and either inserts them with defaults or updates only what was given. Last, it
 * deletes and reinserts the items.
 */
#include "Estacao.h"

#include "Conexao.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

using kapro::db::Query;

namespace admin {

namespace {

// The scale models whose frames the station decodes by the model's own routine.
const QStringList ModelosComRotinaPropria{"LIDER", "TOLEDO", "LIBRATEK", "DIGITRON"};
const char* const ModeloGenerico = "GENERICA";

// A new station's serial line and frame, which its scales take unless they say otherwise:
// 9600 bps, 8 data bits, no parity, 1 stop bit, no flow control, the weight between STX and
// ETX, three equal readings before a weight counts, stabilised by the station.
const Colunas PadroesEstacaoNova{
    {"bits_segundos", "9600"}, {"bits_dados", "8"}, {"bits_parada", "1"}, {"paridade", "NENHUM"},
    {"controle_fluxo", "NENHUM"}, {"inicio_string", "2"}, {"fim_string", "3"},
    {"quantidade_verificacao_peso", "3"}, {"utiliza_estabilizacao_balanca", "0"}, {"sleep", "0"},
};

// The next id is MAX + 1, or 1 on an empty table. Table and column are joined into the SQL text,
// so callers pass only the fixed names written here.
qint64 proximoId(kapro::db::Database* db, const QString& tabela, const QString& coluna) {
    Query q(db);
    q.setSql(QStringList{"SELECT COALESCE(MAX(" + coluna + "), 0) + 1 AS ID FROM " + tabela});
    q.open();
    return q.fieldByName("ID").asInteger();
}

// An empty value is bound as NULL, which is how Colunas stores NULL.
void liga(Query& q, const QString& parametro, const QString& valor) {
    if (valor.isEmpty())
        q.paramByName(parametro).clear();
    else
        q.paramByName(parametro).setAsString(valor);
}

// INSERT of our own column names, every value bound.
void insere(kapro::db::Database* db, const QString& tabela, const Colunas& colunas) {
    // Parameters are named by position (:C0, :C1...), so column names only ever appear as SQL
    // identifiers and never as parameter names.
    QStringList nomes, parametros;
    for (int i = 0; i < colunas.size(); ++i) {
        nomes << colunas[i].first;
        parametros << QString(":C%1").arg(i);
    }
    Query q(db);
    q.setSql(QStringList{"INSERT INTO " + tabela + " (" + nomes.join(", ") + ")", "VALUES (" + parametros.join(", ") + ")"});
    for (int i = 0; i < colunas.size(); ++i) liga(q, QString("C%1").arg(i), colunas[i].second);
    q.execSql();
}

// Each column appended is checked against everything already in destino, including columns just
// appended from origem. A column repeated within origem is refused too. Example: destino
// {estacao}, origem {estacao=X} throws with ESTACAO.
void junta(Colunas& destino, const Colunas& origem) {
    for (const auto& par : origem) {
        for (const auto& [c, v] : destino)
            if (c == par.first) throw ErroAdmin(QString("A coluna %1 foi informada duas vezes.").arg(c.toUpper()));
        destino.append(par);
    }
}

bool tem(const Colunas& colunas, const QString& coluna) {
    for (const auto& par : colunas)
        if (par.first == coluna) return true;
    return false;
}

// A missing column and a column given with an empty (NULL) value both come back empty, and callers
// treat them alike.
QString valorDe(const Colunas& colunas, const QString& coluna) {
    for (const auto& [c, v] : colunas)
        if (c == coluna) return v;
    return {};
}

// The model row of a scale: the plant's own when it has one by that name, else one made for
// the models the station decodes by name. Null id for the generic decoder.
QString idModelo(kapro::db::Database* db, const QString& modelo, QStringList& avisos) {
    // The generic decoder has a model row of its own, so the scale never borrows the station
    // row's model name.
    const bool generico = modelo.isEmpty();
    // The match is on the upper-case name, and modelo is already upper case. ORDER BY makes the
    // lowest id win when several rows share a name.
    Query q(db);
    q.setSql(QStringList{"SELECT ID_BALANCA, COALESCE(ROTINA, 'G') AS ROTINA FROM KAPRO_PCP.BALANCA",
                         " WHERE UPPER(NOME_MODELO_BALANCA) = :MODELO ORDER BY ID_BALANCA"});
    q.paramByName("MODELO").setAsString(generico ? ModeloGenerico : modelo);
    q.open();
    if (!q.eof()) {
        // A NULL ROTINA counts as G through the COALESCE.
        if (!generico && q.fieldByName("ROTINA").asString().toUpper() == "G")
            avisos << QString("O modelo %1 está cadastrado com a rotina G: a estação lê os quadros com o decodificador "
                              "genérico (posicoes_peso, tamanho_string...).").arg(modelo);
        return q.fieldByName("ID_BALANCA").asString();
    }
    // Only the generic decoder and the names in ModelosComRotinaPropria get a row made; any other
    // unknown name is refused before anything is inserted.
    if (!generico && !ModelosComRotinaPropria.contains(modelo))
        throw ErroAdmin(QString("Modelo de balança %1 não cadastrado em KAPRO_PCP.BALANCA. A estação decodifica pelo nome "
                                "%2; para outro modelo use model=GENERIC e as posições do quadro.")
                            .arg(modelo, ModelosComRotinaPropria.join(", ")));
    const qint64 id = proximoId(db, "KAPRO_PCP.BALANCA", "ID_BALANCA");
    Query i(db);
    i.setSql(QStringList{"INSERT INTO KAPRO_PCP.BALANCA (ID_BALANCA, NOME_MODELO_BALANCA, ROTINA)",
                         "VALUES (:ID, :MODELO, :ROTINA)"});
    i.paramByName("ID").setAsInteger(id);
    i.paramByName("MODELO").setAsString(generico ? ModeloGenerico : modelo);
    // The generic row is made with routine G, and a named model with M.
    i.paramByName("ROTINA").setAsString(generico ? "G" : "M");
    i.execSql();
    return QString::number(id);
}

} // namespace

ResultadoEstacao registraEstacao(kapro::db::Database* db, const DadosEstacao& d) {
    ResultadoEstacao r;
    // Only a warning: the long name is still stored as given.
    if (d.nome.size() > 15)
        r.avisos << QString("O nome %1 tem mais de 15 letras: um terminal que se chama pelo nome da máquina só vê as 15 "
                            "primeiras; dê a ele ClientName=%1.").arg(d.nome);

    // More than one default is refused here, before the transaction or any query.
    int padroes = 0;
    for (const EspecBalanca& b : d.balancas) padroes += b.padrao.value_or(false) ? 1 : 0;
    if (padroes > 1) throw ErroAdmin("Mais de uma balança marcada como padrão (default).");

    // A refusal half way leaves nothing behind.
    kapro::db::Transaction t(*db);
    // Ids are the next free ones; the lock keeps two registrations from taking the same.
    {
        Query trava(db);
        trava.setSql("LOCK TABLE KAPRO_PCP.PARAMETRO_BALANCA, KAPRO_PCP.PARAMETRO_BALANCA_ITEM, KAPRO_PCP.BALANCA "
                     "IN SHARE ROW EXCLUSIVE MODE");
        trava.execSql();
    }
    {
        Query q(db);
        q.setSql("SELECT 1 FROM KAPRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :EMPRESA");
        q.paramByName("EMPRESA").setAsInteger(d.empresa);
        q.open();
        if (q.eof()) throw ErroAdmin(QString("Empresa %1 não cadastrada em KAPRO_FIS.EMPRESA.").arg(d.empresa));
    }
    {
        Query q(db);
        q.setSql(QStringList{"SELECT ID_PARAMETRO_BALANCA FROM KAPRO_PCP.PARAMETRO_BALANCA",
                             " WHERE ESTACAO = :ESTACAO AND CODIGO_EMPRESA = :EMPRESA"});
        q.paramByName("ESTACAO").setAsString(d.nome);
        q.paramByName("EMPRESA").setAsInteger(d.empresa);
        q.open();
        // There is no row for this name and company, so the station is new and takes the next free
        // id. Otherwise the existing id is kept.
        r.nova = q.eof();
        r.id = r.nova ? proximoId(db, "KAPRO_PCP.PARAMETRO_BALANCA", "ID_PARAMETRO_BALANCA")
                      : q.fieldByName("ID_PARAMETRO_BALANCA").asInteger();
    }

    // Scales first: their models decide the station's model column.
    QList<QPair<QString, const EspecBalanca*>> modelos;
    // The pairs hold pointers into d.balancas, which outlives this call. Resolving here may insert
    // model rows and add warnings, and both happen under the lock.
    for (const EspecBalanca& b : d.balancas) modelos.append({idModelo(db, b.modelo, r.avisos), &b});

    Colunas colunas;
    auto poe = [&colunas](const QString& coluna, const QString& valor) { colunas.append({coluna, valor}); };
    if (d.descricao) poe("nome_alias", *d.descricao);
    if (d.impressora1) poe("porta_impressora_1", *d.impressora1);
    else if (r.nova) poe("porta_impressora_1", "TSPRN");
    if (d.impressora2) poe("porta_impressora_2", *d.impressora2);
    if (d.resolucao) poe("resolucao_impressora_zebra", *d.resolucao);
    if (!d.balancas.isEmpty()) {
        // The station's model column comes from the default scale, or from the first scale when
        // none is marked. The generic decoder is written as GENERICA.
        const EspecBalanca* padrao = &d.balancas.first();
        for (const EspecBalanca& b : d.balancas)
            if (b.padrao.value_or(false)) padrao = &b;
        poe("balanca", padrao->modelo.isEmpty() ? QString(ModeloGenerico) : padrao->modelo);
        poe("terminal_sem_porta_serial", "0");
    } else if (r.nova) {
        // No scale: the station weighs only with the standard weight.
        poe("terminal_sem_porta_serial", "1");
        r.avisos << "Estação sem balança: a estação só pesa com o peso padrão e avisa que não há balanças parametrizadas.";
    }
    // Reader settings and --set come last, so a column given both there and by its own option is
    // refused by junta.
    junta(colunas, d.leitor);
    junta(colunas, d.outras);

    if (r.nova) {
        // The key columns come first, so an option or --set naming them is refused. Defaults fill
        // only the columns still absent; for example, a reader baud=4800 keeps 9600 out.
        Colunas todas{{"id_parametro_balanca", QString::number(r.id)},
                      {"estacao", d.nome},
                      {"codigo_empresa", QString::number(d.empresa)}};
        junta(todas, colunas);
        for (const auto& padrao : PadroesEstacaoNova)
            if (!tem(todas, padrao.first)) todas.append(padrao);
        insere(db, "KAPRO_PCP.PARAMETRO_BALANCA", todas);
    } else if (!colunas.isEmpty()) {
        QStringList sets;
        for (int i = 0; i < colunas.size(); ++i) sets << QString("%1 = :C%2").arg(colunas[i].first).arg(i);
        Query q(db);
        q.setSql(QStringList{"UPDATE KAPRO_PCP.PARAMETRO_BALANCA", "   SET " + sets.join(", "),
                             " WHERE ID_PARAMETRO_BALANCA = :ID"});
        for (int i = 0; i < colunas.size(); ++i) liga(q, QString("C%1").arg(i), colunas[i].second);
        q.paramByName("ID").setAsInteger(r.id);
        q.execSql();
    }

    // Giving scales replaces all of the station's items. Giving none leaves the existing items
    // untouched.
    if (!d.balancas.isEmpty()) {
        Query apaga(db);
        apaga.setSql("DELETE FROM KAPRO_PCP.PARAMETRO_BALANCA_ITEM WHERE ID_PARAMETRO_BALANCA = :ID");
        apaga.paramByName("ID").setAsInteger(r.id);
        apaga.execSql();
        // When no scale is marked, the first scale becomes the default. For three unmarked scales,
        // algumPadrao is false on the first, giving padrao 1, then true, so the other two get 0.
        bool algumPadrao = padroes > 0;
        for (const auto& [modelo, b] : modelos) {
            const bool padrao = algumPadrao ? b->padrao.value_or(false) : true;
            algumPadrao = true;
            // Each item id is read again, and the item inserted just before is visible inside the
            // same transaction.
            Colunas item{{"id_parametro_balanca_item",
                          QString::number(proximoId(db, "KAPRO_PCP.PARAMETRO_BALANCA_ITEM", "ID_PARAMETRO_BALANCA_ITEM"))},
                         {"id_parametro_balanca", QString::number(r.id)},
                         {"id_balanca", modelo},
                         {"padrao", padrao ? "1" : "0"}};
            // Scale columns that repeat the item's key columns or padrao are refused.
            junta(item, b->colunas);
            // An unnamed scale is called "Balança n", with n counting the items inserted so far
            // plus one.
            if (valorDe(item, "descricao_balanca").isEmpty())
                item.append({"descricao_balanca", QString("Balança %1").arg(r.balancas + 1)});
            // This is a warning, not a refusal: the station's own --set columns may still supply
            // the frame positions.
            if (b->modelo.isEmpty() &&
                (valorDe(b->colunas, "posicoes_peso").isEmpty() || valorDe(b->colunas, "tamanho_string").isEmpty()))
                r.avisos << "Balança com o decodificador genérico sem posicoes_peso e tamanho_string: a estação não "
                            "acha o peso no quadro (a não ser que a estação os tenha em --set).";
            insere(db, "KAPRO_PCP.PARAMETRO_BALANCA_ITEM", item);
            ++r.balancas;
        }
    }
    t.commit();
    return r;
}

} // namespace admin
