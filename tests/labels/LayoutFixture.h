/*
 * Provides a database test base for the layout printer. SaidaGravada stands in for the printer
 * output and records every text or file send; it can fail a chosen send. ContextoGravado records
 * the messages and cancellation reasons the engine reports. SetUp names the station through the
 * ClientName variable, stores its parameter row and fills a default print request. Helpers then
 * write a stored label, template layouts or classic layouts with their records and fields. imprime
 * picks the layout id in the request and runs ImprimeLayout with the recording context and output,
 * so the helpers must run before it.
 */
#pragma once

// A database suite for the layout engine: a recording printer output, a recording thread
// (messages and take-backs), a station of its own and a stored label to print.

#include "support/DbFixture.h"

#include "labels/ContextoImpressaoLayout.h"
#include "labels/ImpressaoLayout.h"
#include "labels/SaidaImpressora.h"

#include "common/Excecoes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <stdexcept>

struct EnvioGravado {
    QString porta;
    // Text sends store the text here; file sends store the content handed to the output.
    QByteArray bytes;  // the text as UTF-8, or the label file's bytes
    bool arquivo = false;
    QString nomeArquivo;
    // Stays empty when the file cannot be opened at send time.
    QByteArray noDisco;  // the work file's bytes when it was sent
    QFileDevice::Permissions permissoes;
};

class SaidaGravada : public SaidaImpressora {
public:
    std::vector<EnvioGravado> envios;
    // The count is shared by text and file sends, so 2 fails the second send of either kind.
    int falharNoEnvio = 0;  // 1-based send that fails; 0 never
    QString mensagemFalha = "Problemas ao abrir conexão com a porta LPT9 da impressora !";
    // Runs before a label file is sent, with its name.
    std::function<void(const QString&)> antesDoArquivo;

    void EnviaTextoImpressora(const QString& Dados, const QString& Porta) override {
        // A failing text send throws the message and records nothing.
        if (++tentativas_ == falharNoEnvio) throw Excecao(mensagemFalha);
        envios.push_back({Porta, Dados.toUtf8(), false, {}});
    }
    bool EnviaArquivoPorta(const QString& Arquivo, const QByteArray& Conteudo, const QString& Porta) override {
        // A failing file send returns true instead of throwing; it records nothing and does not
        // run the hook.
        if (++tentativas_ == falharNoEnvio) return true;
        // The hook runs before the file is read, so a test can change or remove it and see what
        // was on disk at that moment.
        if (antesDoArquivo) antesDoArquivo(Arquivo);
        EnvioGravado e{Porta, Conteudo, true, Arquivo};
        QFile f(Arquivo);
        if (f.open(QIODevice::ReadOnly)) e.noDisco = f.readAll();
        // The permissions are taken at send time, so a test can check how the work file was
        // created.
        e.permissoes = QFileInfo(Arquivo).permissions();
        envios.push_back(e);
        return false;
    }
    // All sent bytes are joined in send order.
    QByteArray tudo() const {
        QByteArray b;
        for (const EnvioGravado& e : envios) b += e.bytes;
        return b;
    }

private:
    int tentativas_ = 0;
};

struct MensagemGravada {
    QString texto;
    int fonte;
    bool som;
};

class ContextoGravado : public ContextoImpressaoLayout {
public:
    std::vector<MensagemGravada> mensagens;
    QStringList devolucoes;
    void MostraMensagem(const QString& texto, int tamanhoFonte, bool disparaSomErro) override {
        mensagens.push_back({texto, tamanhoFonte, disparaSomErro});
    }
    void CancelaImpressao(const QString& motivo) override { devolucoes << motivo; }
};

class LayoutFixture : public DbFixture {
protected:
    static constexpr const char* Estacao = "Etq-Teste";

    void SetUp() override {
        DbFixture::SetUp();
        // The environment variable is unset in TearDown so the station name does not leak into
        // other suites.
        qputenv("ClientName", Estacao);
        // The station's parameter row, written in other letter case than the station's name.
        exec("INSERT INTO kapro_pcp.parametro_balanca (id_parametro_balanca, estacao, codigo_empresa, "
             "resolucao_impressora_zebra) VALUES (901, 'etq-teste', 1, '1')");
        // The port LPT9 matches the default failure message.
        pedido.portaImpressora = "LPT9";
        pedido.idLinhaProducao = 3;
        pedido.codigoEmpresa = 1;
        // The work folder is the temporary directory, which is removed with the fixture, so
        // arquivosNaPasta can check what was left behind.
        pedido.pastaTrabalho = pasta.path();
        pedido.parametros.Add("NUMERO_CAIXA", "000000042001");
        pedido.parametros.Add("PESO_LIQUIDO", 80.5, TipoDados::Real);
        pedido.parametros.Add("DATA_PRODUCAO", QDateTime(QDate(2026, 3, 7), QTime(9, 30)), TipoDados::DataHora);
        pedido.parametros.Add("DATA_VALIDADE", QDateTime(QDate(2026, 3, 27), QTime(9, 30)), TipoDados::DataHora);
        pedido.parametros.Add("QUANTIDADE", 1, TipoDados::Real);
        pedido.parametros.Add("CODIGO_PRODUTO", "3001");
    }
    void TearDown() override {
        qunsetenv("ClientName");
        DbFixture::TearDown();
    }

    // Only the station's own row 901 is changed.
    void resolucao(const QString& codigo) {
        exec("UPDATE kapro_pcp.parametro_balanca SET resolucao_impressora_zebra = '" + codigo +
             "' WHERE id_parametro_balanca = 901");
    }

    // A stored label of the tendal's product (4) on line 3, as the thread stores it.
    void gravaEtiqueta(const QString& caixa = "000000042001", const QString& peso = "80.5") {
        // The id is the current maximum plus one, so repeated calls add rows. The box and weight
        // are spliced into the SQL as text, so peso must be a numeric literal.
        exec("INSERT INTO kapro_pcp.lote_entrada (id_lote_entrada, numero_caixa, data_producao, sequencial_produto, "
             "peso, quantidade, tara_total, data_validade, id_linha_producao, nome_terminal) VALUES "
             "((SELECT coalesce(max(id_lote_entrada), 0) + 1 FROM kapro_pcp.lote_entrada), '" + caixa +
             "', timestamp '2026-03-07 00:00', 4, " + peso + ", 1, 1.2, timestamp '2026-03-27 00:00', 3, 'ETQ-TESTE')");
    }

    // A template layout; `sql` and templates as given (NULL when empty).
    void modelo(int id, const QString& sql, const QString& t203, const QString& t300 = {}, const QString& t600 = {},
                int ativo = 1) {
        // Only a null QString becomes SQL NULL. A default argument gives NULL, but an empty
        // literal "" gives an empty text. Other values are dollar-quoted, so quotes in templates
        // need no escaping.
        auto lit = [](const QString& s) { return s.isNull() ? QString("NULL") : "$q$" + s + "$q$"; };
        // novo_layout 1 marks a template layout, while classico writes 0.
        exec(QString("INSERT INTO kapro_ven.layout_exp (id_layout_exp, descricao, sql, ativo, novo_layout, "
                     "layout_etiqueta, layout_etiqueta_300dpi, layout_etiqueta_600dpi) VALUES (%1, 'Modelo %1', %2, "
                     "%3, 1, %4, %5, %6)")
                 .arg(id)
                 .arg(lit(sql))
                 .arg(ativo)
                 .arg(lit(t203), lit(t300), lit(t600)));
    }

    struct Campo {
        int registro;
        QString tipo, conteudo, formato;
        QString tamanho = "NULL";
        int elimina = 0;
    };
    // A classic layout with records 1..n (FIXO per record as given) and fields in order.
    void classico(int id, const QString& sql, const std::vector<Campo>& campos, const std::vector<int>& fixos = {},
                  int ativo = 1) {
        // The SQL is dollar-quoted, so its quotes pass through untouched.
        exec(QString("INSERT INTO kapro_ven.layout_exp (id_layout_exp, descricao, sql, ativo, novo_layout) VALUES "
                     "(%1, 'Clássico %1', $q$%2$q$, %3, 0)")
                 .arg(id)
                 .arg(sql)
                 .arg(ativo));
        // Records 1 up to the highest record number used are created, even those that no field
        // uses.
        int maior = 0;
        for (const Campo& c : campos) maior = std::max(maior, c.registro);
        // The INSERT has no column list, so the values follow the table's column order: record id
        // id*100+r, layout id, record number, FIXO flag.
        for (int r = 1; r <= maior; ++r)
            exec(QString("INSERT INTO kapro_ven.layout_exp_registro VALUES (%1, %2, %3, %4)")
                     .arg(id * 100 + r)
                     .arg(id)
                     .arg(r)
                     .arg(std::find(fixos.begin(), fixos.end(), r) != fixos.end() ? 1 : 0));
        // n counts across the whole list, not per record. The third field of layout 7 gets id 7003
        // and ordem 3, whatever its record.
        int n = 0;
        for (const Campo& c : campos) {
            ++n;
            // tamanho goes in unquoted, so it must be "NULL" or a number written as text. An empty
            // formato becomes NULL.
            exec(QString("INSERT INTO kapro_ven.layout_exp_campo (id_layout_exp_campo, id_layout_exp_registro, ordem, "
                         "tipo, formato, tamanho, conteudo, elimina_espaco_vazio) VALUES (%1, %2, %3, '%4', %5, %6, "
                         "$q$%7$q$, %8)")
                     .arg(id * 1000 + n)
                     .arg(id * 100 + c.registro)
                     .arg(n)
                     .arg(c.tipo)
                     .arg(c.formato.isEmpty() ? QString("NULL") : "'" + c.formato + "'")
                     .arg(c.tamanho)
                     .arg(c.conteudo)
                     .arg(c.elimina));
        }
    }

    // Only the chosen id is set, so the other id keeps whatever a previous call left in the
    // request.
    ResultadoLayout imprime(double id, bool secundario = false) {
        if (secundario)
            pedido.idLayoutImpressaoSecundaria = id;
        else
            pedido.idLayoutImpressao = id;
        return ImprimeLayout(secundario, pedido, contexto, saida);
    }

    QStringList arquivosNaPasta() const { return QDir(pasta.path()).entryList(QDir::Files); }

    // pasta is declared first and is built before SetUp reads its path.
    QTemporaryDir pasta;
    PedidoLayout pedido;
    SaidaGravada saida;
    ContextoGravado contexto;
};
