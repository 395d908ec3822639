#pragma once

#include <QString>
#include <QSize>
#include <QStringList>

#include <functional>

class QPaintDevice;
class QWidget;

// Where the pictures go and what each one is.
class Retratos {
public:
    explicit Retratos(QString pasta) : pasta_(std::move(pasta)) {}
    // Shows the window offscreen, lets it settle and saves it as <nome>.png.
    void salva(QWidget* janela, const QString& nome);
    // Saves a picture painted by `pinta` on an image of that size.
    void salvaImagem(const QString& nome, QSize tamanho, const std::function<void(QPaintDevice&)>& pinta);
    const QStringList& arquivos() const { return arquivos_; }

private:
    QString pasta_;
    QStringList arquivos_;
};
