#pragma once

// What the label thread lends the layout engine for one print: its message to the operator
// (shown on the window's thread, waited for) and the take-back of the label being printed.

#include <QString>

class ContextoImpressaoLayout {
public:
    virtual ~ContextoImpressaoLayout() = default;
    // The thread's synchronised message: the standard message with that font and sound.
    virtual void MostraMensagem(const QString& texto, int tamanhoFonte, bool disparaSomErro) = 0;
    // Takes the stored label of the job back, with the numbered reason ("03-...").
    virtual void CancelaImpressao(const QString& motivo) = 0;
};
