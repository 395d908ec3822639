#pragma once

// The picture of every job the stand-in stores, beside it: etiqueta-NNNNNN.png (the job's
// labels one under the other, drawn by the station's label preview) and etiqueta-NNNNNN.txt
// with the preview's warnings when it has any (commands it does not know, fields it could not
// draw) or when the job held no label to draw. Pictures are drawn on a thread of their own, in
// the order the jobs came, so the printer keeps answering while it draws; graphics a job
// downloads (~DG) stay for the jobs after it, as in a printer's memory.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QThread>

#include <memory>

class PreviaZpl;

class PreviaEtiquetas {
public:
    explicit PreviaEtiquetas(int dpi);
    // Writes the pictures still queued, then stops.
    ~PreviaEtiquetas();
    PreviaEtiquetas(const PreviaEtiquetas&) = delete;
    PreviaEtiquetas& operator=(const PreviaEtiquetas&) = delete;

    void pede(const QString& arquivo, const QByteArray& dados);

private:
    void desenha(const QString& arquivo, const QByteArray& dados);

    QThread thread_;
    QObject* trabalhador_;
    std::unique_ptr<PreviaZpl> previa_; // used on thread_ only
};
