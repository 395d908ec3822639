#pragma once

// Internal labels: the 22-digit labels of the pieces that go into a box. The reading keeps the
// labels read for the box and checks each one (every one, the first included) the same way
// whatever road brought it: typed, a keyboard scanner or the serial scanner. Statements on
// "Data_Base".

#include <QString>
#include <QVector>

#include <optional>

inline constexpr int TamanhoCodigoEtiquetaInterna = 22;

// The code a serial scanner hands over: the text after the first "=" (a QR code, up to its "&"
// when there is one), else the whole packet; trimmed, never cut to a length, so that the
// length rule is the same as for a typed code.
QString CodigoEtiquetaInternaDoPacote(const QString& pacote);

// An internal label read for the box.
struct EtiquetaInternaLida {
    double id = 0;            // ID_ETIQUETA_INTERNA
    QString codigoBarra;      // the 22 digits
    qint64 codigoProduto = 0; // positions 11–18
};

struct ResultadoEtiquetaInterna {
    bool aceita = false;
    QString mensagem;  // the refusal (standard message, size 20)
};

class ConferenciaEtiquetasInternas {
public:
    // The order item (positions 1–10) and product (11–18) every label must belong to.
    double idItemTabelaPcp = 0;
    qint64 produtoProducao = 0;
    // The labels read for the box, in reading order.
    QVector<EtiquetaInternaLida> lidas;

    // Checks a code and keeps it when it is accepted. An empty code is neither.
    ResultadoEtiquetaInterna Le(const QString& codigo);

    static QString MensagemTamanho();
    static QString MensagemJaLida();
    static QString MensagemOutroProduto(qint64 produto);
    static QString MensagemOutraOrdem();
    static QString MensagemNaoEncontrada();
    static QString MensagemEmOutraCaixa(const QString& numeroCaixa);
    static QString PerguntaCancelamento();
};
