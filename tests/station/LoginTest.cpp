/*
 * Tests the station's login dialog. The cases cover refusals and whether the login window stays
 * open, the lines offered and preselected for each user's rights, storing of the printer port, a
 * line's processes, and the refusal lines in the station log. Each case sets the user and company
 * with `como`, opens the dialog with `abreLogin` and submits a password with `confirma`. It then
 * inspects the login's fields and the dialogs recorded by `ScriptedDialogs`. Looping tests call
 * `TearDown` (and `SetUp` in the log test) between cases, so each case starts from the fixture's
 * state.
 */
#include "EstacaoFixture.h"

#include "station/TF_ImpressaoEtiquetas.h"
#include "platform/env/RegistroEstacao.h"

#include <QFile>

#include <QComboBox>
#include <QLabel>

namespace {

// One refused login. `kind` and `texto` are compared with the only dialog shown, and `loginAberto`
// says whether the login window stays visible afterwards.
struct Recusa {
    const char* nome;
    QString usuario;
    int empresa;
    QString linha; // description of the line chosen, empty for the preselected one
    QString senha;
    QString kind;
    QString texto;
    bool loginAberto;
};

} // namespace

using LoginTest = EstacaoFixture;

TEST_F(LoginTest, RefusalsLeaveTheStationClosed) {
    const Recusa casos[] = {
        {"wrong password", "OPERADOR", 1, "", "errada", "caixa", "Senha e usuário não combinam !", true},
        {"no line the user may print", "SEMDIREITO", 1, "", "kapro", "caixa",
         "O Usuário sem permissão para esta operação ! ", true},
        {"no active order on the line", "SUPERVISOR", 1, "Miúdos", "kapro", "padrao",
         "Não é possível iniciar a pesagem! \rNão existe Ordem de Produção ativa  para a linha 4 - Miúdos !", true},
        {"production by location without a location", "OPERADOR", 2, "", "kapro", "caixa",
         "Nenhhum \"Local de Produção\" cadastrado para o usuário OPERADOR.\r Informe o Local de Produção nos "
         "Parâmetros para continuar !",
         false},
    };
    for (const Recusa& c : casos) {
        como(c.usuario, c.empresa);
        // A fresh recorder for each case, so `shown` starts empty.
        kapro::ui::ScriptedDialogs dialogos;
        abreLogin();
        // The line is chosen by its description before confirming. An empty value keeps the
        // preselected line.
        if (!c.linha.isEmpty()) login->DBLookupComboBox2->setCurrentText(c.linha);
        confirma(c.senha);

        // Each refusal shows exactly one dialog.
        ASSERT_EQ(dialogos.shown.size(), 1u) << c.nome;
        EXPECT_EQ(dialogos.shown[0].kind, c.kind) << c.nome;
        EXPECT_EQ(dialogos.shown[0].text, c.texto) << c.nome;
        EXPECT_EQ(login->isVisible(), c.loginAberto) << c.nome;
        // The station window is never created on a refusal.
        EXPECT_EQ(F_ImpressaoEtiquetas, nullptr) << c.nome;
        // Messages of kind "padrao" are also checked for their font size of 27 and for sound.
        if (c.kind == "padrao") {
            EXPECT_EQ(dialogos.shown[0].fontSize, 27) << c.nome;
            EXPECT_TRUE(dialogos.shown[0].sound) << c.nome;
        }
        // A wrong password leaves no connection or current user, and the focus goes back to
        // `Edit2`.
        if (c.senha == "errada") {
            EXPECT_FALSE(login->conectou);
            EXPECT_TRUE(login->current_user.isEmpty());
            EXPECT_EQ(QApplication::focusWidget(), login->Edit2);
        }
        // Called by hand to reset between cases. Google Test still calls it once more after the
        // test.
        TearDown();
    }
}

TEST_F(LoginTest, RightsChooseTheLinesAndThePreselectedOne) {
    struct Caso {
        QString usuario;
        QStringList linhas;
    } casos[] = {
        {"OPERADOR", {"Desossa Bovina", "Embutidos", "Tendal Carne com Osso"}},
        {"SEMESTORNO", {"Desossa Bovina"}},
        {"SEMDIREITO", {}},
    };
    for (const Caso& c : casos) {
        como(c.usuario);
        abreLogin();
        QStringList vistas;
        for (int i = 0; i < login->DBLookupComboBox2->count(); ++i) vistas << login->DBLookupComboBox2->itemText(i);
        EXPECT_EQ(vistas, c.linhas) << c.usuario.toStdString();
        // The first line is preselected when any is offered; otherwise there is no selection (-1).
        EXPECT_EQ(login->DBLookupComboBox2->currentIndex(), c.linhas.isEmpty() ? -1 : 0);
        EXPECT_EQ(login->v_origem, c.linhas.isEmpty() ? "" : "D");
        // Concatenates, in order, the characters stored under key 0. Expected: "DET" for OPERADOR,
        // "D" for SEMESTORNO and nothing for SEMDIREITO.
        EXPECT_EQ(scalar("SELECT string_agg(caracter, '' ORDER BY caracter) FROM kapro.clausula_in WHERE chave = 0"),
                  c.usuario == "OPERADOR" ? "DET" : c.usuario == "SEMESTORNO" ? "D" : "");
        TearDown();
    }
}

TEST_F(LoginTest, AnInactivePreselectedLineLeavesNoLineSelected) {
    como("OPERADOR");
    exec("UPDATE kapro_pcp.linha_producao SET ativa = 0 WHERE id_linha_producao = 1");
    kapro::ui::ScriptedDialogs dialogos;
    abreLogin();
    // OPERADOR's inactive line is not offered, leaving two of the three.
    EXPECT_EQ(login->DBLookupComboBox2->count(), 2);
    EXPECT_EQ(login->DBLookupComboBox2->currentIndex(), -1);
    EXPECT_FALSE(login->temLinhaAtual());
    // With no line selected, confirming gets the same refusal as a user without rights.
    confirma("kapro");
    ASSERT_EQ(dialogos.shown.size(), 1u);
    EXPECT_EQ(dialogos.shown[0].text, "O Usuário sem permissão para esta operação ! ");

    // Once the operator picks a line it is the current one, with its company's station settings:
    // the port typed is stored for this station.
    login->DBLookupComboBox2->setCurrentText("Tendal Carne com Osso");
    // Choosing a line loads its row and its company's station settings.
    EXPECT_EQ(login->linha("TIPO_PROCESSO").toString(), "T");
    EXPECT_NE(login->parametroPeriferico.id_parametro_balanca, 0);
    login->ComboBox1->setCurrentText("LPT3");
    // A wrong password is used, yet the typed port is stored, as the next test checks on its own.
    confirma("errada");
    EXPECT_EQ(scalar("SELECT porta_impressora_1 FROM kapro_pcp.parametro_balanca WHERE estacao = 'BALANCA-DEMO'"),
              "LPT3");
}

TEST_F(LoginTest, ThePortIsStoredEvenWhenThePasswordIsWrong) {
    como("OPERADOR");
    kapro::ui::ScriptedDialogs dialogos;
    abreLogin();
    EXPECT_EQ(login->ComboBox1->currentText(), "TSPRN");
    login->ComboBox1->setCurrentText("LPT2");
    confirma("errada");
    EXPECT_EQ(scalar("SELECT porta_impressora_1 FROM kapro_pcp.parametro_balanca WHERE estacao = 'BALANCA-DEMO'"),
              "LPT2");
    EXPECT_FALSE(login->conectou);
}

TEST_F(LoginTest, LinesWithProductionStagesOfferTheirProcesses) {
    como("SUPERVISOR");
    abreLogin();
    login->DBLookupComboBox2->setCurrentText("Desossa Bovina");
    // A line without production stages keeps the process list hidden.
    EXPECT_TRUE(login->cmbProcessos->isHidden());
    login->DBLookupComboBox2->setCurrentText("Embutidos");
    EXPECT_FALSE(login->cmbProcessos->isHidden());
    QStringList processos;
    for (int i = 0; i < login->cmbProcessos->count(); ++i) processos << login->cmbProcessos->itemText(i);
    EXPECT_EQ(processos, (QStringList{"Embutimento", "Embalagem"}));
    // Reads from the current process, the first one offered.
    EXPECT_EQ(login->processo("DESCRICAO_SAIDA").toString(), "Manual");
}

TEST_F(LoginTest, RefusalsAreInTheStationLog) {
    struct Caso {
        QString usuario;
        int empresa;
        QString linha;
        QString senha;
        QString registro;
    } casos[] = {
        {"OPERADOR", 1, "", "errada", "login: recusado: senha não confere para OPERADOR"},
        {"SEMDIREITO", 1, "", "kapro", "login: recusado: SEMDIREITO sem linha com permissão nesta estação"},
        {"SUPERVISOR", 1, "Miúdos", "kapro", "login: recusado: SUPERVISOR na linha 4 - Miúdos sem ordem de produção ativa"},
        {"OPERADOR", 2, "", "kapro", "login: recusado: OPERADOR sem local de produção cadastrado"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.registro.toStdString());
        como(c.usuario, c.empresa);
        // Restarts the station log before the case, so this case's refusal is written to the file
        // read below.
        kapro::env::reiniciaRegistro();
        kapro::ui::ScriptedDialogs dialogos;
        abreLogin();
        if (!c.linha.isEmpty()) login->DBLookupComboBox2->setCurrentText(c.linha);
        confirma(c.senha);
        QFile f(pasta->caminho("kapro-etiquetas.log"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList linhas;
        for (const QString& l : QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts))
            linhas << l.mid(l.indexOf(' ', l.indexOf(' ') + 1) + 1);
        EXPECT_TRUE(linhas.contains(c.registro)) << linhas.join('\n').toStdString();
        f.close();
        TearDown();
        // `SetUp` again after the manual `TearDown`, so the next case starts from a fresh fixture.
        SetUp();
    }
    // Restarts the log once more after the last case.
    kapro::env::reiniciaRegistro();
}
