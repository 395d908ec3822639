#include "Saida.h"

#include "TratamentoExcecao.h"

#include <QEvent>
#include <QFocusEvent>
#include <QPointer>
#include <QWidget>

namespace {

bool recusou = false;
bool silencioso = false;
// The controls whose exit handler is running.
QList<QPointer<QWidget>> saindo;

class FiltroSaida : public QObject {
public:
    FiltroSaida(QWidget* controle, std::function<void()> handler)
        : QObject(controle), controle_(controle), handler_(std::move(handler)) {}

    bool eventFilter(QObject* o, QEvent* e) override {
        if (o != controle_ || e->type() != QEvent::FocusOut || executando_) return false;
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        // Only a move to another control of the window is an exit; menus and other windows are not.
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) return false;
        // An exit handler that sends the focus back to its own field takes it from the control
        // the focus was going to, which never was entered: that is no exit, and its handler
        // must not run (it would check the same entry again, message after message).
        for (const QPointer<QWidget>& c : std::as_const(saindo))
            if (c && c != controle_ && c->window() == controle_->window()) return false;
        executando_ = true;
        saindo.append(QPointer<QWidget>(controle_));
        try {
            handler_();
        } catch (const std::exception& ex) {
            recusou = true;
            QPointer<QWidget> c = controle_;
            if (!silencioso) trataExcecao(ex);
            if (c) c->setFocus(Qt::OtherFocusReason);
        }
        saindo.removeIf([this](const QPointer<QWidget>& c) { return !c || c == controle_; });
        executando_ = false;
        return false;
    }

private:
    QWidget* controle_;
    std::function<void()> handler_;
    bool executando_ = false;
};

} // namespace

void defineSaida(QWidget* controle, std::function<void()> handler) {
    controle->installEventFilter(new FiltroSaida(controle, std::move(handler)));
}

bool limpaControleAtivo(QWidget* janela) {
    QWidget* ativo = janela->focusWidget();
    if (!ativo || ativo == janela) return true;
    recusou = false;
    // The window itself takes the focus, as clearing the active control does.
    const Qt::FocusPolicy antes = janela->focusPolicy();
    janela->setFocusPolicy(Qt::StrongFocus);
    janela->setFocus(Qt::OtherFocusReason);
    janela->setFocusPolicy(antes);
    return !recusou;
}

SaidaSilenciosa::SaidaSilenciosa() : antes_(silencioso) { silencioso = true; }

SaidaSilenciosa::~SaidaSilenciosa() { silencioso = antes_; }
