/*
 * Draws each stored job on a worker thread: pede queues a call to desenha on trabalhador_, which
 * lives on thread_, so jobs are drawn one after another in the order they were stored while the
 * caller goes on. desenha writes the PNG strip and the warnings file beside the job file, each
 * through QSaveFile.
 */
#include "PreviaEtiquetas.h"

#include "labels/PreviaZpl.h"

#include <QFileInfo>
#include <QDir>
#include <QSaveFile>

#include <cstdio>
#include <exception>

PreviaEtiquetas::PreviaEtiquetas(int dpi) : trabalhador_(new QObject) {
    OpcoesPrevia o;
    o.dpi = dpi;
    previa_ = std::make_unique<PreviaZpl>(o);
    // trabalhador_ has no parent so it can move to thread_; deleteLater removes it when the thread
    // finishes.
    trabalhador_->moveToThread(&thread_);
    QObject::connect(&thread_, &QThread::finished, trabalhador_, &QObject::deleteLater);
    thread_.start();
}

PreviaEtiquetas::~PreviaEtiquetas() {
    // Quits after whatever was queued before.
    QMetaObject::invokeMethod(trabalhador_, [this] { thread_.quit(); }, Qt::QueuedConnection);
    thread_.wait();
}

void PreviaEtiquetas::pede(const QString& arquivo, const QByteArray& dados) {
    QMetaObject::invokeMethod(trabalhador_, [this, arquivo, dados] { desenha(arquivo, dados); }, Qt::QueuedConnection);
}

void PreviaEtiquetas::desenha(const QString& arquivo, const QByteArray& dados) {
    const QFileInfo fi(arquivo);
    const QString base = fi.dir().filePath(fi.completeBaseName());
    ResultadoPrevia r;
    try {
        r = previa_->desenha(dados);
    } catch (const std::exception& e) {
        r.etiquetas.clear();
        r.avisos << QStringLiteral("a prévia falhou: %1").arg(QString::fromLocal8Bit(e.what()));
    }
    auto grava = [](const QString& nome, auto escreve) {
        QSaveFile f(nome);
        if (f.open(QIODevice::WriteOnly) && escreve(f) && f.commit()) return;
        std::fprintf(stderr, "kapro-printer-sink: não gravou %s\n", nome.toLocal8Bit().constData());
    };
    if (!r.etiquetas.empty()) {
        const QImage tira = PreviaZpl::Tira(r.etiquetas);
        grava(base + ".png", [&](QSaveFile& f) { return tira.save(&f, "PNG"); });
    } else if (!r.avisos.isEmpty()) {
        r.avisos.prepend(QStringLiteral("nenhuma etiqueta desenhada"));
    }
    if (!r.avisos.isEmpty()) {
        const QByteArray texto = (r.avisos.join('\n') + '\n').toUtf8();
        grava(base + ".txt", [&](QSaveFile& f) { return f.write(texto) == texto.size(); });
    }
}
