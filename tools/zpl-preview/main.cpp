// kapro-zpl-preview: draws the labels of a ZPL file as the printer would print them, to PNG,
// and lists every command it does not know or could not draw.

#include "labels/PreviaZpl.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

const char* const kAjuda = R"(uso: kapro-zpl-preview ARQUIVO.zpl -o ARQUIVO.png [--dpi 203|300|600]
                          [--width-mm L --height-mm A] [--each] [--commands]

Desenha as etiquetas de um arquivo ZPL como a impressora as imprimiria, um ponto por pixel.
Várias etiquetas no arquivo (vários ^XA ... ^XZ) saem uma embaixo da outra no mesmo PNG, ou
uma por arquivo com --each (ARQUIVO-1.png, ARQUIVO-2.png, ...). "-" lê a entrada padrão.

  --dpi N           resolução da impressora (padrão 203)
  --width-mm L      largura da etiqueta carregada (padrão: ^PW, ou 4 polegadas)
  --height-mm A     altura da etiqueta (padrão: ^LL, ou até o último campo)
  --each            um PNG por etiqueta
  --commands        lista os comandos conhecidos e sai

Cada comando desconhecido e cada campo não desenhado sai como uma linha "aviso: ..." na
saída de erro. Sai com 0 quando desenhou ao menos uma etiqueta (com ou sem avisos), 1 quando
não havia etiqueta a desenhar ou o PNG não pôde ser gravado, 2 para opções erradas.
)";

int Uso(const char* erro) {
    std::fprintf(stderr, "kapro-zpl-preview: %s\n\n%s", erro, kAjuda);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString entrada, saida;
    OpcoesPrevia opcoes;
    bool cada = false;
    // A value option takes the next argument and skips it with ++i. temValor keeps an option at
    // the end of argv from reading past it, so it falls through to the unknown-option error.
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        const bool temValor = i + 1 < argc;
        const QString valor = temValor ? QString::fromLocal8Bit(argv[i + 1]) : QString();
        bool ok = true;
        if (a == "-h" || a == "--help") {
            std::fputs(kAjuda, stdout);
            return 0;
        } else if (a == "--commands") {
            for (const QString& c : PreviaZpl::ComandosConhecidos()) std::printf("%s\n", c.toUtf8().constData());
            return 0;
        } else if (a == "--each") {
            cada = true;
        } else if (temValor && a == "-o") {
            saida = valor, ++i;
        } else if (temValor && a == "--dpi") {
            // ok turns false for text that is not a number. A number other than 203, 300 or 600
            // fails at once with its own message.
            opcoes.dpi = valor.toInt(&ok), ++i;
            if (ok && opcoes.dpi != 203 && opcoes.dpi != 300 && opcoes.dpi != 600) return Uso("--dpi: 203, 300 ou 600");
        } else if (temValor && a == "--width-mm") {
            opcoes.larguraMm = valor.toDouble(&ok), ++i;
            ok = ok && opcoes.larguraMm > 0 && opcoes.larguraMm < 2000;
        } else if (temValor && a == "--height-mm") {
            opcoes.alturaMm = valor.toDouble(&ok), ++i;
            ok = ok && opcoes.alturaMm > 0 && opcoes.alturaMm < 2000;
        } else if (entrada.isEmpty() && !a.startsWith("--")) {
            entrada = a;
        } else {
            return Uso(QStringLiteral("opção desconhecida ou sem valor: %1").arg(a).toLocal8Bit().constData());
        }
        // Checked after every argument; the message shows the option and its raw value.
        if (!ok) return Uso(QStringLiteral("valor inválido: %1 %2").arg(a, valor).toLocal8Bit().constData());
    }
    if (entrada.isEmpty() || saida.isEmpty()) return Uso("informe o arquivo ZPL e -o ARQUIVO.png");

    QFile f;
    // The comma expression sets the name and then opens the file, so both branches yield the
    // result of open.
    const bool aberto = entrada == "-" ? f.open(stdin, QIODevice::ReadOnly) : (f.setFileName(entrada), f.open(QIODevice::ReadOnly));
    if (!aberto) {
        std::fprintf(stderr, "kapro-zpl-preview: %s: %s\n", entrada.toLocal8Bit().constData(), f.errorString().toLocal8Bit().constData());
        return 1;
    }
    const QByteArray zpl = f.readAll();

    PreviaZpl previa(opcoes);
    const ResultadoPrevia r = previa.desenha(zpl);
    // Warnings are printed before the label check, so they appear even when nothing is drawn.
    for (const QString& a : r.avisos) std::fprintf(stderr, "aviso: %s\n", a.toUtf8().constData());
    if (r.etiquetas.empty()) {
        std::fprintf(stderr, "kapro-zpl-preview: nenhuma etiqueta (^XA ... ^XZ) em %s\n", entrada.toLocal8Bit().constData());
        return 1;
    }
    QStringList gravados;
    // With --each and a single label, the output goes to the -o name itself rather than
    // NAME-1.png.
    if (cada && r.etiquetas.size() > 1) {
        const QFileInfo fi(saida);
        for (size_t k = 0; k < r.etiquetas.size(); ++k) {
            // Names are built from the -o name in the same directory: "out/lab.png" with three
            // labels gives out/lab-1.png to out/lab-3.png. A failed save stops the loop, and files
            // already written are kept.
            const QString nome = fi.dir().filePath(QStringLiteral("%1-%2.png").arg(fi.completeBaseName(), QString::number(k + 1)));
            if (!r.etiquetas[k].save(nome, "PNG")) {
                std::fprintf(stderr, "kapro-zpl-preview: não gravou %s\n", nome.toLocal8Bit().constData());
                return 1;
            }
            gravados << nome;
        }
    } else {
        // Otherwise every label goes through PreviaZpl::Tira into the single -o file.
        if (!PreviaZpl::Tira(r.etiquetas).save(saida, "PNG")) {
            std::fprintf(stderr, "kapro-zpl-preview: não gravou %s\n", saida.toLocal8Bit().constData());
            return 1;
        }
        gravados << saida;
    }
    // The summary is printed only after every file has been saved.
    for (size_t k = 0; k < r.etiquetas.size(); ++k)
        std::printf("etiqueta %zu: %d x %d pontos\n", k + 1, r.etiquetas[k].width(), r.etiquetas[k].height());
    for (const QString& g : gravados) std::printf("gravado %s\n", g.toLocal8Bit().constData());
    std::printf("%lld aviso(s)\n", static_cast<long long>(r.avisos.size()));
    return 0;
}
