// The corrections on the real road: labels stored and printed by the label thread, second
// copies and the last-label reprint through the same thread (the bytes at the printer, the
// rows in the database), and a pallet filled, closed with its label, and reopened.

#include "labels/GeraEtiquetaFixture.h"

#include "corrections/EstornoEtiqueta.h"
#include "corrections/ImpressaoCorrecao.h"
#include "corrections/Pallet.h"
#include "corrections/SegundaVia.h"
#include "platform/env/RegistroEstacao.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Adds to the label-thread fixture helpers that store a box through the real print job and run
// second copies and reprints the way the commands do, against the fixture's fake printer and
// database.
class CorrecoesNaEstradaTest : public GeraEtiquetaFixture {
protected:
    // Stores and prints one picanha box, optionally on a pallet; its label id.
    double caixa(const QString& numero, double idPallet = 0) {
        // Starts from the fixture's standard picanha job; a pallet is set only for a positive id,
        // so the default leaves the job's own pallet field as it was.
        TEtiqueta e = trabalho();
        e.numeroCaixa = numero;
        if (idPallet > 0) e.idPallet = idPallet;
        const auto t = roda(e);
        EXPECT_TRUE(t->sucesso()) << numero.toStdString();
        // The id is read back by box number, so each box number a test uses must belong to no
        // other stored label.
        return valor("SELECT id_lote_entrada FROM kapro_pcp.lote_entrada WHERE numero_caixa = '" + numero + "'").toDouble();
    }
    // Reprint context for the fixture's terminal: company 1, the primary layout, and layoutPadrao
    // false, which the layout test below calls the station's layouts.
    ContextoReimpressao reimpressao() const {
        ContextoReimpressao c;
        c.portaImpressora = " LPT9 ";
        c.layoutPadrao = false;
        c.layoutImpressao = LayoutPrimario;
        c.nomeTerminal = terminal;
        c.codigoEmpresa = 1.0;
        return c;
    }
    // A second copy as the command runs it: checked, then printed (printing fails at `falha`).
    std::optional<AvisoCorrecao> segundaVia(double id, const QVariant& limite, bool falha = false) {
        const VerificacaoSegundaVia v = VerificaSegundaVia(id, {}, limite);
        if (v.recusa) return v.recusa;
        impressora.tentativas = 0;
        impressora.falhas = falha ? std::vector<int>{1} : std::vector<int>{};
        ImprimeTrabalhoCorrecao(TrabalhoReimpressao(*v.etiqueta, reimpressao(), 3.0), &efeitos, nullptr, configuracao())->wait();
        return v.avisoLimite;
    }
};

TEST_F(CorrecoesNaEstradaTest, SecondCopyLimitCountsOnlyCopiesThatCameOut) {
    const double id = caixa("CX-SV1");
    const QString sid = QString::number(id, 'f', 0);
    // Drops the bytes of the original label so only the copies are compared.
    impressora.etiquetas.clear();

    // With a limit of 2, a good copy, a failed one and another good one all pass the check; only
    // the two good ones reach the printer.
    EXPECT_FALSE(segundaVia(id, 2.0));
    EXPECT_FALSE(segundaVia(id, 2.0, true)) << "a failed copy";
    EXPECT_FALSE(segundaVia(id, 2.0)) << "the failed copy did not use up the second one";
    EXPECT_EQ(impressora.recebidas(), (QList<QByteArray>{"^XA^FDCX-SV1^FS^FD18.25^FS^XZ", "^XA^FDCX-SV1^FS^FD18.25^FS^XZ"}));

    // The fourth request is refused silently (Forma::Nenhuma), while the limit message is still
    // available from the check's avisoLimite.
    const auto recusa = segundaVia(id, 2.0);
    ASSERT_TRUE(recusa);
    EXPECT_EQ(recusa->forma, AvisoCorrecao::Forma::Nenhuma);
    EXPECT_EQ(VerificaSegundaVia(id, {}, 2.0).avisoLimite->texto,
              "A quantidade permitida de 2° Via para etiqueta \"CX-SV1\" foi atingida. Limite: 2");
    EXPECT_EQ(impressora.recebidas().size(), 2) << "refused: nothing printed";
    // Every attempt leaves a row with reason 3 and the station, printed 1, 0, 1 in order, and the
    // label is flagged as copied.
    EXPECT_EQ(valor("SELECT string_agg(impressa || ':' || id_motivo_segunda_via || ':' || estacao, ',' ORDER BY "
                    "id_segunda_via) FROM kapro_pcp.segunda_via WHERE id_lote_entrada = " + sid),
              "1:3:" + terminal + ",0:3:" + terminal + ",1:3:" + terminal);
    EXPECT_EQ(valor("SELECT segunda_via FROM kapro_pcp.lote_entrada WHERE id_lote_entrada = " + sid), "1");

    // No limit configured: a label never copied gets one copy after the message, then no more.
    const double outra = caixa("CX-SV2");
    // With a null limit the first request still prints but returns the limit message with 0 and
    // font 15. The second is refused, and only one copy counts.
    const auto aviso = segundaVia(outra, QVariant());
    ASSERT_TRUE(aviso);
    EXPECT_EQ(aviso->texto, "A quantidade permitida de 2° Via para etiqueta \"CX-SV2\" foi atingida. Limite: 0");
    EXPECT_EQ(aviso->fonte, 15);
    EXPECT_TRUE(segundaVia(outra, QVariant()));
    EXPECT_EQ(CopiasImpressas(outra), 1);

    // Shipped since the dialog found it: refused.
    exec("UPDATE kapro_pcp.lote_entrada SET expedido = 1 WHERE id_lote_entrada = " + sid);
    // Shipping is checked on every request, so it refuses even with a limit of 9 not yet reached.
    EXPECT_EQ(VerificaSegundaVia(id, {}, 9.0).recusa->texto, "A Etiqueta CX-SV1 já foi Expedida!");
}

TEST_F(CorrecoesNaEstradaTest, LastLabelReprintAndReversal) {
    caixa("CX-UL1");
    const double ultima = caixa("CX-UL2");
    // Both boxes may carry the same timestamp; moving CX-UL2 one second later makes it the
    // unambiguous last label.
    exec("UPDATE kapro_pcp.lote_entrada SET data_etiqueta = data_etiqueta + interval '1 second' WHERE numero_caixa = 'CX-UL2'");
    // Looked up by company 1, order 1001, terminal and origin P; the same search for another
    // terminal finds nothing.
    auto u = BuscaUltimaEtiqueta(1, 1001, terminal, "P");
    ASSERT_TRUE(u);
    EXPECT_EQ(u->numeroCaixa, "CX-UL2");
    EXPECT_FALSE(BuscaUltimaEtiqueta(1, 1001, terminal + "-OUTRO", "P"));

    // The reprint: the label it found, recorded on that label without a reason.
    impressora.etiquetas.clear();
    const auto e = LeEtiquetaCorrecao(u->idLoteEntrada);
    bool aborta = false;
    // A found label gives no refusal; aborta is an out flag the call may set.
    ASSERT_FALSE(RecusaReimpressao(e, u->numeroCaixa, aborta));
    ImprimeTrabalhoCorrecao(TrabalhoReimpressao(*e, reimpressao(), {}), &efeitos, nullptr, configuracao())->wait();
    EXPECT_EQ(impressora.recebidas(), QList<QByteArray>{"^XA^FDCX-UL2^FS^FD18.25^FS^XZ"});
    const QString sid = QString::number(ultima, 'f', 0);
    // The reprint is recorded as a printed segunda_via row with a null reason, shown as '-'.
    EXPECT_EQ(valor("SELECT count(*) || ':' || coalesce(CAST(max(id_motivo_segunda_via) AS text), '-') FROM kapro_pcp.segunda_via "
                    "WHERE impressa = 1 AND id_lote_entrada = " + sid),
              "1:-");

    // The last label reversed at once: then there is no last label to reprint.
    ContextoEstorno c;
    c.tipo = TipoEstorno::Ultima;
    c.formaLeitura = "L";
    c.origemEstacao = "P";
    c.idMotivo = 1.0;
    c.limiteTempo = 60;
    // The last-label kind with read form L and origin P; a 60-second limit leaves room for the
    // label just stored.
    const VerificacaoEstorno v = VerificaEstorno(ultima, u->numeroCaixa, c);
    ASSERT_FALSE(v.recusa) << v.recusa->texto.toStdString();
    EXPECT_TRUE(ExecutaEstorno(*v.etiqueta, c).efetivado);
    // After the reversal no last label is returned, not even CX-UL1.
    EXPECT_FALSE(BuscaUltimaEtiqueta(1, 1001, terminal, "P")) << "the label before it was not asked for";
    // Without a label the reprint gets a refusal.
    EXPECT_FALSE(RecusaReimpressao(std::nullopt, "CX-UL2", aborta) == std::nullopt);
}

TEST_F(CorrecoesNaEstradaTest, TheStationLogNamesEachReprintWithItsBox) {
    QTemporaryDir pasta;
    // Points the configuration at a temporary directory so the station log is written there;
    // resetting the registry makes it take the new location.
    const QByteArray antes = qgetenv("KAPRO_CONFIG");
    qputenv("KAPRO_CONFIG", QDir(pasta.path()).filePath("kapro-etiquetas.ini").toLocal8Bit());
    kapro::env::reiniciaRegistro();
    // Restores the previous variable, or removes it, when the test ends, also when an ASSERT
    // returns early.
    struct Volta {
        QByteArray antes;
        ~Volta() {
            if (antes.isEmpty()) qunsetenv("KAPRO_CONFIG");
            else qputenv("KAPRO_CONFIG", antes);
            kapro::env::reiniciaRegistro();
        }
    } volta{antes};

    const double id = caixa("CX-RG1");
    const auto e = LeEtiquetaCorrecao(id);
    ASSERT_TRUE(e);
    // The stored 18.25 kg appears in the log lines as 18.250 kg.
    EXPECT_DOUBLE_EQ(e->peso, 18.25);
    // F10 gives a reason, F8 none.
    ImprimeTrabalhoCorrecao(TrabalhoReimpressao(*e, reimpressao(), 2.0), &efeitos, nullptr, configuracao())->wait();
    ImprimeTrabalhoCorrecao(TrabalhoReimpressao(*e, reimpressao(), {}), &efeitos, nullptr, configuracao())->wait();
    // A person without the right asking for either.
    exec("UPDATE kapro_rh.funcionario SET permite_impressao_2_via = 0, permite_reimpressao_etiquetas = 0 "
         "WHERE username = 'OPERADOR'");
    // Both refusals are also written to the log, as login lines.
    EXPECT_FALSE(PermiteSegundaVia("OPERADOR"));
    EXPECT_FALSE(PermiteReimpressao("OPERADOR"));

    QFile f(kapro::env::arquivoRegistro());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << kapro::env::arquivoRegistro().toStdString();
    QStringList linhas;
    for (const QString& l : QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts))
        if (l.contains("CX-RG1") || l.contains(" login: ")) linhas << l.mid(l.indexOf(' ', l.indexOf(' ') + 1) + 1);
    // Five lines in this order: the original label, the copy, the reprint and the two refusals.
    ASSERT_EQ(linhas.size(), 5) << linhas.join('\n').toStdString();
    EXPECT_TRUE(linhas[0].startsWith("etiqueta: caixa CX-RG1 1/1, produto 1001, 18.250 kg")) << linhas[0].toStdString();
    EXPECT_TRUE(linhas[1].startsWith("etiqueta: segunda via, caixa CX-RG1 1/1, produto 1001, 18.250 kg, "))
        << linhas[1].toStdString();
    EXPECT_TRUE(linhas[2].startsWith("etiqueta: reimpressão, caixa CX-RG1 1/1, produto 1001, 18.250 kg, "))
        << linhas[2].toStdString();
    EXPECT_EQ(linhas[3], "login: recusado: OPERADOR sem permissão para emitir segunda via de etiqueta");
    EXPECT_EQ(linhas[4], "login: recusado: OPERADOR sem permissão para reimprimir etiquetas");
}

TEST_F(CorrecoesNaEstradaTest, CopiesPrintTheSecondaryLayoutOfTheLabelsOwnItem) {
    // The label's item (picanha, 10011) has a secondary layout; the station stands on no product.
    const QString antes = valor("SELECT coalesce(CAST(i.id_layout_exp AS text), 'NULL') || ',' || "
                                "coalesce(CAST(m.id_layout_exp AS text), 'NULL') FROM kapro_pcp.item_tabela_pcp i, "
                                "kapro_mat.material m WHERE i.id_item_tabela_pcp = 10011 AND m.codigo_material = 50101");
    const QStringList original = antes.split(',');
    // The secondary layout is set on the label's item, so copies must find it from the label and
    // not from the station.
    exec(QString("UPDATE kapro_pcp.item_tabela_pcp SET id_layout_exp_secundario = %1 WHERE id_item_tabela_pcp = 10011")
             .arg(LayoutSecundario));
    const double id = caixa("CX-SEC1");
    const QByteArray primaria = "^XA^FDCX-SEC1^FS^FD18.25^FS^XZ", secundaria = "^XA^FDSEC CX-SEC1^FS^XZ";

    struct Caso {
        const char* nome;
        QString sql;          // run before the copy
        bool layoutPadrao;
        bool segundaVia;      // else the last-label reprint
        QList<QByteArray> esperado;
    } casos[] = {
        {"second copy with the station's layouts", "SELECT 1", false, true, {primaria, secundaria}},
        {"last-label reprint with the station's layouts", "SELECT 1", false, false, {primaria, secundaria}},
        {"second copy with the item's layouts", QString("UPDATE kapro_pcp.item_tabela_pcp SET id_layout_exp = %1 "
                                                        "WHERE id_item_tabela_pcp = 10011").arg(LayoutPrimario),
         true, true, {primaria, secundaria}},
        {"item without a layout of its own: the material's, and the item's secondary",
         QString("UPDATE kapro_pcp.item_tabela_pcp SET id_layout_exp = NULL WHERE id_item_tabela_pcp = 10011; "
                 "UPDATE kapro_mat.material SET id_layout_exp = %1 WHERE codigo_material = 50101").arg(LayoutPrimario),
         true, false, {primaria, secundaria}},
        {"an inactive secondary layout: the primary only",
         QString("UPDATE kapro_ven.layout_exp SET ativo = 0 WHERE id_layout_exp = %1").arg(LayoutSecundario), false, true,
         {primaria}},
    };
    // Case SQL is not undone between cases, so each case builds on the one before. The third sets
    // the item's primary layout, the fourth moves it to the material, and the fifth deactivates
    // the secondary. "SELECT 1" changes nothing, and strings with several statements are split on
    // "; ".
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        for (const QString& sql : c.sql.split("; ")) exec(sql);
        const auto e = LeEtiquetaCorrecao(id);
        ASSERT_TRUE(e);
        ContextoReimpressao ctx = reimpressao();
        ctx.layoutPadrao = c.layoutPadrao;
        // Clears earlier bytes and failures so only this case's output is compared.
        impressora.etiquetas.clear();
        impressora.falhas.clear();
        // A reason makes the job a second copy; a null reason makes it the last-label reprint.
        const TEtiqueta job = TrabalhoReimpressao(*e, ctx, c.segundaVia ? QVariant(3.0) : QVariant());
        ImprimeTrabalhoCorrecao(job, &efeitos, nullptr, configuracao())->wait();
        EXPECT_EQ(impressora.recebidas(), c.esperado);
    }
    // Reactivates the secondary layout and writes back the saved layouts of item and material.
    exec(QString("UPDATE kapro_ven.layout_exp SET ativo = 1 WHERE id_layout_exp = %1").arg(LayoutSecundario));
    exec("UPDATE kapro_pcp.item_tabela_pcp SET id_layout_exp_secundario = NULL, id_layout_exp = " + original.value(0) +
         " WHERE id_item_tabela_pcp = 10011");
    exec("UPDATE kapro_mat.material SET id_layout_exp = " + original.value(1) + " WHERE codigo_material = 50101");
}

TEST_F(CorrecoesNaEstradaTest, PalletFilledClosedAndReopened) {
    // Three boxes a pallet, pallets per terminal, addressed automatically to address 1.
    exec("UPDATE kapro_pcp.item_tabela_pcp SET quantidade_produzida_pallet = 3, pallet_distinto = 1 "
         "WHERE id_item_tabela_pcp = 10011");
    // Read after the update, so the item carries three boxes a pallet and distinct pallets.
    const ItemPallet item = *LeItemPallet(10011.0);
    EXPECT_EQ(item.unidade(), "Cx");
    PainelPallet p = EstabelecePallet(item, 10.0, terminal, false, true);
    const double p1 = p.nIdPallet;
    ASSERT_GT(p1, 0);
    EXPECT_EQ(p.nIdPalletAnterior, 0);
    // Asking again for the same item and terminal returns the open pallet instead of a new one.
    EXPECT_EQ(CriaPallet(item, 10.0, terminal), p1) << "one open pallet per item and terminal";
    EXPECT_TRUE(RecusaEncerrarPallet(p)) << "F4 on a pallet without boxes";

    // Each stored box raises the produced count by one and lowers the balance by one; after box 2
    // they are 2 and 1.
    for (int i = 1; i <= 3; ++i) {
        caixa(QString("CX-PL%1").arg(i), p1);
        p = AtualizaPainelPallet(item, terminal);
        EXPECT_EQ(p.atual->produzido, i);
        EXPECT_EQ(p.atual->saldo, 3 - i);
    }
    ASSERT_TRUE(p.completo());

    // Full: closed (addressed first), its label printed, the next pallet opened.
    ConcluirPallet(item, p1);
    const QString s1 = QString::number(p1, 'f', 0);
    EXPECT_EQ(valor("SELECT situacao || ':' || id_endereco_almoxarifado || ':' || id_camara FROM kapro_pcp.pallet "
                    "WHERE id_pallet = " + s1),
              "C:1:1");
    const LayoutPallet layout = LayoutEtiquetaPallet(item, 1);
    EXPECT_EQ(layout.id.toInt(), 2);
    ASSERT_TRUE(layout.ativo);
    impressora.etiquetas.clear();
    // Prints the pallet label through the label thread; only the pallet label is sent, and no
    // lote_entrada row named ISENTO is created for it.
    const auto t = roda(TrabalhoEtiquetaPallet(p1, layout.id.toDouble(), "LPT9", 1, 1.0));
    EXPECT_TRUE(t->sucesso());
    EXPECT_EQ(impressora.recebidas(), QList<QByteArray>{"^XA\n^FO40,40^A0N,50,50^FDPALLET " + s1.toUtf8() + "^FS\n^XZ"});
    EXPECT_EQ(valor("SELECT count(*) FROM kapro_pcp.lote_entrada WHERE upper(numero_caixa) = 'ISENTO'"), "0");

    // The next pallet has a higher id, and the full one is not offered as the previous pallet.
    p = EstabelecePallet(item, 10.0, terminal, false, true);
    const double p2 = p.nIdPallet;
    EXPECT_GT(p2, p1);
    EXPECT_EQ(p.nIdPalletAnterior, 0) << "a full pallet is not offered for reopening";
    // The try block with ADD_FAILURE lets the test both require the refusal and inspect its
    // message.
    try {
        ReabrirPallet(p2, p1, terminal);
        ADD_FAILURE() << "a full pallet reopened";
    } catch (const RecusaPallet& e) {
        EXPECT_TRUE(e.message().contains("O Pallet " + s1 + " está completo e não pode ser reaberto!")) << e.message().toStdString();
    }

    // A box of the full pallet reversed (it asks first: the pallet is closed with 3 boxes).
    ContextoEstorno c;
    c.formaLeitura = "A";
    c.origemEstacao = "P";
    c.idMotivo = 1.0;
    const double id3 = valor("SELECT id_lote_entrada FROM kapro_pcp.lote_entrada WHERE numero_caixa = 'CX-PL3'").toDouble();
    // No box number is given, so the label is found by id. The check reports the closed pallet p1
    // so the command can ask before reversing.
    const VerificacaoEstorno v = VerificaEstorno(id3, {}, c);
    ASSERT_TRUE(v.pallet);
    EXPECT_EQ(v.pallet->idPallet, p1);
    ExecutaEstorno(*v.etiqueta, c);
    // With two boxes left the closed pallet has room again and is offered as the previous pallet.
    EXPECT_EQ(AtualizaPainelPallet(item, terminal).nIdPalletAnterior, p1) << "with room again, it is offered";

    // The end of the reversal makes it current again and gives up the empty one.
    p = EstabelecePallet(item, 10.0, terminal, true, true);
    EXPECT_EQ(p.nIdPallet, p1);
    EXPECT_EQ(p.atual->produzido, 2);
    EXPECT_EQ(valor("SELECT string_agg(id_pallet || situacao, ',' ORDER BY id_pallet) FROM kapro_pcp.pallet "
                    "WHERE id_item_tabela_pcp = 10011 AND nome_terminal = '" + terminal + "'"),
              s1 + "I," + QString::number(p2, 'f', 0) + "E");

    // An addressing refusal is its own message, and the pallet stays open.
    exec("UPDATE kapro_pcp.item_tabela_pcp SET id_endereco_almoxarifado = NULL WHERE id_item_tabela_pcp = 10011");
    try {
        // The item is read again so the cleared address reaches ConcluirPallet.
        ConcluirPallet(*LeItemPallet(10011.0), p1);
        ADD_FAILURE() << "addressed without an address";
    } catch (const RecusaPallet& e) {
        // The message starts with the addressing failure and a carriage return, then carries the
        // detail.
        EXPECT_TRUE(e.message().startsWith("Não foi possível endereçar o Pallet " + s1 + "!\r")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("Endereço não informado para o Pallet " + s1));
    }
    // A failed addressing leaves the pallet open at I.
    EXPECT_EQ(valor("SELECT situacao FROM kapro_pcp.pallet WHERE id_pallet = " + s1), "I");
    // Sets item 10011 to address 1, shared pallets and 40 boxes a pallet after the changes this
    // test made.
    exec("UPDATE kapro_pcp.item_tabela_pcp SET id_endereco_almoxarifado = 1, pallet_distinto = 0, "
         "quantidade_produzida_pallet = 40 WHERE id_item_tabela_pcp = 10011");
}
