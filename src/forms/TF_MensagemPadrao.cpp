#include "TF_MensagemPadrao.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Sounds.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

TF_MensagemPadrao::TF_MensagemPadrao(QWidget* parent) : JanelaBase(parent) {
    setWindowTitle("Mensagem");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    resize(520, 220);
    auto* raiz = new QVBoxLayout(this);
    auto* painel = new QFrame(this);
    painel->setObjectName("Panel1");
    painel->setFrameShape(QFrame::StyledPanel);
    auto* dentro = new QVBoxLayout(painel);
    lblMsg = new QLabel("lblMsg", painel);
    lblMsg->setObjectName("lblMsg");
    lblMsg->setAlignment(Qt::AlignCenter);
    lblMsg->setWordWrap(true);
    dentro->addWidget(lblMsg);
    raiz->addWidget(painel, 1);

    auto* botoes = new QHBoxLayout;
    btnOk = new QPushButton("Ok", this);
    btnOk->setObjectName("btnOk");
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
    lblMsg->setText(QString(texto).replace("\r\n", "\n").replace('\r', '\n'));
}

int TF_MensagemPadrao::Mostra() {
    kapro::ui::Shown s;
    s.kind = "padrao";
    s.title = windowTitle();
    s.text = texto_.isNull() ? lblMsg->text() : texto_;
    s.fontSize = lblMsg->font().pointSize();
    s.sound = DisparaSomErro;
    for (QPushButton* b : {btnOk, btnSim, btnNao})
        if (!b->isHidden()) s.buttons << b->text();
    return kapro::ui::execModal(this, s);
}

void MostraMensagemPadrao(const QString& Texto, int TamanhoFonte, bool DisparaSomErro) {
    std::unique_ptr<TF_MensagemPadrao> janela(Cria<TF_MensagemPadrao>());
    QFont fonte = janela->lblMsg->font();
    fonte.setPointSize(TamanhoFonte);
    janela->lblMsg->setFont(fonte);
    janela->defineTexto(Texto.trimmed());
    janela->DisparaSomErro = DisparaSomErro;
    janela->btnSim->hide();
    janela->btnNao->hide();
    janela->Mostra();
}
