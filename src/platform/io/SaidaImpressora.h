#pragma once

#include "ErroSaida.h"
#include "ImpressoraRede.h"
#include "MapaPortas.h"
#include "Spooler.h"

#include <QList>
#include <QString>

#include <functional>
#include <stdexcept>

namespace kapro::io {

// How the label thread shows a message of the output on the UI thread: the text, the font
// size and whether the error sound plays. It returns when the operator has closed it.
using MostraMensagemImpressora = std::function<void(const QString& texto, int tamanhoFonte, bool disparaSomErro)>;

struct LimitesImpressao {
    int spoolerMs = 30000;    // for the spooler to report a job completed
    int dispositivoMs = 10000; // for a device to take every byte
    LimitesRede rede;
};

// Raised by EnviaTextoImpressora: "Problemas ao abrir conexão com a porta <porta> da
// impressora !", followed by a line with the reason when there is one.
class ErroImpressora : public std::runtime_error {
public:
    ErroImpressora(const QString& porta, const QString& detalhe);
    QString mensagem() const { return mensagem_; }
    QString detalhe() const { return detalhe_; }

private:
    QString mensagem_;
    QString detalhe_;
};

// The station's printer outputs. A port name leads to:
//   "GENERIC" (any letter case)  a raw spooler job on the first destination whose name
//                                contains the word; no such destination is a failure
//   "TSPRN", "PRN" (exact case)  a raw job on the spooler's default destination
//   a name of the port map, an absolute device path, COMn, LPTn   that device or mapped file
//   "host:port"                  a network label printer, raw TCP with its status asked
//                                before and after the label
//   anything else                refused: nothing is created or written
// Direct text goes out, on every road, in the code page the label declares (CodificaTextoZpl:
// UTF-8 after ^CI28, Windows-1252 without ^CI); label files are read and sent byte for byte.
// One object per print job: it keeps the spooler jobs it made, for a take-back.
class SaidaImpressora {
public:
    explicit SaidaImpressora(MostraMensagemImpressora mostra = {}, LimitesImpressao limites = {},
                             MapaPortas mapa = MapaPortas::daEstacao());

    // Sends `Dados` and a line end. Blank `Dados` sends nothing and returns false; true when
    // the label was delivered. Raises ErroImpressora on any failure.
    bool EnviaTextoImpressora(const QString& Dados, const QString& Porta);
    // Sends a label file: its lines joined into one, then a line end. True = failed. A missing
    // file fails without a message; every other failure shows its message (font 20, error
    // sound) through the callback. A file read only in part, or empty, is never sent.
    bool EnviaArquivoPorta(const QString& Arquivo, const QString& Porta);
    // The same with the label file's bytes already in hand (as the layout engine wrote them):
    // the file is not read again, its name only goes into the messages.
    bool EnviaArquivoPorta(const QString& Arquivo, const QByteArray& conteudo, const QString& Porta);
    // Bytes sent as they are, with no line end (graphic downloads): "TSPRN" and "PRN" to the
    // spooler's default destination, any other name as a port of the map, a device or a network
    // printer; "GENERIC" is not a port here. Raises ErroSaida.
    void EnviaDadosPorta(const QByteArray& dados, const QString& Porta);
    // A raw job of `Dados` (in the label's declared code page) on the first destination whose name contains
    // `NomeImpressora`, waited for until completed. Raises ErroSaida.
    void ImprimeSpoolerGenerico(const QString& NomeImpressora, const QString& Dados);

    // Every spooler job this output made, in order (a completed one has printed).
    const QList<TrabalhoSpooler>& trabalhosSpooler() const { return trabalhos_; }
    // Cancels the jobs that have not printed yet; true when none of them can still print.
    bool CancelaTrabalhosSpooler();

private:
    void enviaPorta(const QString& Porta, const QByteArray& dados);
    void enviaPadrao(const QByteArray& dados);
    void enviaFila(const QString& destino, const QByteArray& dados);
    void enviaGenerico(const QString& NomeImpressora, const QByteArray& dados);
    void mostra(const QString& texto);

    MostraMensagemImpressora mostra_;
    LimitesImpressao limites_;
    MapaPortas mapa_;
    QList<TrabalhoSpooler> trabalhos_;
};

// For callers with no messages to show and no take-back (the template layouts): one output
// with the station's map and the default limits.
bool EnviaTextoImpressora(const QString& Dados, const QString& Porta);

} // namespace kapro::io
