#pragma once

namespace kapro::db {

class DbHandle;

// One statement as the layer sent it: its text as the server got it ($1, $2, ...), and its
// parameters' types (0: the server's choice) and values (null: NULL), as libpq took them.
struct ComandoEnviado {
    const DbHandle* handle;
    const char* texto;
    int n;
    const unsigned* tipos;
    const char* const* valores;
};

// Sees every statement sent through Query, on the thread that sent it, right after its answer
// (also when the server refused it). Measurement tools record with it (to replay the same
// statements on bare libpq); none is set in the station. Set or cleared while no statement runs.
using ObservadorComandos = void (*)(const ComandoEnviado& comando, void* contexto);
void defineObservadorComandos(ObservadorComandos observador, void* contexto);

} // namespace kapro::db
