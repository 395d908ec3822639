#pragma once

// The station's printer roads (kapro::io::SaidaImpressora: port map, devices, network printers,
// the print spooler) as the layout engine's output. One object per label of a job: it keeps
// the spooler jobs it made, so a take-back of the label cancels those not yet printed. The
// output's own messages go to `mostra`, which the label thread shows on the UI thread.

#include "SaidaImpressora.h"

#include "platform/io/SaidaImpressora.h"

// The outputs of one label, as the label thread uses them.
class SaidaEtiqueta : public SaidaImpressora {
public:
    // Cancels this label's spooler jobs that have not printed (the label is being taken back).
    virtual void CancelaTrabalhos() {}
};

class SaidaEstacao : public SaidaEtiqueta {
public:
    // `usaSpool`: the job's spooler switch; a classic label file then goes as a raw job to the
    // spooler's default destination instead of the port.
    SaidaEstacao(kapro::io::MostraMensagemImpressora mostra, const kapro::io::LimitesImpressao& limites,
                 const kapro::io::MapaPortas& mapa, bool usaSpool = false);

    // Raises kapro::io::ErroImpressora with the operator's message when the label did not reach
    // the printer.
    void EnviaTextoImpressora(const QString& Dados, const QString& Porta) override;
    bool EnviaArquivoPorta(const QString& Arquivo, const QByteArray& Conteudo, const QString& Porta) override;
    void CancelaTrabalhos() override;

private:
    kapro::io::SaidaImpressora io_;
    bool usaSpool_;
};
