/*
 * Turns the admin command's text arguments into validated column/value pairs and normalized names.
 * separaPares splits comma-separated key=value items, and interpretaBalanca, interpretaLeitor,
 * tiposLinha and colunasPermissao map those keys onto table columns or names. Any invalid input
 * throws ErroAdmin with a message for the user, so a caller gets either a whole result or an
 * exception. acrescenta refuses a column given twice within one result. Parity and flow-control
 * spellings are folded to one form wherever they appear.
 */
#include "Argumentos.h"

#include "platform/io/MapaPortas.h"

#include <QRegularExpression>
#include <QSet>

namespace admin {

namespace {

// Frame and timing columns of a scale, written by their own names ("posicoes_peso=3").
const QStringList& colunasQuadroBalanca() {
    // Built once. A key in this list passes into interpretaBalanca under its own name as a column.
    static const QStringList c{
        "inicio_string", "fim_string", "caracter_estab", "caracter_zerada", "posicoes_estab", "posicoes_peso",
        "tamanho_string", "numero_decimais", "utiliza_estabilizacao_balanca", "quantidade_verificacao_peso", "sleep",
        "tamanho_buffer", "forma_envio_peso", "posicao_inicio_seq_pesagem", "tamanho_seq_pesagem", "armazena_buffer",
        "casas_decimais_arredonda_peso", "intervalo_peso", "mascara_string_peso", "variacao_verificacao_peso",
    };
    return c;
}

bool inteiroEntre(const QString& v, qint64 min, qint64 max) {
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    return ok && n >= min && n <= max;
}

// Returns the trimmed text, so " 9600 " is stored as "9600". The bounds are inclusive, so baud
// accepts 50 through 4000000.
QString exigeInteiro(const QString& chave, const QString& v, qint64 min, qint64 max) {
    if (!inteiroEntre(v.trimmed(), min, max))
        throw ErroAdmin(QString("\"%1=%2\": esperava um número inteiro de %3 a %4.").arg(chave, v, QString::number(min), QString::number(max)));
    return v.trimmed();
}

// Only the exact texts "1", "1.5" and "2" pass after trimming; "1.0" is refused.
QString exigeBitsParada(const QString& chave, const QString& v) {
    const QString t = v.trimmed();
    if (t != "1" && t != "1.5" && t != "2") throw ErroAdmin(QString("\"%1=%2\": os bits de parada são 1, 1.5 ou 2.").arg(chave, v));
    return t;
}

// An empty value counts as yes, so a bare "detect" or "default" with no "=" turns the option on.
// Case is ignored, and "não" is accepted as no.
bool sinal(const QString& chave, const QString& v) {
    const QString t = v.trimmed().toLower();
    if (t.isEmpty() || t == "1" || t == "sim" || t == "yes") return true;
    if (t == "0" || t == "nao" || t == "não" || t == "no") return false;
    throw ErroAdmin(QString("\"%1=%2\": esperava 1 ou 0.").arg(chave, v));
}

// "\r", "\n", "\t", "\\" and "\xHH" in the reader's start and end texts, which are bytes.
QString desfazEscapes(const QString& v) {
    QString out;
    for (qsizetype i = 0; i < v.size(); ++i) {
        // A backslash that ends the text has nothing to escape, so it is copied as it is.
        if (v[i] != '\\' || i + 1 >= v.size()) {
            out += v[i];
            continue;
        }
        const QChar c = v[++i];
        if (c == 'r') out += '\r';
        else if (c == 'n') out += '\n';
        else if (c == 't') out += '\t';
        else if (c == 'x') {
            const QString hex = v.mid(i + 1, 2);
            bool ok = false;
            const int n = hex.toInt(&ok, 16);
            if (hex.size() != 2 || !ok) throw ErroAdmin(QString("\"%1\": \\x espera dois algarismos hexadecimais.").arg(v));
            out += QChar(n);
            // Skips the two hex digits; the loop's ++i then moves past them.
            i += 2;
        } else out += c;
    }
    return out;
}

// A linear scan rejects a column given twice. For a scale, "start=2" together with
// "inicio_string=2" fails here, because both write inicio_string.
void acrescenta(Colunas& colunas, const QString& coluna, const QString& valor) {
    for (const auto& [c, v] : colunas)
        if (c == coluna) throw ErroAdmin(QString("A coluna %1 foi informada duas vezes.").arg(coluna.toUpper()));
    colunas.append({coluna, valor});
}

} // namespace

// Splits on commas, where "\," stands for a literal comma. Each item is trimmed, its key
// lowercased and its value trimmed. " Port = COM1 ,baud=9600" gives ("port","COM1") and
// ("baud","9600"). Empty items such as ",," are skipped, an item without "=" gets a null value,
// and "=x" throws.
QList<QPair<QString, QString>> separaPares(const QString& texto) {
    QList<QPair<QString, QString>> pares;
    QString atual;
    auto fecha = [&] {
        const QString item = atual.trimmed();
        atual.clear();
        if (item.isEmpty()) return;
        const qsizetype igual = item.indexOf('=');
        const QString chave = (igual < 0 ? item : item.left(igual)).trimmed().toLower();
        if (chave.isEmpty()) throw ErroAdmin(QString("\"%1\": falta o nome antes de \"=\".").arg(item));
        pares.append({chave, igual < 0 ? QString() : item.mid(igual + 1).trimmed()});
    };
    for (qsizetype i = 0; i < texto.size(); ++i) {
        // Only a backslash directly before a comma is consumed here. Other backslashes stay in the
        // text for desfazEscapes.
        if (texto[i] == '\\' && i + 1 < texto.size() && texto[i + 1] == ',') {
            atual += ',';
            ++i;
        } else if (texto[i] == ',') {
            fecha();
        } else {
            atual += texto[i];
        }
    }
    // Flushes the last item, which has no comma after it.
    fecha();
    return pares;
}

QString normalizaParidade(const QString& texto) {
    // NFC normalization makes a decomposed "Í" or "Ç" match the composed literals below.
    // Upper-casing then lets "e" mean PAR. The results are spelled with their accents.
    const QString t = texto.trimmed().normalized(QString::NormalizationForm_C).toUpper();
    if (t == "NENHUM" || t == "NENHUMA" || t == "NONE" || t == "N") return "NENHUM";
    if (t == "PAR" || t == "EVEN" || t == "E") return "PAR";
    if (t == QString::fromUtf8("ÍMPAR") || t == "IMPAR" || t == "ODD" || t == "O") return QString::fromUtf8("ÍMPAR");
    if (t == "MARCA" || t == "MARK" || t == "M") return "MARCA";
    if (t == QString::fromUtf8("ESPAÇO") || t == "ESPACO" || t == "SPACE" || t == "S") return QString::fromUtf8("ESPAÇO");
    throw ErroAdmin(QString("Paridade desconhecida: \"%1\" (NENHUM, PAR, ÍMPAR, MARCA ou ESPAÇO).").arg(texto));
}

QString normalizaFluxo(const QString& texto) {
    const QString t = texto.trimmed().toUpper();
    if (t == "NENHUM" || t == "NONE") return "NENHUM";
    if (t == "HARDWARE" || t == "RTS/CTS" || t == "RTSCTS") return "HARDWARE";
    if (t == "SOFTWARE" || t == "XON/XOFF" || t == "XONXOFF") return "SOFTWARE";
    throw ErroAdmin(QString("Controle de fluxo desconhecido: \"%1\" (NENHUM, HARDWARE ou SOFTWARE).").arg(texto));
}

EspecBalanca interpretaBalanca(const QString& texto) {
    EspecBalanca e;
    bool temSerial = false, temRede = false, detecta = false;
    QSet<QString> vistas;
    // `vistas` holds the keys as written, so "port" and "porta" count as different keys. Both map
    // to the column "porta", though, so acrescenta rejects the pair.
    for (const auto& [chave, valor] : separaPares(texto)) {
        if (vistas.contains(chave)) throw ErroAdmin(QString("\"%1\" aparece duas vezes na balança \"%2\".").arg(chave, texto));
        vistas.insert(chave);
        if (chave == "description" || chave == "descricao") {
            acrescenta(e.colunas, "descricao_balanca", valor);
        } else if (chave == "model" || chave == "modelo") {
            const QString m = valor.trimmed().toUpper();
            // Any spelling of generic is stored as an empty model; any other model is upper-cased.
            e.modelo = (m == "GENERIC" || m == "GENERICA" || m == QString::fromUtf8("GENÉRICA")) ? QString() : m;
        } else if (chave == "port" || chave == "porta") {
            if (valor.trimmed().isEmpty()) throw ErroAdmin("\"port=\" precisa do nome da porta (COM1, /dev/ttyUSB0...).");
            // Paths starting with "/" keep their case, and other names are upper-cased, so "com1"
            // is stored as "COM1".
            acrescenta(e.colunas, "porta", valor.trimmed().startsWith('/') ? valor.trimmed() : valor.trimmed().toUpper());
            temSerial = true;
        } else if (chave == "net" || chave == "rede") {
            QString host;
            quint16 porta = 0;
            // Needs host:port. The host and the port go into two separate columns.
            if (!kapro::io::separaHostPorta(valor, host, porta))
                throw ErroAdmin(QString("\"net=%1\": esperava host:porta (10.1.2.3:4001).").arg(valor));
            acrescenta(e.colunas, "ip", host);
            acrescenta(e.colunas, "ip_porta", QString::number(porta));
            temRede = true;
        } else if (chave == "baud") {
            acrescenta(e.colunas, "bits_segundos", exigeInteiro(chave, valor, 50, 4000000));
        } else if (chave == "data") {
            acrescenta(e.colunas, "bits_dados", exigeInteiro(chave, valor, 5, 8));
        } else if (chave == "stop") {
            acrescenta(e.colunas, "bits_parada", exigeBitsParada(chave, valor));
        } else if (chave == "parity") {
            acrescenta(e.colunas, "paridade", normalizaParidade(valor));
        } else if (chave == "flow") {
            acrescenta(e.colunas, "controle_fluxo", normalizaFluxo(valor));
        } else if (chave == "default" || chave == "padrao") {
            e.padrao = sinal(chave, valor);
        } else if (chave == "detect") {
            detecta = sinal(chave, valor);
            acrescenta(e.colunas, "detectar_porta_serial", detecta ? "1" : "0");
        } else if (chave == "request") {
            // The character the scale answers with a weight: request/response protocol.
            acrescenta(e.colunas, "comando_leitura_balanca", exigeInteiro(chave, valor, 0, 255));
            // A request character also switches the capture protocol column to 1, so one key
            // writes both columns.
            acrescenta(e.colunas, "protocolo_captura_peso", "1");
        } else if (chave == "start") {
            acrescenta(e.colunas, "inicio_string", exigeInteiro(chave, valor, 0, 255));
        } else if (chave == "end") {
            acrescenta(e.colunas, "fim_string", exigeInteiro(chave, valor, 0, 255));
        } else if (colunasQuadroBalanca().contains(chave)) {
            // The frame's columns are numbers but for its characters and the weight's mask.
            static const QStringList textos{"caracter_estab", "caracter_zerada", "mascara_string_peso"};
            // The three text columns accept any value, and an empty value passes for any column.
            // Every other value must parse as a number.
            bool numero = false;
            valor.toDouble(&numero);
            if (!textos.contains(chave) && !valor.isEmpty() && !numero)
                throw ErroAdmin(QString("\"%1=%2\": esperava um número.").arg(chave, valor));
            acrescenta(e.colunas, chave, valor);
        } else {
            throw ErroAdmin(QString("Balança: \"%1\" não é conhecido. Use description, model, port, net, baud, data, stop, "
                                    "parity, flow, default, detect, request, start, end ou uma coluna de quadro (%2).")
                                .arg(chave, colunasQuadroBalanca().join(", ")));
        }
    }
    // A scale needs exactly one way to be reached: a serial port, a network address, or detection
    // alone. "detect=0" with neither port nor net is therefore refused.
    if (temSerial && temRede) throw ErroAdmin(QString("A balança \"%1\" tem porta serial e endereço de rede: escolha um.").arg(texto));
    if (!temSerial && !temRede && !detecta)
        throw ErroAdmin(QString("A balança \"%1\" precisa de port=COMn (serial), net=host:porta (rede) ou detect.").arg(texto));
    // The communication column is "I" for a network scale and "S" otherwise, including a scale
    // found only by detection.
    acrescenta(e.colunas, "comunicacao", temRede ? "I" : "S");
    return e;
}

Colunas interpretaLeitor(const QString& texto) {
    Colunas c;
    bool temPorta = false;
    // Unlike interpretaBalanca, repeated keys are not checked here. A repeated key or two aliases
    // of one column still fail in acrescenta.
    for (const auto& [chave, valor] : separaPares(texto)) {
        if (chave == "port" || chave == "porta") {
            if (valor.trimmed().isEmpty()) throw ErroAdmin("\"port=\" do leitor precisa do nome da porta.");
            acrescenta(c, "porta_leitor", valor.trimmed().startsWith('/') ? valor.trimmed() : valor.trimmed().toUpper());
            temPorta = true;
        } else if (chave == "baud") acrescenta(c, "bits_segundos_leitor", exigeInteiro(chave, valor, 50, 4000000));
        else if (chave == "data") acrescenta(c, "bits_dados_leitor", exigeInteiro(chave, valor, 5, 8));
        else if (chave == "stop") acrescenta(c, "bits_parada_leitor", exigeBitsParada(chave, valor));
        else if (chave == "parity") acrescenta(c, "paridade_leitor", normalizaParidade(valor));
        else if (chave == "flow") acrescenta(c, "controle_fluxo_leitor", normalizaFluxo(valor));
        else if (chave == "start") acrescenta(c, "string_inicio_leitor", desfazEscapes(valor));
        else if (chave == "end") acrescenta(c, "string_fim_leitor", desfazEscapes(valor));
        else if (chave == "feedback") acrescenta(c, "enviar_feedback_leitor_serial", sinal(chave, valor) ? "1" : "0");
        else
            throw ErroAdmin(QString("Leitor: \"%1\" não é conhecido. Use port, baud, data, stop, parity, flow, start, end "
                                    "ou feedback.").arg(chave));
    }
    if (!temPorta) throw ErroAdmin("O leitor precisa de port=COMn.");
    // Defaults are appended only for line settings not given. With only "port=COM2", the reader
    // gets 9600, 8 data bits, 1 stop bit, no parity and no flow control.
    acrescenta(c, "tipo_leitor", "S");
    // The reader's line is read as stored, with nothing to fall back on: unset, 9600 8-N-1.
    const Colunas padroes{{"bits_segundos_leitor", "9600"}, {"bits_dados_leitor", "8"}, {"bits_parada_leitor", "1"},
                          {"paridade_leitor", "NENHUM"}, {"controle_fluxo_leitor", "NENHUM"}};
    for (const auto& padrao : padroes) {
        bool dado = false;
        for (const auto& par : c) dado = dado || par.first == padrao.first;
        if (!dado) c.append(padrao);
    }
    return c;
}

// The columns that --set may name.
const QStringList& colunasEstacaoLivres() {
    // Every column of the station row but its key, its name and its company, which the
    // command sets itself.
    static const QStringList c{
        "nome_alias", "porta_impressora_1", "porta_impressora_2", "resolucao_impressora_zebra", "balanca",
        "armazena_buffer", "bits_dados", "bits_parada", "bits_segundos", "caracter_estab", "caracter_zerada",
        "casas_decimais_arredonda_peso", "controle_fluxo", "fim_string", "inicio_string", "intervalo_peso",
        "mascara_string_peso", "numero_decimais", "paridade", "porta", "posicoes_estab", "posicoes_peso",
        "quantidade_verificacao_peso", "sleep", "tamanho_string", "utiliza_estabilizacao_balanca",
        "variacao_verificacao_peso", "porta_leitor", "tipo_leitor", "string_inicio_leitor", "string_fim_leitor",
        "bits_segundos_leitor", "bits_dados_leitor", "bits_parada_leitor", "paridade_leitor", "controle_fluxo_leitor",
        "enviar_feedback_leitor_serial", "ativa_leitor_2", "porta_leitor_2", "tipo_leitor_2", "string_inicio_leitor_2",
        "string_fim_leitor_2", "bits_segundos_leitor_2", "bits_dados_leitor_2", "bits_parada_leitor_2",
        "paridade_leitor_2", "controle_fluxo_leitor_2", "env_feedback_leitor_serial_2", "porta_leitor_ph",
        "tipo_leitor_ph", "bits_segundos_leitor_ph", "bits_dados_leitor_ph", "bits_parada_leitor_ph",
        "paridade_leitor_ph", "controle_fluxo_leitor_ph", "utiliza_leitor_ph", "string_inicio_leitor_ph",
        "string_fim_leitor_ph", "tamanho_medicao_ph", "posicao_inicio_medicao_ph", "numero_decimais_medicao_ph",
        "usa_spool_impressao_etiqueta", "terminal_sem_porta_serial", "utiliza_rfid", "equip_clas_confirmacao_auto",
        "equip_clas_carc_ini_str", "equip_clas_carc_fim_str", "equip_clas_porta", "equip_clas_bits_segundos",
        "equip_clas_bits_dados", "equip_clas_bits_parada", "equip_clas_paridade", "equip_clas_controle_fluxo",
        "equip_clas_inicio_toucinho", "equip_clas_tamanho_toucinho", "equip_clas_inicio_lombo",
        "equip_clas_tamanho_lombo", "equip_clas_inicio_pcm", "equip_clas_tamanho_pcm", "terminal_dif",
        "trocar_prod_balanca_zerada", "utiliza_estabilizacao_balancao",
    };
    return c;
}

Colunas interpretaColunasEstacao(const QStringList& textos) {
    Colunas c;
    for (const QString& t : textos) {
        const qsizetype igual = t.indexOf('=');
        const QString coluna = (igual < 0 ? t : t.left(igual)).trimmed().toLower();
        if (igual < 0 || !colunasEstacaoLivres().contains(coluna))
            throw ErroAdmin(QString("--set \"%1\": esperava COLUNA=VALOR com uma coluna de KAPRO_PCP.PARAMETRO_BALANCA "
                                    "(ex.: porta_leitor_2=COM3).").arg(t));
        // The value is everything after the first "=", so "string_fim_leitor=a=b" stores "a=b".
        QString valor = t.mid(igual + 1).trimmed();
        // The "paridade" prefix covers the reader columns, and equip_clas_paridade needs its own
        // test because it does not start with that prefix. An empty value is stored as given
        // rather than normalized.
        if (coluna.startsWith("paridade") || coluna == "equip_clas_paridade")
            valor = valor.isEmpty() ? valor : normalizaParidade(valor);
        else if (coluna.startsWith("controle_fluxo") || coluna == "equip_clas_controle_fluxo")
            valor = valor.isEmpty() ? valor : normalizaFluxo(valor);
        else if (coluna.startsWith("string_"))
            valor = desfazEscapes(valor);
        acrescenta(c, coluna, valor);
    }
    return c;
}

// The text is upper-cased before matching, so "joao_1" becomes "JOAO_1". It must be 1 to 63
// characters starting with a letter, and accented letters fail.
QString normalizaLogin(const QString& texto) {
    static const QRegularExpression re("^[A-Z][A-Z0-9_]{0,62}$");
    const QString t = texto.trimmed().toUpper();
    if (!re.match(t).hasMatch())
        throw ErroAdmin(QString("Login inválido: \"%1\". Use letras sem acento, algarismos e \"_\", começando por uma "
                                "letra (até 63).").arg(texto));
    return t;
}

// Accepts 1 to 100 characters after trimming, with no control character in the range 0 to 31.
QString normalizaEstacao(const QString& texto) {
    const QString t = texto.trimmed().toUpper();
    if (t.isEmpty() || t.size() > 100 || t.contains(QRegularExpression("[\\x00-\\x1f]")))
        throw ErroAdmin(QString("Nome de estação inválido: \"%1\".").arg(texto));
    return t;
}

// Empty text stays empty. Paths and host:port keep their case, and any other name is upper-cased.
QString normalizaPorta(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) return t;
    QString host;
    quint16 porta = 0;
    if (t.startsWith('/') || kapro::io::separaHostPorta(t, host, porta)) return t;
    return t.toUpper();
}

// Only the exact texts 203, 300 and 600 are accepted, mapping to codes 1, 2 and 3.
QString codigoResolucao(const QString& dpi) {
    const QString t = dpi.trimmed();
    if (t == "203") return "1";
    if (t == "300") return "2";
    if (t == "600") return "3";
    throw ErroAdmin(QString("Resolução \"%1\": a impressora tem 203, 300 ou 600 dpi.").arg(dpi));
}

// Each item must be a bare, known line type with no "=". Keys arrive lowercased, so "d,e,D" gives
// D and E once each, in first-seen order.
QStringList tiposLinha(const QString& texto) {
    QStringList tipos;
    for (const auto& [chave, valor] : separaPares(texto)) {
        const QString t = chave.toUpper();
        if (!valor.isEmpty() || colunaDireito(t).isEmpty())
            throw ErroAdmin(QString("Direito \"%1\": os tipos de linha são D (desossa), E (embutidos), M (miúdos), "
                                    "I (industrializados) e T (tendal).").arg(chave));
        if (!tipos.contains(t)) tipos << t;
    }
    return tipos;
}

// Returns an empty string for an unknown type, which tiposLinha uses to reject it.
QString colunaDireito(const QString& tipoLinha) {
    if (tipoLinha == "D") return "imprimir_etiqueta_desossa";
    if (tipoLinha == "M") return "imprimir_etiqueta_miudos";
    if (tipoLinha == "T") return "imprimir_etiqueta_tendal";
    if (tipoLinha == "E") return "imprimir_etiqueta_embutidos";
    if (tipoLinha == "I") return "imprimir_etiq_industrializado";
    return {};
}

const QStringList& todasColunasPermissao() {
    static const QStringList c{"utiliza_peso_padrao",           "permite_reimpressao_etiquetas",
                               "permite_alterar_lote_imp_eqta", "solicita_senha_altera_lote",
                               "permite_alterar_data_impressa", "permite_impressao_2_via"};
    return c;
}

// Either the English name or the column name is accepted, and since keys are lowercased, "REPRINT"
// works too. A repeated permission appears once in the result.
QStringList colunasPermissao(const QString& texto) {
    static const QList<QPair<QString, QString>> nomes{
        {"standard-weight", "utiliza_peso_padrao"},  {"reprint", "permite_reimpressao_etiquetas"},
        {"change-lot", "permite_alterar_lote_imp_eqta"}, {"lot-password", "solicita_senha_altera_lote"},
        {"change-date", "permite_alterar_data_impressa"}, {"second-copy", "permite_impressao_2_via"},
    };
    QStringList colunas;
    for (const auto& [chave, valor] : separaPares(texto)) {
        QString coluna;
        for (const auto& [nome, c] : nomes)
            if (chave == nome || chave == c) coluna = c;
        if (coluna.isEmpty() || !valor.isEmpty())
            throw ErroAdmin(QString("Permissão \"%1\" desconhecida: standard-weight, reprint, change-lot, lot-password, "
                                    "change-date ou second-copy.").arg(chave));
        if (!colunas.contains(coluna)) colunas << coluna;
    }
    return colunas;
}

// Empty parts are dropped, so "3,,3,7" gives 3 and 7. Zero, negative and non-numeric parts throw,
// and text with only commas throws as well.
QList<qint64> listaNumeros(const QString& texto, const QString& oQue) {
    QList<qint64> numeros;
    for (const QString& parte : texto.split(',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 n = parte.trimmed().toLongLong(&ok);
        if (!ok || n <= 0) throw ErroAdmin(QString("%1: \"%2\" não é um número.").arg(oQue, parte.trimmed()));
        if (!numeros.contains(n)) numeros << n;
    }
    if (numeros.isEmpty()) throw ErroAdmin(QString("%1: nenhum informado.").arg(oQue));
    return numeros;
}

} // namespace admin
