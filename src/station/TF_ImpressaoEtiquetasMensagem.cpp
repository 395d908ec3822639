#include "TF_ImpressaoEtiquetasMensagem.h"

#include "forms/Saida.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Sounds.h"

#include <algorithm>

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

TF_ImpressaoEtiquetasMensagem* F_ImpressaoEtiquetasMensagem = nullptr;

namespace {
const QColor vermelhoEscuro(191, 0, 0);
}

TF_ImpressaoEtiquetasMensagem::TF_ImpressaoEtiquetasMensagem(QWidget* parent) : JanelaBase(parent) {
    setObjectName("F_ImpressaoEtiquetasMensagem");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setMinimumSize(LarguraMinima, AlturaMinima);
    resize(LarguraMinima, AlturaMinima);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);

    pnlMoldura = new QFrame(this);
    pnlMoldura->setObjectName("pnlMoldura");
    pnlMoldura->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlMoldura->setLineWidth(4);
    pnlMoldura->setAutoFillBackground(true);
    QPalette p = pnlMoldura->palette();
    p.setColor(QPalette::Window, palette().color(QPalette::Button));
    p.setColor(QPalette::WindowText, vermelhoEscuro);
    pnlMoldura->setPalette(p);

    QFont f("Times New Roman");
    f.setBold(true);
    f.setPixelSize(21);

    auto* dentro = new QVBoxLayout(pnlMoldura);
    dentro->setContentsMargins(10, 10, 10, 6);
    Label1 = new QLabel(pnlMoldura);
    Label1->setObjectName("Label1");
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setWordWrap(true);
    Label1->setAttribute(Qt::WA_TranslucentBackground);
    QFont f2 = f;
    f2.setPixelSize(24);
    Label1->setFont(f2);
    Label1->setPalette(p);
    dentro->addWidget(Label1);

    // The main text, centred in what the second line and the buttons leave; past the screen's
    // height it scrolls instead of being cut.
    Panel1 = new QLabel;
    Panel1->setObjectName("Panel1");
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setWordWrap(true);
    Panel1->setFont(f);
    Panel1->setPalette(p);
    rolagem = new QScrollArea(pnlMoldura);
    rolagem->setObjectName("rolagem");
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setWidgetResizable(true);
    rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rolagem->setFocusPolicy(Qt::NoFocus);
    rolagem->viewport()->setAutoFillBackground(false);
    rolagem->setWidget(Panel1);
    // Its height is the text's (ajustaAoTexto), never a scroll area's own minimum.
    rolagem->setMinimumSize(0, 0);
    dentro->addWidget(rolagem, 1);

    auto* botoes = new QHBoxLayout;
    botoes->setContentsMargins(8, 0, 8, 0);
    SpeedButton2 = new QPushButton("&Sim", pnlMoldura);
    SpeedButton2->setObjectName("SpeedButton2");
    SpeedButton1 = new QPushButton("&OK", pnlMoldura);
    SpeedButton1->setObjectName("SpeedButton1");
    SpeedButton3 = new QPushButton("&Não", pnlMoldura);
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
    raiz->addWidget(pnlMoldura);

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
    // The callers break lines with "\r", as the message boxes take it: shown as line breaks.
    const auto quebras = [](QString t) { return t.replace("\r\n", "\n").replace('\r', '\n'); };
    if (s.text.contains('\r')) Panel1->setText(quebras(s.text));
    if (s.secondLine.contains('\r')) Label1->setText(quebras(s.secondLine));
    s.fontSize = Panel1->font().pointSize() > 0 ? Panel1->font().pointSize() : Panel1->font().pixelSize();
    s.color = Panel1->palette().color(QPalette::WindowText).name();
    s.sound = true;
    for (QPushButton* b : {SpeedButton2, SpeedButton1, SpeedButton3})
        if (!b->isHidden()) s.buttons << b->text();
    resultado = 0;
    ajustaAoTexto();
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

void TF_ImpressaoEtiquetasMensagem::ajustaAoTexto() {
    Label1->setVisible(!Label1->text().isEmpty());
    // A message all in its second line leaves the main text no room.
    rolagem->setVisible(!Panel1->text().isEmpty() || Label1->isHidden());
    QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect area = tela ? tela->availableGeometry() : QRect(0, 0, LarguraMinima, 1080);
    // The width stays the form's; the height is what the texts need at that width (the main
    // text's own, the second line's and the buttons' row), from the form's height up to the
    // screen's.
    auto* dentro = static_cast<QVBoxLayout*>(pnlMoldura->layout());
    const QMargins m = dentro->contentsMargins();
    const int moldura = pnlMoldura->frameWidth();
    const int larguraTexto = LarguraMinima - 2 * moldura - m.left() - m.right();
    int altura = 2 * moldura + m.top() + m.bottom() + SpeedButton1->height();
    if (!rolagem->isHidden()) altura += Panel1->heightForWidth(larguraTexto) + dentro->spacing();
    if (!Label1->isHidden()) altura += Label1->heightForWidth(larguraTexto) + dentro->spacing();
    altura = std::clamp(altura, AlturaMinima, std::max(AlturaMinima, area.height()));
    resize(LarguraMinima, altura);
    // Centred again: the height may differ from the last message's.
    centraliza();
}

void TF_ImpressaoEtiquetasMensagem::keyPressEvent(QKeyEvent* e) {
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // Enter answers a message with OK alone; what is left of the key never reaches the window
    // behind (the dialogs seam keeps it). A question has no answer by Enter.
    if (enter && !e->isAutoRepeat() && !SpeedButton1->isHidden() && SpeedButton1->isEnabled()) {
        e->accept();
        BitBtn1Click();
        return;
    }
    JanelaBase::keyPressEvent(e);
}
