/*
 * Sends stored GRF files to a printer port one at a time. For each selected file, the content is
 * read from ARQUIVOS_GRF and written to the port on a worker thread under the port's mutex; on
 * success the send is logged in ARQUIVOS_GRF_IMPRESSAO with the station and port. The second
 * EnviaArquivosGrf does the work, and the first only wraps a SaidaImpressora into the send
 * function. Each outcome updates the file's status and selection in the caller's list and adds a
 * line to the result.
 */
#include "EnvioGrf.h"

#include "TGeraEtiquetaTesteira.h"

#include "common/Excecoes.h"
#include "common/U_KAPRO.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "platform/io/ErroSaida.h"
#include "platform/io/SaidaImpressora.h"

#include <QEventLoop>

#include <exception>
#include <mutex>
#include <thread>

using kapro::db::Query;

namespace {

QByteArray conteudoArquivo(double id) {
    Query q(BancoPrincipal);
    q.setSql(QStringList{"SELECT /*PRG# 4902*/ ARQUIVO FROM KAPRO_PCP.ARQUIVOS_GRF WHERE ID_ARQUIVOS_GRF = "
                         ":ID_ARQUIVOS_GRF"});
    q.paramByName("ID_ARQUIVOS_GRF").setAsFloat(id);
    q.open();
    // If the row has been deleted, this file ends with an Excecao, which the loop's outer catch
    // counts as a failure.
    if (q.eof()) throw Excecao("Arquivo GRF " + QString::number(id, 'f', 0) + " não existe mais");
    // The stored text is sent as UTF-8 bytes.
    return q.fieldByName("ARQUIVO").asString().toUtf8();
}

void registraEnvio(const ArquivoGrf& a, const QString& porta, const QString& estacao) {
    Query q(BancoPrincipal);
    q.setSql(QStringList{
        "INSERT /*PRG# 4902*/ INTO KAPRO_PCP.ARQUIVOS_GRF_IMPRESSAO",
        "       (ID_ARQUIVOS_GRF_IMPRESSAO, ID_ARQUIVOS_GRF, DESCRICAO_PACOTE, NOME_ARQUIVO, DATA_IMPRESSAO,",
        "        USUARIO_IMPRESSAO, ESTACAO_TRABALHO, PORTA_IMPRESSAO)",
        "VALUES (" + kapro::db::dialect::nextValue("KAPRO_PCP.SQ_ARQUIVOS_GRF_IMPRESSAO") +
            ", :ID_ARQUIVOS_GRF, :DESCRICAO_PACOTE, :NOME_ARQUIVO,",
        "        " + kapro::db::dialect::serverTime() + ", TRIM(" + kapro::db::dialect::currentUser() +
            "), :ESTACAO_TRABALHO, :PORTA_IMPRESSAO)"});
    q.paramByName("ID_ARQUIVOS_GRF").setAsFloat(a.idArquivosGrf);
    q.paramByName("DESCRICAO_PACOTE").setAsString(a.descricaoPacote);
    q.paramByName("NOME_ARQUIVO").setAsString(a.nomeArquivo);
    q.paramByName("ESTACAO_TRABALHO").setAsString(estacao);
    q.paramByName("PORTA_IMPRESSAO").setAsString(porta);
    q.execSql();
}

// The bytes to the port on a thread of its own under the port lock, the calling thread
// answering its events (not the operator's input) until they are out.
void enviaSobTrava(const EnviaBytesPorta& envia, const QByteArray& dados, const QString& porta) {
    std::exception_ptr erro;
    QEventLoop laco;
    // The lambda captures erro and laco by reference; the join below keeps both alive until the
    // thread ends.
    std::thread envio([&] {
        try {
            std::lock_guard trava(TravaPortaImpressora().mutex());
            envia(dados, porta);
        } catch (...) {
            erro = std::current_exception();
        }
        // The quit is queued to laco's thread, so it still takes effect if it is posted before
        // exec starts.
        QMetaObject::invokeMethod(&laco, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // ExcludeUserInputEvents keeps clicks and keys away from the windows while other events are
    // still processed.
    laco.exec(QEventLoop::ExcludeUserInputEvents);
    envio.join();
    if (erro) std::rethrow_exception(erro);
}

} // namespace

ResultadoEnvioGrf EnviaArquivosGrf(QList<ArquivoGrf>& arquivos, const QString& porta, const QString& estacao,
                                   kapro::io::SaidaImpressora& saida) {
    return EnviaArquivosGrf(arquivos, porta, estacao,
                            [&saida](const QByteArray& dados, const QString& p) { saida.EnviaDadosPorta(dados, p); });
}

ResultadoEnvioGrf EnviaArquivosGrf(QList<ArquivoGrf>& arquivos, const QString& porta, const QString& estacao,
                                   const EnviaBytesPorta& envia) {
    ResultadoEnvioGrf r;
    for (ArquivoGrf& a : arquivos) {
        if (!a.selecionado) continue;
        // Because the port is the same for every file, a GENERIC port stops the run at the first
        // selected file, before anything is sent, with portaInvalida set.
        if (porta == "GENERIC") {
            r.portaInvalida = true;
            return r;
        }
        try {
            QByteArray dados = conteudoArquivo(a.idArquivosGrf);
            try {
                enviaSobTrava(envia, dados, porta);
            } catch (const kapro::io::ErroSaida& e) {
                // Only a failure to open the port is reported as access denied and skipped here;
                // errors at later stages are rethrown to the outer catch, which records the error
                // text.
                if (e.etapa() != kapro::io::ErroSaida::Etapa::Abertura) throw;
                r.linhas << "FALHA: Acesso Negado. Arquivo " + a.nomeArquivo;
                a.status = "Falhou";
                ++r.falhas;
                continue;
            }
            r.linhas << "SUCESSO: Arquivo " + a.nomeArquivo + " OK!";
            // A sent file is unselected, so calling again with the same list does not send it
            // twice.
            a.selecionado = false;
            a.status = "Enviado com sucesso!";
            registraEnvio(a, porta, estacao);
        } catch (const std::exception& e) {
            r.linhas << "FALHA: " + textoExcecao(e) + ". Arquivo " + a.nomeArquivo;
            a.status = "Falhou";
            ++r.falhas;
        }
    }
    return r;
}
