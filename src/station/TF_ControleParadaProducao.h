#pragma once

#include "forms/TF_Single_Form5.h"

// Which program watches for production stops; this station is always the output.
enum class TPrograma { EntradaProducao, SaidaProducao };

// The production stop window ("Controle Parada Produção"). The monitoring of stops arrives
// with the production stop control; its entry points record what they were asked for.
class TF_ControleParadaProducao : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ControleParadaProducao(QWidget* parent = nullptr) : TF_Single_Form5(parent) {
        setWindowTitle("Controle Parada Produção");
    }
    TPrograma programaAtivo = TPrograma::SaidaProducao;
    int vIdLinhaProducaoAtiva = 0;
    bool gerenciando = false;
    void gerenciarParada(TPrograma programa, int linhaProducaoDefault) {
        programaAtivo = programa;
        vIdLinhaProducaoAtiva = linhaProducaoDefault;
        gerenciando = true;
    }
    // The line and order the stops are counted for, and a stop the operator starts by hand.
    double vIdTabelaPcp = 0;
    int paradasManuais = 0;
    void atualizaLinhaProducao(int idLinhaProducao) { vIdLinhaProducaoAtiva = idLinhaProducao; }
    void setIdTabelaPCP(double idTabelaPcp) { vIdTabelaPcp = idTabelaPcp; }
    void ativaParadaProducao() { ++paradasManuais; }
};
