/*
 * Tests the internal GRF label print dialog: which packages come marked from the order's layouts,
 * how marking is changed, and the checks made on confirm, from port choice through packages with
 * files to an unusable port. SetUp points KAPRO_CONFIG at a temporary folder before opening the
 * window, so the port chosen is kept there and removed with the test.
 */
#include "support/DbFixture.h"

#include "common/U_KAPRO.h"
#include "platform/io/PortaImpressao.h"
#include "platform/ui/ScriptedDialogs.h"
#include "station/TF_ImpressaoEtiquetaInternaGRF.h"
#include "station/TF_ImpressaoEtiquetaInternaGRF_Enviar.h"
#include "station/TF_PortaImpressao.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

// The package dialog of an order whose layout is the demo's box layout 10 (packages 1 and 2),
// with the station's settings in a folder of the test's own.
class GrfTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        // Set before the window is created, so every settings read and write goes to this test's
        // folder.
        qputenv("KAPRO_CONFIG", QDir(config.path()).filePath("kapro-etiquetas.ini").toLocal8Bit());
        // List 99 is cleared before the values 10 and 0 are added, so nothing from earlier remains
        // in it.
        LimpaClausulaIn(99);
        InsereClausulaIn(99, 10.0);
        InsereClausulaIn(99, 0.0); // an item without a secondary layout
        janela.reset(Cria<TF_ImpressaoEtiquetaInternaGRF>());
        janela->show();
    }
    void TearDown() override {
        janela.reset();
        qunsetenv("KAPRO_CONFIG");
        DbFixture::TearDown();
    }
    // The package numbers, from column 1, of the rows currently checked, in grid order.
    QStringList marcados() {
        QStringList out;
        for (int i = 0; i < janela->grdPacotes->rowCount(); ++i)
            if (janela->marcado(i)) out << janela->grdPacotes->item(i, 1)->text();
        return out;
    }
    QTemporaryDir config;
    kapro::ui::ScriptedDialogs dialogos;
    std::unique_ptr<TF_ImpressaoEtiquetaInternaGRF> janela;
};

} // namespace

TEST_F(GrfTest, ThePackagesOfTheOrdersLayoutsComeMarked) {
    // Three packages exist, but only 1 and 2 belong to layout 10 and come checked.
    EXPECT_EQ(marcados(), (QStringList{"1", "2"}));
    EXPECT_EQ(janela->grdPacotes->rowCount(), 3);
    ASSERT_EQ(janela->grdLayouts->rowCount(), 1);
    EXPECT_EQ(janela->grdLayouts->item(0, 0)->text(), "10");
    janela->InverteSelecao();
    EXPECT_EQ(marcados(), QStringList{"3"});
    janela->MarcaTodos(false);
    EXPECT_TRUE(marcados().isEmpty());
}

TEST_F(GrfTest, APortMustBeChosenAndAPackageMustHaveFiles) {
    janela->btnConfirmarClick();
    EXPECT_EQ(dialogos.lastText(), "A porta de impressão não foi selecionada!");

    // The port dialog keeps the port in the station's settings folder.
    dialogos.answer(kapro::ui::ScriptedDialogs::showing([](QDialog* d) {
        auto* porta = static_cast<TF_PortaImpressao*>(d);
        porta->ComboBox1->setCurrentText("GENERIC");
        porta->b_OKClick();
    }));
    janela->btnPortaClick();
    EXPECT_EQ(kapro::io::LePortaImpressao().value_or(""), "GENERIC");

    // A package with no files; FormShow reloads the grid, so it appears as a fourth row, index 3.
    exec("INSERT INTO kapro_pcp.pacote_grf (id_pacote_grf, descricao) VALUES (9, 'Vazio')");
    janela->FormShow();
    janela->MarcaTodos(false);
    janela->grdPacotes->item(3, 0)->setCheckState(Qt::Checked);
    janela->btnConfirmarClick();
    EXPECT_EQ(dialogos.lastText(), "É Necessário selecionar ao menos um pacote com arquivo!");

    // A sending to "GENERIC" stops before anything is sent.
    janela->grdPacotes->item(0, 0)->setCheckState(Qt::Checked);
    QString memo;
    dialogos.answer(kapro::ui::ScriptedDialogs::showing([&](QDialog* d) {
        auto* envio = static_cast<TF_ImpressaoEtiquetaInternaGRF_Enviar*>(d);
        EXPECT_EQ(envio->grdArquivos->rowCount(), 1);
        envio->btnConfirmarClick();
        memo = envio->Memo1->toPlainText();
        envio->close();
    }));
    janela->btnConfirmarClick();
    EXPECT_EQ(dialogos.lastText(), "Porta inválida! (GENERIC)");
    EXPECT_TRUE(memo.isEmpty());
    // The invalid port stops the send with an empty log and no row stored.
    EXPECT_EQ(scalar("SELECT count(*) FROM kapro_pcp.arquivos_grf_impressao"), "0");
}
