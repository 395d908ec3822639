#pragma once

// The station's peripheral settings: scale, serial readers, pH reader, classification
// device, label printer ports and a few station switches, as the database keeps them per
// station (KAPRO_PCP.PARAMETRO_BALANCA) and per scale of the station
// (KAPRO_PCP.PARAMETRO_BALANCA_ITEM, model in KAPRO_PCP.BALANCA). Windows copy the record
// by value and read it; nothing here keeps state between calls.

#include <QString>

enum TParidadePeriferico { ppNenhum, ppPar, ppImpar, ppMarca, ppEspaco };
enum TControleFluxo { cfNenhum, cfHardware, cfSoftware };

struct TParametrizacaoPeriferico {
    bool Parametrizado = false;
    bool ArmazenaBuffer = false;
    QString Balanca;
    QString TipoRotinaBalanca;
    QString PortaComunicacao;
    int TempoEspera = 0;
    QString CaracterEstab;
    QString CaracterOsc;
    QString MascaraStringPeso;
    int UtilizaEstabilizacaoBalanca = 1;
    int UtilizaEstabilizacaoBalancao = 1;
    int TamanhoBuffer = 0;
    int TamanhoString = 0;
    int NumeroDecimais = 0;
    int CaracterInicio = 0;
    int CaracterFim = 0;
    int PosicoesInicioPeso = 0;
    int PosicoesInicioEstab = 0;
    int QuantidadeVerificacaoPeso = 0;
    double VariacaoVerificacaoPeso = 0;
    int BitsSegundos = 0;
    int BitsDados = 0;
    double BitsParada = 0;
    TParidadePeriferico Paridade = ppNenhum;
    TControleFluxo ControleFluxo = cfNenhum;
    int IntervaloPeso = 0;

    QString PortaComunicacaoLeitor;
    QString TipoLeitor;
    QString StringInicioLeitor;
    QString StringFimLeitor;
    int BitsSegundosLeitor = 0;
    int BitsDadosLeitor = 0;
    double BitsParadaLeitor = 0;
    TParidadePeriferico ParidadeLeitor = ppNenhum;
    TControleFluxo ControleFluxoLeitor = cfNenhum;
    int EnviarFeedBackLeitorSerial = 0;

    int FormaEnvioPeso = 0;
    int PosicaoInicioIndicadorPesagem = 0;
    int TamanhoIndicadorPesagem = 0;

    int AtivaLeitor2 = 0;
    QString PortaComunicacaoLeitor2;
    QString TipoLeitor2;
    QString StringInicioLeitor2;
    QString StringFimLeitor2;
    int BitsSegundosLeitor2 = 0;
    int BitsDadosLeitor2 = 0;
    double BitsParadaLeitor2 = 0;
    TParidadePeriferico ParidadeLeitor2 = ppNenhum;
    TControleFluxo ControleFluxoLeitor2 = cfNenhum;
    int EnviarFeedBackLeitorSerial2 = 0;

    QString PortaComunicacaoLeitorPH;
    QString TipoLeitorPH;
    int BitsSegundosLeitorPH = 0;
    int BitsDadosLeitorPH = 0;
    double BitsParadaLeitorPH = 0;
    TParidadePeriferico ParidadeLeitorPH = ppNenhum;
    TControleFluxo ControleFluxoLeitorPH = cfNenhum;
    int TerminalPossuiLeitorPH = 0;
    QString StringInicioLeitorPH;
    QString StringFimLeitorPH;
    int TamanhoMedicaoPH = 0;
    int PosicaoInicioMedicaoPH = 0;
    int NumeroDecimaisMedicaoPH = 0;

    bool UsaSpoolImpressaoEtiqueta = false;
    int TerminalSemPortaSerial = 0;
    int utilizaRFID = 0;

    bool EquipClasConfirmacaoAuto = false;
    QString EquipClasCarcIniStr;
    QString EquipClasCarcFimStr;
    QString EquipClasPortaComunicacao;
    int EquipClasBitsSegundos = 0;
    int EquipClasBitsDados = 0;
    double EquipClasBitsParada = 0;
    TParidadePeriferico EquipClasParidade = ppNenhum;
    TControleFluxo EquipClasControleFluxo = cfNenhum;
    int PosicaoInicialToucinho = 0;
    int TamanhoToucinho = 0;
    int PosicaoInicialLombo = 0;
    int TamanhoLombo = 0;
    int PosicaoCarneMagra = 0;
    int TamanhoCarneMagra = 0;

    int ComandoLeituraPrix = 0;
    int protocoloBalancaPrix = 0;
    int trocarProdBalancaZerada = 0;
    int protocoloCapturaPeso = 0;
    QString portaImpressora1;
    QString portaImpressora2;
    QString balancaComunicacao;
    QString balancaIP;
    int balancaIpPorta = 0;
    int terminalDIF = 0;
    int detectar_porta_serial = 0;
    double id_parametro_balanca_item = 0;
    double id_parametro_balanca = 0;

    bool operator==(const TParametrizacaoPeriferico&) const = default;
};

// Parity as the settings name it ("Nenhum", "Par", "Ímpar", "Marca"; letter case does not
// matter); any other text is space parity.
TParidadePeriferico TraduzParidade(const QString& Texto);
// Flow control as the settings name it ("Nenhum", "Hardware", "Software"); any other text
// keeps the value the caller already has.
TControleFluxo TraduzControleFluxo(const QString& Texto, TControleFluxo Atual);

// The settings of one scale of the station (ItemBalanca = ID_PARAMETRO_BALANCA_ITEM), or of
// its default scale with ItemBalanca 0 (the station row alone when it has no scale).
// Parametrizado stays false when the station has no row for the company. Database errors
// propagate.
TParametrizacaoPeriferico CarregaParametrizacaoPeriferico(int CodigoEmpresa, const QString& Estacao,
                                                          int ItemBalanca);
TParametrizacaoPeriferico CarregaParametrizacaoPadrao(int CodigoEmpresa, const QString& Estacao);

// The one order of a station's scale items (alias PBI), wherever they are listed or the default
// is picked: the item marked default (PADRAO 1) first, then those left empty (which count as
// default too), then the others, each group oldest first.
QString OrdemItensBalanca();

// Stores `Porta` as the port of the record's scale item (id_parametro_balanca_item), after
// detection found the scale there. Database errors propagate.
void AtualizaPortaSerialBalanca(const TParametrizacaoPeriferico& Parametros, const QString& Porta);
