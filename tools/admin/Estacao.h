#pragma once

#include "Argumentos.h"

#include <optional>

namespace kapro::db {
class Database;
}

namespace admin {

// A station to register: its row of KAPRO_PCP.PARAMETRO_BALANCA (station and company) and, when
// scales are given, its scales in KAPRO_PCP.PARAMETRO_BALANCA_ITEM. Unset options leave an
// existing station's columns as they are.
struct DadosEstacao {
    QString nome;     // as the terminal names itself (ClientName or host name), upper case
    int empresa = 0;
    std::optional<QString> descricao;
    std::optional<QString> impressora1;
    std::optional<QString> impressora2;
    std::optional<QString> resolucao; // '1' 203, '2' 300, '3' 600 dpi
    QList<EspecBalanca> balancas;     // given: they replace the station's scales
    Colunas leitor;                   // the serial bar-code reader
    Colunas outras;                   // --set COLUMN=VALUE
};

struct ResultadoEstacao {
    qint64 id = 0;
    bool nova = false;
    int balancas = 0;
    QStringList avisos;
};

// Registers or updates the station in one transaction; nothing is kept when any part is
// refused (an unknown company or scale model, a value a column does not take).
ResultadoEstacao registraEstacao(kapro::db::Database* db, const DadosEstacao& d);

} // namespace admin
