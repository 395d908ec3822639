#pragma once

// What kapro-admin takes from its command line, checked and turned into the station's own
// column values before anything reaches the database: scale and reader settings, login and
// station names, printer ports. Column names come only from the lists written here.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace admin {

// A refusal worded for the person at the terminal.
class ErroAdmin : public std::runtime_error {
public:
    explicit ErroAdmin(const QString& texto) : std::runtime_error(texto.toStdString()), texto_(texto) {}
    QString texto() const { return texto_; }

private:
    QString texto_;
};

// A column of ours and its value as text; an empty value stores NULL.
using Colunas = QList<QPair<QString, QString>>;

// One scale of a station ("port=COM1,baud=9600,model=TOLEDO", "net=10.1.2.3:4001,default").
struct EspecBalanca {
    QString modelo;                // upper case; empty = the generic decoder (no model row)
    std::optional<bool> padrao;    // the station's default scale
    Colunas colunas;               // columns of KAPRO_PCP.PARAMETRO_BALANCA_ITEM
};

// Splits "a=1,b=x\,y,flag" into key/value pairs (keys in lower case; "\," is a comma in a value).
QList<QPair<QString, QString>> separaPares(const QString& texto);

EspecBalanca interpretaBalanca(const QString& texto);
// The station's serial bar-code reader ("port=COM2,baud=9600,end=13"): columns of
// KAPRO_PCP.PARAMETRO_BALANCA.
Colunas interpretaLeitor(const QString& texto);
// "COLUMN=VALUE" settings of the station row, for what has no option of its own.
Colunas interpretaColunasEstacao(const QStringList& textos);
// The columns of KAPRO_PCP.PARAMETRO_BALANCA that --set may write.
const QStringList& colunasEstacaoLivres();

// Parity and flow control as the station reads them (NENHUM, PAR, ÍMPAR, MARCA, ESPAÇO;
// NENHUM, HARDWARE, SOFTWARE); English words are taken too.
QString normalizaParidade(const QString& texto);
QString normalizaFluxo(const QString& texto);

// A login: the plant's user names are upper case (letters without accents, digits, "_").
QString normalizaLogin(const QString& texto);
// A station's name as the terminal finds itself: ClientName or the host name, upper case.
QString normalizaEstacao(const QString& texto);
// A printer port as the login stores it: names in upper case, device paths and host:port as given.
QString normalizaPorta(const QString& texto);
// Printer resolution in dots per inch to the code the station stores ('1' 203, '2' 300, '3' 600).
QString codigoResolucao(const QString& dpi);
// Label rights by line type ("D,E" -> the five columns of KAPRO_RH.FUNCIONARIO set or cleared).
QStringList tiposLinha(const QString& texto);
QString colunaDireito(const QString& tipoLinha);
// Other employee permissions by name ("reprint,second-copy" or the column names).
QStringList colunasPermissao(const QString& texto);
const QStringList& todasColunasPermissao();
// "1,2,3" -> the numbers, refused when any is not a whole positive number.
QList<qint64> listaNumeros(const QString& texto, const QString& oQue);

} // namespace admin
