/*
 * Keeps a job's named values in an ordered vector searched by upper-case name, along with the
 * fixed table of names a layout statement may use. It also holds the conversions that write a
 * value for messages (TextoValor, TextoId) or bind it to a query parameter with its declared type
 * (AtribuiParametro). Binding converts through the declared TipoDados and raises Excecao when the
 * stored variant cannot be read as that type.
 */
#include "ParametrosEtiqueta.h"

#include "common/Excecoes.h"
#include "platform/db/Query.h"

#include <QDateTime>

#include <charconv>
#include <cmath>

int TParametrosEtiquetaList::Add(const TParametrosEtiqueta& Value) {
    itens_.push_back(Value);
    // The index is the position in the vector, so it stays valid until Clear; pointers from
    // GetParam do not survive an append that reallocates.
    return int(itens_.size()) - 1;
}

int TParametrosEtiquetaList::Add(const QString& nome, const QVariant& valor, TipoDados tipo) {
    return Add(TParametrosEtiqueta{nome, valor, tipo});
}

void TParametrosEtiquetaList::Define(const QString& nome, const QVariant& valor, TipoDados tipo) {
    // Names compare case-insensitively: Define("peso", ...) replaces an item added as "PESO", and
    // its type is overwritten along with the value.
    for (TParametrosEtiqueta& item : itens_)
        if (item.nome.toUpper() == nome.toUpper()) {
            item.valor = valor;
            item.tipoDados = tipo;
            return;
        }
    Add(nome, valor, tipo);
}

const TParametrosEtiqueta* TParametrosEtiquetaList::GetParam(const QString& ParamName) const {
    const QString procurado = ParamName.toUpper();
    for (const TParametrosEtiqueta& item : itens_)
        if (item.nome.toUpper() == procurado) return &item;
    return nullptr;
}

const std::vector<ParametroPrevisto>& ParametrosPrevistos() {
    using T = TipoDados;
    // Built once on first call. ParametroPrevistoDe walks it in this order, and every name is
    // stored in upper case so the upper-cased lookup can match it.
    static const std::vector<ParametroPrevisto> tabela = {
        {"ID_LOTE_ENTRADA", T::Real, false},
        {"NUMERO_CAIXA", T::Texto, false},
        {"ID_IDIOMA", T::Real, false},
        {"MAQUINA", T::Texto, false},
        {"DATA_IMPRESSA", T::DataHora, false},
        {"DATA_PRODUCAO", T::DataHora, false},
        {"DATA", T::DataHora, true},
        {"PESO", T::Real, false},
        {"NUMERO_LOTE", T::Real, false},
        {"DATA_VALIDADE", T::DataHora, false},
        {"QUANTIDADE", T::Real, false},
        {"CODIGO_PRODUTO", T::Texto, false},
        {"TARA_CAIXA", T::Real, false},
        {"TARA_EMBALAGEM", T::Real, false},
        {"PESO_BRUTO", T::Real, false},
        {"PESO_LIQUIDO", T::Real, false},
        {"SEQUENCIAL_PRODUTO", T::Real, false},
        {"CODIGO_EMPRESA", T::Real, false},
        {"EMPRESA", T::Real, false},
        {"CLIENTE", T::Real, false},
        {"CODIGO_FABRICA", T::Texto, false},
        {"PRODUTO_SIMILAR", T::Texto, false},
        {"SEQUENCIAL_PRODUTO_SIMILAR", T::Real, false},
        {"ID_CARCACA_PESAGEM", T::Real, false},
        {"CRACHA", T::Texto, false},
        {"DATA_ABATE", T::DataHora, false},
        {"EMPRESA_CONECTADA", T::Real, false},
        {"ID_PALLET", T::Real, false},
        {"ID_GANCHEIRA", T::Real, false},
        {"BANDA", T::Inteiro, false},
        {"RASTREABILIDADE", T::Texto, true},
        {"ID_TABELA_PCP", T::Real, true},
        {"ID_ITEM_TABELA_PCP", T::Real, true},
    };
    return tabela;
}

const ParametroPrevisto* ParametroPrevistoDe(const QString& nome) {
    const QString n = nome.toUpper();
    for (const ParametroPrevisto& p : ParametrosPrevistos())
        if (n == QLatin1String(p.nome)) return &p;
    return nullptr;
}

QString TextoId(double id) {
    if (!std::isfinite(id)) return QString::number(id);
    char buf[64];
    // to_chars without a precision gives the shortest text that reads back as the same double:
    // 12.0 gives "12" and 0.1 gives "0.1"; 64 bytes is more than any such text needs.
    const auto r = std::to_chars(buf, buf + sizeof buf, id);
    return QString::fromLatin1(buf, int(r.ptr - buf));
}

QString TextoValor(const QVariant& valor) {
    if (!valor.isValid() || valor.isNull()) return {};
    switch (valor.typeId()) {
    case QMetaType::Double: case QMetaType::Float: return TextoId(valor.toDouble());
    case QMetaType::QDate: return valor.toDate().toString("dd/MM/yyyy");
    case QMetaType::QDateTime: {
        const QDateTime dt = valor.toDateTime();
        // A date-time exactly at midnight is written as a date alone, so a QDate and a QDateTime
        // of the same day read the same.
        return dt.time() == QTime(0, 0) ? dt.toString("dd/MM/yyyy") : dt.toString("dd/MM/yyyy HH:mm:ss");
    }
    default: return valor.toString();
    }
}

void AtribuiParametro(kapro::db::Param& param, const TParametrosEtiqueta& item) {
    const QVariant& v = item.valor;
    // Null and invalid values clear the parameter for every type, so they never raise.
    if (!v.isValid() || v.isNull()) return param.clear();
    bool ok = true;
    switch (item.tipoDados) {
    // Text accepts any variant through TextoValor, so this branch never fails.
    case TipoDados::Texto: param.setAsString(TextoValor(v)); break;
    case TipoDados::Inteiro: {
        const qlonglong n = v.toLongLong(&ok);
        if (ok) param.setAsInteger(n);
        break;
    }
    case TipoDados::Real: {
        const double n = v.toDouble(&ok);
        // A number that parses but is infinite or NaN is refused like one that does not parse.
        ok = ok && std::isfinite(n);
        if (ok) param.setAsFloat(n);
        break;
    }
    case TipoDados::Data: case TipoDados::DataHora: {
        QDateTime dt = v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
        // Only QDate or QDateTime variants pass; a string holding a date is refused. A QDate
        // becomes that day at 00:00, and Data drops any time of day.
        ok = (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) && dt.isValid();
        if (ok && item.tipoDados == TipoDados::Data) dt.setTime(QTime(0, 0));
        if (ok) param.setAsDateTime(dt);
        break;
    }
    }
    // The type is reported by its enum number, e.g. a Real that fails shows "tipo de dados 6".
    if (!ok)
        throw Excecao("Atenção Problemas no parâmetro " + item.nome + " com valor " + TextoValor(v) +
                      " e tipo de dados " + QString::number(int(item.tipoDados)));
}
