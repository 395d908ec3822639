#pragma once

#include <functional>

class QWidget;

// A control's exit handler: runs when the focus leaves the control for another control of
// the same window. A handler refuses the exit by raising; the refusal is shown (a silent
// abort shows nothing) and the focus goes back to the control.
void defineSaida(QWidget* controle, std::function<void()> handler);

// Takes the focus off the window's active control so that its exit handler runs. Returns
// false when that handler refused, with the focus back on the control.
bool limpaControleAtivo(QWidget* janela);

// While one exists, a refused exit is not shown (the refusal still keeps the focus).
class SaidaSilenciosa {
public:
    SaidaSilenciosa();
    ~SaidaSilenciosa();

private:
    bool antes_;
};
