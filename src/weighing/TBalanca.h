#pragma once

// The generic scale decoder: reads the weight and its stability at fixed positions of a
// frame, as the scale's settings describe it, and cuts frames out of a TCP byte stream.
// It never raises: a short or unreadable frame leaves weight and stability as they were.

#include <QChar>
#include <QDateTime>
#include <QString>

class TBalanca {
public:
    TBalanca();

    // Decodes one frame into Peso and PesoEstavel. StringProcessada tells whether it did:
    // a frame shorter than TamanhoBuffer, longer than it (beyond its end characters), with a
    // weight wider than its field (a free frame) or with an unreadable weight changes
    // nothing, and is no repetition of the previous weight.
    void processarString(const QString& stringBalanca);
    // The weight field of the frame (CR and LF removed first) divided by 10^CasasDecimaisPeso.
    // An unreadable field (a sign, letters, inner spaces, nothing) gives the previous weight,
    // with lido = false.
    double LePesoPosicional(const QString& s, bool* lido = nullptr) const;
    // Appends received TCP text to the buffer and returns the next whole frame: the
    // TamanhoBuffer characters (25 when 0) after the start character, which the frame does
    // not include. Empty while no whole frame has arrived. The buffer keeps at most its last
    // 200 characters.
    QString geraStringLeitura(const QString& str);
    // False when a digit follows the weight field (CR and LF removed first): the scale's
    // number is wider than the field.
    bool PesoCabeNoCampo(const QString& s) const;
    // The character of the frame at PosicaoCaracterEstabilizacao; empty when the frame is shorter.
    QString RetornaCaracterEstabilizacao(const QString& s) const;

    int PosicaoCaracterEstabilizacao() const { return FPosicaoCaracterEstabilizacao; }
    void setPosicaoCaracterEstabilizacao(int v) { FPosicaoCaracterEstabilizacao = v; }
    QString CaracterPesoEstavel() const { return FCaracterPesoEstavel; }
    void setCaracterPesoEstavel(const QString& v) { FCaracterPesoEstavel = v; }
    int PosicaoInicioPeso() const { return FPosicaoInicioPeso; }
    void setPosicaoInicioPeso(int v) { FPosicaoInicioPeso = v; }
    int TamanhoPeso() const { return FTamanhoPeso; }
    void setTamanhoPeso(int v) { FTamanhoPeso = v; }
    int CasasDecimaisPeso() const { return FCasasDecimaisPeso; }
    void setCasasDecimaisPeso(int v) { FCasasDecimaisPeso = v; }
    int UtilizaEstabilizacaoBalanca() const { return FUtilizaEstabilizacaoBalanca; }
    void setUtilizaEstabilizacaoBalanca(int v) { FUtilizaEstabilizacaoBalanca = v; }
    int QuantidadeVerificacoesPeso() const { return FQuantidadeVerificacoesPeso; }
    void setQuantidadeVerificacoesPeso(int v) { FQuantidadeVerificacoesPeso = v; }
    bool UtilizaProtocoloPrt1() const { return FUtilizaProtocoloPrt1; }
    void setUtilizaProtocoloPrt1(bool v) { FUtilizaProtocoloPrt1 = v; }
    int ProtocoloCapturaPeso() const { return FProtocoloCapturaPeso; }
    void setProtocoloCapturaPeso(int v) { FProtocoloCapturaPeso = v; }
    int CaracterInicioString() const { return FCaracterInicioString; }
    void setCaracterInicioString(int v) { FCaracterInicioString = v; }
    QDateTime UltimaLeituraBalanca() const { return FUltimaLeituraBalanca; }
    void setUltimaLeituraBalanca(const QDateTime& v) { FUltimaLeituraBalanca = v; }
    int TamanhoBuffer() const { return FTamanhoBuffer; }
    void setTamanhoBuffer(int v) { FTamanhoBuffer = v; }
    int FormaEnvioPeso() const { return FFormaEnvioPeso; }
    void setFormaEnvioPeso(int v) { FFormaEnvioPeso = v; }
    int PosicaoInicioIndicadorPesagem() const { return FPosicaoInicioIndicadorPesagem; }
    void setPosicaoInicioIndicadorPesagem(int v) { FPosicaoInicioIndicadorPesagem = v; }
    int TamanhoIndicadorPesagem() const { return FTamanhoIndicadorPesagem; }
    void setTamanhoIndicadorPesagem(int v) { FTamanhoIndicadorPesagem = v; }
    bool StringProcessada() const { return FStringProcessada; }
    void setStringProcessada(bool v) { FStringProcessada = v; }
    // Decimal separator of the weight fields ('.' while the station window exists).
    QChar SeparadorDecimal() const { return FSeparadorDecimal; }
    void setSeparadorDecimal(QChar v) { FSeparadorDecimal = v; }

    double Peso() const { return FPeso; }
    bool PesoEstavel() const { return FPesoEstavel; }
    // Consecutive readings equal to the one before them.
    int VezesPesoVerificado() const { return QuantidadeVezesPesoVerificado; }
    // What the TCP buffer holds.
    const QString& BufferTcp() const { return FStringSerial; }

    // Most characters the TCP buffer keeps.
    static constexpr int LimiteBufferTcp = 200;
    // Frame length of geraStringLeitura when TamanhoBuffer is not set.
    static constexpr int TamanhoQuadroTcpPadrao = 25;

private:
    int FPosicaoCaracterEstabilizacao = 0;
    QString FCaracterPesoEstavel;
    int FPosicaoInicioPeso = 0;
    int FTamanhoPeso = 0;
    int FCasasDecimaisPeso = 0;
    int FUtilizaEstabilizacaoBalanca = 0;
    int FQuantidadeVerificacoesPeso = 0;
    double FPesoAnterior = 0;
    double FPeso = 0;
    bool FPesoEstavel = false;
    bool FStringProcessada = false;
    bool FPesoEstavelAnterior = false;
    bool FUtilizaProtocoloPrt1 = false;
    int FProtocoloCapturaPeso = 0;
    QString FStringSerial;
    int FCaracterInicioString = 0;
    QDateTime FUltimaLeituraBalanca;
    int FTamanhoBuffer = 0;
    int FFormaEnvioPeso = 0;
    int FPosicaoInicioIndicadorPesagem = 0;
    int FTamanhoIndicadorPesagem = 0;
    int QuantidadeVezesPesoVerificado = 0;
    QChar FSeparadorDecimal = '.';
};
