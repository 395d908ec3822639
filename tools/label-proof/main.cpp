// kapro-prova-etiquetas: proves the label pipeline's promise under faults, against the test
// services (tools/services.sh start; variables of tools/env.sh):
//
//   kapro-prova-etiquetas falhas [TRABALHOS=1000] [SEMENTE]
//       label jobs with faults injected at the printer stand-ins and the print spooler
//   kapro-prova-etiquetas corte [CORTES=100] [SEMENTE]
//       the label thread's database connection killed mid-job, again and again
//   kapro-prova-etiquetas concorrencia [ESTACOES=20] [ETIQUETAS=1000]
//       stations printing at once on one database, each a process of its own
//
// Each run works on a database of its own (a copy of kapro_modelo, dropped at the end), prints
// its figures and ends with status 0 when the promise held.

#include "Provas.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments().mid(1);
    const auto numero = [&](int i, int padrao) { return a.size() > i ? a[i].toInt() : padrao; };
    const quint32 semente = a.size() > 2 ? a[2].toUInt() : QRandomGenerator::global()->generate();
    const QString run = a.value(0);
    if (run == "falhas") return prova::falhas(numero(1, 1000), semente);
    if (run == "corte") return prova::corte(numero(1, 100), semente);
    if (run == "concorrencia") return prova::concorrencia(numero(1, 20), numero(2, 1000));
    if (run == "estacao" && a.size() == 4) return prova::estacaoConcorrente(a[1], a[2].toInt(), a[3].toInt());
    std::fprintf(stderr, "uso: kapro-prova-etiquetas falhas [TRABALHOS] [SEMENTE] | corte [CORTES] [SEMENTE] | "
                         "concorrencia [ESTACOES] [ETIQUETAS]\n");
    return 2;
}
