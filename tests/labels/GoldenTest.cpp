// Whole labels against reference files: a layout and a job in, the exact bytes handed to the
// printer output out (tests/labels/golden/<case>.*; several labels of one job follow each
// other in one file).
//
// After a deliberate change of the engine or of a layout, rewrite the files and review the
// difference before committing it:
//     KAPRO_REGRAVAR_GOLDEN=1 build/bin/test_labels --gtest_filter='Golden*'
//     git diff tests/labels/golden

#include "LayoutFixture.h"

#include <QFile>
#include <QTextStream>

#include <functional>

#ifndef KAPRO_GOLDEN_DIR
#error "KAPRO_GOLDEN_DIR names tests/labels/golden"
#endif

namespace {

QString pastaGolden() { return QStringLiteral(KAPRO_GOLDEN_DIR); }

bool regravar() { return qEnvironmentVariableIntValue("KAPRO_REGRAVAR_GOLDEN") == 1; }

QByteArray le(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A job as the label thread would give it for a box of the demo plant.
struct Caixa {
    QString numero;
    int produto;
    int linha;
    QString peso;
    int pecas;
    QString tara;
};

} // namespace

class GoldenTest : public LayoutFixture {
protected:
    void SetUp() override {
        LayoutFixture::SetUp();
        exec(QString::fromUtf8(le(pastaGolden() + "/layouts_teste.sql")));
        pedido.parametros.Define("NUMERO_LOTE", 2026066, TipoDados::Real);
    }

    void guarda(const Caixa& c) {
        exec(QString("INSERT INTO kapro_pcp.lote_entrada (id_lote_entrada, numero_caixa, data_producao, "
                     "sequencial_produto, peso, quantidade, tara_total, data_validade, id_linha_producao, "
                     "id_tabela_pcp, nome_terminal) VALUES ((SELECT coalesce(max(id_lote_entrada), 0) + 1 FROM "
                     "kapro_pcp.lote_entrada), '%1', timestamp '2026-03-07 00:00', %2, %3, %4, %5, "
                     "timestamp '2026-04-21 00:00', %6, 1003, 'ETQ-TESTE')")
                 .arg(c.numero)
                 .arg(c.produto)
                 .arg(c.peso)
                 .arg(c.pecas)
                 .arg(c.tara)
                 .arg(c.linha));
        pedido.parametros.Define("NUMERO_CAIXA", c.numero);
        pedido.parametros.Define("PESO_LIQUIDO", c.peso.toDouble(), TipoDados::Real);
        pedido.parametros.Define("QUANTIDADE", c.pecas, TipoDados::Real);
        pedido.parametros.Define("DATA_VALIDADE", QDateTime(QDate(2026, 4, 21), QTime(0, 0)), TipoDados::DataHora);
        pedido.idLinhaProducao = c.linha;
    }

    // Compares the bytes with the reference file, or rewrites it.
    void confere(const QString& arquivo, const QByteArray& bytes) {
        const QString caminho = pastaGolden() + "/" + arquivo;
        if (regravar()) {
            QFile f(caminho);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << caminho.toStdString();
            f.write(bytes);
            return;
        }
        ASSERT_TRUE(QFile::exists(caminho)) << "sem arquivo de referência " << caminho.toStdString()
                                            << " (KAPRO_REGRAVAR_GOLDEN=1 o grava)";
        EXPECT_EQ(bytes, le(caminho)) << arquivo.toStdString();
    }
};

TEST_F(GoldenTest, EtiquetasDosDoisTiposEmCadaResolucao) {
    const Caixa picanha{"000000042001", 1, 1, "18.525", 10, "0.95"};
    const Caixa linguica{"000000042002", 3, 2, "5.004", 10, "0.45"};
    const Caixa traseiro{"000000042003", 4, 3, "81.75", 1, "1.2"};
    const struct {
        const char* nome;
        Caixa caixa;
        int layout;
        const char* resolucao;
        const char* arquivo;
    } casos[] = {
        {"desossa 203 dpi", picanha, 10, "1", "desossa_203dpi.zpl"},
        {"desossa 300 dpi", picanha, 10, "2", "desossa_300dpi.zpl"},
        {"desossa 600 dpi", picanha, 10, "3", "desossa_600dpi.zpl"},
        {"embutidos 203 dpi", linguica, 11, "1", "embutidos_203dpi.zpl"},
        {"embutidos 300 dpi", linguica, 11, "2", "embutidos_300dpi.zpl"},
        {"embutidos 600 dpi", linguica, 11, "3", "embutidos_600dpi.zpl"},
        // A classic layout is the same at every resolution.
        {"tendal clássico 203 dpi", traseiro, 12, "1", "tendal_classico.txt"},
        {"tendal clássico 300 dpi", traseiro, 12, "2", "tendal_classico.txt"},
        {"tendal clássico 600 dpi", traseiro, 12, "3", "tendal_classico.txt"},
        {"valores hostis 203 dpi", picanha, 9001, "1", "valores_hostis_203dpi.zpl"},
        {"valores hostis 300 dpi", picanha, 9001, "2", "valores_hostis_300dpi.zpl"},
        {"valores hostis 600 dpi", picanha, 9001, "3", "valores_hostis_600dpi.zpl"},
        {"registro fixo", picanha, 9002, "1", "registro_fixo.txt"},
        {"envio direto", picanha, 9003, "1", "envio_direto.txt"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        saida = {};
        contexto = {};
        exec("SAVEPOINT caso");
        guarda(c.caixa);
        resolucao(c.resolucao);
        const ResultadoLayout r = imprime(c.layout);
        exec("ROLLBACK TO SAVEPOINT caso");
        for (const MensagemGravada& m : contexto.mensagens) ADD_FAILURE() << m.texto.toStdString();
        EXPECT_TRUE(r.impressa);
        confere(c.arquivo, saida.tudo());
    }
}
