/*
 * Lays out the base window as a vertical stack with no margins or spacing: a white tool-bar strip
 * on top and `Corpo` below it. The strip holds a top panel with `ToolBar1`, then a sunken
 * horizontal line. `Corpo` takes all the remaining height. Descendants put their controls in
 * `Corpo` and add buttons through `adicionaBotao`, which places each one in `ToolBar1`'s row ahead
 * of a trailing stretch.
 */
#include "TF_Global_Form5.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TF_Global_Form5::TF_Global_Form5(QWidget* parent) : JanelaBase(parent) {
    setWindowTitle("<Inserir um Título>");
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    Panel_ToolBar = new QFrame(this);
    Panel_ToolBar->setObjectName("Panel_ToolBar");
    // The palette's Window colour is painted only with auto-fill on; without it the strip would
    // not show white.
    Panel_ToolBar->setAutoFillBackground(true);
    QPalette branco = Panel_ToolBar->palette();
    branco.setColor(QPalette::Window, Qt::white);
    Panel_ToolBar->setPalette(branco);
    auto* faixa = new QVBoxLayout(Panel_ToolBar);
    faixa->setContentsMargins(0, 0, 0, 0);
    faixa->setSpacing(0);
    Panel_TopToolBar = new QFrame(Panel_ToolBar);
    Panel_TopToolBar->setObjectName("Panel_TopToolBar");
    ToolBar1 = new QWidget(Panel_TopToolBar);
    ToolBar1->setObjectName("ToolBar1");
    barra_ = new QHBoxLayout(ToolBar1);
    barra_->setContentsMargins(4, 3, 4, 3);
    barra_->setSpacing(2);
    // The stretch is added first and always stays last, so buttons pack to the left in the order
    // they are added.
    barra_->addStretch(1);
    auto* topo = new QHBoxLayout(Panel_TopToolBar);
    topo->setContentsMargins(0, 0, 0, 0);
    topo->addWidget(ToolBar1);
    Bevel_Panel = new QFrame(Panel_ToolBar);
    Bevel_Panel->setObjectName("Bevel_Panel");
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);
    faixa->addWidget(Panel_TopToolBar);
    faixa->addWidget(Bevel_Panel);
    raiz->addWidget(Panel_ToolBar);

    Corpo = new QWidget(this);
    Corpo->setObjectName("Corpo");
    // Stretch factor 1 gives `Corpo` all the height left after the tool-bar strip.
    raiz->addWidget(Corpo, 1);
}

QPushButton* TF_Global_Form5::adicionaBotao(const QString& nome, const QString& texto, const QString& dica) {
    auto* b = new QPushButton(texto, ToolBar1);
    b->setObjectName(nome);
    b->setToolTip(dica);
    // Each button gets `tamanhoBotao_`, which is 70 x 26 unless a descendant changes it before
    // adding buttons.
    b->setFixedSize(tamanhoBotao_);
    // Not auto-default, so a tool-bar button does not become the default that Enter presses.
    b->setAutoDefault(false);
    // Tool-bar buttons never take the focus, so pressing one leaves the active control alone.
    b->setFocusPolicy(Qt::NoFocus);
    // `count() - 1` is the stretch's index. For example, with two buttons already added `count()`
    // is 3, so the new one goes at 2, right after them and before the stretch.
    barra_->insertWidget(barra_->count() - 1, b);
    return b;
}
