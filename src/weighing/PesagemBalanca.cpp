#include "PesagemBalanca.h"

#include "ArquivoBalanca.h"
#include "MensagensBalanca.h"
#include "platform/env/Clock.h"

PesagemBalanca::PesagemBalanca(QObject* parent)
    : QObject(parent), canal_(this), pacotes_(this), arquivoPortas_(ArquivoPortas::CaminhoPadrao()) {
    qRegisterMetaType<ResultadoLeitura>();
    connect(&canal_, &CanalBalanca::dadosRecebidos, this, &PesagemBalanca::dadosCanal);
    connect(&canal_, &CanalBalanca::conexaoMudou, this, &PesagemBalanca::conexaoMudou);
    connect(&pacotes_, &LeitorPacotes::pacote, this, &PesagemBalanca::pacoteSerial);
}

bool PesagemBalanca::conecta(const TParametrizacaoPeriferico& p, int esperaTcpMs) {
    decodificador_.Configura(p);
    QString texto;
    if (p.balancaComunicacao == "I") {
        canal_.abreTcp(p.balancaIP, quint16(p.balancaIpPorta));
        if (esperaTcpMs <= 0) return canal_.conectado();
        const bool ok = canal_.aguardaConexao(esperaTcpMs, &texto);
        if (!ok) emit aviso(texto);
        return ok;
    }
    // A station without its settings row opens its scale port as PORT.INI last kept it.
    if (p.balancaComunicacao != "S" && !(p.balancaComunicacao.isEmpty() && !p.Parametrizado)) return false;

    pacotes_.ConfiguraCodigos(p.CaracterInicio, p.CaracterFim);
    canal_.guardaConfiguracaoEm(arquivoPortas_, ArquivoPortas::SecaoBalanca());
    ConfiguracaoSerial c = ConfiguracaoSerialBalanca(p);
    if (!p.Parametrizado)
        c = ArquivoPortas(arquivoPortas_)
                .Le(ArquivoPortas::SecaoBalanca())
                .value_or(ConfiguracaoSerial::PadraoBalanca());
    bool ok = false;
    if (!c.porta.isEmpty()) {
        ok = canal_.abreSerial(dispositivo(c.porta), c, &texto);
        if (!ok) emit aviso(texto);
    }
    if (p.detectar_porta_serial != 1) return ok;

    // The test reads need the device for themselves.
    canal_.fecha();
    const ResultadoDeteccao d = DetectaPortaSerialBalanca(c, resolve_, tentativas_, pausaMs_);
    if (!d.encontrada) {
        emit balancaNaoLocalizada(d.aviso);
        return false;
    }
    ConfiguracaoSerial achada = c;
    achada.porta = d.porta;
    ok = canal_.abreSerial(d.dispositivo, achada, &texto);
    if (!ok) emit aviso(texto);
    if (d.mudou) emit portaDetectada(d.porta);
    return ok;
}

void PesagemBalanca::fecha() {
    canal_.fecha();
    pacotes_.limpa();
}

void PesagemBalanca::limpaBuffers() {
    canal_.limpa();
    pacotes_.limpa();
}

bool PesagemBalanca::solicitaPeso() {
    decodificador_.PesoSolicitado();
    if (!canal_.conectado()) return false;
    return canal_.solicitaPeso(decodificador_.Parametros().ComandoLeituraPrix);
}

void PesagemBalanca::leArquivoBalanca(const QString& caminho) {
    const auto linha = LeLinhaArquivoBalanca(caminho);
    if (linha) publica(decodificador_.LinhaArquivo(*linha, contexto()));
}

void PesagemBalanca::pacoteSerial(const QString& pacote) {
    publica(decodificador_.PacoteSerial(pacote, contexto()));
}

void PesagemBalanca::dadosCanal(const QByteArray& dados) {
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
