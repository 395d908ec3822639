/*
 * HabilitaControles is expected to switch buttons, check boxes and combo boxes found anywhere
 * under the window, including inside a group box, while the group box itself stays enabled. A
 * plain line edit is made read-only instead of disabled, the combo's own line edit is not touched,
 * and passing true undoes it all.
 */
#include "forms/HabilitaControles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

TEST(HabilitaControles, SwitchesControlsAndLeavesPlainEditsReadable) {
    QWidget janela;
    auto* edit = new QLineEdit(&janela);
    auto* botao = new QPushButton(&janela);
    auto* grupo = new QGroupBox(&janela);
    auto* marca = new QCheckBox(grupo);
    auto* combo = new QComboBox(grupo);
    combo->setEditable(true);

    HabilitaControles(&janela, false);
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_FALSE(botao->isEnabled());
    EXPECT_TRUE(grupo->isEnabled());
    EXPECT_FALSE(marca->isEnabled());
    EXPECT_FALSE(combo->isEnabled());
    EXPECT_FALSE(combo->lineEdit()->isReadOnly()); // a control's own parts are left alone

    HabilitaControles(&janela, true);
    EXPECT_FALSE(edit->isReadOnly());
    EXPECT_TRUE(botao->isEnabled());
    EXPECT_TRUE(marca->isEnabled());
}
