/*
 * Builds and shows the standard message dialog. The text sits in a word-wrapped label inside a
 * scroll area inside a framed panel, above a centred row of Ok, Sim and Não buttons; each button
 * ends the dialog with its own modal result. `defineTexto` keeps the raw text and shows it with
 * normalised line breaks. `Mostra` has `ajustaAoTexto` size and centre the window, then describes
 * the visible parts to `kapro::ui::execModal`. `MostraMensagemPadrao` is the one-call form with
 * only Ok.
 */
#include "TF_MensagemPadrao.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Sounds.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

TF_MensagemPadrao::TF_MensagemPadrao(QWidget* parent) : JanelaBase(parent) {
    setWindowTitle("Mensagem");
    // `CustomizeWindowHint` with only the title hint leaves the title bar without its buttons, so
    // the dialog is ended through its own buttons. It also stays above other windows.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    resize(LarguraMinima, AlturaMinima);
    auto* raiz = new QVBoxLayout(this);
    painel = new QFrame(this);
    painel->setObjectName("Panel1");
    painel->setFrameShape(QFrame::StyledPanel);
    auto* dentro = new QVBoxLayout(painel);
    lblMsg = new QLabel("lblMsg");
    lblMsg->setObjectName("lblMsg");
    lblMsg->setAlignment(Qt::AlignCenter);
    lblMsg->setWordWrap(true);
    rolagem = new QScrollArea(painel);
    rolagem->setFrameShape(QFrame::NoFrame);
    // A resizable widget makes the label take the scroll area's width, which is what lets the word
    // wrap fit it.
    rolagem->setWidgetResizable(true);
    // There is no horizontal bar because the label wraps, so only the height can overflow.
    rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rolagem->setFocusPolicy(Qt::NoFocus);
    rolagem->setWidget(lblMsg);
    rolagem->setMinimumSize(0, 0);
    dentro->addWidget(rolagem);
    raiz->addWidget(painel, 1);

    auto* botoes = new QHBoxLayout;
    btnOk = new QPushButton("Ok", this);
    btnOk->setObjectName("btnOk");
    // Ok is the default button, so Enter ends the dialog with `mrOk`.
    btnOk->setDefault(true);
    btnSim = new QPushButton("&Sim", this);
    btnSim->setObjectName("btnSim");
    btnNao = new QPushButton("&Não", this);
    btnNao->setObjectName("btnNao");
    botoes->addStretch(1);
    for (QPushButton* b : {btnOk, btnSim, btnNao}) botoes->addWidget(b);
    botoes->addStretch(1);
    raiz->addLayout(botoes);
    connect(btnOk, &QPushButton::clicked, this, [this] { done(kapro::ui::mrOk); });
    connect(btnSim, &QPushButton::clicked, this, [this] { done(kapro::ui::mrYes); });
    connect(btnNao, &QPushButton::clicked, this, [this] { done(kapro::ui::mrNo); });
}

void TF_MensagemPadrao::FormShow() {
    if (DisparaSomErro) kapro::ui::tocaSomErro();
    QCoreApplication::processEvents();
}

void TF_MensagemPadrao::defineTexto(const QString& texto) {
    texto_ = texto;
    // CR LF is turned into LF first and lone CR second, so one CR LF break never becomes two. For
    // example, "A\r\nB\rC" shows as three lines: A, B and C.
    lblMsg->setText(QString(texto).replace("\r\n", "\n").replace('\r', '\n'));
}

int TF_MensagemPadrao::Mostra() {
    kapro::ui::Shown s;
    s.kind = "padrao";
    s.title = windowTitle();
    // `texto_` stays null until `defineTexto` runs; until then the label's own text is reported.
    s.text = texto_.isNull() ? lblMsg->text() : texto_;
    s.fontSize = lblMsg->font().pointSize();
    s.sound = DisparaSomErro;
    // Only buttons that are not hidden are listed, so `MostraMensagemPadrao` reports just Ok.
    for (QPushButton* b : {btnOk, btnSim, btnNao})
        if (!b->isHidden()) s.buttons << b->text();
    // Sizing runs on every show, after the text, font and button visibility are final.
    ajustaAoTexto();
    return kapro::ui::execModal(this, s);
}

void TF_MensagemPadrao::ajustaAoTexto() {
    QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen();
    // Falls back to the primary screen, and to a 1280 x 1024 area when no screen is found at all.
    const QRect area = tela ? tela->availableGeometry() : QRect(0, 0, 1280, 1024);
    // Everything around the text: the window's margins, the panel's frame and margins, the
    // buttons' row below it.
    const QMargins r = layout()->contentsMargins();
    const QMargins d = painel->layout()->contentsMargins();
    const int moldura = painel->frameWidth();
    const int extraLargura = r.left() + r.right() + 2 * moldura + d.left() + d.right();
    int botoes = 0;
    for (QPushButton* b : {btnOk, btnSim, btnNao})
        if (!b->isHidden()) botoes = std::max(botoes, b->sizeHint().height());
    const int extraAltura = r.top() + r.bottom() + layout()->spacing() + botoes + 2 * moldura + d.top() + d.bottom();

    // Wider first, up to most of the screen, so that a long text keeps few lines; then as tall
    // as the text needs at that width.
    const int larguraMaxima = std::max(LarguraMinima, area.width() * 4 / 5);
    int linhaMaisLonga = 0;
    const QFontMetrics fm(lblMsg->font());
    // Each line is measured without wrapping, so the longest one sets the wanted width.
    for (const QString& linha : lblMsg->text().split('\n'))
        linhaMaisLonga = std::max(linhaMaisLonga, fm.horizontalAdvance(linha));
    // The +2 adds slack. With a longest line of 900 and 40 of extra width, 942 lies between 520
    // and 1536 and is kept; a 200-wide line gives 242, which is raised to 520.
    const int largura = std::clamp(linhaMaisLonga + extraLargura + 2, LarguraMinima, larguraMaxima);
    // The label's wrapped height at the chosen width is capped at the screen height; past that,
    // the scroll area scrolls.
    const int altura = std::clamp(extraAltura + lblMsg->heightForWidth(largura - extraLargura) + 2, AlturaMinima,
                                  std::max(AlturaMinima, area.height()));
    resize(largura, altura);
    centraliza();
}

void MostraMensagemPadrao(const QString& Texto, int TamanhoFonte, bool DisparaSomErro) {
    // The `unique_ptr` deletes the window when this function returns, after the modal show has
    // ended.
    std::unique_ptr<TF_MensagemPadrao> janela(Cria<TF_MensagemPadrao>());
    QFont fonte = janela->lblMsg->font();
    fonte.setPointSize(TamanhoFonte);
    janela->lblMsg->setFont(fonte);
    // Trimming keeps leading and trailing blank lines from adding height.
    janela->defineTexto(Texto.trimmed());
    janela->DisparaSomErro = DisparaSomErro;
    janela->btnSim->hide();
    janela->btnNao->hide();
    // The modal result is ignored, since Ok is the only button left visible.
    janela->Mostra();
}
