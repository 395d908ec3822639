#pragma once

class QWidget;

// What Enter does in the station's windows: in a data grid it moves to the next column,
// wrapping from the last to the first; elsewhere it moves the focus to the next control in
// tab order (wrapping from the last to the first). Returns false when the focused control
// keeps Enter for itself (memos, the editable grids), so the key goes on to it.
bool enterNaJanela(QWidget* janela);

// Whether a control keeps Enter: multi-line texts and grids marked as editable.
bool controleUsaEnter(const QWidget* controle);
