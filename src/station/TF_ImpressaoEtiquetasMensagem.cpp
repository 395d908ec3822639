#include "TF_ImpressaoEtiquetasMensagem.h"

#include "forms/Saida.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Sounds.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

TF_ImpressaoEtiquetasMensagem* F_ImpressaoEtiquetasMensagem = nullptr;

namespace {
const QColor vermelhoEscuro(191, 0, 0);
}

TF_ImpressaoEtiquetasMensagem::TF_ImpressaoEtiquetasMensagem(QWidget* parent) : JanelaBase(parent) {
    setObjectName("F_ImpressaoEtiquetasMensagem");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(896, 130);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);

    Panel1 = new QLabel(this);
    Panel1->setObjectName("Panel1");
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setWordWrap(true);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(4);
    Panel1->setAutoFillBackground(true);
    QPalette p = Panel1->palette();
    p.setColor(QPalette::Window, palette().color(QPalette::Button));
    p.setColor(QPalette::WindowText, vermelhoEscuro);
    Panel1->setPalette(p);
    QFont f("Times New Roman");
    f.setBold(true);
    f.setPixelSize(21);
    Panel1->setFont(f);

    auto* dentro = new QVBoxLayout(Panel1);
    dentro->setContentsMargins(10, 10, 10, 10);
    Label1 = new QLabel(Panel1);
    Label1->setObjectName("Label1");
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setWordWrap(true);
    Label1->setAttribute(Qt::WA_TranslucentBackground);
    QFont f2 = f;
    f2.setPixelSize(24);
    Label1->setFont(f2);
    Label1->setPalette(p);
    dentro->addWidget(Label1);
    dentro->addStretch(1);

    auto* botoes = new QHBoxLayout;
    botoes->setContentsMargins(8, 0, 8, 6);
    SpeedButton2 = new QPushButton("&Sim", Panel1);
    SpeedButton2->setObjectName("SpeedButton2");
    SpeedButton1 = new QPushButton("&OK", Panel1);
    SpeedButton1->setObjectName("SpeedButton1");
    SpeedButton3 = new QPushButton("&Não", Panel1);
    SpeedButton3->setObjectName("SpeedButton3");
    for (QPushButton* b : {SpeedButton2, SpeedButton1, SpeedButton3}) {
        b->setFixedSize(137, 28);
        b->setAutoDefault(false);
    }
    botoes->addWidget(SpeedButton2);
    botoes->addStretch(1);
    botoes->addWidget(SpeedButton1);
    botoes->addStretch(1);
    botoes->addWidget(SpeedButton3);
    dentro->addLayout(botoes);
    raiz->addWidget(Panel1);

    connect(SpeedButton2, &QPushButton::clicked, this, &TF_ImpressaoEtiquetasMensagem::SpeedButton2Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &TF_ImpressaoEtiquetasMensagem::SpeedButton3Click);
    connect(SpeedButton1, &QPushButton::clicked, this, &TF_ImpressaoEtiquetasMensagem::BitBtn1Click);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    Nao1 = PopupMenu1->addAction("&Não");
    Nao1->setObjectName("Nao1");
    Nao1->setShortcut(Qt::Key_Escape);
    Nao1->setVisible(false);
    addAction(Nao1);
    connect(Nao1, &QAction::triggered, this, &TF_ImpressaoEtiquetasMensagem::SpeedButton3Click);
}

void TF_ImpressaoEtiquetasMensagem::FormShow() { kapro::ui::tocaSomErro(); }

void TF_ImpressaoEtiquetasMensagem::SpeedButton2Click() {
    if (!limpaControleAtivo(this)) return;
    resultado = 6;
    done(kapro::ui::mrOk);
}

void TF_ImpressaoEtiquetasMensagem::SpeedButton3Click() {
    if (!limpaControleAtivo(this)) return;
    resultado = 7;
    done(kapro::ui::mrCancel);
}

void TF_ImpressaoEtiquetasMensagem::BitBtn1Click() {
    resultado = 1;
    done(kapro::ui::mrOk);
}

int TF_ImpressaoEtiquetasMensagem::Mostra() {
    kapro::ui::Shown s;
    s.kind = "estacao";
    s.text = Panel1->text();
    s.secondLine = Label1->text();
    s.fontSize = Panel1->font().pointSize() > 0 ? Panel1->font().pointSize() : Panel1->font().pixelSize();
    s.color = Panel1->palette().color(QPalette::WindowText).name();
    s.sound = true;
    for (QPushButton* b : {SpeedButton2, SpeedButton1, SpeedButton3})
        if (!b->isHidden()) s.buttons << b->text();
    resultado = 0;
    const int r = kapro::ui::execModal(this, s);
    if (resultado != 0) return r;
    // Answered without pressing a button (a scripted answer, or the frame closed it).
    switch (r) {
    case kapro::ui::mrYes: resultado = 6; return kapro::ui::mrOk;
    case kapro::ui::mrOk: resultado = SpeedButton1->isHidden() ? 6 : 1; return kapro::ui::mrOk;
    default: resultado = 7; return kapro::ui::mrCancel;
    }
}

int TF_ImpressaoEtiquetasMensagem::Pergunta(const QString& texto, const QString& segundaLinha) {
    Panel1->setText(texto);
    Label1->setText(segundaLinha);
    SpeedButton1->hide();
    SpeedButton2->show();
    SpeedButton3->show();
    return Mostra();
}

int TF_ImpressaoEtiquetasMensagem::Informa(const QString& texto, const QString& segundaLinha) {
    Panel1->setText(texto);
    Label1->setText(segundaLinha);
    SpeedButton1->show();
    SpeedButton2->hide();
    SpeedButton3->hide();
    return Mostra();
}

void TF_ImpressaoEtiquetasMensagem::defineFonte(int tamanho, const QColor& cor) {
    QFont f = Panel1->font();
    f.setPointSize(tamanho);
    Panel1->setFont(f);
    QPalette p = Panel1->palette();
    p.setColor(QPalette::WindowText, cor);
    Panel1->setPalette(p);
}
