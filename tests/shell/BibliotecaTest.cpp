/*
 * Checks that CarregaBiblioteca creates the library's five windows hidden, creates the data module
 * and sets the short date format to dd/MM/yyyy, replacing the yyyy-MM-dd set beforehand. It also
 * checks that LibExit sets every one of those global pointers back to null.
 */
#include "shell/Biblioteca.h"
#include "shell/DataModuleLibrary.h"
#include "shell/TF_Erro.h"
#include "forms/TF_PesquisaGlobal.h"
#include "forms/TF_PesquisaGlobal2.h"
#include "forms/TF_PesquisaGlobal5.h"
#include "forms/TF_PesquisaGlobal5Report.h"
#include "platform/env/FormatSettings.h"

#include <gtest/gtest.h>

TEST(Biblioteca, LoadCreatesTheLibraryWindowsAndExitClearsEveryReference) {
    // A value different from dd/MM/yyyy, so the check below proves that loading sets the format.
    kapro::env::formatSettings().shortDateFormat = "yyyy-MM-dd";
    Biblioteca::CarregaBiblioteca();
    const std::vector<QWidget*> janelas{F_PesquisaGlobal, F_PesquisaGlobal2, F_PesquisaGlobal5,
                                        F_PesquisaGlobal5Report, F_Erro};
    for (QWidget* j : janelas) {
        ASSERT_NE(j, nullptr);
        EXPECT_FALSE(j->isVisible());
    }
    EXPECT_NE(DataModule_Library, nullptr);
    EXPECT_EQ(kapro::env::formatSettings().shortDateFormat, "dd/MM/yyyy");

    Biblioteca::LibExit();
    EXPECT_EQ(F_PesquisaGlobal, nullptr);
    EXPECT_EQ(F_PesquisaGlobal2, nullptr);
    EXPECT_EQ(F_PesquisaGlobal5, nullptr);
    EXPECT_EQ(F_PesquisaGlobal5Report, nullptr);
    EXPECT_EQ(F_Erro, nullptr);
    EXPECT_EQ(DataModule_Library, nullptr);
}
