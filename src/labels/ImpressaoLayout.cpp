/*
 * Prints one layout for a job, primary or secondary. executa reads the layout row and hands it to
 * modelo for a template layout or classico for a classic one. In classico, the field rows compose
 * text that goes to the port directly or through a work file. Both paths report errors through the
 * context's MostraMensagem and take the stored label back through CancelaImpressao with reason 02
 * (no data), 03 (layout or other error) or 04 (send failure). ValoresJob answers the statement's
 * parameters from the job, looking up station and session values on demand.
 */
#include "ImpressaoLayout.h"

#include "ArquivoTrabalho.h"
#include "ContextoImpressaoLayout.h"
#include "DadosLayout.h"
#include "EtiquetaZPL.h"
#include "LayoutClassico.h"
#include "SaidaImpressora.h"

#include "common/Excecoes.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/db/SqlText.h"
#include "platform/env/Clock.h"

#include <QFile>
#include <QStringConverter>

#include <cmath>
#include <optional>

using kapro::db::Query;

namespace {

// Numbers of classic layouts always carry a decimal comma and a dot between thousands.
const Separadores SeparadoresLayout{',', '.'};

// The values a job offers a layout statement; the station's and the session's values are
// looked up once, and only when a statement asks for them.
class ValoresJob {
public:
    explicit ValoresJob(const PedidoLayout& p) : p_(p) {}

    // The job's own parameter always wins; DATA falls back to DATA_PRODUCAO; a name none of these
    // cases knows gives an invalid QVariant.
    QVariant valor(const ParametroPrevisto& prev, bool classico) {
        if (const TParametrosEtiqueta* item = p_.parametros.GetParam(prev.nome)) return item->valor;
        const QString nome = QLatin1String(prev.nome);
        if (nome == "DATA") {
            const TParametrosEtiqueta* producao = p_.parametros.GetParam("DATA_PRODUCAO");
            return producao ? producao->valor : QVariant();
        }
        if (nome == "MAQUINA") return maquina();
        if (nome == "EMPRESA_CONECTADA") return empresaConectada();
        // With no production line the job's company is used; otherwise the line's, which only the
        // classic path replaces with the job's company when null or empty.
        if (nome == "CODIGO_EMPRESA" || nome == "EMPRESA") {
            if (p_.idLinhaProducao == 0) return p_.codigoEmpresa;
            const QVariant v = empresaLinha();
            return classico && (v.isNull() || v.toString().isEmpty()) ? p_.codigoEmpresa : v;
        }
        return {};
    }

private:
    // First column of the first row, or a null QVariant when there is no row; an empty param binds
    // nothing.
    QVariant umValor(const QStringList& sql, const QString& param, const QVariant& valor) {
        Query q(p_.baseDados);
        q.setSql(sql);
        if (!param.isEmpty()) q.paramByName(param).setValue(valor);
        q.open();
        return q.eof() ? QVariant() : q.field(0).value();
    }
    QVariant maquina() {
        // Matched in upper case, like the printer-resolution lookup.
        if (!maquina_)
            maquina_ = umValor({"SELECT ID_PARAMETRO_BALANCA FROM KAPRO_PCP.PARAMETRO_BALANCA",
                                "WHERE upper(ESTACAO) = :ESTACAO ORDER BY ID_PARAMETRO_BALANCA"},
                               "ESTACAO", NomeEstacao());
        return *maquina_;
    }
    QVariant empresaConectada() {
        if (!empresaConectada_)
            empresaConectada_ =
                umValor({"select " + kapro::db::dialect::routine("KAPRO.PKG_KAPRO.Get_Empresa") + "() EMPRESA"}, {}, {});
        return *empresaConectada_;
    }
    QVariant empresaLinha() {
        if (!empresaLinha_)
            empresaLinha_ = umValor({"SELECT CODIGO_EMPRESA FROM KAPRO_PCP.LINHA_PRODUCAO WHERE ID_LINHA_PRODUCAO = :1"},
                                    "1", p_.idLinhaProducao);
        return *empresaLinha_;
    }

    const PedidoLayout& p_;
    // Each optional is set on its first lookup, even to a null answer, so each query runs at most
    // once per job.
    std::optional<QVariant> maquina_, empresaConectada_, empresaLinha_;
};

// Deletes the work file however the print ends.
struct ArquivoTemporario {
    QString nome;
    ~ArquivoTemporario() {
        if (!nome.isEmpty()) QFile::remove(nome);
    }
};

class Impressao {
public:
    Impressao(bool secundario, const PedidoLayout& p, ContextoImpressaoLayout& ctx, SaidaImpressora& saida)
        : secundario_(secundario), p_(p), ctx_(ctx), saida_(saida), valores_(p) {}

    ResultadoLayout executa();

private:
    ResultadoLayout modelo(double id, const QString& sqlLayout);
    ResultadoLayout classico(double id, const QString& descricao, const QVariant& ativo, const QString& sqlLayout);
    void mensagem(const QString& texto, int fonte) { ctx_.MostraMensagem(texto, fonte, true); }
    // A label already on the printer is never taken back, nor is a box whose primary label is
    // printed when its secondary fails.
    void devolve(const QString& motivo, bool algoEnviado) {
        if (secundario_ || algoEnviado) return;
        ctx_.CancelaImpressao(motivo);
        r_.devolvida = true;
    }
    void registraUso(double id) {
        // Only for a label that was sent; the label is printed whatever this answers.
        if (id == 0) return;
        try {
            AtualizaDataUtilizacaoLayout(p_.baseDados, id);
        } catch (const std::exception&) {
        }
    }

    // True for the secondary layout, which prints idLayoutImpressaoSecundaria and never takes the
    // box's label back.
    bool secundario_;
    const PedidoLayout& p_;
    ContextoImpressaoLayout& ctx_;
    SaidaImpressora& saida_;
    ValoresJob valores_;
    ResultadoLayout r_;
};

ResultadoLayout Impressao::executa() {
    // A secondary id below 1 after truncation (0, or 0.5) means no secondary label: reported as
    // printed with nothing sent.
    if (secundario_ && std::trunc(p_.idLayoutImpressaoSecundaria) < 1) {
        r_.impressa = true;
        return r_;
    }
    const double id = secundario_ ? p_.idLayoutImpressaoSecundaria : p_.idLayoutImpressao;

    Query q(p_.baseDados);
    try {
        q.setSql(QStringList{
            "SELECT /*PRG #8214*/ L.ID_LAYOUT_EXP, L.DESCRICAO, L.PREFIXO, L.EXTENSAO, L.TIPO, L.ID_IDIOMA, L.SQL,",
            "L.ATIVO, COALESCE(L.NOVO_LAYOUT, 0) NOVO_LAYOUT FROM KAPRO_VEN.LAYOUT_EXP L WHERE L.ID_LAYOUT_EXP = :ID_LAYOUT"});
        q.paramByName("ID_LAYOUT").setAsFloat(id);
        q.open();
    } catch (const std::exception& e) {
        mensagem(textoExcecao(e), 20);
        devolve("03-" + textoExcecao(e), false);
        return r_;
    }
    if (q.eof()) {
        const QString texto = "Verifique a existência do Layout Informado(" + TextoId(id) + ")!";
        mensagem(texto, 20);
        // The label stays unprinted, so it does not stay stored either.
        devolve("03-" + texto, false);
        // Unlike the failed lookup above, a missing layout raises Abort once the label is taken
        // back.
        throw Abort();
    }
    const double idLayout = q.fieldByName("ID_LAYOUT_EXP").asFloat();
    const QString sql = q.fieldByName("SQL").asString();
    // NOVO_LAYOUT is coalesced to 0 in the query, so a null counts as classic.
    if (q.fieldByName("NOVO_LAYOUT").asInteger() == 1) return modelo(idLayout, sql);
    return classico(idLayout, q.fieldByName("DESCRICAO").asString(), q.fieldByName("ATIVO").value(), sql);
}

ResultadoLayout Impressao::modelo(double id, const QString& sqlLayout) {
    int enviadas = 0;
    try {
        // The names the layout's own statement uses, in the order of the table.
        const QStringList usados = kapro::db::SqlText::parse(sqlLayout).paramNames;
        TParametrosEtiquetaList lista;
        // Only the table's parameters that this statement names, matched without case, go into the
        // list, in table order, with template-mode values.
        for (const ParametroPrevisto& prev : ParametrosPrevistos())
            if (usados.contains(QLatin1String(prev.nome), Qt::CaseInsensitive))
                lista.Add(prev.nome, valores_.valor(prev, false), prev.tipo);
        // An empty resolution makes ImprimeEtiquetaZPL read the station's own code.
        ImprimeEtiquetaZPL(lista, p_.portaImpressora, p_.sqlFixaImpressao, QString(), id, saida_, p_.baseDados,
                           &enviadas);
        r_.impressa = true;
    } catch (const FalhaEnvioEtiqueta& e) {
        mensagem(e.message(), 20);
        devolve("04-Falha na impressão", enviadas > 0);
    } catch (const EtiquetaSemDados& e) {
        mensagem(e.message(), 20);
        devolve("02-" + e.message(), enviadas > 0);
    } catch (const std::exception& e) {
        mensagem(textoExcecao(e), 20);
        devolve("03-" + textoExcecao(e), enviadas > 0);
    }
    return r_;
}

ResultadoLayout Impressao::classico(double id, const QString& descricao, const QVariant& ativo,
                                    const QString& sqlLayout) {
    const QString textoId = TextoId(id);
    // Declared outside the try, so the work file is removed on every return, including after it
    // has been sent.
    ArquivoTemporario arquivo;
    bool Impressaodll = false;
    QString texto;       // the direct text, or the file's lines
    QByteArray conteudo; // the file's bytes, sent from memory
    try {
        const TParametrosEtiqueta* caixa = p_.parametros.GetParam("NUMERO_CAIXA");
        const QString pasta = p_.pastaTrabalho.isEmpty() ? PastaTrabalhoPadrao() : p_.pastaTrabalho;
        QString recusada;
        if (!PreparaPastaTrabalho(pasta, &recusada)) throw Excecao(recusada);
        // The name comes from the folder, the box number as text (empty when the job has none) and
        // the current time.
        arquivo.nome = NomeArquivoTrabalho(pasta, caixa ? TextoValor(caixa->valor) : QString(), kapro::env::clock().now());
        if (arquivo.nome.isEmpty()) throw Excecao("Operation aborted");
        // A null ATIVO counts as active; only a value equal to 0 stops the print.
        if (!ativo.isNull() && ativo.toDouble() == 0) {
            mensagem("O Layout Informado(" + textoId + ") encontra-se inativo! Por favor, verifique!", 20);
            throw Excecao("Operation aborted");
        }

        Query dados(p_.baseDados);
        // Here a statement of only blanks counts as none; ImprimeEtiquetaZPL tests emptiness
        // alone.
        dados.setSql(p_.sqlFixaImpressao.trimmed().isEmpty() ? sqlLayout : p_.sqlFixaImpressao);
        // Written in the database, not here: one read-only statement.
        dados.setStoredStatement(true);
        for (int i = 0; i < dados.paramCount(); ++i) {
            const QString nome = dados.param(i).name().toUpper();
            const ParametroPrevisto* prev = ParametroPrevistoDe(nome);
            if (!prev || prev->soModelo) continue;  // stays unset: the statement fails with its name
            // DATA_VALIDADE is bound as a date whatever type the table gives it; the parameter
            // keeps the statement's own spelling of its name.
            const TipoDados tipo = nome == "DATA_VALIDADE" ? TipoDados::Data : prev->tipo;
            AtribuiParametro(dados.param(i), {dados.param(i).name(), valores_.valor(*prev, true), tipo});
        }
        dados.open();
        const DadosLayout linhas = LeDadosLayout(dados);

        Query campos(p_.baseDados);
        campos.setSql(QStringList{
            "SELECT /*PRG #8214*/ r.ordem ordem_registro, l.ID_LAYOUT_EXP_CAMPO, l.ID_LAYOUT_EXP_REGISTRO, l.ORDEM,",
            "l.TIPO, l.FORMATO, l.TAMANHO, l.CONTEUDO, l.NOME, l.ELIMINA_ESPACO_VAZIO, r.FIXO",
            "FROM KAPRO_VEN.LAYOUT_EXP_CAMPO l, kapro_ven.layout_exp_registro r",
            "WHERE l.id_layout_exp_registro = r.id_layout_exp_registro AND r.id_layout_exp = :id_layout_exp",
            "ORDER BY r.ordem, l.ordem"});
        campos.paramByName("id_layout_exp").setAsFloat(id);
        campos.open();
        std::vector<ColunaLayout> colunas;
        // Fields arrive by record order, then field order; MontaCampoLayout adds each to colunas
        // and can turn Impressaodll on, choosing direct text over the work file.
        for (; !campos.eof(); campos.next()) {
            CampoLayout c;
            c.ordemRegistro = campos.fieldByName("ORDEM_REGISTRO").value();
            c.ordem = campos.fieldByName("ORDEM").value();
            c.tipo = campos.fieldByName("TIPO").asString();
            c.formato = campos.fieldByName("FORMATO").asString();
            c.tamanho = campos.fieldByName("TAMANHO").value();
            c.conteudo = campos.fieldByName("CONTEUDO").asString();
            c.eliminaEspaco = campos.fieldByName("ELIMINA_ESPACO_VAZIO").asInteger() == 1;
            c.fixo = campos.fieldByName("FIXO").asInteger() == 1;
            MontaCampoLayout(c, linhas, colunas, Impressaodll);
        }

        // Checked only after the fields are read; the message lists the statement's parameters as
        // bound.
        if (linhas.linhas.empty()) throw EtiquetaSemDados(MensagemSemDados(id, dados));
        const TextoZpl composto = Impressaodll ? TextoDiretoLayoutZpl(colunas, linhas, SeparadoresLayout)
                                               : ArquivoLayout(colunas, linhas, SeparadoresLayout);
        // A classic text that is ZPL keeps its values from acting as commands, as a template
        // does; any other text is the printer's own language and goes as it is.
        texto = TextoEhZpl(composto.texto()) ? ProtegeValoresZpl(composto) : composto.texto();
        // A label with nothing in it never counts as printed.
        if (texto.trimmed().isEmpty())
            throw Excecao("O Layout (" + textoId + ") não gerou texto para a etiqueta (sem campos, ou campos "
                          "sem valor). Por favor verifique.");
        if (!Impressaodll) {
            QStringEncoder codifica(QStringConverter::System);
            // Encoded once with the system codec; the same bytes are written to the file and sent
            // from memory.
            conteudo = codifica(texto);
            // Readable by the station's user only; a name someone else created is never reused.
            QFile f(arquivo.nome);
            if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
                throw Excecao("Não foi possível criar o arquivo de impressão \"" + arquivo.nome + "\": " + f.errorString());
            // A short write or a failed flush fails the label before anything is sent.
            if (f.write(conteudo) != conteudo.size() || !f.flush())
                throw Excecao("Não foi possível gravar o arquivo de impressão \"" + arquivo.nome + "\": " + f.errorString());
            f.close();
        }
    } catch (const EtiquetaSemDados& e) {
        // A no-data failure keeps its own message and reason 02; every other failure is wrapped
        // with the layout's id and description.
        mensagem(e.message(), 20);
        devolve("02-" + e.message(), false);
        return r_;
    } catch (const std::exception& e) {
        const QString msg = "Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !\r" + textoId + " - " +
                            descricao + "!\r\r" + textoExcecao(e);
        mensagem(msg, 9);
        devolve("03-" + msg, false);
        return r_;
    }

    if (Impressaodll) {
        try {
            saida_.EnviaTextoImpressora(texto, p_.portaImpressora);
        } catch (const std::exception& e) {
            // Reported and taken back, as the file mode does.
            mensagem(textoExcecao(e), 20);
            devolve("04-Falha na impressão", false);
            return r_;
        }
    } else {
        bool falhou = true;
        try {
            // A true answer is treated as failure; an exception leaves falhou true, so it is
            // reported and taken back too.
            falhou = saida_.EnviaArquivoPorta(arquivo.nome, conteudo, p_.portaImpressora);
        } catch (const std::exception& e) {
            mensagem(textoExcecao(e), 20);
        }
        if (falhou) {
            devolve("04-Falha na impressão", false);
            return r_;
        }
    }
    // Reached only after a successful send, on either path.
    registraUso(id);
    r_.impressa = true;
    return r_;
}

} // namespace

ResultadoLayout ImprimeLayout(bool secundario, const PedidoLayout& pedido, ContextoImpressaoLayout& contexto,
                              SaidaImpressora& saida) {
    // The Impressao temporary lives until executa returns, so its references to the request,
    // context and output stay valid.
    return Impressao(secundario, pedido, contexto, saida).executa();
}
