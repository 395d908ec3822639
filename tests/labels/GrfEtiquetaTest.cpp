// Graphic files sent while a label job prints on the same printer: the files wait for the
// job's port lock, so they never land between the labels of a job.

#include "GeraEtiquetaFixture.h"

#include "labels/EnvioGrf.h"
#include "platform/io/ErroSaida.h"

#include <QTimer>

#include <chrono>
#include <condition_variable>

using GrfEtiquetaTest = GeraEtiquetaFixture;

namespace {

// A flag one thread raises and another waits for, within a limit.
class Sinal {
public:
    void levanta() {
        {
            std::lock_guard l(m_);
            levantado_ = true;
        }
        cv_.notify_all();
    }
    bool espera(std::chrono::seconds limite = std::chrono::seconds(20)) {
        std::unique_lock l(m_);
        return cv_.wait_for(l, limite, [this] { return levantado_; });
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool levantado_ = false;
};

} // namespace

TEST_F(GrfEtiquetaTest, GrfEEtiquetaNaMesmaImpressoraNuncaSeMisturam) {
    // A job of one box with its primary and secondary labels; it holds the port from its start.
    TEtiqueta e = trabalho();
    e.idLayoutImpressaoSecundaria = LayoutSecundario;
    Sinal primeiraEnviada, grfPedido;
    impressora.antes = [&](int tentativa) {
        if (tentativa == 1) primeiraEnviada.levanta();
        // The secondary label goes out only once the graphic files were asked for.
        if (tentativa == 2) grfPedido.espera();
    };
    auto job = TGeraEtiquetaTesteira::CriarEtq(e, &efeitos, nullptr, configuracao());
    ASSERT_TRUE(primeiraEnviada.espera());

    // Raised from the calling thread's events: while the files wait for the port, or, were they
    // sent at once, only after they went out.
    QTimer::singleShot(0, [&] { grfPedido.levanta(); });
    QList<ArquivoGrf> arquivos{{11, "LOGO.GRF", "Logotipo da empresa", true, {}},
                               {21, "SIF.GRF", "Carimbo SIF", true, {}}};
    const ResultadoEnvioGrf r = EnviaArquivosGrf(arquivos, "LPT9", "ETQ-TESTE", [&](const QByteArray& dados, const QString&) {
        std::lock_guard l(impressora.m);
        impressora.etiquetas.push_back("GRF " + dados.left(dados.indexOf(',')));
    });
    job->wait();
    EXPECT_EQ(r.falhas, 0) << r.linhas.join('|').toStdString();
    EXPECT_TRUE(job->sucesso());

    QStringList ordem;
    for (const QByteArray& b : impressora.recebidas())
        ordem << (b.startsWith("GRF ") ? QString::fromUtf8(b) : b.contains("SEC ") ? "secundária" : "primária");
    EXPECT_EQ(ordem.join(" | ").toStdString(), "primária | secundária | GRF ~DGR:LOGO.GRF | GRF ~DGR:SIF.GRF");
}

TEST_F(GrfEtiquetaTest, UmaFalhaNoEnvioSoMarcaOArquivo) {
    // A failure raised on the sending thread comes back as the file's outcome.
    QList<ArquivoGrf> arquivos{{11, "LOGO.GRF", "Logotipo da empresa", true, {}}};
    const ResultadoEnvioGrf r = EnviaArquivosGrf(arquivos, "LPT9", "ETQ-TESTE", [](const QByteArray&, const QString&) {
        throw kapro::io::ErroSaida(kapro::io::ErroSaida::Etapa::Envio, "a impressora parou");
    });
    EXPECT_EQ(r.falhas, 1);
    EXPECT_EQ(r.linhas, QStringList{"FALHA: a impressora parou. Arquivo LOGO.GRF"});
    EXPECT_EQ(arquivos[0].status, "Falhou");
    EXPECT_TRUE(arquivos[0].selecionado);
}
