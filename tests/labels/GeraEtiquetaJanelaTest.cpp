// The label thread with its window side on this program's event loop (the main thread is the
// UI thread): effects run there, closing the station while a job runs neither deadlocks nor
// loses the job, and a thread serialised on the station's connection never holds it while it
// waits for the window.

#include "support/CaoDeGuarda.h"
#include "GeraEtiquetaFixture.h"

#include "labels/TarefaSincronizada.h"

#include <QCoreApplication>

#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

void processaAte(const std::function<bool()>& condicao) {
    while (!condicao()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
}

} // namespace

class GeraEtiquetaJanelaTest : public GeraEtiquetaFixture {
protected:
    void pausaItem(bool pausado) {
        kt::execSuper(*nome, QString("UPDATE kapro_pcp.item_tabela_pcp SET situacao = '%1' WHERE id_item_tabela_pcp = 10011")
                                 .arg(pausado ? "P" : "A"));
    }
    void TearDown() override {
        pausaItem(false);
        GeraEtiquetaFixture::TearDown();
    }
};

TEST_F(GeraEtiquetaJanelaTest, OsEfeitosRodamNaInterfaceEATarefaEspera) {
    CaoDeGuarda guarda;
    AnfitriaoTarefas anfitriao;
    TEtiqueta e = trabalho();
    e.qtdEtiquetas = 2;
    e.janela.BarraProgressao = e.janela.BarraStatus = e.janela.pnlConfirmaPesagem = true;
    auto t = TGeraEtiquetaTesteira::CriarEtq(e, &efeitos, &anfitriao, configuracao());
    anfitriao.aguarda(*t);
    EXPECT_EQ(caixas().size(), 2);
    ASSERT_FALSE(efeitos.chamadas().empty());
    for (const auto& c : efeitos.chamadas()) EXPECT_EQ(c.thread, QThread::currentThreadId()) << c.nome.toStdString();
    EXPECT_EQ(efeitos.nomes().count("MostraConfirmacaoPesagem"), 2);
}

TEST_F(GeraEtiquetaJanelaTest, FecharAEstacaoComUmTrabalhoEsperandoAJanelaNaoTravaNemPerdeOTrabalho) {
    CaoDeGuarda guarda;
    auto anfitriao = std::make_unique<AnfitriaoTarefas>();
    TEtiqueta e = trabalho();
    e.qtdEtiquetas = 3;
    e.janela.BarraStatus = e.janela.pnlConfirmaPesagem = e.janela.Q_Resumo = true;
    auto t = TGeraEtiquetaTesteira::CriarEtq(e, &efeitos, anfitriao.get(), configuracao());
    // The window is busy elsewhere (no events processed): the job waits for its first effect.
    QThread::msleep(200);
    anfitriao.reset();  // the station closes

    EXPECT_TRUE(t->processoTerminado());
    EXPECT_EQ(caixas().size(), 3);
    EXPECT_EQ(impressora.recebidas().size(), 3);
    EXPECT_TRUE(efeitos.chamadas().empty());
    EXPECT_TRUE(t->sucesso());
}

TEST_F(GeraEtiquetaJanelaTest, FecharComUmaMensagemNaTela) {
    CaoDeGuarda guarda;
    AnfitriaoTarefas anfitriao;
    pausaItem(true);
    // The first label is refused; the operator closes the station while its message is up.
    efeitos.aoChamar = [&](const EfeitosGravados::Chamada& c) {
        if (c.nome != "MostraMensagemSincronizada") return;
        pausaItem(false);
        anfitriao.encerra();
    };
    TEtiqueta e = trabalho();
    e.qtdEtiquetas = 3;
    e.validaTesteira = true;
    e.janela.BarraStatus = true;
    testing::internal::CaptureStderr();
    auto t = TGeraEtiquetaTesteira::CriarEtq(e, &efeitos, &anfitriao, configuracao());
    processaAte([&] { return t->processoTerminado(); });
    testing::internal::GetCapturedStderr();

    EXPECT_EQ(efeitos.mensagens().size(), 1u);
    EXPECT_EQ(caixas().size(), 2);
    EXPECT_EQ(impressora.recebidas().size(), 2);
    EXPECT_EQ(t->etiquetasImpressas(), 2);
}

TEST_F(GeraEtiquetaJanelaTest, SerializadaNaConexaoDaEstacaoAJanelaConsultaEnquantoATarefaEspera) {
    CaoDeGuarda guarda;
    // An operator who may hold one connection only: the thread serialises on the station's.
    const QString usuario = conectaComUmaConexaoSo("KT_ETQ_UNICA");

    AnfitriaoTarefas anfitriao;
    // The window refreshes its queries on the station's connection inside every effect.
    QStringList consultas;
    efeitos.aoChamar = [&](const EfeitosGravados::Chamada&) { consultas << valor("SELECT 1"); };
    pausaItem(true);
    TEtiqueta recusada = trabalho();
    recusada.validaTesteira = true;
    recusada.janela.BarraStatus = recusada.janela.Q_Resumo = true;
    testing::internal::CaptureStderr();
    auto t1 = TGeraEtiquetaTesteira::CriarEtq(recusada, &efeitos, &anfitriao, configuracao());
    anfitriao.aguarda(*t1);
    pausaItem(false);
    auto t2 = TGeraEtiquetaTesteira::CriarEtq(trabalho(), &efeitos, &anfitriao, configuracao());
    anfitriao.aguarda(*t2);
    const std::string aviso = testing::internal::GetCapturedStderr();

    EXPECT_NE(aviso.find("usa a conexão da estação"), std::string::npos) << aviso;
    ASSERT_EQ(efeitos.mensagens().size(), 1u);
    EXPECT_EQ(efeitos.mensagens()[0].texto, "Item em Pausa!");
    EXPECT_EQ(caixas().size(), 1);
    EXPECT_FALSE(consultas.isEmpty());
    EXPECT_EQ(consultas.count("1"), consultas.size());

    db.reset();
    kapro::db::Session::defaultSession().disconnect(handle);
    handle = kt::connectOperator(*nome);
    kt::execSuper("postgres", QString("DROP ROLE \"%1\"").arg(usuario));
}
