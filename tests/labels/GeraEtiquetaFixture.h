#pragma once

// The label thread against the real database: a database of its own per suite (the thread
// commits on a connection of its own, so nothing can be rolled back around it), the demo
// plant's deboning order, test layouts that read the stored label by its id, and recording
// window effects and printer outputs. Each test's labels carry the test's name as their
// terminal, so tests of a suite never see each other's labels.

#include "support/TestDatabase.h"

#include "labels/EfeitosGeraEtiqueta.h"
#include "labels/EtiquetasEmCurso.h"
#include "labels/SaidaEstacao.h"
#include "labels/TGeraEtiquetaTesteira.h"

#include "common/Excecoes.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"

#include <QDate>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include <unistd.h>

// What the window would have seen, in order, with the thread each effect ran on.
class EfeitosGravados : public EfeitosGeraEtiqueta {
public:
    struct Chamada {
        QString nome;
        QString texto;
        int fonte = 0;
        Qt::HANDLE thread = nullptr;
    };
    // Runs after each effect is recorded, on the thread the effect runs on.
    std::function<void(const Chamada&)> aoChamar;

    std::vector<Chamada> chamadas() const {
        std::lock_guard l(m_);
        return c_;
    }
    QStringList nomes() const {
        QStringList n;
        for (const Chamada& c : chamadas()) n << c.nome;
        return n;
    }
    void limpa() {
        std::lock_guard l(m_);
        c_.clear();
    }
    std::vector<Chamada> mensagens() const {
        std::vector<Chamada> m;
        for (const Chamada& c : chamadas())
            if (c.nome == "MostraMensagemSincronizada") m.push_back(c);
        return m;
    }

    void MostraMensagemSincronizada(const QString& t, int f, bool) override { grava("MostraMensagemSincronizada", t, f); }
    void IniciaStatusImpressao(int n) override { grava("IniciaStatusImpressao", QString::number(n)); }
    void IniciaBarraProgresso(int n) override { grava("IniciaBarraProgresso", QString::number(n)); }
    void AvancaBarraProgresso() override { grava("AvancaBarraProgresso"); }
    void AtualizaStatusImpressao(int k, int n) override {
        grava("AtualizaStatusImpressao", QString("%1 de %2").arg(k).arg(n));
    }
    void AtualizaRastreabilidade() override { grava("AtualizaRastreabilidade"); }
    void AtualizaResumo() override { grava("AtualizaResumo"); }
    void AtualizaPallet() override { grava("AtualizaPallet"); }
    void AtualizaSaldoProducao() override { grava("AtualizaSaldoProducao"); }
    void MostraConfirmacaoPesagem() override { grava("MostraConfirmacaoPesagem"); }
    void OcultaConfirmacaoPesagem() override { grava("OcultaConfirmacaoPesagem"); }
    void AtualizaEtiquetaInterna() override { grava("AtualizaEtiquetaInterna"); }
    void EtiquetaConcluida(const QString& caixa) override { grava("EtiquetaConcluida", caixa); }

private:
    void grava(const QString& nome, const QString& texto = {}, int fonte = 0) {
        Chamada c{nome, texto, fonte, QThread::currentThreadId()};
        {
            std::lock_guard l(m_);
            c_.push_back(c);
        }
        if (aoChamar) aoChamar(c);
    }
    mutable std::mutex m_;
    std::vector<Chamada> c_;
};

// The labels that reached the (recording) printer, across the labels of a job.
struct ImpressoraGravada {
    std::mutex m;
    std::vector<QByteArray> etiquetas;
    int tentativas = 0;
    int cancelamentos = 0;
    // 1-based sends that fail (the text of the output's message is the station's).
    std::vector<int> falhas;
    // Runs before each send, on the job's thread.
    std::function<void(int tentativa)> antes;

    QList<QByteArray> recebidas() {
        std::lock_guard l(m);
        return QList<QByteArray>(etiquetas.begin(), etiquetas.end());
    }
};

class SaidaGravadaEtq : public SaidaEtiqueta {
public:
    explicit SaidaGravadaEtq(ImpressoraGravada& i) : i_(i) {}
    void EnviaTextoImpressora(const QString& Dados, const QString& Porta) override {
        if (falha()) throw Excecao("Problemas ao abrir conexão com a porta " + Porta + " da impressora !");
        std::lock_guard l(i_.m);
        i_.etiquetas.push_back(Dados.toUtf8());
    }
    bool EnviaArquivoPorta(const QString&, const QByteArray& Conteudo, const QString&) override {
        if (falha()) return true;
        std::lock_guard l(i_.m);
        i_.etiquetas.push_back(Conteudo);
        return false;
    }
    void CancelaTrabalhos() override {
        std::lock_guard l(i_.m);
        ++i_.cancelamentos;
    }

private:
    bool falha() {
        int n;
        {
            std::lock_guard l(i_.m);
            n = ++i_.tentativas;
        }
        if (i_.antes) i_.antes(n);
        std::lock_guard l(i_.m);
        return std::find(i_.falhas.begin(), i_.falhas.end(), n) != i_.falhas.end();
    }
    ImpressoraGravada& i_;
};

class GeraEtiquetaFixture : public testing::Test {
protected:
    static constexpr int LayoutPrimario = 900;
    static constexpr int LayoutSecundario = 901;
    static constexpr int LayoutClassico = 902;

    static void SetUpTestSuite() {
        nome = new QString(kt::newDatabase());
        kt::execSuper(*nome, QString::fromUtf8(R"SQL(
            INSERT INTO kapro_ven.layout_exp (id_layout_exp, descricao, sql, ativo, novo_layout, layout_etiqueta)
            VALUES (900, 'Teste primária', 'SELECT numero_caixa, peso FROM kapro_pcp.lote_entrada WHERE id_lote_entrada = :ID_LOTE_ENTRADA',
                    1, 1, '^XA^FD<<NUMERO_CAIXA>>^FS^FD<<PESO>>^FS^XZ'),
                   (901, 'Teste secundária', 'SELECT numero_caixa FROM kapro_pcp.lote_entrada WHERE id_lote_entrada = :ID_LOTE_ENTRADA',
                    1, 1, '^XA^FDSEC <<NUMERO_CAIXA>>^FS^XZ'),
                   (902, 'Teste clássico', 'SELECT numero_caixa FROM kapro_pcp.lote_entrada WHERE id_lote_entrada = :ID_LOTE_ENTRADA',
                    1, 0, NULL);
            INSERT INTO kapro_ven.layout_exp_registro VALUES (9021, 902, 1, 0), (9022, 902, 2, 0);
            INSERT INTO kapro_ven.layout_exp_campo (id_layout_exp_campo, id_layout_exp_registro, ordem, tipo, conteudo)
            VALUES (90211, 9021, 1, 'C', '^XA^FD'), (90212, 9021, 2, 'V', 'NUMERO_CAIXA'), (90213, 9021, 3, 'C', '^FS'),
                   (90221, 9022, 1, 'C', '^XZ');
            INSERT INTO kapro_pcp.parametro_lote (id_parametro_lote, codigo_empresa, numero_lote, descricao, origem, operacao)
            VALUES (9001, 1, 2026, 'Lote de teste', 'D', 'PR');
            -- A line whose factory code is not a number, for a company that prints it.
            INSERT INTO kapro_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, tipo_processo, codigo_fabrica)
            VALUES (7, 1, 'Linha sem código de fábrica numérico', 'D', 'X1');
            -- Shelves of the contrafilé: two shelves of three positions, aisle A.
            INSERT INTO kapro_pcp.prateleira (id_prateleira, numero_prateleira, sequencial_produto, corredor)
            VALUES (1, 1, 2, 'A'), (2, 2, 2, 'A');
            INSERT INTO kapro_pcp.item_prateleira (id_item_prateleira, id_prateleira, ordem)
            VALUES (11, 1, 1), (12, 1, 2), (13, 1, 3), (21, 2, 1), (22, 2, 2), (23, 2, 3);
            -- Shelves of the picanha refuse every box (a shelf failure).
            INSERT INTO kapro_pcp.prateleira (id_prateleira, numero_prateleira, sequencial_produto, corredor)
            VALUES (3, 1, 1, 'B');
            INSERT INTO kapro_pcp.item_prateleira (id_item_prateleira, id_prateleira, ordem) VALUES (31, 3, 1), (32, 3, 2);
            CREATE FUNCTION kapro_pcp.teste_prateleira_bloqueada() RETURNS trigger LANGUAGE plpgsql AS $$
            BEGIN RAISE EXCEPTION 'Prateleira bloqueada para inventário'; END $$;
            CREATE TRIGGER teste_prateleira_bloqueada BEFORE UPDATE ON kapro_pcp.item_prateleira
                FOR EACH ROW WHEN (NEW.id_prateleira = 3 AND NEW.id_lote_entrada IS NOT NULL)
                EXECUTE FUNCTION kapro_pcp.teste_prateleira_bloqueada();
            INSERT INTO kapro_pcp.etiqueta_interna (id_etiqueta_interna, codigo_barra, sequencial_produto)
            SELECT g, 'INT' || g, 1 FROM generate_series(1, 20) g;
            INSERT INTO kapro_pec.lote_abate (id_lote_abate, numero_lote, sequencia) VALUES (9001, 501, 1), (9002, 502, 1);
        )SQL"));
    }
    static void TearDownTestSuite() { delete nome; }

    void SetUp() override {
        handle = kt::connectOperator(*nome);
        db = std::make_unique<kapro::db::Database>("Data_Base");
        db->attach(handle);
        qputenv("ClientName", "ETQ-TESTE");
        terminal = QString::fromUtf8(testing::UnitTest::GetInstance()->current_test_info()->name()).left(100);
    }
    void TearDown() override {
        // Every label a job stored has its outcome known once the job has ended.
        EXPECT_TRUE(EtiquetasEmCurso().isEmpty()) << EtiquetasEmCursoTexto().toStdString();
        db.reset();
        kapro::db::Session::defaultSession().disconnect(handle);
        qunsetenv("ClientName");
    }

    // The station's connection becomes that of an operator who may hold one connection only, so a
    // label job serialises on it (the fallback of the label thread's own session). Returns the
    // operator's name, whose role the test drops.
    QString conectaComUmaConexaoSo(const QString& prefixo) {
        const QString usuario = QString("%1_%2").arg(prefixo).arg(getpid());
        kt::execSuper("postgres", QString("CREATE ROLE \"%1\" LOGIN NOINHERIT PASSWORD 'kapro' CONNECTION LIMIT 1; "
                                          "GRANT kapro_user TO \"%1\"").arg(usuario));
        db.reset();
        kapro::db::Session::defaultSession().disconnect(handle);
        handle = kt::connectOperator(*nome, 1, usuario);
        db = std::make_unique<kapro::db::Database>("Data_Base");
        db->attach(handle);
        return usuario;
    }

    // One label of the demo plant's deboning order (picanha), printed by the test layout.
    TEtiqueta trabalho() const {
        TEtiqueta e;
        e.geraLoteEntrada = true;
        e.imprimeTesteira = true;
        e.qtdEtiquetas = 1;
        e.sequencialProduto = 1;
        e.codigoProduto = "1001";
        e.unidadeMedidaProduto = "P";
        e.idTabelaPcp = 1001.0;
        e.idItemTabelaPcp = 10011.0;
        e.idLinhaProducao = 1;
        e.codigoEmpresa = 1.0;
        e.origemProcessoLinha = "D";
        e.operacaoProcessoTela = "PR";
        e.pesoLiquido = 18.25;
        e.pesoBruto = 19.3;
        e.tara = 1.05;
        e.qtdPC = 10;
        const QDateTime hoje(QDate::currentDate(), QTime(0, 0));
        e.dataProducao = hoje;
        e.dataImpressa = hoje;
        e.dataValidade = hoje.addDays(45);
        e.tipoMovimento = 100;
        e.especieMovimento = "PRD";
        e.tipoEmbalagem = 1.0;
        e.numeroLote = 2026;
        e.idParametroLote = 9001;
        e.nomeTerminal = terminal;
        e.portaImpressora = "LPT9";
        e.idLayoutImpressao = LayoutPrimario;
        return e;
    }

    ConfiguracaoGeraEtiqueta configuracao() {
        ConfiguracaoGeraEtiqueta c;
        c.pausaConfirmacaoMs = 0;
        c.criaSaida = [this](kapro::io::MostraMensagemImpressora) { return std::make_unique<SaidaGravadaEtq>(impressora); };
        return c;
    }

    // Starts the job with no window (effects on the job's thread) and waits for its end.
    std::shared_ptr<TGeraEtiquetaTesteira> roda(const TEtiqueta& e) {
        auto t = TGeraEtiquetaTesteira::CriarEtq(e, &efeitos, nullptr, configuracao());
        t->wait();
        return t;
    }

    QStringList coluna(const QString& sql) {
        kapro::db::Query q(db.get());
        q.setSql(sql);
        q.open();
        QStringList out;
        for (; !q.eof(); q.next()) out << (q.field(0).isNull() ? QString("<nulo>") : q.field(0).asString());
        return out;
    }
    QString valor(const QString& sql) { return coluna(sql).value(0); }
    void exec(const QString& sql) { kt::exec(db.get(), sql); }

    // This test's labels: box numbers in the order they were stored, and the reasons of those
    // taken back.
    QStringList caixas() {
        return coluna("SELECT numero_caixa FROM kapro_pcp.lote_entrada WHERE nome_terminal = '" + terminal +
                      "' ORDER BY id_lote_entrada");
    }
    QStringList motivos() {
        return coluna("SELECT left(motivo, 40) FROM kapro_pcp.lote_entrada_cancelado WHERE nome_terminal = '" +
                      terminal + "' ORDER BY id_lote_entrada_cancelado");
    }

    static inline QString* nome = nullptr;
    kapro::db::DbHandle* handle = nullptr;
    std::unique_ptr<kapro::db::Database> db;
    QString terminal;
    EfeitosGravados efeitos;
    ImpressoraGravada impressora;
};
