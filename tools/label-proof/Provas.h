#pragma once

// The runs of kapro-prova-etiquetas (main.cpp says how to call them).

#include <QString>

namespace prova {

int falhas(int trabalhos, quint32 semente);
int corte(int cortes, quint32 semente);
int concorrencia(int estacoes, int etiquetas);
// One station of the concurrency run (a process of its own).
int estacaoConcorrente(const QString& banco, int estacao, int etiquetas);

} // namespace prova
