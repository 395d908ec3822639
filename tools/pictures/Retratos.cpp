/*
 * Saves windows, and images painted on demand, as PNG files in one folder, and records each file's
 * path so the caller can list every picture made.
 */
#include "Retratos.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QThread>
#include <QWidget>

void Retratos::salva(QWidget* janela, const QString& nome) {
    const bool jaVisivel = janela->isVisible();
    janela->show();
    // Five rounds of events with 20 ms pauses, about 100 ms in all, let the window lay out and
    // paint before it is grabbed.
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
    const QString arquivo = QDir(pasta_).filePath(nome + ".png");
    janela->grab().save(arquivo);
    arquivos_ << arquivo;
    // A window that was already shown stays shown; only one shown just for its picture is hidden
    // again.
    if (!jaVisivel) janela->hide();
}

void Retratos::salvaImagem(const QString& nome, QSize tamanho, const std::function<void(QPaintDevice&)>& pinta) {
    QImage imagem(tamanho, QImage::Format_ARGB32);
    imagem.fill(Qt::white);
    pinta(imagem);
    const QString arquivo = QDir(pasta_).filePath(nome + ".png");
    imagem.save(arquivo);
    arquivos_ << arquivo;
}
