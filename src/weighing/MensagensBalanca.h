/*
 * Each function builds one fixed Portuguese message as a QString, filling in the port, address or
 * error text it is given. A \r inside a text starts a new line in the dialog.
 */
#pragma once

// The texts the station shows about its scale and reader ports.

#include <QString>

namespace MensagensBalanca {

inline QString TituloAdvertencia() {
    return QStringLiteral(".:: Advertência ::.");
}
inline QString PortaIndisponivel(const QString& porta) {
    return QStringLiteral("Porta de Comunicação parametrizada \"%1\" não existe ou está indisponível.")
        .arg(porta);
}
inline QString TcpNaoAbre(const QString& ip, int porta, const QString& erro) {
    // The address becomes "ip:port", and the error text follows on the next line after the \r.
    return QStringLiteral("Não foi possível abrir a porta de comunicação \"%1:%2\r%3")
        .arg(ip, QString::number(porta), erro);
}
inline QString DispositivoDesconhecido() {
    return QStringLiteral("Dispositivo desconhecido.\rEntre em contato com o suporte técnico!");
}
// Same shape as PortaIndisponivel, but for the bar-code reader's port.
inline QString LeitorIndisponivel(const QString& porta) {
    return QStringLiteral("Leitor Serial parametrizado \"%1\" não existe ou está indisponível.").arg(porta);
}
// DetectaPortaSerialBalanca puts this text in its warning when no port answered.
inline QString BalancaNaoLocalizada() {
    return QStringLiteral(
        "Atenção! Balança não localizada! Verifique se a Balança está ligada e conectada na "
        "Estação de Trabalho!!");
}
inline QString SemBalancas() {
    return QStringLiteral("ATENÇÃO! Não existem balanças parametrizadas. Por favor verifique.");
}
inline QString AguardandoPesagem() {
    return QStringLiteral("Aguardando pesagem...");
}

} // namespace MensagensBalanca
