/*
 * Resolves a port name to a device, a file, a network printer or a refusal with a reason. resolve
 * tries the station map first, then a typed absolute path, then "host:port", then the COMn/LPTn
 * defaults. deArquivo loads the [Portas] group once into entradas_ under upper-case keys, and
 * every lookup afterwards only reads it. natureza classifies a path with lstat and stat so that
 * links to files and broken links are told apart from devices and real files.
 */
#include "MapaPortas.h"

#include "ArquivosEstacao.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

#include <sys/stat.h>

namespace kapro::io {

namespace {

// portasSeriais looks at COM1 through COM20.
constexpr int kPortasSeriaisDetectadas = 20;

// What a path is on this machine: missing, a device a label can go to (a character device or
// a FIFO, through symbolic links), a regular file (itself, not a link to one), or something
// else (a folder, a link to a file, a socket).
enum class Natureza { Ausente, Dispositivo, Arquivo, Outra };

Natureza natureza(const QString& caminho, QString* qual) {
    const QByteArray nome = QFile::encodeName(caminho);
    struct stat proprio {};
    // lstat looks at the path itself, so failing here means nothing is there, not even a link.
    if (::lstat(nome.constData(), &proprio) != 0) return Natureza::Ausente;
    struct stat st {};
    // stat follows links; lstat succeeding while stat fails means a link to nothing.
    if (::stat(nome.constData(), &st) != 0) {
        if (qual) *qual = QStringLiteral("um atalho (link simbólico) para algo que não existe");
        return Natureza::Outra;
    }
    if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) return Natureza::Dispositivo;
    // A regular file counts only when reached directly; the same file through a link falls to
    // Outra.
    if (S_ISREG(st.st_mode) && !S_ISLNK(proprio.st_mode)) return Natureza::Arquivo;
    if (qual) {
        if (S_ISREG(st.st_mode)) *qual = QStringLiteral("um atalho (link simbólico) para um arquivo comum");
        else if (S_ISDIR(st.st_mode)) *qual = QStringLiteral("uma pasta");
        else *qual = QStringLiteral("de um tipo que não serve de porta");
    }
    return Natureza::Outra;
}

// "/dev/../etc/x" is no device: a path with "." or ".." steps is never taken as written.
bool temPassosRelativos(const QString& caminho) {
    // Only whole steps match: "/dev/../x" and "/dev/./lp0" are caught, "/dev/lp..0" is not.
    const QStringList partes = caminho.split('/');
    return partes.contains(QLatin1String("..")) || partes.contains(QLatin1String("."));
}

bool emDev(const QString& caminho) { return caminho.startsWith(QLatin1String("/dev/")); }

// COMn and LPTn as the plant's terminals name their ports.
QString dispositivoPadrao(const QString& nome) {
    // One to three digits with no leading zero, so "COM0" and "COM01" have no default.
    static const QRegularExpression re(QStringLiteral("^(COM|LPT)([1-9][0-9]{0,2})$"));
    const auto m = re.match(nome);
    if (!m.hasMatch()) return {};
    const int n = m.captured(2).toInt();
    // COM1 gives /dev/ttyS0 and COM256 gives /dev/ttyS255; COM257 has no default.
    if (m.captured(1) == QLatin1String("COM")) return n <= 256 ? QStringLiteral("/dev/ttyS%1").arg(n - 1) : QString();
    if (n > 9) return {};
    const QString usb = QStringLiteral("/dev/usb/lp%1").arg(n - 1);
    // LPT2 gives /dev/usb/lp1 when that exists, else /dev/lp1.
    return QFileInfo::exists(usb) ? usb : QStringLiteral("/dev/lp%1").arg(n - 1);
}

DestinoPorta desconhecido(const QString& motivo) {
    DestinoPorta d;
    d.motivo = motivo;
    return d;
}

DestinoPorta emDispositivo(const QString& caminho) {
    DestinoPorta d;
    d.tipo = DestinoPorta::Tipo::Dispositivo;
    d.caminho = caminho;
    return d;
}

} // namespace

bool separaHostPorta(const QString& texto, QString& host, quint16& porta) {
    // The host is either a bracketed address or a name that starts and ends with a letter or
    // digit; the port is one to five digits.
    static const QRegularExpression re(
        QStringLiteral("^(\\[[0-9A-Fa-f:.]+\\]|[A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?):([0-9]{1,5})$"));
    const auto m = re.match(texto.trimmed());
    if (!m.hasMatch()) return false;
    const int p = m.captured(2).toInt();
    // Five digits also match 0 or 99999, so the range is checked here.
    if (p < 1 || p > 65535) return false;
    host = m.captured(1);
    // The brackets are dropped: "[::1]:9100" gives host "::1" and port 9100.
    if (host.startsWith('[')) host = host.mid(1, host.size() - 2);
    porta = static_cast<quint16>(p);
    return true;
}

MapaPortas MapaPortas::daEstacao() { return deArquivo(arquivoMapaPortas()); }

MapaPortas MapaPortas::deArquivo(const QString& arquivo) {
    MapaPortas m;
    m.arquivo_ = arquivo;
    // A missing file gives an empty map that still keeps the path for messages.
    if (!QFileInfo::exists(arquivo)) return m;
    QSettings s(arquivo, QSettings::IniFormat);
    s.beginGroup(QStringLiteral("Portas"));
    // Keys are trimmed and upper-cased, so names that differ only in case collapse into one entry
    // and resolve finds it in any case.
    for (const QString& chave : s.childKeys()) m.entradas_.insert(chave.trimmed().toUpper(), s.value(chave).toString().trimmed());
    return m;
}

DestinoPorta MapaPortas::resolve(const QString& nomeDado) const {
    const QString nome = nomeDado.trimmed();
    if (nome.isEmpty()) return desconhecido(QStringLiteral("Nenhuma porta de impressão foi informada."));

    // The map is looked up first, so an entry such as COM1=/dev/ttyUSB0 overrides both the default
    // and the typed-path rules.
    const auto entrada = entradas_.constFind(nome.toUpper());
    if (entrada != entradas_.constEnd()) {
        const QString valor = *entrada;
        DestinoPorta d;
        // "host:port" is tested before the path rules, so a network entry needs no leading '/'.
        if (separaHostPorta(valor, d.host, d.portaTcp)) {
            d.tipo = DestinoPorta::Tipo::Rede;
            return d;
        }
        if (!valor.startsWith('/'))
            return desconhecido(QStringLiteral("A porta \"%1\" do mapa de portas (%2) não indica um caminho absoluto nem "
                                               "um endereço host:porta.")
                                    .arg(nome, arquivo_));
        if (temPassosRelativos(valor))
            return desconhecido(QStringLiteral("A porta \"%1\" do mapa de portas (%2) indica um caminho com \".\" ou "
                                               "\"..\" (%3); escreva o caminho direto do dispositivo ou do arquivo.")
                                    .arg(nome, arquivo_, valor));
        QString qual;
        // In the map a device is used, a regular file is written, and a missing path becomes a
        // file created at send time unless it lies under /dev.
        switch (natureza(valor, &qual)) {
        case Natureza::Dispositivo: return emDispositivo(valor);
        case Natureza::Ausente:
            // A device that is not plugged in now fails when the label is sent; any other
            // missing path is the file the map names, created then.
            if (emDev(valor)) return emDispositivo(valor);
            [[fallthrough]];
        case Natureza::Arquivo:
            d.tipo = DestinoPorta::Tipo::Arquivo;
            d.caminho = valor;
            return d;
        case Natureza::Outra: break;
        }
        return desconhecido(QStringLiteral("A porta \"%1\" do mapa de portas (%2) indica %3 (%4), que não serve de "
                                           "porta de impressão.")
                                .arg(nome, arquivo_, valor, qual));
    }

    // A typed path never names a file: only a device, or a missing path under /dev, is taken.
    if (nome.startsWith('/')) {
        // A typed path is a device or nothing: it never writes into a file.
        if (temPassosRelativos(nome))
            return desconhecido(QStringLiteral("\"%1\" não é um dispositivo: o caminho não pode ter \".\" nem \"..\".")
                                    .arg(nome));
        QString qual;
        const Natureza n = natureza(nome, &qual);
        if (n == Natureza::Dispositivo || (n == Natureza::Ausente && emDev(nome))) return emDispositivo(nome);
        if (n == Natureza::Ausente)
            return desconhecido(QStringLiteral("\"%1\" não é um dispositivo; um arquivo só serve de porta quando o mapa "
                                               "de portas (%2) o indica.")
                                    .arg(nome, arquivo_));
        if (n == Natureza::Arquivo) qual = QStringLiteral("um arquivo comum");
        return desconhecido(QStringLiteral("\"%1\" é %2, não um dispositivo; um arquivo só serve de porta quando o "
                                           "mapa de portas (%3) o indica.")
                                .arg(nome, qual, arquivo_));
    }

    DestinoPorta rede;
    // A typed "host:port" works without any map entry.
    if (separaHostPorta(nome, rede.host, rede.portaTcp)) {
        rede.tipo = DestinoPorta::Tipo::Rede;
        return rede;
    }

    // The name is upper-cased, so "com1" gets the same default as "COM1".
    const QString padrao = dispositivoPadrao(nome.toUpper());
    if (!padrao.isEmpty()) return emDispositivo(padrao);

    return desconhecido(QStringLiteral("A porta \"%1\" não é conhecida nesta estação (mapa de portas: %2).").arg(nome, arquivo_));
}

// Goes through resolve, so map entries and defaults both apply; network and file destinations give
// an empty string.
QString MapaPortas::dispositivo(const QString& nome) const {
    const DestinoPorta d = resolve(nome);
    return d.tipo == DestinoPorta::Tipo::Dispositivo ? d.caminho : QString();
}

QList<QPair<QString, QString>> MapaPortas::portasSeriais() const {
    QList<QPair<QString, QString>> lista;
    for (int n = 1; n <= kPortasSeriaisDetectadas; ++n) {
        const QString nome = QStringLiteral("COM%1").arg(n);
        const QString caminho = dispositivo(nome);
        if (!caminho.isEmpty()) lista.append({nome, caminho});
    }
    return lista;
}

} // namespace kapro::io
