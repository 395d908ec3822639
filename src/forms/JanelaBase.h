#pragma once

#include <QDialog>

class QKeyEvent;

// What every window of the station shares, whatever it looks like: the plant's window model
// of handlers (FormCreate right after construction — create windows with Cria<T>() —,
// FormShow on every show, FormActivate on activation, FormClose when closing, which may keep
// the window open), modal results as the windows compare them, centring on the screen, and
// key preview: with it on, the window sees each key before its controls do.
class JanelaBase : public QDialog {
    Q_OBJECT
public:
    explicit JanelaBase(QWidget* parent = nullptr);
    ~JanelaBase() override;

    virtual void FormCreate() {}
    virtual void FormShow() {}
    virtual void FormActivate() {}
    virtual void FormClose(bool& podeFechar) { (void)podeFechar; }
    // A character typed in the window with key preview on; setting Key to 0 swallows it. Only
    // Enter (13) reaches it: that is the one character the windows act on.
    virtual void FormKeyPress(QChar& Key) { (void)Key; }

    void done(int resultado) override;
    // FormShow runs before the window becomes visible, as the plant's windows do: a handler
    // that stops (raises) keeps the window from opening, and the exception goes to whoever
    // showed it.
    void setVisible(bool visivel) override;
    // The frame's close button and Esc answer Cancel.
    void reject() override;

    void setKeyPreview(bool ligado);
    bool keyPreview() const { return keyPreview_; }

protected:
    // A key on its way to a control of this window (key preview). Returns true when the
    // window used it up. By default Enter goes to FormKeyPress.
    virtual bool teclaPrevia(QKeyEvent* e);

    bool eventFilter(QObject* o, QEvent* e) override;
    // Whether the key being handled began while a drop-down list was open (Qt lets the
    // window's short cuts fire for it after the list has closed itself).
    bool teclaDeListaAberta() const { return teclaDeLista_; }
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void centraliza();

private:
    // The application's keys are watched only while a window with key preview is on screen.
    void vigiaTeclas();
    bool keyPreview_ = false;
    bool vigiando_ = false;
    bool centralizada_ = false;
    bool fechandoPelaJanela_ = false;
    bool erroNaAtivacao_ = false;
    bool teclaDeLista_ = false;
    // The key press being handled (until its key is released).
    const QEvent* teclaTratada_ = nullptr;
    int codigoTeclaTratada_ = 0;
    quint64 instanteTeclaDeLista_ = 0;
};

// Creates a window and runs its create handler, as every window of the station is created.
template <typename T, typename... A> T* Cria(A&&... args) {
    T* janela = new T(std::forward<A>(args)...);
    janela->FormCreate();
    return janela;
}
