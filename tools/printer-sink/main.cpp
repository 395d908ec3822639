// kapro-printer-sink: stands in for a label printer. It takes raw jobs on a TCP port, as network
// label printers do on port 9100, or on a pseudo-terminal, as a serial or parallel printer;
// stores each job as a file; answers the host-status query "~HS"; and fails on demand.

#include "Impressora.h"
#include "PreviaEtiquetas.h"
#include "Sink.h"

#include <QCoreApplication>
#include <QDir>
#include <QHostAddress>
#include <QTcpSocket>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Printed for -h, after an unknown option and for --ctl without a command.
const char* const kAjuda = R"(uso: kapro-printer-sink [opções]
      kapro-printer-sink --ctl PORTA COMANDO...

Faz as vezes de uma impressora de etiquetas para os testes e a demonstração.

Estradas de entrada:
  --port N          escuta TCP cru na porta N, como uma impressora de rede (porta 9100);
                    0 escolhe uma porta livre. Um trabalho é uma conexão: termina quando o
                    cliente fecha a conexão. Padrão: 9100, salvo com --pty sem --port.
  --listen ENDEREÇO endereço de escuta (padrão 127.0.0.1)
  --pty             abre um pseudo-terminal e o lê como uma impressora serial ou paralela;
                    um trabalho termina em ^XZ (as quebras de linha logo depois ficam nele) ou,
                    sem formato aberto, após 300 ms sem bytes.
  --dir PASTA       onde cada trabalho vira um arquivo (padrão ./etiquetas)
  --control N       porta de controle em 127.0.0.1 (0 escolhe uma livre)
  --dpi N           resolução da impressora para as figuras: 203, 300 ou 600 (padrão 203)
  --no-picture      não desenha a figura das etiquetas

Falhas desde o início:
  --refuse          recusa conexões (porta fechada)
  --cut N           corta cada trabalho TCP depois de N bytes (conexão reiniciada)
  --status S        situação informada: ok, paper-out, head-open, ribbon-out, paused
  --paper N         o rolo tem N etiquetas; a seguinte fica retida e a impressora informa falta de papel
  --silent          não responde à consulta de situação

Na partida escreve uma linha por estrada ("tcp 127.0.0.1:PORTA", "pty /dev/pts/N",
"controle 127.0.0.1:PORTA", "pasta CAMINHO") e por fim "pronta".

Arquivos: etiqueta-NNNNNN.prn (recebida e impressa), .retida (recebida com a impressora sem
poder imprimir; vira .prn quando a falha some, ou .cancelada com ~JA), .cortada (trabalho
cortado). A consulta ~HS e o comando ~JA não entram no arquivo. Ao lado de cada trabalho,
com o mesmo nome: .png, a figura das suas etiquetas (uma embaixo da outra), e .txt, os avisos
da prévia (comandos que ela não conhece, campos que não desenhou) quando houver algum. Os
gráficos que um trabalho envia (~DG) valem para os seguintes, como na memória da impressora.

Resposta a ~HS: três linhas STX...ETX CR LF; na primeira, o 2º campo é falta de papel, o 3º
pausa, o 5º etiquetas no buffer (retidas), o 8º formato incompleto na conexão; na segunda, o
3º é cabeça aberta e o 4º falta de fita.

Comandos de controle (uma linha, resposta "ok ..." ou "erro ..."):
  status ok|paper-out|head-open|ribbon-out|paused
  paper N|unlimited        carrega o rolo (etiquetas retidas saem)
  refuse on|off
  cut N|off
  silent on|off
  reset                    tudo normal; etiquetas retidas são canceladas
  jobs                     só a contagem
  quit                     encerra
)";

int controle(int argc, char** argv, int i) {
    if (i + 1 >= argc) {
        std::fputs(kAjuda, stderr);
        return 2;
    }
    // A port that does not parse becomes 0.
    const quint16 porta = static_cast<quint16>(QString::fromLocal8Bit(argv[i]).toUInt());
    QStringList palavras;
    for (int k = i + 1; k < argc; ++k) palavras << QString::fromLocal8Bit(argv[k]);
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, porta);
    if (!s.waitForConnected(5000)) {
        std::fprintf(stderr, "kapro-printer-sink: controle 127.0.0.1:%u: %s\n", porta, s.errorString().toLocal8Bit().constData());
        return 1;
    }
    s.write((palavras.join(' ') + '\n').toUtf8());
    // Waits in 5-second steps until a whole line has come or no more data arrives; after a timeout
    // the answer is empty and the exit status is 1.
    while (!s.canReadLine() && s.waitForReadyRead(5000)) {
    }
    const QString resposta = QString::fromUtf8(s.readLine()).trimmed();
    std::printf("%s\n", resposta.toLocal8Bit().constData());
    return resposta.startsWith(QLatin1String("ok")) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);

    // -1 means not given, so 0 can still ask for a free port.
    int porta = -1;
    int portaControle = -1;
    bool pty = false;
    bool recusa = false;
    bool figuras = true;
    int dpi = 203;
    QString endereco = QStringLiteral("127.0.0.1");
    QString pasta = QStringLiteral("etiquetas");
    QStringList comandos; // faults given as options, run as control commands
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        const bool temValor = i + 1 < argc;
        const QString valor = temValor ? QString::fromLocal8Bit(argv[i + 1]) : QString();
        // --ctl takes over the rest of the command line, so options after it are sent as the
        // command.
        if (a == "--ctl") return controle(argc, argv, i + 1);
        if (a == "-h" || a == "--help") {
            std::fputs(kAjuda, stdout);
            return 0;
        }
        // A --dpi other than 203, 300 or 600, or a value option given last without its value,
        // falls to the unknown-option error.
        if (a == "--pty") pty = true;
        else if (a == "--no-picture") figuras = false;
        else if (temValor && a == "--dpi" && (valor == "203" || valor == "300" || valor == "600")) dpi = valor.toInt(), ++i;
        else if (a == "--refuse") recusa = true;
        else if (a == "--silent") comandos << "silent on";
        else if (temValor && a == "--port") porta = valor.toInt(), ++i;
        else if (temValor && a == "--control") portaControle = valor.toInt(), ++i;
        else if (temValor && a == "--listen") endereco = valor, ++i;
        else if (temValor && a == "--dir") pasta = valor, ++i;
        else if (temValor && a == "--cut") comandos << "cut " + valor, ++i;
        else if (temValor && a == "--status") comandos << "status " + valor, ++i;
        else if (temValor && a == "--paper") comandos << "paper " + valor, ++i;
        else {
            std::fprintf(stderr, "kapro-printer-sink: opção desconhecida: %s\n\n%s", argv[i], kAjuda);
            return 2;
        }
    }
    // Without --port, TCP listens on 9100 unless --pty was given; then only the pseudo-terminal
    // takes jobs.
    if (porta < 0 && !pty) porta = 9100;

    // An absolute folder, so the names printed and passed to the preview do not depend on the
    // working directory.
    Impressora impressora(QDir(pasta).absolutePath());
    std::unique_ptr<PreviaEtiquetas> previa;
    if (figuras) {
        previa = std::make_unique<PreviaEtiquetas>(dpi);
        // With --no-picture aoGravar stays empty and grava calls nothing.
        impressora.aoGravar = [&previa](const QString& arquivo, const QByteArray& dados) { previa->pede(arquivo, dados); };
    }
    Sink sink(impressora);
    auto falha = [](const QString& o, const QString& erro) {
        std::fprintf(stderr, "kapro-printer-sink: %s: %s\n", o.toLocal8Bit().constData(), erro.toLocal8Bit().constData());
        return 1;
    };
    QString erro;
    if (porta >= 0) {
        // With port 0 the system picks the port; portaTcp gives the one chosen, which is what the
        // start-up line reports.
        if (!sink.escutaTcp(QHostAddress(endereco), static_cast<quint16>(porta), erro)) return falha("--port", erro);
        std::printf("tcp %s:%u\n", endereco.toLocal8Bit().constData(), sink.portaTcp());
    }
    if (pty) {
        QString caminho;
        if (!sink.abrePty(caminho, erro)) return falha("--pty", erro);
        std::printf("pty %s\n", caminho.toLocal8Bit().constData());
    }
    if (portaControle >= 0) {
        if (!sink.escutaControle(static_cast<quint16>(portaControle), erro)) return falha("--control", erro);
        std::printf("controle 127.0.0.1:%u\n", sink.portaControle());
    }
    // Faults given as options run through executa after the ports are open, so a bad value stops
    // start-up with the control command's own error text.
    for (const QString& c : comandos)
        if (const QString r = sink.executa(c); r.startsWith(QLatin1String("erro"))) return falha(c, r);
    std::printf("pasta %s\n", impressora.pasta().toLocal8Bit().constData());
    // Refusal comes after listening so the port number is known and refuse off can reopen that
    // same port.
    if (recusa) sink.recusa(true);
    // Tells a process reading stdout that every road is open; the flush matters when stdout is a
    // pipe and therefore buffered.
    std::printf("pronta\n");
    std::fflush(stdout);
    // Runs until quit arrives on the control port.
    return app.exec();
}
