// The station window's scale: the station's scale list and selector, the connection of the
// scale (serial or TCP) and of the serial bar-code reader, the weighing switch with its timer
// and the scale file, the connection lamp, and what a reading does in the window. Channel,
// framing and decoding are the weighing objects' (PesagemBalanca); the window wires them,
// describes its state at each reading and shows what comes back.

#include "TF_ImpressaoEtiquetas.h"

#include "TF_ImpressaoEtiquetasLogin.h"
#include "forms/Lampada.h"
#include "forms/NumEdit.h"
#include "forms/Saida.h"
#include "common/Excecoes.h"
#include "common/Numeros.h"
#include "common/U_KAPRO.h"
#include "platform/env/FormatSettings.h"
#include "platform/io/MapaPortas.h"
#include "platform/ui/Dialogs.h"
#include "weighing/ArquivoBalanca.h"
#include "weighing/ComandosPesagem.h"
#include "weighing/MensagensBalanca.h"
#include "weighing/PesagemBalanca.h"
#include "weighing/LeitorSerial.h"
#include "weighing/TextoBalanca.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <functional>

namespace {

// Port names of the settings ("COM1") to this station's devices.
QString DispositivoDaPorta(const QString& nome) {
    return kapro::io::MapaPortas::daEstacao().dispositivo(nome);
}

// Hands the events of the weighing controls to the window.
class FiltroPesagem : public QObject {
public:
    FiltroPesagem(std::function<bool(QObject*, QEvent*)> f, QObject* pai) : QObject(pai), f_(std::move(f)) {}
    bool eventFilter(QObject* o, QEvent* e) override { return f_(o, e); }

private:
    std::function<bool(QObject*, QEvent*)> f_;
};

bool EEnter(QEvent* e) {
    if (e->type() != QEvent::KeyPress) return false;
    const int k = static_cast<QKeyEvent*>(e)->key();
    return k == Qt::Key_Return || k == Qt::Key_Enter;
}

} // namespace

// ------------------------------------------------------------------ wiring

void TF_ImpressaoEtiquetas::ligaPesagem() {
    pesagem->setContexto([this] { return contextoPesagem(); });
    pesagem->setResolvePorta(DispositivoDaPorta);
    connect(pesagem, &PesagemBalanca::leitura, this, &TF_ImpressaoEtiquetas::AplicaLeitura);
    connect(pesagem, &PesagemBalanca::conexaoMudou, this, &TF_ImpressaoEtiquetas::Timer1Timer);
    // A scale no longer heard: no offer, no weights, the state in the status area; never a box.
    connect(pesagem, &PesagemBalanca::estadoMudou, this, &TF_ImpressaoEtiquetas::AplicaEstadoBalanca);
    connect(pesagem, &PesagemBalanca::aviso, this, [this](const QString& texto) {
        kapro::ui::messageBox(texto, MensagensBalanca::TituloAdvertencia(), {"OK"}, "aviso", this);
    });
    connect(pesagem, &PesagemBalanca::balancaNaoLocalizada, this, [this](const QString& texto) {
        kapro::ui::messageBox(texto, windowTitle(), {"OK"}, "aviso", this);
    });
    // The scale answered on another port: that port is the item's from now on.
    connect(pesagem, &PesagemBalanca::portaDetectada, this, [this](const QString& porta) {
        AtualizaPortaSerialBalanca(parametroPeriferico, porta);
        parametroPeriferico.PortaComunicacao = porta;
    });
    connect(canalLeitor, &CanalBalanca::dadosRecebidos, DataPacketLeitor, &LeitorPacotes::recebe);
    connect(DataPacketLeitor, &LeitorPacotes::pacote, this, &TF_ImpressaoEtiquetas::DataPacketLeitorPacket);
    connect(Timer2, &QTimer::timeout, this, &TF_ImpressaoEtiquetas::Timer2Timer);
    // The scale is chosen with the mouse; the keyboard's focus stays on the fields.
    cmbBalanca->setFocusPolicy(Qt::ClickFocus);
    cmbRecipienteIndustrial->setFocusPolicy(Qt::ClickFocus);
    connect(cmbBalanca, &QComboBox::activated, this, [this](int i) {
        if (!qryBalanca.active() || i < 0 || i >= qryBalanca.recordCount()) return;
        qryBalanca.setRecNo(i);
        cmbBalancaClick();
    });

    // Standard weight and automatic weighing: the switches run their handler whenever their
    // state changes, also when a rule sets them.
    connect(CheckBox5, &QCheckBox::toggled, this, &TF_ImpressaoEtiquetas::CheckBox5Click);
    connect(cbPesoPadraoVariavel, &QCheckBox::toggled, this, &TF_ImpressaoEtiquetas::CheckBox5Click);
    connect(Checkbox_Data, &QCheckBox::toggled, this, &TF_ImpressaoEtiquetas::Checkbox_DataClick);
    // Typing a date (not a rule setting it) suspends the weighing until the field is left.
    connect(DravikDateTimeEdit1, &QDateEdit::dateChanged, this, [this] {
        if (DravikDateTimeEdit1->hasFocus()) DravikDateTimeEdit1PropertiesChange();
    });
    connect(DravikSpinEdit1, &QSpinBox::valueChanged, this, [this] {
        if (DravikSpinEdit1->hasFocus()) DravikSpinEdit1Change();
    });
    connect(cmbRecipienteIndustrial, &QComboBox::activated, this,
            &TF_ImpressaoEtiquetas::cmbRecipienteIndustrialCloseUp);
    defineSaida(DravikDateTimeEdit1, [this] { DravikDateTimeEdit1Exit(); });
    defineSaida(ndtPesoPadrao, [this] { ndtPesoPadraoExit(); });
    defineSaida(DravikSpinEdit1, [this] { DravikSpinEdit1Exit(); });
    defineSaida(edtVaras, [this] { edtVarasExit(); });
    auto* filtro = new FiltroPesagem([this](QObject* o, QEvent* e) { return filtraPesagem(o, e); }, this);
    for (QObject* o : std::initializer_list<QObject*>{ndtPesoPadrao, DravikSpinEdit1, edtVaras, lblDataImpressao,
                                                      lblFixar})
        o->installEventFilter(filtro);
    // The pieces field takes the focus and the keys through its own line.
    if (QWidget* linha = DravikSpinEdit1->focusProxy()) linha->installEventFilter(filtro);
}

bool TF_ImpressaoEtiquetas::filtraPesagem(QObject* o, QEvent* e) {
    const bool entrou = e->type() == QEvent::FocusIn &&
                        static_cast<QFocusEvent*>(e)->reason() != Qt::ActiveWindowFocusReason &&
                        static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason;
    if (o == ndtPesoPadrao) {
        if (entrou) ndtPesoPadraoEnter();
        if (EEnter(e)) {
            ndtPesoPadraoExit();
            return true;
        }
    } else if (o == DravikSpinEdit1 || (o && o == DravikSpinEdit1->focusProxy())) {
        if (entrou) DravikSpinEdit1Enter();
        // Enter goes on to the product field (leaving the pieces runs their check).
        if (EEnter(e)) {
            if (Edit2->isEnabled()) Edit2->setFocus();
            return true;
        }
    } else if (o == edtVaras) {
        if (entrou) CalculaTaraRecipiente();
        if (EEnter(e)) {
            if (cmbRecipienteIndustrial->isEnabled() && cmbRecipienteIndustrial->isVisible())
                cmbRecipienteIndustrial->setFocus();
            else
                edtVarasExit();
            return true;
        }
    } else if (e->type() == QEvent::MouseButtonRelease) {
        if (o == lblDataImpressao) lblDataImpressaoClick();
        if (o == lblFixar) lblFixarClick();
    }
    return false;
}

// ------------------------------------------------------------------ the weighing switch and the lamps

void TF_ImpressaoEtiquetas::Liga() {
    registra("Liga");
    Timer2->start();
    // Readings start afresh: a stable weight needs its repeated readings again.
    pesagem->decodificador().Liga();
    const auto& estado = pesagem->decodificador().estado();
    ligou = 1;
    contador = 0;
    nPeso1 = estado.nPesos[0];
    nPeso2 = estado.nPesos[1];
    nPeso3 = estado.nPesos[2];
    Gravou = false;
    LedConfirma->setAcesa(false);
    habilita_botao = 0;
    BitBtn3->setEnabled(false);
    ApagaArquivoBalanca(login()->arquivo_balanca);
    if (!login()->arquivo_balanca.isEmpty()) pesagem->vigiaArquivo(true);
}

void TF_ImpressaoEtiquetas::Desliga() {
    registra("Desliga");
    Timer2->stop();
    pesagem->vigiaArquivo(false);
}

void TF_ImpressaoEtiquetas::Timer1Timer() {
    // One rule for the scale's lamp, whoever asks: heard (or its file watched), not in fault.
    const EstadoBalanca estado = pesagem->estado();
    StatusBalanca->setAcesa(estado != EstadoBalanca::Falha && estado != EstadoBalanca::Parada &&
                            (pesagem->conectada() || !login_->arquivo_balanca.isEmpty()));
}

void TF_ImpressaoEtiquetas::Timer2Timer() {
    const QString arquivo = login()->arquivo_balanca;
    if (arquivo.isEmpty()) return;
    if (Edit2->text().trimmed().isEmpty() || !QFile::exists(arquivo)) {
        // Not read without a product, but the other program is heard all the same.
        pesagem->confereArquivo(arquivo);
        return;
    }
    if (!verifica_tara) Atualiza_Tara();
    pesagem->leArquivoBalanca(arquivo);
}

bool TF_ImpressaoEtiquetas::pesoDaBalanca() const {
    return parametrizado && parametroPeriferico.TerminalSemPortaSerial == 0 && !CheckBox5->isChecked();
}

void TF_ImpressaoEtiquetas::AplicaEstadoBalanca() {
    if (destruida_) return;
    const EstadoBalanca estado = pesagem->estado();
    const QString texto = pesagem->textoEstado();
    lblEstadoBalanca->setText(texto);
    lblEstadoBalanca->setVisible(!texto.isEmpty());
    StatusBalanca->setToolTip(texto.isEmpty() ? QStringLiteral("Balança conectada") : texto);
    const bool falha = estado == EstadoBalanca::Falha;
    Timer1Timer();
    if (!pesoDaBalanca()) return;
    if (falha) {
        // The weights shown were the scale's: none is reported now.
        lblPesoBruto->clear();
        lblPesoLiquido->clear();
        Peso_Gravar = 0;
        temPesoBalanca_ = false;
        liquidoBalancaMostrado_.clear();
        BitBtn3->setEnabled(false);
        LedConfirma->setAcesa(false);
        return;
    }
    // Back: a request/response scale waits to be asked again.
    if (estado == EstadoBalanca::Conectada && parametroPeriferico.protocoloBalancaPrix == 1 &&
        !Edit2->text().trimmed().isEmpty())
        AplicaLeitura(DecodificadorBalanca::AguardandoPesagem('.'));
}

bool TF_ImpressaoEtiquetas::TestaReal(const QString& Linha) const {
    return ::TestaReal(Linha, kapro::env::formatSettings().decimalSeparator);
}

QString TF_ImpressaoEtiquetas::RetornaValor(const QString& cIni, const QString& cFim, const QString& sS) const {
    return ::RetornaValor(cIni, cFim, sS);
}

// ------------------------------------------------------------------ readers

void TF_ImpressaoEtiquetas::ProcessaDadosLeitor() {
    registra("ProcessaDadosLeitor");
    if (!Edit2->isEnabled()) return;
    if (ProdutoIdentificadoPorCodigoBarras()) {
        codigo_produto_old.clear();
        LocalizaProdutoGTIN();
        TimerLeitorUSB->stop();
        return;
    }
    Edit2->setText(DadosEntrada.trimmed());
    Edit2Exit();
}

void TF_ImpressaoEtiquetas::DescartaNulosBalanca() {
    registra("DescartaNulosBalanca");
    pesagem->canal().setDescartaNulos(true);
}

void TF_ImpressaoEtiquetas::LimpaBufferLeitor() {
    registra("LimpaBufferLeitor");
    canalLeitor->limpa();
    DataPacketLeitor->limpa();
    canalLeitor->setDescartaNulos(false);
}

void TF_ImpressaoEtiquetas::LimpaBuffersBalanca() {
    if (pesagem->conectada()) pesagem->limpaBuffers();
}

void TF_ImpressaoEtiquetas::ConectaLeitorSerial() {
    registra("ConectaLeitorSerial");
    if (parametroPeriferico.TipoLeitor != "S") return;
    QString aviso;
    if (!::ConectaLeitorSerial(*canalLeitor, *DataPacketLeitor, parametroPeriferico, DispositivoDaPorta,
                               ArquivoPortas::CaminhoPadrao(), &aviso) &&
        !aviso.isEmpty())
        kapro::ui::messageBox(aviso, MensagensBalanca::TituloAdvertencia(), {"OK"}, "aviso", this);
}

void TF_ImpressaoEtiquetas::FechaPortaComunicacao() {
    registra("FechaPortaComunicacao");
    canalLeitor->fecha();
    DataPacketLeitor->limpa();
}

// ------------------------------------------------------------------ the station's scales

void TF_ImpressaoEtiquetas::CriaListaBalancas() {
    registra("CriaListaBalancas");
    if (!FListaDeBalanca.isEmpty()) return;
    Q_ListaBalanca.setSql(comandos::ListaBalanca());
    Q_ListaBalanca.paramByName("CODIGO_EMPRESA").setAsInteger(empresa());
    Q_ListaBalanca.paramByName("NOME_ESTACAO").setAsString(NomeEstacao());
    Q_ListaBalanca.open();
    for (Q_ListaBalanca.first(); !Q_ListaBalanca.eof(); Q_ListaBalanca.next()) {
        // The record of each port's item only tells the kind of port: the station's own
        // record stays the selected scale's.
        const TParametrizacaoPeriferico p = CarregaParametrizacaoPeriferico(
            empresa(), NomeEstacao(), int(Q_ListaBalanca.fieldByName("ID_PARAMETRO_BALANCA_ITEM").asInteger()));
        if (p.balancaComunicacao == "S")
            FListaDeBalanca << Q_ListaBalanca.fieldByName("PORTA").asString();
        else if (p.balancaComunicacao == "I")
            FListaDeBalanca << QStringLiteral("%1:%2").arg(p.balancaIP).arg(p.balancaIpPorta);
    }
    Q_ListaBalanca.close();
}

QString TF_ImpressaoEtiquetas::ObtemPortaBalanca(int indice) const {
    return FListaDeBalanca.value(indice);
}

void TF_ImpressaoEtiquetas::ExibeSeletorBalanca() {
    registra("ExibeSeletorBalanca");
    QWidget* rotulo = findChild<QLabel*>("lblBalanca");
    const bool semPorta = parametroPeriferico.TerminalSemPortaSerial != 0;
    cmbBalanca->setVisible(!semPorta);
    if (rotulo) rotulo->setVisible(!semPorta);
    if (semPorta) return;
    // One scale: nothing to choose.
    const bool varias = qryBalanca.active() && qryBalanca.recordCount() > 1;
    cmbBalanca->setEnabled(varias);
    PintaFundo(cmbBalanca, varias ? corBranca : palette().color(QPalette::Button));
}

void TF_ImpressaoEtiquetas::ConfiguraRotinaBalanca() {
    registra("ConfiguraRotinaBalanca");
    pesagem->decodificador().Configura(parametroPeriferico);
}

void TF_ImpressaoEtiquetas::ConectaBalanca() {
    registra("ConectaBalanca");
    if (qryBalanca.active() && !qryBalanca.eof())
        parametroPeriferico.id_parametro_balanca_item = qryBalanca.fieldByName("ID_PARAMETRO_BALANCA_ITEM").asFloat();
    if (parametroPeriferico.balancaComunicacao == "I") {
        // A network scale already connected stays as it is.
        if (pesagem->canal().tipo() == CanalBalanca::Tipo::Tcp && pesagem->conectada()) return;
        pesagem->conecta(parametroPeriferico, 600);
        return;
    }
    inicioPacoteBalanca = parametroPeriferico.CaracterInicio ? QString(QChar(parametroPeriferico.CaracterInicio)) : QString();
    fimPacoteBalanca = parametroPeriferico.CaracterFim ? QString(QChar(parametroPeriferico.CaracterFim)) : QString();
    leitorPacoteAnexado = true;
    pesagem->conecta(parametroPeriferico);
}

void TF_ImpressaoEtiquetas::cmbBalancaClick() {
    registra("cmbBalancaClick");
    leitorPacoteAnexado = false;
    struct Religa {
        TF_ImpressaoEtiquetas* e;
        ~Religa() { e->leitorPacoteAnexado = true; }
    } religa{this};
    parametroPeriferico = CarregaParametrizacaoPeriferico(
        empresa(), NomeEstacao(), int(qryBalanca.fieldByName("ID_PARAMETRO_BALANCA_ITEM").asInteger()));
    if (parametroPeriferico.TerminalSemPortaSerial != 0) return;
    if (parametroPeriferico.TipoRotinaBalanca == "G") ConfiguraRotinaBalanca();
    ConectaBalanca();
    if (parametroPeriferico.protocoloBalancaPrix == 1 && !CheckBox5->isChecked() && !Edit2->text().trimmed().isEmpty()) {
        AplicaLeitura(DecodificadorBalanca::AguardandoPesagem('.'));
        ConfiguraPesoPadrao(false);
        return;
    }
    lblPesoBruto->setText("0.00");
    BitBtn3->setEnabled(false);
    LedConfirma->setAcesa(false);
    ConfiguraPesoPadrao(false);
}

// ------------------------------------------------------------------ readings

ContextoPesagem TF_ImpressaoEtiquetas::contextoPesagem() const {
    ContextoPesagem c;
    c.pesagemAtiva = pesagemAtiva;
    c.parametrizado = parametrizado;
    c.p_tara = p_tara;
    c.taraAgregada = taraAgregada;
    c.utilizaEmbalagemPlastica = vUtilizaEmbalagemPlastica == 1;
    c.validaPesoMinimoMaximo = validaPesoMinimoMaximo;
    c.limite_peso = detalhe("LIMITE_PESO").toDouble();
    c.detalhesProdutoAbertos = Q_DetalhesProduto.active();
    const QString descricao = Label5->text().trimmed();
    c.produtoEscolhido = !descricao.isEmpty() && descricao != "-";
    c.pesagemAutomatica = CheckBox2->isChecked();
    c.pesoPadrao = CheckBox5->isChecked();
    c.arquivoBalanca = !login_->arquivo_balanca.isEmpty();
    c.origemLinha = tipoLinha();
    c.separadorDecimal = '.';
    return c;
}

void TF_ImpressaoEtiquetas::AplicaLeitura(const ResultadoLeitura& r) {
    // While the scale is set up again its packets reach nothing.
    if (!leitorPacoteAnexado) return;
    if (!r.erro.isEmpty()) {
        kapro::ui::messageBox(r.erro, windowTitle(), {"OK"}, "erro", this);
        return;
    }
    // A scale in fault offers nothing and shows no weight (a request/response scale's
    // "Aguardando pesagem..." neither): only a reading of the scale brings it back.
    if (!r.lido && pesoDaBalanca() && pesagem->estado() == EstadoBalanca::Falha) {
        BitBtn3->setEnabled(false);
        LedConfirma->setAcesa(false);
        return;
    }
    if (r.lido && login_->arquivo_balanca.isEmpty()) {
        temPesoBalanca_ = true;
        ultimoPesoBalanca_ = r.peso;
    }
    if (r.mostraPesos()) {
        lblPesoBruto->setText(r.textoBruto);
        lblPesoLiquido->setText(r.textoLiquido);
        if (r.lido) liquidoBalancaMostrado_ = r.textoLiquido;
    }
    if (r.Peso_Gravar) Peso_Gravar = *r.Peso_Gravar;
    if (r.oferta == Oferta::Oferece) {
        BitBtn3->setEnabled(true);
        LedConfirma->setAcesa(true);
    } else if (r.oferta == Oferta::Retira) {
        BitBtn3->setEnabled(false);
        LedConfirma->setAcesa(false);
    }
    const auto& estado = pesagem->decodificador().estado();
    Nova_Pesagem = estado.Nova_Pesagem;
    nPeso = estado.nPeso;
    nPeso1 = estado.nPesos[0];
    nPeso2 = estado.nPesos[1];
    nPeso3 = estado.nPesos[2];
    npeso4 = estado.nPesos[3];
    ligou = estado.ligou ? 1 : 0;
    contador = estado.contador;

    // One confirmation at a time: the scale keeps sending while a confirmation shows its messages.
    if (confirmando_) return;
    try {
        if (r.confirmaAutomatica) {
            const PassosPesagemAutomatica passos =
                ConfirmaPesagemAutomatica(CheckBox2->isChecked(), tipoLinha(), int(generica), parametrizado);
            if (passos.desligaLiga) b_Liga->setChecked(false);
            if (passos.verificaQuantidadeProduzida) VerificaQuantidadeProduzida();
            if (passos.confirma) BitBtn3Click();
            if (passos.religaLiga) b_Liga->setChecked(true);
        }
        if (r.confirmaPorResposta) BitBtn31Click(pesagem);
    } catch (const Abort&) {
        // The refusal was shown; the next reading goes on.
    }
}

void TF_ImpressaoEtiquetas::mostraPesoBalanca(double peso) {
    const bool lider = pesagem->decodificador().RotinaEscolhida() == DecodificadorBalanca::Rotina::Lider;
    const double bruto = vUtilizaEmbalagemPlastica == 1 ? peso - p_tara + taraAgregada : peso;
    const double liquido = peso - p_tara;
    lblPesoBruto->setText(lider ? FormataPesoLider(bruto, '.') : FormataPeso(bruto, '.'));
    lblPesoLiquido->setText(lider ? FormataPesoLider(liquido, '.') : FormataPeso(liquido, '.'));
    liquidoBalancaMostrado_ = lblPesoLiquido->text();
    Peso_Gravar = liquido;
}

void TF_ImpressaoEtiquetas::RearmaBalancaPrix() {
    if (parametroPeriferico.protocoloBalancaPrix != 1) return;
    if (CheckBox5->isChecked() || Edit2->text().trimmed().isEmpty()) return;
    // The scale is asked again after the printed-box feedback had its time.
    QTimer::singleShot(TimerEtiquetaLida->interval(), this, [this] {
        if (parametroPeriferico.protocoloBalancaPrix != 1 || CheckBox5->isChecked() ||
            Edit2->text().trimmed().isEmpty())
            return;
        AplicaLeitura(DecodificadorBalanca::AguardandoPesagem('.'));
    });
}
