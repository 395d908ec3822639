/*
 * Obtains the operator's password and never from the command line. It tries a file (or standard
 * input for "-"), then the KAPRO_SENHA_OPERADOR environment variable, then two prompts on the
 * terminal without echo. An empty password is refused whichever source gave it. perguntaSemEco
 * only converts between QString and std::string around host::perguntaSemEco.
 */
#include "Senha.h"

#include "Argumentos.h"
#include "HostSession.h"

#include <QFile>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <string>

namespace admin {

namespace {

// Only the first line is read. Trailing CR and LF characters are stripped, so "abc\r\n" gives
// "abc". The rest of the input is ignored.
QString primeiraLinha(QIODevice& origem) {
    QByteArray linha = origem.readLine();
    while (linha.endsWith('\n') || linha.endsWith('\r')) linha.chop(1);
    return QString::fromUtf8(linha);
}

} // namespace

QString perguntaSemEco(const QString& pergunta) {
    return QString::fromStdString(host::perguntaSemEco(pergunta.toStdString()));
}

QString leSenhaOperador(const QString& login, const QString& arquivo) {
    QString senha;
    if (!arquivo.isEmpty()) {
        QFile f;
        // The file name "-" wraps the process's standard input instead of opening a file.
        const bool aberto = arquivo == "-" ? f.open(stdin, QIODevice::ReadOnly) : (f.setFileName(arquivo), f.open(QIODevice::ReadOnly));
        if (!aberto) throw ErroAdmin(QString("Não foi possível ler a senha de %1: %2").arg(arquivo, f.errorString()));
        senha = primeiraLinha(f);
    } else if (!qEnvironmentVariableIsEmpty(VariavelSenhaOperador)) {
        senha = qEnvironmentVariable(VariavelSenhaOperador);
    } else if (isatty(STDIN_FILENO)) {
        senha = perguntaSemEco(QString("Senha do operador %1: ").arg(login));
        const QString repetida = perguntaSemEco("Repita a senha: ");
        if (senha != repetida) throw ErroAdmin("As duas senhas não são iguais; nada foi alterado.");
    } else {
        throw ErroAdmin(QString("Sem terminal para pedir a senha do operador %1: informe-a com --password-file ARQUIVO "
                                "(\"-\" = entrada padrão) ou na variável %2.").arg(login, VariavelSenhaOperador));
    }
    if (senha.isEmpty()) throw ErroAdmin(QString("A senha do operador %1 não pode ser vazia.").arg(login));
    return senha;
}

} // namespace admin
