// The station when the database goes away under it and comes back (a restart of the server,
// played by a relay in front of the shared test server that drops every connection and refuses
// new ones): the line, order, product, lot and the weighing on offer stay, the box confirmed
// while the server is away is told once as a lost connection and numbered never, and the next
// F5 once the server is back labels the box with the same order. The jobs really run (on the
// label thread's own connection, through the same relay), so nothing here is rolled back: the
// suite has a database of its own.

#include "EstacaoAberta.h"

#include "support/ProxyTcp.h"

#include "forms/Lampada.h"
#include "forms/TratamentoExcecao.h"
#include "HostSession.h"
#include "platform/db/DbError.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace {

class ConexaoEstacaoTest : public EstacaoAberta {
protected:
    // The weighing the scale offers: 19.850 gross, 18.800 net, stable.
    static void ofereceCaixa(TF_ImpressaoEtiquetas* e) {
        e->DravikSpinEdit1->setValue(10);
        e->lblPesoBruto->setText("19.850");
        e->lblPesoLiquido->setText("18.800");
        e->BitBtn3->setEnabled(true);
        e->LedConfirma->setAcesa(true);
    }
    static bool espera(const std::function<bool()>& condicao) { return QTest::qWaitFor(condicao, 30000); }
};

} // namespace

TEST_F(ConexaoEstacaoTest, AfterTheDatabaseIsBackTheNextF5LabelsTheBoxWithTheSameOrder) {
    kt::ProxyTcp servidor(kt::pgPort().toInt());
    auto& h = (*handles)["OPERADOR"];
    ASSERT_FALSE(h) << "the suite's first station";
    h = kapro::db::Session::defaultSession().connect(
        QString("host=127.0.0.1 port=%1 dbname=%2 user=OPERADOR password=kapro").arg(servidor.porta()).arg(*dbName));
    host::preparaSessao(h, 1);
    // The confirmation panel's pause is of no interest here.
    {
        QFile ini(pasta->caminho("kapro-etiquetas.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Etiquetas]\nPausaConfirmacaoMs=0\n");
    }
    std::vector<bool> erros;  // the errors that reached the error window: lost connection or not
    instalaTratadorExcecao([&erros](const std::exception& x) {
        auto* d = dynamic_cast<const kapro::db::DbError*>(&x);
        erros.push_back(d && d->connectionLost());
    });
    guardaTrabalhos = false;

    abreEstacao("OPERADOR", [&](TF_ImpressaoEtiquetas* e) {
        exec("COMMIT");
        // Stored and not printed: the printer is not this test's business.
        exec("UPDATE kapro_ven.produto SET imprimir_etiqueta_producao = 0 WHERE codigo_produto = 1001");
        // The boxes of this test: those stored from here on.
        const auto etiquetas = [this] {
            return QString(scalar("SELECT string_agg(id_lote_entrada || ':' || numero_caixa || ':' || id_tabela_pcp, ',' "
                                  "ORDER BY numero_caixa) FROM kapro_pcp.lote_entrada"))
                .split(',', Qt::SkipEmptyParts);
        };
        const QStringList existentes = etiquetas();
        tecla(e, Qt::Key_F1);
        digitaProduto(e, "1001");
        ofereceCaixa(e);
        tecla(e, Qt::Key_F5);
        ASSERT_TRUE(espera([&] { return e->etiquetasImpressas == 1; })) << mostrados().join(" / ").toStdString();
        ASSERT_TRUE(espera([&] { return e->v_gera_etiqueta && e->v_gera_etiqueta->processoTerminado(); }));

        struct Estado {
            QString linha, ordem, produto, lote, bruto, liquido;
            double idOrdem;
            bool operator==(const Estado&) const = default;
        };
        const auto estado = [e] {
            return Estado{e->login()->DBLookupComboBox2->currentText(), e->cmbPrioridadeOP->currentText(),
                          e->Edit2->text(), e->Label22->text(), e->lblPesoBruto->text(), e->lblPesoLiquido->text(),
                          e->vIdTabelaPcP};
        };
        ofereceCaixa(e);
        const Estado antes = estado();
        ASSERT_FALSE(antes.ordem.isEmpty());

        // The server goes away: every F5 says so, once each, and nothing else changes.
        servidor.derruba();
        for (int vez = 1; vez <= 2; ++vez) {
            SCOPED_TRACE(vez);
            const size_t errosAntes = erros.size();
            tecla(e, Qt::Key_F5);
            QApplication::processEvents();
            ASSERT_EQ(erros.size(), errosAntes + 1) << "the F5 was not told";
            EXPECT_TRUE(erros.back()) << "told as a lost connection";
            EXPECT_TRUE(estado() == antes);
            EXPECT_TRUE(e->BitBtn3->isEnabled()) << "the weighing is still on offer";
        }

        // Back: the next F5 labels the box, as the operator left it.
        servidor.restabelece();
        const size_t errosAntes = erros.size();
        tecla(e, Qt::Key_F5);
        ASSERT_TRUE(espera([&] { return e->etiquetasImpressas == 2; })) << mostrados().join(" / ").toStdString();
        ASSERT_TRUE(espera([&] { return e->v_gera_etiqueta->processoTerminado(); }));
        EXPECT_EQ(erros.size(), errosAntes);
        EXPECT_EQ(e->login()->DBLookupComboBox2->currentText(), antes.linha);
        EXPECT_EQ(e->cmbPrioridadeOP->currentText(), antes.ordem);
        EXPECT_EQ(e->Edit2->text(), antes.produto);
        EXPECT_EQ(e->Label22->text(), antes.lote);

        // Both boxes stored with the order, and no box number drawn in between.
        QStringList caixas;
        for (const QString& l : etiquetas())
            if (!existentes.contains(l)) caixas << l.section(':', 1, 2);
        ASSERT_EQ(caixas.size(), 2) << caixas.join(' ').toStdString();
        EXPECT_EQ(caixas[0].section(':', 1).toDouble(), antes.idOrdem);
        EXPECT_EQ(caixas[1].section(':', 1).toDouble(), antes.idOrdem);
        EXPECT_EQ(caixas[1].left(9).toLongLong(), caixas[0].left(9).toLongLong() + 1) << caixas.join(' ').toStdString();
    });
    instalaTratadorExcecao({});
    // The relay goes with the test: so does the station's connection through it.
    login.reset();
    db.reset();
    kapro::db::Session::defaultSession().disconnect(h);
    handles->erase("OPERADOR");
}
