#pragma once

// The station's scale, wired: the channel (serial or TCP), the packet reader and the
// decoders. The window gives it the scale settings and a function that describes the
// station's state at the moment of a reading, connects its signals, and shows what they carry.
//
//   connect(pesagem, &PesagemBalanca::leitura, window, &...::AplicaLeitura);
//   connect(pesagem, &PesagemBalanca::conexaoMudou, StatusBalanca, &Lampada::setAcesa);
//   connect(pesagem, &PesagemBalanca::aviso, ...);   // warning box, MensagensBalanca::TituloAdvertencia()
//   connect(pesagem, &PesagemBalanca::balancaNaoLocalizada, ...);
//   connect(pesagem, &PesagemBalanca::portaDetectada, ...);  // store the port for the scale item
//   connect(pesagem, &PesagemBalanca::estadoMudou, ...);     // a fault: withdraw, blank; status area
//
// A scale that stops being heard (channel lost, silence, a request unanswered) is a fault
// (VigiaBalanca): estadoMudou tells the window, and the same port is tried again every
// interval, with no warning box, until the scale is heard again.

#include "CanalBalanca.h"
#include "DecodificadorBalanca.h"
#include "DeteccaoPorta.h"
#include "LeitorPacotes.h"
#include "VigiaBalanca.h"

#include <QMetaType>
#include <QObject>

#include <functional>

class QTimer;

Q_DECLARE_METATYPE(ResultadoLeitura)

class PesagemBalanca : public QObject {
    Q_OBJECT
public:
    explicit PesagemBalanca(QObject* parent = nullptr);

    // The station's state for each reading.
    void setContexto(std::function<ContextoPesagem()> contexto) { contexto_ = std::move(contexto); }
    // Port names to devices (the station's port map); without one, names are used as they are.
    void setResolvePorta(ResolvePorta resolve) { resolve_ = std::move(resolve); }
    // Where the last serial settings are kept (default: ArquivoPortas::CaminhoPadrao()).
    void setArquivoPortas(const QString& caminho) { arquivoPortas_ = caminho; }
    // How long detection listens on each port: reads, and the pause before each.
    void setLeituraTeste(int tentativas, int pausaMs) {
        tentativas_ = tentativas;
        pausaMs_ = pausaMs;
    }

    // ConectaBalanca: takes the settings (decoder and framing) and opens the scale: serial
    // ('S', or a station without its settings row; settings then from PORT.INI; the port found by
    // detection when detectar_porta_serial is 1) or TCP ('I', waiting up to esperaTcpMs for
    // the connection; 0 does not wait). True when the scale is connected.
    bool conecta(const TParametrizacaoPeriferico& p, int esperaTcpMs = 600);
    // FechaPortaComunicacao.
    void fecha();
    // Empties the port's buffers and the packet being cut (what the station does whenever it
    // clears the scale port's buffers).
    void limpaBuffers();
    bool conectada() const { return canal_.conectado(); }
    // A request/response scale: armed, and the request character written when connected.
    bool solicitaPeso();
    // Timer2 tick with a scale file: reads and deletes the file, decodes its line. Nothing
    // happens without a file.
    void leArquivoBalanca(const QString& caminho);
    // The scale file is watched (weighing switched on) or paused (switched off): while
    // watched, a file missing for longer than the limit, or unreadable, is a fault.
    void vigiaArquivo(bool ligado);
    // Timer2 tick without reading: a file present is the other program alive.
    void confereArquivo(const QString& caminho);

    // The scale's state, and whether its offer may stand at this moment.
    EstadoBalanca estado() const { return vigia_.estado(); }
    MotivoFalha motivoFalha() const { return vigia_.motivo(); }
    bool ofertaViva() const;
    // Applies the rules at once (a silence past its limit becomes a fault now).
    void confereAgora() { confere(); }
    // What the status area says (empty when all is well).
    QString textoEstado() const;
    // The limits of silence, answer and retry (tests shorten them).
    void setLimites(const LimitesVigia& l) { vigia_.setLimites(l); }
    // The clock of the rules (milliseconds of a steady clock); tests may give their own.
    void setRelogio(std::function<qint64()> relogio) { relogio_ = std::move(relogio); }

    DecodificadorBalanca& decodificador() { return decodificador_; }
    CanalBalanca& canal() { return canal_; }
    LeitorPacotes& leitorPacotes() { return pacotes_; }

signals:
    // A frame was decoded: apply it (see ResultadoLeitura). Frames that change nothing are
    // not signalled.
    void leitura(const ResultadoLeitura& r);
    void conexaoMudou(bool conectado);
    // A warning box, titled MensagensBalanca::TituloAdvertencia().
    void aviso(const QString& texto);
    // Detection found no scale on any port (the warning dialog's text).
    void balancaNaoLocalizada(const QString& texto);
    // Detection found the scale on another port: store it for the scale item.
    void portaDetectada(const QString& porta);
    // The scale's state changed (see VigiaBalanca): a fault withdraws the offer and blanks the
    // weights; back to Conectada, a request/response scale waits to be asked again.
    void estadoMudou(EstadoBalanca estado, MotivoFalha motivo);

private:
    void pacoteSerial(const QString& pacote);
    void dadosCanal(const QByteArray& dados);
    void publica(const ResultadoLeitura& r);
    void canalMudou(bool conectado);
    void confere();
    void tentaDeNovo();
    void avisaSe(bool mudou);
    qint64 agora() const;
    // Opens the serial device without warnings (the retries).
    bool abreSerial(const QString& dispositivo, const ConfiguracaoSerial& c, QString* aviso);
    ContextoPesagem contexto() const { return contexto_ ? contexto_() : ContextoPesagem{}; }
    QString dispositivo(const QString& nome) const { return resolve_ ? resolve_(nome) : nome; }

    CanalBalanca canal_;
    LeitorPacotes pacotes_;
    DecodificadorBalanca decodificador_;
    std::function<ContextoPesagem()> contexto_;
    ResolvePorta resolve_;
    QString arquivoPortas_;
    int tentativas_ = 31;
    int pausaMs_ = 4;
    VigiaBalanca vigia_;
    QTimer* relogioVigia_;
    std::function<qint64()> relogio_;
    // The scale file's weighing is switched off: nothing is read, nothing times out.
    bool arquivoPausado_ = false;
    // While the scale is opened or closed on purpose, the channel's changes are no fault.
    bool operando_ = false;
    // What the retries open again: the serial device and its settings, or the TCP address.
    bool ultimoTcp_ = false;
    QString ultimoDispositivo_;
    ConfiguracaoSerial ultimaConfiguracao_;
    QString ultimoHost_;
    quint16 ultimaPortaTcp_ = 0;
};
