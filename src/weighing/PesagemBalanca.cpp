#include "PesagemBalanca.h"

#include "ArquivoBalanca.h"
#include "MensagensBalanca.h"
#include "platform/env/Clock.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace {

// How often the rules look at the time while something is pending.
constexpr int PassoVigiaMs = 100;

} // namespace

PesagemBalanca::PesagemBalanca(QObject* parent)
    : QObject(parent), canal_(this), pacotes_(this), arquivoPortas_(ArquivoPortas::CaminhoPadrao()),
      relogioVigia_(new QTimer(this)) {
    qRegisterMetaType<ResultadoLeitura>();
    connect(&canal_, &CanalBalanca::dadosRecebidos, this, &PesagemBalanca::dadosCanal);
    connect(&canal_, &CanalBalanca::conexaoMudou, this, &PesagemBalanca::conexaoMudou);
    connect(&canal_, &CanalBalanca::conexaoMudou, this, &PesagemBalanca::canalMudou);
    connect(&pacotes_, &LeitorPacotes::pacote, this, &PesagemBalanca::pacoteSerial);
    relogioVigia_->setInterval(PassoVigiaMs);
    connect(relogioVigia_, &QTimer::timeout, this, &PesagemBalanca::confere);
}

qint64 PesagemBalanca::agora() const {
    if (relogio_) return relogio_();
    static QElapsedTimer inicio = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return inicio.elapsed();
}

bool PesagemBalanca::abreSerial(const QString& dispositivo, const ConfiguracaoSerial& c, QString* aviso) {
    ultimoTcp_ = false;
    ultimoDispositivo_ = dispositivo;
    ultimaConfiguracao_ = c;
    return canal_.abreSerial(dispositivo, c, aviso);
}

bool PesagemBalanca::conecta(const TParametrizacaoPeriferico& p, int esperaTcpMs) {
    decodificador_.Configura(p);
    if (vigia_.modo() != ModoBalanca::Arquivo)
        vigia_.setModo(p.protocoloBalancaPrix == 1 ? ModoBalanca::SobPedido : ModoBalanca::Continua);
    // Whatever happens while opening is told once, by the result.
    operando_ = true;
    struct Fim {
        PesagemBalanca* p;
        ~Fim() { p->operando_ = false; }
    } fim{this};
    QString texto;
    auto resultado = [this](bool ok) {
        if (vigia_.modo() != ModoBalanca::Arquivo) avisaSe(ok ? vigia_.conectou(agora()) : vigia_.canalPerdido(agora()));
        return ok;
    };
    if (p.balancaComunicacao == "I") {
        ultimoTcp_ = true;
        ultimoHost_ = p.balancaIP;
        ultimaPortaTcp_ = quint16(p.balancaIpPorta);
        canal_.abreTcp(p.balancaIP, quint16(p.balancaIpPorta));
        // Not waited for: the connection's signal tells the rules when it is up.
        if (esperaTcpMs <= 0) return canal_.conectado();
        const bool ok = canal_.aguardaConexao(esperaTcpMs, &texto);
        if (!ok) emit aviso(texto);
        return resultado(ok);
    }
    // A station without its settings row opens its scale port as PORT.INI last kept it.
    if (p.balancaComunicacao != "S" && !(p.balancaComunicacao.isEmpty() && !p.Parametrizado)) {
        avisaSe(vigia_.para());
        return false;
    }

    pacotes_.ConfiguraCodigos(p.CaracterInicio, p.CaracterFim);
    canal_.guardaConfiguracaoEm(arquivoPortas_, ArquivoPortas::SecaoBalanca());
    ConfiguracaoSerial c = ConfiguracaoSerialBalanca(p);
    if (!p.Parametrizado)
        c = ArquivoPortas(arquivoPortas_)
                .Le(ArquivoPortas::SecaoBalanca())
                .value_or(ConfiguracaoSerial::PadraoBalanca());
    bool ok = false;
    ultimoTcp_ = false;
    ultimoDispositivo_ = dispositivo(c.porta);
    ultimaConfiguracao_ = c;
    if (!c.porta.isEmpty()) {
        ok = abreSerial(dispositivo(c.porta), c, &texto);
        if (!ok) emit aviso(texto);
    }
    if (p.detectar_porta_serial != 1) return resultado(ok);

    // The test reads need the device for themselves.
    canal_.fecha();
    const ResultadoDeteccao d = DetectaPortaSerialBalanca(c, resolve_, tentativas_, pausaMs_);
    if (!d.encontrada) {
        emit balancaNaoLocalizada(d.aviso);
        return resultado(false);
    }
    ConfiguracaoSerial achada = c;
    achada.porta = d.porta;
    ok = abreSerial(d.dispositivo, achada, &texto);
    if (!ok) emit aviso(texto);
    if (d.mudou) emit portaDetectada(d.porta);
    return resultado(ok);
}

void PesagemBalanca::fecha() {
    operando_ = true;
    canal_.fecha();
    operando_ = false;
    pacotes_.limpa();
    if (vigia_.modo() != ModoBalanca::Arquivo) avisaSe(vigia_.para());
}

void PesagemBalanca::limpaBuffers() {
    canal_.limpa();
    pacotes_.limpa();
}

bool PesagemBalanca::solicitaPeso() {
    decodificador_.PesoSolicitado();
    // A scale in fault is not asked: its answer could come after the station gave it up.
    if (!canal_.conectado() || vigia_.emFalha()) return false;
    const bool enviado = canal_.solicitaPeso(decodificador_.Parametros().ComandoLeituraPrix);
    if (enviado) avisaSe(vigia_.pediu(agora()));
    return enviado;
}

void PesagemBalanca::leArquivoBalanca(const QString& caminho) {
    confereArquivo(caminho);
    const auto linha = LeLinhaArquivoBalanca(caminho);
    if (linha) publica(decodificador_.LinhaArquivo(*linha, contexto()));
}

void PesagemBalanca::vigiaArquivo(bool ligado) {
    if (ligado) {
        arquivoPausado_ = false;
        vigia_.setModo(ModoBalanca::Arquivo);
        // The other program's first reading is awaited like a scale that just opened.
        avisaSe(vigia_.conectou(agora()));
        return;
    }
    // Switched off (also for a moment, around a confirmation): the file is not read, so its
    // absence says nothing; the last reading's offer stands until weighing goes on again.
    if (vigia_.modo() == ModoBalanca::Arquivo) arquivoPausado_ = true;
}

void PesagemBalanca::confereArquivo(const QString& caminho) {
    if (vigia_.modo() != ModoBalanca::Arquivo || caminho.isEmpty()) return;
    if (!QFileInfo::exists(caminho)) return; // missing: a fault once the silence passes its limit
    QFile f(caminho);
    if (f.open(QIODevice::ReadOnly))
        avisaSe(vigia_.recebeu(agora()));
    else
        avisaSe(vigia_.arquivoIlegivel(agora()));
}

void PesagemBalanca::pacoteSerial(const QString& pacote) {
    publica(decodificador_.PacoteSerial(pacote, contexto()));
}

void PesagemBalanca::dadosCanal(const QByteArray& dados) {
    if (vigia_.modo() != ModoBalanca::Arquivo) {
        // A request/response scale's answer counts only while its request is due: a late
        // answer, after the station gave it up, never confirms a box.
        // An answer may come in several chunks: the first moves the state to reading.
        const EstadoBalanca e = vigia_.estado();
        if (vigia_.modo() == ModoBalanca::SobPedido && e != EstadoBalanca::Aguardando && e != EstadoBalanca::Lendo)
            return;
        avisaSe(vigia_.recebeu(agora()));
    }
    if (canal_.tipo() == CanalBalanca::Tipo::Tcp) {
        for (const ResultadoLeitura& r :
             decodificador_.DadosTcp(QString::fromLatin1(dados), contexto(), kapro::env::clock().now()))
            publica(r);
        return;
    }
    pacotes_.recebe(dados);
}

void PesagemBalanca::publica(const ResultadoLeitura& r) {
    if (r.lido || r.oferta != Oferta::Mantem || r.confirmaPorResposta || !r.erro.isEmpty()) emit leitura(r);
}

bool PesagemBalanca::ofertaViva() const {
    if (arquivoPausado_) return !vigia_.emFalha() && vigia_.estado() != EstadoBalanca::Parada;
    return vigia_.ofertaViva(agora());
}

QString PesagemBalanca::textoEstado() const {
    QString onde;
    if (vigia_.modo() != ModoBalanca::Arquivo)
        onde = ultimoTcp_ ? QStringLiteral("%1:%2").arg(ultimoHost_).arg(ultimaPortaTcp_) : ultimaConfiguracao_.porta;
    return TextoEstadoBalanca(vigia_.estado(), vigia_.motivo(), onde, vigia_.limites().tentativaMs);
}

void PesagemBalanca::canalMudou(bool conectado) {
    if (operando_ || vigia_.modo() == ModoBalanca::Arquivo) return;
    // A connection that comes up by itself is a TCP retry that reached the scale.
    if (conectado) {
        avisaSe(vigia_.reabriu(agora()));
        return;
    }
    if (vigia_.estado() != EstadoBalanca::Parada) avisaSe(vigia_.canalPerdido(agora()));
}

void PesagemBalanca::confere() {
    if (arquivoPausado_) return;
    const qint64 t = agora();
    avisaSe(vigia_.passa(t));
    if (vigia_.tentativaDevida(t)) tentaDeNovo();
}

void PesagemBalanca::tentaDeNovo() {
    if (vigia_.modo() == ModoBalanca::Arquivo) return; // the weighing timer keeps looking for the file
    // A port still open gains nothing from being reopened (nor PORT.INI from being written every
    // 2 s): it counts as reopened, so a request/response scale is asked again, and a silent
    // streaming scale stays in fault until its next frame. A port that went away was closed then.
    if (canal_.conectado()) {
        avisaSe(vigia_.reabriu(agora()));
        return;
    }
    if (ultimoTcp_) {
        // The answer comes with the connection's signal (canalMudou); a refusal changes nothing.
        operando_ = true;
        canal_.abreTcp(ultimoHost_, ultimaPortaTcp_);
        operando_ = false;
        return;
    }
    if (ultimoDispositivo_.isEmpty()) return;
    operando_ = true;
    const bool ok = abreSerial(ultimoDispositivo_, ultimaConfiguracao_, nullptr);
    operando_ = false;
    if (ok) {
        pacotes_.limpa();
        avisaSe(vigia_.reabriu(agora()));
    }
}

void PesagemBalanca::avisaSe(bool mudou) {
    const EstadoBalanca e = vigia_.estado();
    // The clock runs only while something may come due.
    const bool pendente = e == EstadoBalanca::Lendo || e == EstadoBalanca::Aguardando || e == EstadoBalanca::Falha;
    if (pendente && !relogioVigia_->isActive()) relogioVigia_->start();
    if (!pendente) relogioVigia_->stop();
    if (mudou) emit estadoMudou(e, vigia_.motivo());
}
