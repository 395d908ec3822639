/*
 * Builds the base dialog with flat OK and Cancel buttons. Each handler first calls
 * limpaControleAtivo and returns without closing when it refuses; otherwise it closes with mrOk or
 * mrCancel. FormKeyPress hands Enter to enterNaJanela under a SaidaSilenciosa.
 */
#include "TFilter5.h"

#include "NavegacaoEnter.h"
#include "Saida.h"
#include "platform/ui/Dialogs.h"

#include <QPushButton>

TFilter5::TFilter5(QWidget* parent) : TF_Global_Form5(parent) {
    setKeyPreview(true);
    tamanhoBotao_ = QSize(67, 25);
    SpeedButton2 = adicionaBotao("SpeedButton2", "&OK");
    SpeedButton1 = adicionaBotao("SpeedButton1", "&Cancela");
    SpeedButton2->setFlat(true);
    SpeedButton1->setFlat(true);
    // Virtual on purpose: descendants replace what OK does.
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
}

void TFilter5::SpeedButton2Click() {
    if (!limpaControleAtivo(this)) return;
    done(kapro::ui::mrOk);
}

void TFilter5::SpeedButton1Click() {
    if (!limpaControleAtivo(this)) return;
    done(kapro::ui::mrCancel);
}

void TFilter5::FormKeyPress(QChar& Key) {
    // Only carriage return (13) is handled, and Key is zeroed only when enterNaJanela reports
    // success.
    if (Key != QChar(13)) return;
    SaidaSilenciosa silencio;
    if (enterNaJanela(this)) Key = QChar(0);
}
