/*
 * A filter dialog with one large field for a box number. Its OK accepts only non-blank input, and
 * identificada hands the trimmed number back as an EtiquetaIdentificada.
 */
#include "IdentificacaoEtiquetaReprocesso.h"

#include "platform/ui/Dialogs.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

IdentificacaoEtiquetaReprocesso::IdentificacaoEtiquetaReprocesso(QWidget* parent) : TFilter5(parent) {
    setObjectName("F_IdentificacaoEtiquetaReprocesso");
    setWindowTitle("Informe o Número da Etiqueta....");
    auto* grade = new QGridLayout(Corpo);
    grade->setContentsMargins(16, 12, 16, 12);
    grade->addWidget(new QLabel("Etiqueta", Corpo), 0, 0);
    Edit1 = new QLineEdit(Corpo);
    Edit1->setObjectName("Edit1");
    QFont f = Edit1->font();
    f.setPointSize(16);
    Edit1->setFont(f);
    grade->addWidget(Edit1, 0, 1);
    resize(380, 120);
    Edit1->setFocus();
}

void IdentificacaoEtiquetaReprocesso::SpeedButton2Click() {
    // Blank or spaces-only input keeps the dialog open with focus back in the field.
    if (Edit1->text().trimmed().isEmpty()) {
        Edit1->setFocus();
        return;
    }
    done(kapro::ui::mrOk);
}

EtiquetaIdentificada IdentificacaoEtiquetaReprocesso::identificada() const {
    EtiquetaIdentificada e;
    e.numeroCaixa = Edit1->text().trimmed();
    return e;
}
