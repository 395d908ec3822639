// The decoder of each scale model and the generic one. Every decoder shows the weight it
// read, whatever it decides; a frame it cannot read changes nothing; a moving, changed or
// empty reading withdraws the offer.

#include "DecodificadorBalanca.h"

#include "TextoBalanca.h"

#include <cmath>
#include <exception>
#include <limits>

namespace {

constexpr double SemLeitura = std::numeric_limits<double>::quiet_NaN();
const QString STX = QString(QChar(2));
const QString ETX = QString(QChar(3));

} // namespace

QString DecodificadorBalanca::ComoPacote(const QString& v, const QString& inicio, const QString& fim) const {
    QString s = v;
    if (!inicio.isEmpty() && !s.startsWith(inicio)) s.prepend(inicio);
    if (!fim.isEmpty() && !s.contains(fim)) s.append(fim);
    return s;
}

double DecodificadorBalanca::FatorModelo(double campo, const ContextoPesagem& c) const {
    if (!c.parametrizado) return campo / 100;
    // The settings' power of ten, in single precision as the scales' routine always took it.
    const float fator = std::pow(10.0f, float(parametros_.NumeroDecimais));
    return campo / double(fator);
}

void DecodificadorBalanca::DecideDuasLeituras(ResultadoLeitura& r, double peso, const ContextoPesagem& c) {
    Estado& e = estado_;
    if (peso <= 0) {
        Retira(r);
        return;
    }
    e.nPesos[e.contador2] = peso;
    e.contador2 = (e.contador2 + 1) % 2;
    const double liquido = peso - c.p_tara;
    // With weight validation a net weight must exceed one kilogram.
    const bool leve = liquido <= 1.0 && c.validaPesoMinimoMaximo;
    if (e.Nova_Pesagem && !leve && e.nPesos[0] > 0 && e.nPesos[0] == e.nPesos[1])
        Oferece(r, c);
    else
        Retira(r);
}

ResultadoLeitura DecodificadorBalanca::LeituraLider(const QString& vString, const ContextoPesagem& c) {
    ResultadoLeitura r;
    if (!c.pesagemAtiva) return r;
    const QString inicio = c.parametrizado ? CaracterDoCodigo(parametros_.CaracterInicio) : STX;
    const QString fim = c.parametrizado ? CaracterDoCodigo(parametros_.CaracterFim) : ETX;
    const QString marcaOscilando = c.parametrizado ? parametros_.CaracterOsc : QStringLiteral("I");

    // No end character is made up here: a cut frame would read as a weight with a digit for status.
    QString quadro = RetornaValor(inicio, fim, ComoPacote(vString, inicio, QString()));
    const QString situacao = quadro.right(1);
    quadro.chop(1);
    if (quadro.isEmpty()) return r;
    bool ok = false;
    double peso = LeNumeroPeso(quadro, c.separadorDecimal, &ok);
    if (!ok) return r;
    Mostra(r, peso, c, true);
    Rearma(peso, c);

    Estado& e = estado_;
    if (c.detalhesProdutoAbertos && situacao != marcaOscilando) {
        // A load left on the scale when weighing was switched on is never taken.
        if (e.ligou) {
            if (c.limite_peso >= peso)
                e.ligou = false;
            else
                peso = 0;
        }
        if (c.limite_peso > peso && c.validaPesoMinimoMaximo) {
            Retira(r);
            e.contador1 = 0;
            LeiturasDesdeInicio();
        } else {
            e.nPesos[e.contador1] = peso;
            e.contador1 = (e.contador1 + 1) % 4;
        }
        const auto& n = e.nPesos;
        if (e.Nova_Pesagem && n[0] > 0 && n[0] == n[1] && n[1] == n[2] && n[2] == n[3])
            Oferece(r, c);
        else
            Retira(r);
    } else {
        Retira(r);
    }
    return r;
}

ResultadoLeitura DecodificadorBalanca::LeituraToledo(const QString& vString, const ContextoPesagem& c) {
    ResultadoLeitura r;
    if (!c.pesagemAtiva) return r;
    Estado& e = estado_;
    if (!c.produtoEscolhido) {
        LeiturasDesdeInicio();
        return r;
    }
    const QString inicio = CaracterDoCodigo(parametros_.CaracterInicio);
    const QString fim = CaracterDoCodigo(parametros_.CaracterFim);
    const QString v = ComoPacote(vString, inicio, fim);
    const qsizetype i = Posicao(inicio, v);
    const qsizetype f = Posicao(fim, v);
    // The start character and the status byte after it are skipped.
    const QString Linha = i < f ? Copia(v, i + 2, f - i - 2) : QString();

    // The status byte comes before the weight digits: when both marks occur, the first one
    // is the status and the other one lies inside the digits.
    const qsizetype pm = Posicao(parametros_.CaracterOsc, Linha);
    const qsizetype pe = Posicao(parametros_.CaracterEstab, Linha);
    const bool oscilando = pm > 0 && (pe == 0 || pm <= pe);
    const bool estavel = pe > 0 && !oscilando;

    if (oscilando) {
        Retira(r);
        bool ok = false;
        const double campo = LeNumeroPeso(Copia(Linha, pm + 2, 6), c.separadorDecimal, &ok);
        if (ok) {
            const double peso = FatorModelo(campo, c);
            Mostra(r, peso, c);
            Rearma(peso, c);
        }
    }
    if (estavel) {
        const QString texto = Copia(Linha, pe + 2, 6);
        bool ok = false;
        const double campo = LeNumeroPeso(texto, c.separadorDecimal, &ok);
        if (!ok) return r;
        const double peso = FatorModelo(campo, c);
        if (peso == 0 || (c.limite_peso > peso && c.validaPesoMinimoMaximo)) {
            e.Nova_Pesagem = true;
            e.contador2 = 0;
            LeiturasDesdeInicio();
        }
        if (texto.size() == 6) {
            Mostra(r, peso, c);
            DecideDuasLeituras(r, peso, c);
        }
    }
    return r;
}

ResultadoLeitura DecodificadorBalanca::LeituraLibraTek(const QString& vString, const ContextoPesagem& c) {
    ResultadoLeitura r;
    if (!c.pesagemAtiva) return r;
    Estado& e = estado_;
    if (!c.produtoEscolhido) {
        LeiturasDesdeInicio();
        return r;
    }
    const QString inicio = CaracterDoCodigo(parametros_.CaracterInicio);
    const QString fim = CaracterDoCodigo(parametros_.CaracterFim);
    const QString v = ComoPacote(vString, inicio, fim);
    const qsizetype i = Posicao(inicio, v);
    const qsizetype f = Posicao(fim, v);
    const QString Linha = i < f ? Copia(v, i + 1, f - 2) : QString();
    if (Linha.size() != 25) return r;

    const QString texto = Copia(Linha, 19, 7);
    bool ok = false;
    const double campo = LeNumeroPeso(texto, c.separadorDecimal, &ok);
    const double peso = c.parametrizado ? campo : 0;
    if (Posicao(parametros_.CaracterEstab, Linha) == 0) {
        // A frame without the stable mark is a moving weight: the box is being put down or
        // lifted, and whatever was offered goes.
        Retira(r);
        if (ok) {
            Mostra(r, peso, c);
            Rearma(peso, c);
        }
        return r;
    }
    if (!ok) return r;
    if (peso == 0 || (peso < c.limite_peso && c.validaPesoMinimoMaximo)) {
        e.Nova_Pesagem = true;
        e.contador2 = 0;
        LeiturasDesdeInicio();
    }
    Mostra(r, peso, c);
    DecideDuasLeituras(r, peso, c);
    return r;
}

ResultadoLeitura DecodificadorBalanca::LeituraDigitron(const QString& vString, const ContextoPesagem& c) {
    ResultadoLeitura r;
    if (!c.pesagemAtiva) return r;
    Estado& e = estado_;
    if (!c.produtoEscolhido) {
        LeiturasDesdeInicio();
        return r;
    }
    const QString inicio = CaracterDoCodigo(parametros_.CaracterInicio);
    const QString fim = CaracterDoCodigo(parametros_.CaracterFim);
    // No end character is made up: the stability mark is read by position, and any noise
    // would read as a moving frame.
    const QString v = ComoPacote(vString, inicio, QString());
    const qsizetype i = Posicao(inicio, v);
    const qsizetype f = Posicao(fim, v);
    // A packet without a whole frame is no reading (decoding the previous frame again would
    // count as a second equal weight).
    if (!(i < f)) return r;
    const QString Linha = Copia(v, i, f - 1); // the start character is kept

    const QString bruto = Copia(Linha, parametros_.PosicoesInicioPeso, parametros_.TamanhoString);
    // A weight wider than its field is no weight: its digits cut out would be another one.
    const QString depois = Copia(Linha, qsizetype(parametros_.PosicoesInicioPeso) + parametros_.TamanhoString, 1);
    if (!depois.isEmpty() && depois.at(0).isDigit()) return r;
    const QString campo = SomenteNumeros(bruto);
    bool ok = false;
    double numero = LeNumeroPeso(campo, c.separadorDecimal, &ok);
    // The digits alone make the number; a minus sign in the field still makes it negative.
    if (bruto.contains('-')) numero = -numero;
    const double peso = FatorModelo(numero, c);

    const QString marca = Copia(Linha, parametros_.PosicoesInicioEstab, 1);
    const bool estavel = !parametros_.CaracterEstab.isEmpty() && marca == parametros_.CaracterEstab;
    if (!estavel) {
        Retira(r);
        if (ok) {
            Mostra(r, peso, c);
            Rearma(peso, c);
        }
        return r;
    }
    if (!ok) return r;
    if (peso == 0 || (c.limite_peso > peso && c.validaPesoMinimoMaximo)) {
        e.Nova_Pesagem = true;
        e.contador2 = 0;
        LeiturasDesdeInicio();
    }
    if (!campo.isEmpty() && bruto.size() == parametros_.TamanhoString) {
        Mostra(r, peso, c);
        DecideDuasLeituras(r, peso, c);
    }
    return r;
}

ResultadoLeitura DecodificadorBalanca::LeituraGenerica(const QString& vString, const ContextoPesagem& c) {
    ResultadoLeitura r;
    if (!c.pesagemAtiva) return r;
    try {
        objBalanca_.setSeparadorDecimal(c.separadorDecimal);
        objBalanca_.processarString(
            ComoPacote(vString, CaracterDoCodigo(objBalanca_.CaracterInicioString()), QString()));
        if (!objBalanca_.StringProcessada()) return r;
        const double peso = objBalanca_.Peso();
        Estado& e = estado_;
        Mostra(r, peso, c);
        if (objBalanca_.PesoEstavel()) {
            const double liquido = peso - c.p_tara;
            if (peso > 0 && e.Nova_Pesagem && !(liquido <= 0 && c.validaPesoMinimoMaximo))
                Oferece(r, c);
            else
                Retira(r);
        } else {
            Retira(r);
            if (!e.Nova_Pesagem && (peso == 0 || !c.detalhesProdutoAbertos || c.limite_peso >= peso))
                e.Nova_Pesagem = true;
        }
    } catch (const std::exception& ex) {
        r = ResultadoLeitura{};
        r.erro =
            QStringLiteral("Erro na Rotina de Pesagem Genérica. Erro:") + QString::fromLocal8Bit(ex.what());
    }
    return r;
}
