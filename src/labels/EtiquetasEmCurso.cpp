/*
 * Keeps the marked lot ids in one process-wide set behind one mutex, both created on first use;
 * ids that are null, not numeric or zero are ignored.
 */
#include "EtiquetasEmCurso.h"

#include <QSet>

#include <algorithm>
#include <mutex>

namespace {

std::mutex& trava() {
    static std::mutex m;
    return m;
}

QSet<qint64>& marcadas() {
    static QSet<qint64> s;
    return s;
}

bool id(const QVariant& v, qint64& out) {
    if (!v.isValid() || v.isNull()) return false;
    bool ok = false;
    // Truncated toward zero, so 12.9 marks 12 and 0.4 is rejected as zero.
    out = qint64(v.toDouble(&ok));
    return ok && out != 0;
}

} // namespace

void MarcaEtiquetaEmCurso(const QVariant& idLoteEntrada) {
    qint64 i = 0;
    if (!id(idLoteEntrada, i)) return;
    std::lock_guard l(trava());
    marcadas().insert(i);
}

void DesmarcaEtiquetaEmCurso(const QVariant& idLoteEntrada) {
    qint64 i = 0;
    if (!id(idLoteEntrada, i)) return;
    std::lock_guard l(trava());
    marcadas().remove(i);
}

QList<qint64> EtiquetasEmCurso() {
    QList<qint64> l;
    {
        std::lock_guard g(trava());
        l = marcadas().values();
    }
    // Sorted outside the lock, on the copy.
    std::sort(l.begin(), l.end());
    return l;
}

QString EtiquetasEmCursoTexto() {
    QStringList t;
    for (qint64 i : EtiquetasEmCurso()) t << QString::number(i);
    return t.join(',');
}
