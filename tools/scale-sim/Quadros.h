#pragma once

// Frames of the scale models the station decodes, and the scripts of readings the simulator
// plays.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

enum class Modelo { Generico, Lider, Toledo, LibraTek, Digitron };

struct FormatoQuadro {
    Modelo modelo = Modelo::Generico;
    int inicio = 2;       // start character code (0 = none)
    int fim = 3;          // end character code (0 = none)
    char estavel = 'E';   // stability mark of a settled weight
    char oscilando = 'I'; // mark of a moving weight
    int decimais = 3;     // implied decimals where the weight is written as digits only
    int largura = 6;      // digits of the generic weight field
};

// Reads a model name ("generic", "lider", "toledo", "libratek", "digitron"); false when unknown.
bool LeModelo(const QString& nome, Modelo* modelo);
// The model's own start and end characters (Toledo ends with a carriage return).
void AjustaPadroesDoModelo(FormatoQuadro& f);
QByteArray Quadro(const FormatoQuadro& f, double kg, bool estavel);

// One write of the simulator: the bytes, and the pause before them (ms) on top of the interval.
struct Escrita {
    QByteArray bytes;
    int pausaAntes = 0;
    int novoIntervalo = -1; // >= 0: the interval between writes from here on
};

struct Roteiro {
    QList<Escrita> escritas;
    bool repete = false;
};

// Steps, one per entry (entries may hold several steps separated by ';'):
//   stable W [N] | moving W [N] | zero [N] | double W | garbage TEXT | wait MS | interval MS | loop
// Blank entries and '#' comments are skipped. False with the reason in `erro`.
bool MontaRoteiro(const QStringList& passos, const FormatoQuadro& f, Roteiro* roteiro, QString* erro);
// TEXT with C escapes (\xHH, \r, \n, \t, \\, \s for a space) as bytes.
QByteArray Desescapa(const QString& texto);
