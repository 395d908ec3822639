/*
 * Turns scale frames into ResultadoLeitura values. Configura picks a routine; PacoteSerial and
 * DadosTcp pass frames to Decodifica, which dispatches to that routine, while LinhaArquivo reads a
 * line of the scale file. Estado carries across calls: Nova_Pesagem is armed by ProducaoIniciada,
 * PesoSolicitado and Rearma, and cleared by a confirmation or an automatic offer, so a load is
 * offered once until the scale is relieved. Mostra fills the texts and the weight to record, and
 * Oferece and Retira set the offer. The window must call the event methods as each event happens
 * for this state to stay correct.
 */
#include "DecodificadorBalanca.h"

#include "TextoBalanca.h"

#include <cmath>
#include <limits>
#include <optional>

namespace {

// NaN compares unequal to everything, itself included. Gramas turns it into nullopt, so the
// stability check cannot pass until the slots it compares hold real readings.
constexpr double SemLeitura = std::numeric_limits<double>::quiet_NaN();

// Whole grams, so that 1.3 and 1.2 differ by exactly 100 whatever their binary form.
std::optional<long long> Gramas(double kg) {
    // The bound keeps kg × 1000 well inside the range of long long before llround.
    if (!std::isfinite(kg) || std::fabs(kg) > 1e12) return std::nullopt;
    // For example, 1.3 kg gives 1300 and 1.2 kg gives 1200: exactly 100 apart.
    return std::llround(kg * 1000.0);
}

} // namespace

QString FormataPeso(double peso, QChar decimal) {
    // Every frame is shown: kept cheap, without the general formatter's pattern matching.
    QString t = QString::number(peso, 'f', 3);
    if (t.startsWith('-')) {
        bool zero = true;
        for (const QChar c : t)
            if (c >= '1' && c <= '9') zero = false;
        // A value that rounds to zero shows without a sign.
        if (zero) t.remove(0, 1);
    }
    // The separator is replaced after the sign check, which only looks at digits.
    if (decimal != '.') t.replace('.', decimal);
    return t;
}

QString FormataPesoLider(double peso, QChar decimal) {
    QString t = FormataPeso(peso, decimal);
    const bool negativo = t.startsWith('-');
    if (negativo) t.remove(0, 1);
    // Pads the integer part to three digits. For example, 1.5 gives "1.500", the separator is at
    // index 1, and the result is "001.500"; -2.1 gives "-002.100".
    const qsizetype inteiros = t.indexOf(decimal);
    if (inteiros >= 0 && inteiros < 3) t.prepend(QString(3 - inteiros, '0'));
    return negativo ? '-' + t : t;
}

DecodificadorBalanca::DecodificadorBalanca() {
    // Starts with NaN in every slot so no stability is assumed before the first readings arrive.
    LeiturasDesdeInicio();
}

void DecodificadorBalanca::Configura(const TParametrizacaoPeriferico& p) {
    parametros_ = p;
    // TCP frames are cut by the generic decoder for every routine: a model decoder on TCP
    // needs them too.
    objBalanca_.setTamanhoBuffer(p.TamanhoBuffer);
    objBalanca_.setCaracterInicioString(p.CaracterInicio);
    // Only routine letter 'G' loads the positional fields, and the early return keeps the Generica
    // routine chosen.
    if (p.TipoRotinaBalanca == "G") {
        objBalanca_.setPosicaoCaracterEstabilizacao(p.PosicoesInicioEstab);
        objBalanca_.setCaracterPesoEstavel(p.CaracterEstab);
        objBalanca_.setPosicaoInicioPeso(p.PosicoesInicioPeso);
        objBalanca_.setTamanhoPeso(p.TamanhoString);
        objBalanca_.setCasasDecimaisPeso(p.NumeroDecimais);
        objBalanca_.setUtilizaEstabilizacaoBalanca(p.UtilizaEstabilizacaoBalanca);
        objBalanca_.setQuantidadeVerificacoesPeso(p.QuantidadeVerificacaoPeso);
        objBalanca_.setUtilizaProtocoloPrt1(p.protocoloBalancaPrix == 1);
        rotina_ = Rotina::Generica;
        return;
    }
    const QString modelo = p.Balanca.trimmed().toUpper();
    if (modelo == "LIDER")
        rotina_ = Rotina::Lider;
    else if (modelo == "TOLEDO")
        rotina_ = Rotina::Toledo;
    else if (modelo == "LIBRATEK")
        rotina_ = Rotina::LibraTek;
    else if (modelo == "DIGITRON")
        rotina_ = Rotina::Digitron;
    else
        rotina_ = Rotina::Nenhuma;
}

ResultadoLeitura DecodificadorBalanca::Decodifica(const QString& quadro, const ContextoPesagem& c) {
    switch (rotina_) {
    case Rotina::Lider:
        return LeituraLider(quadro, c);
    case Rotina::Toledo:
        return LeituraToledo(quadro, c);
    case Rotina::LibraTek:
        return LeituraLibraTek(quadro, c);
    case Rotina::Digitron:
        return LeituraDigitron(quadro, c);
    case Rotina::Generica:
        return LeituraGenerica(quadro, c);
    case Rotina::Nenhuma:
        break;
    }
    return {};
}

ResultadoLeitura DecodificadorBalanca::PacoteSerial(const QString& pacote, const ContextoPesagem& c) {
    // With the standard weight or a scale file, serial packets are dropped without touching any
    // state.
    if (c.pesoPadrao || c.arquivoBalanca) return {};
    objBalanca_.setSeparadorDecimal(c.separadorDecimal);
    ResultadoLeitura r = Decodifica(pacote, c);
    // The flag is set after decoding, so it applies whatever the decoder decided.
    if (parametros_.protocoloBalancaPrix == 1) r.confirmaPorResposta = true;
    return r;
}

QList<ResultadoLeitura> DecodificadorBalanca::DadosTcp(const QString& texto, const ContextoPesagem& c,
                                                       const QDateTime& agora) {
    QList<ResultadoLeitura> resultados;
    if (c.pesoPadrao || c.arquivoBalanca) return resultados;
    objBalanca_.setUltimaLeituraBalanca(agora);
    objBalanca_.setSeparadorDecimal(c.separadorDecimal);
    // Every whole frame of the read, not one per read: frames left waiting would be decoded
    // later and later, and the weight shown would lag behind the scale.
    QString entrada = texto;
    // The received text is passed only on the first call; later calls pass empty text to drain
    // frames already buffered. The loop stops on the first empty frame, and frames that are only
    // whitespace are skipped.
    for (;;) {
        const QString quadro = objBalanca_.geraStringLeitura(entrada);
        entrada.clear();
        if (quadro.isEmpty()) break;
        if (!quadro.trimmed().isEmpty()) resultados << Decodifica(quadro, c);
    }
    return resultados;
}

ResultadoLeitura DecodificadorBalanca::LinhaArquivo(const QString& linha, const ContextoPesagem& c) {
    ResultadoLeitura r;
    const QString modelo = parametros_.Balanca.trimmed().toUpper();
    bool ok = false;
    double lido = 0;
    if (modelo == "TOLEDO") {
        // Toledo reads 6 characters from position 4 and divides by 10 on "T" lines, otherwise by
        // 100; for example, "012345" gives 123.45. Lider and Digitron read 8 characters from
        // position 1 unchanged.
        lido = LeNumeroPeso(Copia(linha, 4, 6), c.separadorDecimal, &ok) / (c.origemLinha == "T" ? 10 : 100);
    } else if (modelo == "LIDER" || modelo == "DIGITRON") {
        lido = LeNumeroPeso(Copia(linha, 1, 8), c.separadorDecimal, &ok);
    }
    // An unreadable line, or a model the file does not know, is no reading.
    if (!ok) return r;
    // The reading is stored even while product details are closed, in which case only the weight
    // is reported.
    estado_.nPeso = lido;
    r.lido = true;
    r.peso = lido;
    if (!c.detalhesProdutoAbertos) return r;

    Estado& e = estado_;
    // After Liga, readings above the limit count as 0 until one at or below the limit clears
    // ligou. For example, with a limit of 0.5, a reading of 3.0 becomes 0, then a reading of 0.2
    // clears ligou and is kept.
    if (e.ligou) {
        if (c.limite_peso >= e.nPeso)
            e.ligou = false;
        else
            e.nPeso = 0;
    }
    // A reading below the limit, when validation is on, withdraws the offer and empties the
    // stability slots. Otherwise the reading fills slots 0 to 2 in turn.
    if (c.limite_peso > e.nPeso && c.validaPesoMinimoMaximo) {
        Retira(r);
        e.contador = 0;
        e.nPesos = {SemLeitura, SemLeitura, SemLeitura, SemLeitura};
    } else {
        e.nPesos[e.contador] = e.nPeso;
        e.contador = (e.contador + 1) % 3;
    }

    r.textoBruto = FormataPeso(e.nPeso, c.separadorDecimal);
    // A negative reading counts as 0 before the tare is taken off. For example, 2.35 with a tare
    // of 0.35 records 2.0.
    e.Peso_Gravar = (e.nPeso > 0 ? e.nPeso : 0) - c.p_tara;
    r.Peso_Gravar = e.Peso_Gravar;
    r.textoLiquido = FormataPeso(e.Peso_Gravar, c.separadorDecimal);

    // Rearma runs before the decision, so a zero reading arms the station in the same call.
    Rearma(e.nPeso, c);
    const auto g1 = Gramas(e.nPesos[0]);
    const auto g3 = Gramas(e.nPesos[2]);
    // Slots 0 and 2 count as close when they are equal or exactly 100 g apart. For example, 1.3
    // and 1.2 are close, but 1.3 and 1.15 are not.
    const bool proximos = g1 && g3 && (*g1 == *g3 || std::llabs(*g1 - *g3) == 100);
    // An empty scale is never offered, and a weighing needs the scale relieved first.
    if (proximos && e.nPeso > 0 && e.Nova_Pesagem)
        Oferece(r, c);
    else
        Retira(r);
    return r;
}

void DecodificadorBalanca::Mostra(ResultadoLeitura& r, double peso, const ContextoPesagem& c,
                                  bool formatoLider) {
    // With plastic packaging, the gross text shows the net weight plus the added tare.
    const double bruto = c.utilizaEmbalagemPlastica ? peso - c.p_tara + c.taraAgregada : peso;
    const double liquido = peso - c.p_tara;
    r.lido = true;
    r.peso = peso;
    r.textoBruto =
        formatoLider ? FormataPesoLider(bruto, c.separadorDecimal) : FormataPeso(bruto, c.separadorDecimal);
    r.textoLiquido = formatoLider ? FormataPesoLider(liquido, c.separadorDecimal)
                                  : FormataPeso(liquido, c.separadorDecimal);
    r.Peso_Gravar = liquido;
    estado_.Peso_Gravar = liquido;
}

void DecodificadorBalanca::Oferece(ResultadoLeitura& r, const ContextoPesagem& c) {
    r.oferta = Oferta::Oferece;
    estado_.ofertado = true;
    // An automatic weighing disarms at the moment of the offer, so the same load is not confirmed
    // twice.
    if (c.pesagemAutomatica) {
        estado_.Nova_Pesagem = false;
        r.confirmaAutomatica = true;
    }
}

void DecodificadorBalanca::Retira(ResultadoLeitura& r) {
    r.oferta = Oferta::Retira;
    r.confirmaAutomatica = false;
    estado_.ofertado = false;
}

void DecodificadorBalanca::Rearma(double peso, const ContextoPesagem& c) {
    // Re-arms only once the scale reads exactly 0, or drops below the limit while validation is
    // on.
    if (!estado_.Nova_Pesagem && (peso == 0 || (c.limite_peso > peso && c.validaPesoMinimoMaximo)))
        estado_.Nova_Pesagem = true;
}

void DecodificadorBalanca::LeiturasDesdeInicio() {
    estado_.nPesos = {SemLeitura, SemLeitura, SemLeitura, SemLeitura};
}

void DecodificadorBalanca::ProducaoIniciada() {
    estado_.Nova_Pesagem = true;
}

// Clears the counter, the stability slots, the button state and the offer, so a fresh sequence
// starts.
void DecodificadorBalanca::Liga() {
    estado_.ligou = true;
    estado_.contador = 0;
    LeiturasDesdeInicio();
    estado_.Gravou = false;
    estado_.habilita_botao = 0;
    estado_.ofertado = false;
}

void DecodificadorBalanca::PesagemConfirmada() {
    LeiturasDesdeInicio();
    estado_.Nova_Pesagem = false;
}

void DecodificadorBalanca::PesoSolicitado() {
    estado_.Nova_Pesagem = true;
}

void DecodificadorBalanca::ProdutoTrocadoComBalancaZerada() {
    estado_.Nova_Pesagem = false;
    estado_.ofertado = false;
}

void DecodificadorBalanca::EtiquetaImpressa() {
    estado_.habilita_botao = 0;
    estado_.ofertado = false;
}

ResultadoLeitura DecodificadorBalanca::AguardandoPesagem(QChar decimal) {
    ResultadoLeitura r;
    r.textoBruto = QStringLiteral("Aguardando pesagem...");
    r.textoLiquido = FormataPeso(0, decimal);
    r.oferta = Oferta::Oferece;
    return r;
}

PassosPesagemAutomatica ConfirmaPesagemAutomatica(bool pesagemAutomatica, const QString& origemLinha,
                                                  int generica, bool parametrizado) {
    PassosPesagemAutomatica p;
    // The flags follow the order of the steps. The quantity check does not depend on automatic
    // weighing, and the switch is turned back on only when parametrizado is set.
    p.desligaLiga = pesagemAutomatica;
    p.verificaQuantidadeProduzida = origemLinha != "T" && generica == 0;
    p.confirma = pesagemAutomatica;
    p.religaLiga = pesagemAutomatica && parametrizado;
    return p;
}
