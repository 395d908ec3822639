#pragma once

#include "ComandoPesquisa.h"
#include "PesquisaBase.h"

#include <QHash>

class QComboBox;
class QFrame;
class QRadioButton;

// The search windows that search one column of the caller's statement: the search bar with the
// text, the column, the operator and the letter case; the statement rebuilt between its marker
// lines on every search and every click on a column title.
class TF_PesquisaColunas : public TF_PesquisaBase {
    Q_OBJECT
public:
    struct Configuracao {
        QStringList operadores;
        QString nomeBotao;      // "B_Localiza" or "B_Pesquisa"
        QString textoBotao;
        QString dicaBotao;
        bool removeRowIdDaLista = true;
    };

    TF_PesquisaColunas(const Configuracao& configuracao, QWidget* parent = nullptr);

    QFrame* Panel1;
    QLineEdit* Word_Search;
    QMenu* PopupMenu2;
    QAction* Localizar1;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QRadioButton* RadioMaiuscula;
    QRadioButton* RadioMinuscula;
    QRadioButton* RadioIdentico;

    // The condition for the WHERE line and the value to bind to it.
    TPredicado Predicado(const QString& operador, const QString& valor) const { return pesquisa::Predicado(operador, valor); }

    // The search (B_Localiza / B_Pesquisa).
    void Pesquisa();
    void DBGrid1TitleClick(int coluna) override;
    void Word_SearchChange();
    void Localizar1Click();

    // The letter-case option chosen.
    CaixaPesquisa caixa() const;

protected:
    QPushButton* botaoPesquisa() const { return botaoPesquisa_; }
    // Open up to the modal run: the statement with its bound values, the query opened, the
    // search bar set up.
    void abre(const QString& sql, int defaultField, int defaultOperator, pgStyle style, const QString& orderField,
              const ParametrosConsulta& parametros = {});

    // Whether a search that finds exactly one row chooses it at once.
    virtual bool escolheSozinho() const { return true; }
    // Whether the statement's column names are needed before the first opening.
    virtual bool precisaNomesAntes() const { return false; }
    // Called with those names (empty unless asked for) before the first opening.
    virtual void antesDeAbrir(const QStringList& nomes) { Q_UNUSED(nomes); }
    // The lines under the WHERE marker for the current search condition (empty when none).
    virtual QStringList linhasWhere() const;
    // Rebuilds the WHERE part from linhasWhere() and reopens.
    void refazWhere();
    // The condition of the last search, empty before the first.
    QString condicaoPesquisa() const { return condicao_; }

    void showEvent(QShowEvent* evento) override;

private:
    QStringList nomesDasColunas(const QString& sql, const ParametrosConsulta& parametros);
    static void liga(kapro::db::Query& q, const ParametrosConsulta& parametros);
    void lembraTipos();

    Configuracao configuracao_;
    QPushButton* botaoPesquisa_;
    bool usaBarra_ = false;
    QString condicao_;
    QString valor_;
    QHash<QString, bool> colunaTexto_;
};
