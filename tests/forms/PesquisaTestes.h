#pragma once

// What the search window tests share: the dialogs seam answering from the test, the products
// of the demo plant, and reading back the statement and the rows a window shows.

#include "support/DbFixture.h"

#include "forms/ComandoPesquisa.h"
#include "forms/PesquisaBase.h"
#include "platform/ui/QueryTableModel.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

// Readable failures for texts and lists of texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace pt {

// sequencial_produto, descricao, codigo_produto of the products these tests were written for (the
// first four of the demo plant, and those a test adds from code 9000 on).
inline const QString Produtos = "SELECT sequencial_produto, descricao, codigo_produto FROM (SELECT * FROM kapro_ven.produto WHERE codigo_produto IN (1001, 1002, 2001, 3001) OR codigo_produto >= 9000) produto";

// The lines under the WHERE marker.
inline QStringList clausulaWhere(const QStringList& linhas) {
    const int de = int(linhas.lastIndexOf(pesquisa::MarcadorWhere));
    const int ate = int(linhas.lastIndexOf(pesquisa::MarcadorOrderBy));
    return de < 0 || ate < de ? QStringList{"<sem marcas>"} : linhas.mid(de + 1, ate - de - 1);
}

// One column of the rows the grid shows, top to bottom.
inline QStringList coluna(const TF_PesquisaBase& janela, const QString& campo) {
    QStringList valores;
    const QAbstractItemModel* m = janela.DBGrid1->model();
    const int c = janela.modelo()->columnOfField(campo);
    for (int linha = 0; linha < m->rowCount(); ++linha) valores << m->index(linha, c).data().toString();
    return valores;
}

// The column titles of the grid.
inline QStringList titulos(const TF_PesquisaBase& janela) {
    QStringList t;
    for (int c = 0; c < janela.modelo()->columnCount(); ++c) t << janela.modelo()->headerData(c, Qt::Horizontal).toString();
    return t;
}

// Types the text into the search text and presses Enter, as the operator does.
inline void procura(QLineEdit* texto, const QString& busca) {
    texto->selectAll();
    QTest::keyClick(texto, Qt::Key_Delete);
    QTest::keyClicks(texto, busca);
    QTest::keyClick(texto, Qt::Key_Return);
}

// Shows the window as the modal run would and waits until it has the keyboard.
inline bool mostra(QDialog* janela) {
    janela->show();
    janela->activateWindow();
    return QTest::qWaitForWindowActive(janela);
}

// Clicks a column title of the grid with the mouse.
inline void clicaTitulo(const TF_PesquisaBase& janela, const QString& campo) {
    QHeaderView* cabecalho = janela.DBGrid1->horizontalHeader();
    const int c = janela.modelo()->columnOfField(campo);
    const QPoint meio(cabecalho->sectionViewportPosition(c) + cabecalho->sectionSize(c) / 2, cabecalho->height() / 2);
    QTest::mouseClick(cabecalho->viewport(), Qt::LeftButton, {}, meio);
}

} // namespace pt
