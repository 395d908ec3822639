/*
 * Routes one label to a printer, choosing the road from the port name: a spooler destination found
 * by name, the spooler's default destination, or a port of MapaPortas that leads to a device, a
 * file or a network printer. Direct text is encoded in the label's code page, while label files
 * are sent byte for byte. Failures from the lower layers arrive as ErroSaida and become an
 * ErroImpressora for direct text, or a message through the callback for files. Each spooler job
 * made is kept in trabalhos_, including one that failed after the spooler numbered it, so
 * CancelaTrabalhosSpooler can take back what has not printed.
 */
#include "SaidaImpressora.h"

#include "CodigoPaginaZpl.h"
#include "ErroSaida.h"
#include "SaidaDispositivo.h"

#include <QFile>
#include <QFileInfo>

#include <utility>

namespace kapro::io {

namespace {

using Etapa = ErroSaida::Etapa;

// Font size handed to the message callback, which mostra always calls with the error sound on.
constexpr int kFonteMensagem = 20;
const QString kFimLinha = QStringLiteral("\r\n");

// toUpper lets "generic", "Generic" and "GENERIC" all match, while the text-device names below
// must match exactly.
bool ehGeneric(const QString& porta) { return porta.toUpper() == QLatin1String("GENERIC"); }
bool ehDispositivoTexto(const QString& porta) { return porta == QLatin1String("TSPRN") || porta == QLatin1String("PRN"); }

QString comDetalhe(const QString& mensagem, const QString& detalhe) {
    // The detail goes after a carriage return as a second line; an empty detail leaves the message
    // as it is.
    return detalhe.isEmpty() ? mensagem : mensagem + '\r' + detalhe;
}

// The lines of a label file joined without separators.
QString juntaLinhas(const QByteArray& conteudo) {
    // fromLatin1 maps each byte to one character, so the later toLatin1 gives back the same bytes.
    // Dropping CR and LF joins the lines, e.g. "^XA\r\n^FO10\r\n^XZ" becomes "^XA^FO10^XZ".
    QString texto = QString::fromLatin1(conteudo);
    texto.remove('\r');
    texto.remove('\n');
    return texto;
}

// A spooler that does not answer gives Desconhecido instead of an exception, so the cancelling
// loop still goes on to try every job.
EstadoTrabalho estadoTrabalhoSeguro(const TrabalhoSpooler& t) {
    try {
        return estadoTrabalho(t);
    } catch (const ErroSaida&) {
        return EstadoTrabalho::Desconhecido;
    }
}

} // namespace

ErroImpressora::ErroImpressora(const QString& porta, const QString& detalhe)
    : std::runtime_error(
          comDetalhe("Problemas ao abrir conexão com a porta " + porta + " da impressora !", detalhe).toUtf8().toStdString()),
      mensagem_(comDetalhe("Problemas ao abrir conexão com a porta " + porta + " da impressora !", detalhe)),
      detalhe_(detalhe) {}

SaidaImpressora::SaidaImpressora(MostraMensagemImpressora mostra, LimitesImpressao limites, MapaPortas mapa)
    : mostra_(std::move(mostra)), limites_(limites), mapa_(std::move(mapa)) {}

bool SaidaImpressora::EnviaTextoImpressora(const QString& Dados, const QString& Porta) {
    // Whitespace-only text counts as blank.
    if (Dados.trimmed().isEmpty()) return false;
    try {
        // The generic road gets the text without the CR LF that the other roads append.
        if (ehGeneric(Porta)) ImprimeSpoolerGenerico(QStringLiteral("Generic"), Dados);
        // Every road carries the bytes the label's own code page (^CI) tells the printer to read.
        else if (ehDispositivoTexto(Porta)) enviaPadrao(CodificaTextoZpl(Dados + kFimLinha));
        else enviaPorta(Porta, CodificaTextoZpl(Dados + kFimLinha));
    } catch (const ErroSaida& e) {
        // Any failure becomes an ErroImpressora carrying only the detail, so the stage of an
        // ErroSaida is dropped here.
        throw ErroImpressora(Porta, e.detalhe());
    } catch (const std::exception& e) {
        throw ErroImpressora(Porta, QString::fromUtf8(e.what()));
    }
    return true;
}

bool SaidaImpressora::EnviaArquivoPorta(const QString& Arquivo, const QString& Porta) {
    const QFileInfo info(Arquivo);
    // A missing file counts as a failure (true) and shows no message.
    if (!info.exists()) return true;
    if (!info.isFile()) {
        mostra("Problemas ao acessar o arquivo de impressão \"" + Arquivo + "\"!");
        return true;
    }

    // The whole file or nothing: a label read in part is never sent.
    QFile f(Arquivo);
    QByteArray conteudo;
    bool lido = f.open(QIODevice::ReadOnly);
    if (lido) {
        const qint64 tamanho = f.size();
        conteudo = f.readAll();
        // The size taken before readAll is compared with what was read, so a file that changed
        // size or was read short counts as unread.
        lido = f.error() == QFileDevice::NoError && conteudo.size() == tamanho;
    }
    if (!lido) {
        mostra("Problemas ao ler o arquivo de impressão \"" + Arquivo + "\"!");
        return true;
    }
    return EnviaArquivoPorta(Arquivo, conteudo, Porta);
}

bool SaidaImpressora::EnviaArquivoPorta(const QString& Arquivo, const QByteArray& conteudo, const QString& Porta) {
    const QString texto = juntaLinhas(conteudo);
    // A file holding only line ends is empty once joined and is not sent.
    if (texto.isEmpty()) {
        mostra("O arquivo de impressão \"" + Arquivo + "\" está vazio: nenhuma etiqueta foi enviada!");
        return true;
    }

    try {
        // The file's own bytes, whatever code page its label declares.
        if (ehGeneric(Porta)) enviaGenerico(Porta, texto.toLatin1());
        else if (ehDispositivoTexto(Porta)) enviaPadrao((texto + kFimLinha).toLatin1());
        else enviaPorta(Porta, (texto + kFimLinha).toLatin1());
    } catch (const ErroSaida& e) {
        // The stage that failed chooses the wording of the message.
        switch (e.etapa()) {
        case Etapa::Abertura: mostra(comDetalhe("Problemas ao abrir a porta " + Porta + " da impressora !", e.detalhe())); break;
        case Etapa::Envio: mostra(comDetalhe("Problemas ao enviar dados para a impressora !", e.detalhe())); break;
        case Etapa::Fechamento:
            mostra(comDetalhe("Problemas ao fechar a conexão com a impressora !", e.detalhe()));
            break;
        }
        return true;
    } catch (const std::exception& e) {
        mostra(comDetalhe("Problemas ao abrir conexão com a porta " + Porta + " da impressora !", QString::fromUtf8(e.what())));
        return true;
    }
    // False means the label was delivered.
    return false;
}

void SaidaImpressora::EnviaDadosPorta(const QByteArray& dados, const QString& Porta) {
    // No line end and no code-page conversion: the bytes go out as given.
    if (ehDispositivoTexto(Porta))
        enviaPadrao(dados);
    else
        enviaPorta(Porta, dados);
}

void SaidaImpressora::ImprimeSpoolerGenerico(const QString& NomeImpressora, const QString& Dados) {
    enviaGenerico(NomeImpressora, CodificaTextoZpl(Dados));
}

void SaidaImpressora::enviaGenerico(const QString& NomeImpressora, const QByteArray& dados) {
    const QString destino = destinoComNome(NomeImpressora);
    if (destino.isEmpty())
        throw ErroSaida(Etapa::Abertura,
                        "Nenhuma impressora cujo nome contenha \"" + NomeImpressora + "\" foi localizada!");
    enviaFila(destino, dados);
}

bool SaidaImpressora::CancelaTrabalhosSpooler() {
    // A job that can be neither read nor cancelled may still print, so it makes the result false.
    bool nenhumPendente = true;
    for (const TrabalhoSpooler& t : std::as_const(trabalhos_)) {
        if (estadoTrabalhoSeguro(t) == EstadoTrabalho::Concluido) continue;
        if (!cancelaTrabalho(t)) nenhumPendente = false;
    }
    return nenhumPendente;
}

void SaidaImpressora::enviaPorta(const QString& Porta, const QByteArray& dados) {
    // The map decides the road; an unknown name carries its reason in motivo.
    const DestinoPorta d = mapa_.resolve(Porta);
    switch (d.tipo) {
    case DestinoPorta::Tipo::Desconhecido: throw ErroSaida(Etapa::Abertura, d.motivo);
    // false makes escreveDispositivo accept only a character device or a FIFO; the file road below
    // passes true.
    case DestinoPorta::Tipo::Dispositivo: escreveDispositivo(d.caminho, false, dados, limites_.dispositivoMs); return;
    case DestinoPorta::Tipo::Arquivo: escreveDispositivo(d.caminho, true, dados, limites_.dispositivoMs); return;
    case DestinoPorta::Tipo::Rede: enviaRede(d.host, d.portaTcp, dados, limites_.rede); return;
    }
}

void SaidaImpressora::enviaPadrao(const QByteArray& dados) {
    const QString destino = destinoPadrao();
    if (destino.isEmpty()) throw ErroSaida(Etapa::Abertura, QStringLiteral("Impressora Padrão não localizada !"));
    enviaFila(destino, dados);
}

void SaidaImpressora::enviaFila(const QString& destino, const QByteArray& dados) {
    TrabalhoSpooler criado;
    // enviaSpooler fills criado as soon as the job is numbered, so a job that fails afterwards is
    // still recorded for a take-back before the error is rethrown.
    try {
        enviaSpooler(destino, dados, limites_.spoolerMs, &criado);
    } catch (...) {
        if (criado.valido()) trabalhos_.append(criado);
        throw;
    }
    trabalhos_.append(criado);
}

void SaidaImpressora::mostra(const QString& texto) {
    // Without a callback, messages are dropped.
    if (mostra_) mostra_(texto, kFonteMensagem, true);
}

// The temporary output is discarded together with its job list, so nothing from this call can be
// cancelled later.
bool EnviaTextoImpressora(const QString& Dados, const QString& Porta) { return SaidaImpressora().EnviaTextoImpressora(Dados, Porta); }

} // namespace kapro::io
