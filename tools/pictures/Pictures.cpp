// kapro-pictures [folder] [conninfo]: shows each window of the station offscreen, on the demo
// plant's database, and saves it as a PNG in the folder (default: pictures/ in the build).
// Nothing waits for a person: modal shows are answered by the scripted dialogs.

#include "HostSession.h"
#include "Retratos.h"

#include "station/TF_ImpressaoEtiquetasMensagem.h"
#include "forms/TCF_Login.h"
#include "forms/TF_LoginLiberacaoPesagemDesossa.h"
#include "forms/TF_MensagemPadrao.h"
#include "forms/TF_PesquisaGlobal5.h"
#include "forms/TF_Pesquisa5.h"
#include "forms/TF_Single_Form5.h"
#include "forms/TF_VerificaSenha.h"
#include "forms/TFilter5.h"
#include "shell/AplicacaoBiblioteca.h"
#include "shell/Biblioteca.h"
#include "common/Excecoes.h"
#include "shell/TF_Erro.h"
#include "shell/TF_ProcessarContabilizacaoInconsistencia.h"
#include "common/U_KAPRO.h"
#include "station/TF_ImpressaoEtiquetas.h"
#include "station/TF_ImpressaoEtiquetaSaldoProducao.h"
#include "station/TF_ImpressaoEtiquetasAlteraLote.h"
#include "station/TF_ImpressaoEtiquetasDetalhe.h"
#include "station/TF_ImpressaoEtiquetasLogin.h"
#include "station/TF_ControleParadaProducao.h"
#include "station/TF_ImpressaoEtiquetaInternaGRF.h"
#include "station/TF_ImpressaoEtiquetaInternaGRF_Enviar.h"
#include "station/TF_PortaImpressao.h"
#include "weighing/PesagemBalanca.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/env/Environment.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

// The reading dialogs (RetratosLeitura.cpp).
void retrataLeitura(Retratos& r);

namespace {

// Saves a window of the station through its modal show, as the station would show it.
template <typename T> void porMostra(Retratos& r, kapro::ui::ScriptedDialogs& d, const QString& nome,
                                     const std::function<void(T*)>& mostra, T* janela) {
    d.answer([&r, nome](QDialog* dialogo) {
        r.salva(dialogo, nome);
        return int(kapro::ui::mrOk);
    });
    mostra(janela);
}

void retrataFormularios(Retratos& r, kapro::ui::ScriptedDialogs& d) {
    std::unique_ptr<TF_Single_Form5> single(Cria<TF_Single_Form5>());
    single->resize(420, 220);
    r.salva(single.get(), "TF_Single_Form5");
    std::unique_ptr<TFilter5> filtro(Cria<TFilter5>());
    filtro->resize(320, 160);
    r.salva(filtro.get(), "TFilter5");
    std::unique_ptr<TCF_Login> login(Cria<TCF_Login>());
    r.salva(login.get(), "TCF_Login");
    std::unique_ptr<TF_Pesquisa5> pesquisa(Cria<TF_Pesquisa5>());
    pesquisa->resize(300, 160);
    r.salva(pesquisa.get(), "TF_Pesquisa5");

    d.answer([&r](QDialog* dialogo) {
        r.salva(dialogo, "TF_MensagemPadrao");
        return int(kapro::ui::mrOk);
    });
    MostraMensagemPadrao("Não é possível iniciar a pesagem! \rNão existe Ordem de Produção ativa  para a linha 1 - "
                         "Desossa Bovina !",
                         15, false);

    std::unique_ptr<TF_VerificaSenha> senha(Cria<TF_VerificaSenha>());
    r.salva(senha.get(), "TF_VerificaSenha");
    std::unique_ptr<TF_LoginLiberacaoPesagemDesossa> liberacao(Cria<TF_LoginLiberacaoPesagemDesossa>());
    r.salva(liberacao.get(), "TF_LoginLiberacaoPesagemDesossa");

    std::unique_ptr<TF_ImpressaoEtiquetasMensagem> mensagem(Cria<TF_ImpressaoEtiquetasMensagem>());
    porMostra<TF_ImpressaoEtiquetasMensagem>(
        r, d, "TF_ImpressaoEtiquetasMensagem_pergunta",
        [](auto* m) { m->Pergunta("Deseja imprimir a etiqueta da caixa?", ""); }, mensagem.get());
    mensagem->defineFonte(13, Qt::red);
    porMostra<TF_ImpressaoEtiquetasMensagem>(
        r, d, "TF_ImpressaoEtiquetasMensagem_recusa",
        [](auto* m) { m->Informa("", "Peso fora do limite do produto!"); }, mensagem.get());
}

void retrataPesquisa(Retratos& r, kapro::ui::ScriptedDialogs& d) {
    d.answer([&r](QDialog* dialogo) {
        r.salva(dialogo, "TF_PesquisaGlobal5");
        return int(kapro::ui::mrCancel);
    });
    F_PesquisaGlobal5->Open("SELECT codigo_produto, descricao FROM kapro_ven.produto", 1, 2, 3, pgWordSearch);
}

void retrataErro(Retratos& r, kapro::ui::ScriptedDialogs& d) {
    d.answer([&r](QDialog* dialogo) {
        r.salva(dialogo, "TF_Erro");
        return int(kapro::ui::mrOk);
    });
    F_Erro->Translate(Excecao("A Etiqueta 000001234 já passou pelo Estorno!"));

    kapro::db::Query q(BancoPrincipal);
    for (int i = 1; i <= 6; ++i) {
        q.setSql("CALL kapro_fis.pkg_inconsistencia_contabil__registra_inconsistencia(1, LOCALTIMESTAMP(0), :chave, "
                 "'NF', :doc, :erro)");
        q.paramByName("chave").setAsString(QString("LOTE-%1").arg(1000 + i));
        q.paramByName("doc").setAsString(QString::number(5500 + i));
        q.paramByName("erro").setAsString(i % 2 ? "Conta contábil do produto não cadastrada para a empresa."
                                                : "Centro de custo inativo no período contábil.");
        q.execSql();
    }
    d.answer([&r](QDialog* dialogo) {
        dialogo->resize(860, 360);
        r.salva(dialogo, "TF_ProcessarContabilizacaoInconsistencia");
        auto* janela = static_cast<TF_ProcessarContabilizacaoInconsistencia*>(dialogo);
        const RelatorioInconsistencias relatorio = janela->Relatorio();
        r.salvaImagem("Relatorio_Inconsistencias", QSize(794, 1123),
                      [&relatorio](QPaintDevice& dispositivo) { relatorio.imprime(dispositivo, [] { return false; }); });
        return int(kapro::ui::mrOk);
    });
    F_Erro->Translate(Excecao("Falha CTB_ONLINE na contabilização do lote"));
}

// Types a product into the station and confirms it, as the operator does.
void confirmaProduto(TF_ImpressaoEtiquetas* estacao, const QString& codigo) {
    QApplication::setActiveWindow(estacao);
    estacao->Edit2->setFocus();
    estacao->Edit2->setText(codigo);
    estacao->Edit2Exit();
}

void retrataEstacao(Retratos& r) {
    std::unique_ptr<TF_ImpressaoEtiquetasLogin> login(Cria<TF_ImpressaoEtiquetasLogin>());
    F_ImpressaoEtiquetasLogin = login.get();
    r.salva(login.get(), "TF_ImpressaoEtiquetasLogin");
    login->show();
    {
        std::unique_ptr<TF_ImpressaoEtiquetas> estacao(Cria<TF_ImpressaoEtiquetas>(login.get()));
        F_ImpressaoEtiquetas = estacao.get();
        estacao->show();
        r.salva(estacao.get(), "TF_ImpressaoEtiquetas_bloqueada");
        estacao->B_ProducaoClick();
        r.salva(estacao.get(), "TF_ImpressaoEtiquetas_liberada");

        // An order, a product and its lot chosen; the balance of the order's product.
        confirmaProduto(estacao.get(), "1001");
        r.salva(estacao.get(), "TF_ImpressaoEtiquetas_produto");
        estacao->B_SaldoProducaoClick();
        r.salva(estacao->F_ImpressaoEtiquetaSaldoProducao, "TF_ImpressaoEtiquetaSaldoProducao");
        estacao->F_ImpressaoEtiquetaSaldoProducao->hide();
        {
            std::unique_ptr<TF_ImpressaoEtiquetasAlteraLote> lote(Cria<TF_ImpressaoEtiquetasAlteraLote>(estacao.get()));
            lote->show();
            lote->Edit1->setText("3");
            lote->ValidaLoteInformado();
            r.salva(lote.get(), "TF_ImpressaoEtiquetasAlteraLote");
            lote->hide();
        }
        // A settled weight from the demo's serial scale, through its decoder: offered.
        const QString quadro = QString(QChar(2)) + "E019850" + QChar(3);
        estacao->AplicaLeitura(estacao->pesagem->decodificador().PacoteSerial(quadro, estacao->contextoPesagem()));
        r.salva(estacao.get(), "TF_ImpressaoEtiquetas_peso");
        // A product weighed in an industrial recipient: the recipient and rods last used today.
        confirmaProduto(estacao.get(), "1011");
        r.salva(estacao.get(), "TF_ImpressaoEtiquetas_recipiente");
        // A product whose labels carry slaughter lots: the lots of its last label proposed.
        confirmaProduto(estacao.get(), "1003");
        r.salva(estacao.get(), "TF_ImpressaoEtiquetas_lote_abate");

        // The sausages line, chosen in the station, and the products of its process.
        const int embutidos = estacao->DBLookupComboBox2->findText("Embutidos");
        estacao->DBLookupComboBox2->setCurrentIndex(embutidos);
        emit estacao->DBLookupComboBox2->activated(embutidos);
        estacao->B_ProducaoClick();
        confirmaProduto(estacao.get(), "2001");
        estacao->cmbItens->setCurrentIndex(0);
        estacao->cmbItensCloseUp();
        r.salva(estacao.get(), "TF_ImpressaoEtiquetas_processos");
        estacao->hide();
        F_ImpressaoEtiquetas = nullptr;
    }
    login->hide();
}

void retrataParada(Retratos& r) {
    // A stop of 12 minutes on the demo line, its category and reason being chosen (nothing is
    // written: the stop is only on screen).
    std::unique_ptr<TF_ControleParadaProducao> janela(Cria<TF_ControleParadaProducao>());
    ParadaProducao parada;
    parada.estacaoTrabalho = NomeEstacao();
    parada.operador = UsuarioAtual();
    parada.descricaoLinha = "Desossa Bovina";
    parada.descricaoEstacao = "Balança de demonstração";
    janela->parada = parada;
    janela->dataInicial = DataHoraServidor().addSecs(-12 * 60 - 34);
    janela->resize(1024, 700);
    janela->show();
    emit janela->grdCategoria->itemClicked(janela->grdCategoria->item(1));
    emit janela->grdMotivo->itemClicked(janela->grdMotivo->item(0));
    QTest::qWait(200); // the click's short highlight
    r.salva(janela.get(), "TF_ControleParadaProducao");
    janela->parada.reset();
    janela->hide();
}

void retrataGrf(Retratos& r) {
    // The package dialog of the desossa boxes' layout, the files of its packages and the port.
    LimpaClausulaIn(99);
    InsereClausulaIn(99, 10.0);
    std::unique_ptr<TF_ImpressaoEtiquetaInternaGRF> pacotes(Cria<TF_ImpressaoEtiquetaInternaGRF>());
    pacotes->show();
    r.salva(pacotes.get(), "TF_ImpressaoEtiquetaInternaGRF");
    QList<ArquivoGrf> arquivos{{11, "LOGO.GRF", "Logotipo da empresa", false, "Enviado com sucesso!"},
                               {21, "SIF.GRF", "Carimbo SIF", true, "Falhou"},
                               {22, "SIFB.GRF", "Carimbo SIF", true, {}}};
    std::unique_ptr<TF_ImpressaoEtiquetaInternaGRF_Enviar> envio(
        Cria<TF_ImpressaoEtiquetaInternaGRF_Enviar>(arquivos, nullptr));
    envio->show();
    envio->Memo1->setPlainText("SUCESSO: Arquivo LOGO.GRF OK!\nFALHA: Acesso Negado. Arquivo SIF.GRF");
    r.salva(envio.get(), "TF_ImpressaoEtiquetaInternaGRF_Enviar");
    std::unique_ptr<TF_PortaImpressao> porta(Cria<TF_PortaImpressao>());
    porta->show();
    r.salva(porta.get(), "TF_PortaImpressao");
    LimpaClausulaIn(99);
}

void retrataIdentificacao(Retratos& r) {
    // The label identification dialog in each of its entries, on the demo plant's stored boxes.
    // Typed box number with the reason of a second copy.
    auto digita = [](TF_ImpressaoEtiquetasDetalhe* d, QLineEdit* campo, const QString& texto) {
        QApplication::setActiveWindow(d);
        campo->setFocus();
        campo->setText(texto);
        d->Edit1Exit();
    };
    {
        std::unique_ptr<TF_ImpressaoEtiquetasDetalhe> d(Cria<TF_ImpressaoEtiquetasDetalhe>());
        d->setWindowTitle("Segunda Via");
        d->show();
        digita(d.get(), d->Edit1, "900004001");
        d->Edit3->setText("2");
        d->Edit3Exit();
        r.salva(d.get(), "TF_ImpressaoEtiquetasDetalhe_segunda_via");
        d->SpeedButton1Click();
    }
    // A reversal by product: the product's newest box is put in the box number field.
    {
        std::unique_ptr<TF_ImpressaoEtiquetasDetalhe> d(Cria<TF_ImpressaoEtiquetasDetalhe>());
        d->setWindowTitle("Estorno de Etiqueta");
        d->origemChamada = "ESTORNO_PRODUCAO";
        d->show();
        d->CheckBox2->click();
        digita(d.get(), d->Edit2, "1002");
        d->edtMotivoEstorno->setText("1");
        d->edtMotivoEstornoExit();
        r.salva(d.get(), "TF_ImpressaoEtiquetasDetalhe_estorno_produto");
        d->SpeedButton1Click();
    }
    // Reading with the scanner (its port closed: the lamp is red), pre-labels offered.
    {
        std::unique_ptr<TF_ImpressaoEtiquetasDetalhe> d(Cria<TF_ImpressaoEtiquetasDetalhe>());
        d->setWindowTitle("Estorno de Etiqueta");
        d->origemChamada = "ESTORNO_PRODUCAO";
        d->utilizaPreEtiqueta = true;
        d->show();
        d->DravikRadioButton1->setEnabled(true);
        d->DravikRadioButton1->setChecked(true);
        d->DravikRadioButton1Click();
        r.salva(d.get(), "TF_ImpressaoEtiquetasDetalhe_leitor");
        d->DravikRadioButton2->setChecked(true);
        d->DravikRadioButton2Click();
        d->CheckBox3->click();
        r.salva(d.get(), "TF_ImpressaoEtiquetasDetalhe_pre_etiqueta");
        d->SpeedButton1Click();
    }
}

} // namespace

// The station's settings folder of the pictures: its port map sends the scale's COM1 to a
// pseudo-terminal held here (a scale plugged in), never to a serial port of this machine.
struct PastaRetratos {
    PastaRetratos() {
        qputenv("KAPRO_CONFIG", dir.filePath("kapro-etiquetas.ini").toLocal8Bit());
        int escravo = -1;
        char nome[256] = {};
        if (::openpty(&mestre, &escravo, nome, nullptr, nullptr) != 0) return;
        termios t{};
        ::tcgetattr(escravo, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(escravo, TCSANOW, &t);
        ::close(escravo);
        QFile mapa(dir.filePath("portas.ini"));
        if (mapa.open(QIODevice::WriteOnly)) mapa.write("[Portas]\nCOM1=" + QByteArray(nome) + "\n");
    }
    ~PastaRetratos() {
        if (mestre >= 0) ::close(mestre);
    }
    QTemporaryDir dir;
    int mestre = -1;
};

void retrataPallet(Retratos& r);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    PastaRetratos pastaEstacao;
    // The demo plant's station: its scales and printer port are keyed by this name.
    if (qgetenv("ClientName").isEmpty()) qputenv("ClientName", "BALANCA-DEMO");
    AplicacaoBiblioteca app(argc, argv);
    const QString pasta = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                   : QDir(kapro::env::programFolder()).filePath("../pictures");
    QString conninfo = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (conninfo.isEmpty())
        conninfo = QString("host=127.0.0.1 port=%1 dbname=kapro_demo user=OPERADOR password=kapro")
                       .arg(kapro::env::variable("KAPRO_PGPORT").isEmpty() ? "55432" : kapro::env::variable("KAPRO_PGPORT"));
    QDir().mkpath(pasta);

    kapro::db::DbHandle* handle = nullptr;
    try {
        handle = host::conecta(conninfo);
        host::preparaSessao(handle, 1);
        host::escreveLinhasSessao(handle, 1, 1);
        Biblioteca::CarregaBiblioteca();
        Biblioteca::DBSync(nullptr, handle, nullptr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kapro-pictures: %s\n", e.what());
        return 1;
    }
    Retratos retratos(QDir(pasta).absolutePath());
    {
        kapro::ui::ScriptedDialogs dialogos;
        retrataFormularios(retratos, dialogos);
        retrataPesquisa(retratos, dialogos);
        retrataErro(retratos, dialogos);
        retrataEstacao(retratos);
        retrataParada(retratos);
        retrataGrf(retratos);
        retrataIdentificacao(retratos);
        retrataPallet(retratos);
        retrataLeitura(retratos);
    }
    Biblioteca::LibExit();
    kapro::db::Session::defaultSession().disconnect(handle);
    for (const QString& arquivo : retratos.arquivos()) std::printf("%s\n", qPrintable(arquivo));
    return 0;
}
