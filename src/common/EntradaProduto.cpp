/*
 * Reads what the operator types or scans into the product field. numero cuts a 1-based, inclusive
 * slice and accepts it only when every character is an ASCII digit, and both label readers build
 * on it. TeclaProduto changes the window's state through the references in LeituraCampoProduto and
 * reports back only what the station must do next.
 */
#include "EntradaProduto.h"

namespace produto {

namespace {

// Empty text counts as no number, so a slice that runs past the end fails instead of reading as 0.
bool soDigitos(const QString& s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Characters `de` to `ate` (1-based, inclusive) as a whole number.
std::optional<qint64> numero(const QString& texto, int de, int ate) {
    const QString parte = texto.mid(de - 1, ate - de + 1);
    if (!soDigitos(parte)) return std::nullopt;
    return parte.toLongLong();
}

} // namespace

bool EEtiquetaPorcionado(const QString& texto) { return texto.startsWith('F'); }

std::optional<TEtiquetaPorcionado> LeEtiquetaPorcionado(const QString& texto) {
    // The length check means every slice below is complete. Characters after position 32 are
    // ignored.
    if (!EEtiquetaPorcionado(texto) || texto.size() < TamanhoEtiquetaPorcionado) return std::nullopt;
    const auto codigo = numero(texto, 2, 9);
    const auto bruto = numero(texto, 10, 15);
    const auto liquido = numero(texto, 16, 21);
    const auto pecas = numero(texto, 22, 24);
    const auto dia = numero(texto, 25, 26);
    const auto mes = numero(texto, 27, 28);
    const auto ano = numero(texto, 29, 32);
    if (!codigo || !bruto || !liquido || !pecas || !dia || !mes || !ano) return std::nullopt;
    const QDate data{int(*ano), int(*mes), int(*dia)};
    // QDate refuses impossible days, so a date such as 31022024 gives no label instead of a
    // shifted date.
    if (!data.isValid()) return std::nullopt;
    TEtiquetaPorcionado e;
    e.codigoProduto = int(*codigo);
    // Grams on the label, kilograms at the station.
    e.pesoBruto = double(*bruto) / 1000.0;
    e.pesoLiquido = double(*liquido) / 1000.0;
    e.quantidadePeca = int(*pecas);
    e.dataProducao = QDateTime(data, QTime(0, 0));
    return e;
}

bool CodigoProdutoValido(const QString& codigo) { return soDigitos(codigo) && codigo.size() <= 15; }

std::optional<qint64> ProdutoEtiquetaInterna(const QString& etiqueta) {
    if (etiqueta.size() != TamanhoEtiquetaInterna) return std::nullopt;
    return numero(etiqueta, 11, 18);
}

// estado holds references, so every change below lands in the window's fields even though the
// struct is passed by value.
TeclaCampoProduto TeclaProduto(QChar tecla, bool modoCodigoBarras, LeituraCampoProduto estado) {
    TeclaCampoProduto r;
    const bool digito = tecla >= '0' && tecla <= '9';
    const bool enter = tecla == QChar(13);
    if (modoCodigoBarras) {
        // The reader delivers digits; everything else, Enter included, stays out of the field
        // (Enter is taken on key down, where the GTIN is looked up).
        if (!digito) {
            r.descarta = true;
            return r;
        }
        estado.codigoEAN13Lido += tecla;
    }
    // Digits already kept for an internal label block the QR start, so an "=" in the middle of a
    // label does not switch modes.
    if (tecla == '=' && estado.codigoProtudoEtiquetaInterna.trimmed().isEmpty()) {
        estado.v_lerQRCODE = true;
        estado.v_utilizaQRCODE = true;
    }
    if (tecla == '&') estado.v_lerQRCODE = false;
    // After "&" the QR flag stays set while v_lerQRCODE is false, so digits typed after it are not
    // kept.
    if (digito && (estado.v_lerQRCODE || !estado.v_utilizaQRCODE)) estado.codigoProtudoEtiquetaInterna += tecla;
    if (enter) {
        r.enter = true;
        // Enter with any other number of kept digits leaves them in place for the next Enter.
        if (estado.codigoProtudoEtiquetaInterna.size() == TamanhoEtiquetaInterna) {
            r.produtoEtiquetaInterna = ProdutoEtiquetaInterna(estado.codigoProtudoEtiquetaInterna);
            if (r.produtoEtiquetaInterna) r.etiquetaInterna = estado.codigoProtudoEtiquetaInterna;
            estado.codigoProtudoEtiquetaInterna.clear();
        }
    }
    return r;
}

} // namespace produto
