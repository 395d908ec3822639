#pragma once

// The printer outputs as the layout engine sees them: a label text sent straight to a port,
// or a label file sent to a port. The station's printer roads implement it; tests record.

#include <QString>

class SaidaImpressora {
public:
    virtual ~SaidaImpressora() = default;
    // Sends the text to the port; raises an exception with the operator's message when it did
    // not reach the printer. The engine never calls it with a blank text.
    virtual void EnviaTextoImpressora(const QString& Dados, const QString& Porta) = 0;
    // Sends the label file (text in the system's code page, one record a line) to the port:
    // `Conteudo` is the file's bytes as the engine wrote them, sent from memory (the file is
    // never read back by name); `Arquivo` names it in messages. Returns true when it FAILED;
    // the output has then shown its own message.
    virtual bool EnviaArquivoPorta(const QString& Arquivo, const QByteArray& Conteudo, const QString& Porta) = 0;
};
