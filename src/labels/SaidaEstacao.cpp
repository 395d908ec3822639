#include "SaidaEstacao.h"

#include <utility>

SaidaEstacao::SaidaEstacao(kapro::io::MostraMensagemImpressora mostra, const kapro::io::LimitesImpressao& limites,
                           const kapro::io::MapaPortas& mapa, bool usaSpool)
    : io_(std::move(mostra), limites, mapa), usaSpool_(usaSpool) {}

void SaidaEstacao::EnviaTextoImpressora(const QString& Dados, const QString& Porta) { io_.EnviaTextoImpressora(Dados, Porta); }

bool SaidaEstacao::EnviaArquivoPorta(const QString& Arquivo, const QByteArray& Conteudo, const QString& Porta) {
    // The spooler road of a label file: the default destination, as the text device is.
    return io_.EnviaArquivoPorta(Arquivo, Conteudo, usaSpool_ ? QStringLiteral("TSPRN") : Porta);
}

void SaidaEstacao::CancelaTrabalhos() { io_.CancelaTrabalhosSpooler(); }
