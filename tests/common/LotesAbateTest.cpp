#include "common/Excecoes.h"
#include "common/LotesAbate.h"

#include <gtest/gtest.h>

namespace {

// A list whose rows need pieces and a lot the order knows (101 to 103), as the station checks.
struct Lista {
    ListaLotesAbate lista;
    int gravacoes = 0;
    Lista() {
        lista.antesDeGravar = [](LinhaLoteAbate& l, ListaLotesAbate::Estado) {
            if (l.sequencia < 101 || l.sequencia > 103) throw Excecao("lote");
            if (l.quantidade_peca <= 0) throw Excecao("peças");
            l.id_lote_abate = l.sequencia - 100;
        };
        lista.depoisDeGravar = [this] { ++gravacoes; };
        lista.abre();
    }
    void linha(const QString& sequencia, const QString& pecas) {
        lista.acrescenta();
        lista.grava(sequencia, pecas);
    }
};

} // namespace

TEST(LotesAbateTest, TheTotalFollowsTheStoredRows) {
    Lista l;
    l.linha("101", "5");
    l.linha("102", "4");
    EXPECT_EQ(l.lista.soma(), 9);
    EXPECT_EQ(l.lista.linha(1).id_lote_abate, 2);

    // Editing a row from 5 pieces to 3: the total is the rows' sum, never a running figure.
    l.lista.vaiPara(0);
    l.lista.edita();
    l.lista.grava("101", "3");
    EXPECT_EQ(l.lista.soma(), 7);

    l.lista.exclui();
    EXPECT_EQ(l.lista.soma(), 4);
    EXPECT_EQ(l.gravacoes, 4) << "two rows, an edit and a deletion each changed the total";
}

TEST(LotesAbateTest, RefusedAndBlankRows) {
    Lista l;
    l.linha("101", "6");
    struct Caso {
        const char* nome;
        const char* sequencia;
        const char* pecas;
    } recusas[] = {{"no pieces", "102", ""}, {"zero pieces", "102", "0"}, {"lot not of the order", "104", "3"},
                   {"pieces without a lot", "", "3"}};
    for (const Caso& c : recusas) {
        SCOPED_TRACE(c.nome);
        l.lista.acrescenta();
        EXPECT_THROW(l.lista.grava(c.sequencia, c.pecas), Excecao);
        EXPECT_EQ(l.lista.estado(), ListaLotesAbate::Estado::Insercao) << "the row stays being edited";
        EXPECT_EQ(l.lista.soma(), 6);
        l.lista.cancela();
        EXPECT_EQ(l.lista.quantidade(), 1);
    }

    // A row left blank is dropped, not stored.
    l.lista.acrescenta();
    l.lista.grava("", "");
    EXPECT_EQ(l.lista.quantidade(), 1);
    EXPECT_EQ(l.lista.estado(), ListaLotesAbate::Estado::Navegacao);
    EXPECT_EQ(l.lista.soma(), 6);

    // Editing on an empty list starts a row; closing empties the list.
    l.lista.fecha();
    l.lista.abre();
    l.lista.edita();
    EXPECT_EQ(l.lista.estado(), ListaLotesAbate::Estado::Insercao);
    EXPECT_EQ(l.lista.gravadas().size(), 0);
}
