#pragma once

class QWidget;

// Switches every control inside a container on or off; plain edits only become read-only,
// so their text can still be copied.
void HabilitaControles(QWidget* Container, bool Habilitar);
