// kapro-admin: sets up a plant's database for the station: registers stations (scales,
// reader, printer ports), adds operators (login, employee, lines, rights, reversal), and shows
// what a station is set up with, through the station's own tables, rules and loader.

#include "Argumentos.h"
#include "Conexao.h"
#include "Estacao.h"
#include "ListaEstacao.h"
#include "Operador.h"
#include "Senha.h"

#include "platform/db/DbError.h"

#include <QCoreApplication>
#include <QMap>
#include <QTextStream>

#include <cstdio>

namespace {

// The help text. It goes to standard output for "help" and "-h", and to standard error when no
// command is given.
const char* const Uso = R"(uso: kapro-admin [--db CONEXÃO] COMANDO ...

  station NOME --company N [--description TEXTO] [--printer PORTA] [--printer2 PORTA]
          [--dpi 203|300|600] [--scale BALANÇA]... [--reader LEITOR] [--set COLUNA=VALOR]...
      Cadastra a estação NOME (o ClientName do terminal, ou o nome da máquina) na empresa N, ou
      atualiza o que for informado. Cada --scale é uma balança; juntas, substituem as da estação:
        port=COM1|/dev/ttyUSB0 (serial) ou net=HOST:PORTA (rede), model=TOLEDO|LIDER|LIBRATEK|
        DIGITRON|GENERIC, description=TEXTO, baud=9600, data=8, stop=1, parity=NENHUM|PAR|ÍMPAR|
        MARCA|ESPAÇO, flow=NENHUM|HARDWARE|SOFTWARE, default, detect, request=CÓDIGO, start=2,
        end=3 e as colunas do quadro (posicoes_peso=3, tamanho_string=6, numero_decimais=3,
        caracter_estab=E, posicoes_estab=2, ...). Separe com vírgulas ("\," é uma vírgula).
      --reader: leitor serial de código de barras: port=COM2,baud=9600,end=\r ...
      --set: outra coluna de KAPRO_PCP.PARAMETRO_BALANCA (porta_leitor_2=COM3, ...).

  operator LOGIN --lines N[,N...] [--name "NOME"] [--rights D,E,M,I,T] [--permissions LISTA]
          [--reversal T|U|none] [--reading L|M|A] [--employee N] [--password-file ARQUIVO|-]
      Cria (ou ajusta) o login LOGIN (maiúsculas, NOINHERIT, membro de kapro_user, CONNECT neste
      banco), o funcionário com os direitos de etiqueta (sem --rights: os tipos das suas linhas),
      as empresas e as linhas do operador e a permissão de estorno. --permissions: standard-weight,
      reprint, change-lot, lot-password, change-date, second-copy. A senha é pedida no terminal
      (duas vezes), ou lida de --password-file ou de KAPRO_SENHA_OPERADOR; nunca na linha de
      comando.

  list [NOME] [--company N]
      Sem NOME, as estações cadastradas; com NOME, o que a estação carrega, balança por balança,
      e aonde cada porta leva pelo mapa de portas desta máquina.

  CONEXÃO: texto de conexão do libpq ("host=... dbname=kapro user=postgres"); sem ele, as
  variáveis PG*. station e list escrevem e leem as tabelas da estação (dono do banco ou
  superusuário); operator também cria logins: CREATEROLE e dono do banco (ou superusuário).
)";

// The parsed command line: the connection text, the command word, the remaining bare words, and
// every value given to each option.
struct Argumentos {
    QString conexao;
    QString comando;
    QStringList posicionais;
    QMap<QString, QStringList> opcoes;
};

// Options that take a value; --scale and --set may repeat.
const QStringList ComValor{"--db", "--company", "--description", "--printer", "--printer2", "--dpi", "--scale",
                           "--reader", "--set", "--lines", "--name", "--rights", "--permissions", "--reversal",
                           "--reading", "--employee", "--password-file"};
// Only these options may repeat. A second use of any other option is refused in leArgumentos.
const QStringList Repetem{"--scale", "--set"};

// Index 0 is the program name and is skipped. Each option must be a separate word followed by its
// value, so "--company=3" is an unknown option. The first bare word is the command, and later ones
// are positional.
Argumentos leArgumentos(const QStringList& args) {
    Argumentos a;
    for (int i = 1; i < args.size(); ++i) {
        const QString arg = args[i];
        // These password options are refused outright, before any option lookup, so they always
        // fail with this message rather than as unknown options.
        if (arg == "--password" || arg.startsWith("--password=") || arg == "--senha")
            throw admin::ErroAdmin("A senha nunca vai na linha de comando: use o terminal, --password-file ou "
                                   "KAPRO_SENHA_OPERADOR.");
        if (arg.startsWith("--")) {
            if (!ComValor.contains(arg)) throw admin::ErroAdmin(QString("Opção desconhecida: %1").arg(arg));
            if (i + 1 >= args.size()) throw admin::ErroAdmin(QString("%1 precisa de um valor.").arg(arg));
            if (a.opcoes.contains(arg) && !Repetem.contains(arg))
                throw admin::ErroAdmin(QString("%1 foi informada duas vezes.").arg(arg));
            a.opcoes[arg] << args[++i];
        } else if (a.comando.isEmpty()) {
            a.comando = arg;
        } else {
            a.posicionais << arg;
        }
    }
    // --db is taken out of the map, so aceitaSo never sees it and every command accepts it. When
    // it is absent the connection text is empty.
    a.conexao = a.opcoes.take("--db").value(0);
    return a;
}

// The option's first value, or nullopt when it is absent. Only --scale and --set use more than one
// value.
std::optional<QString> opcao(const Argumentos& a, const char* nome) {
    const auto it = a.opcoes.constFind(nome);
    if (it == a.opcoes.constEnd()) return std::nullopt;
    return it->value(0);
}

void aceitaSo(const Argumentos& a, const QStringList& aceitas, int posicionaisMax) {
    for (auto it = a.opcoes.cbegin(); it != a.opcoes.cend(); ++it)
        if (!aceitas.contains(it.key()))
            throw admin::ErroAdmin(QString("%1 não serve para o comando %2.").arg(it.key(), a.comando));
    // The maximum number of positional words is 1 for every command, so a second name is refused.
    if (a.posicionais.size() > posicionaisMax)
        throw admin::ErroAdmin(QString("Argumento a mais: %1").arg(a.posicionais.value(posicionaisMax)));
}

int empresa(const QString& texto) {
    const QList<qint64> n = admin::listaNumeros(texto, "Empresa");
    // Anything that does not yield exactly one number is refused, such as a list of two companies.
    if (n.size() != 1) throw admin::ErroAdmin("Uma empresa só (--company N).");
    return int(n.first());
}

int estacao(const Argumentos& a, QTextStream& out) {
    aceitaSo(a, {"--company", "--description", "--printer", "--printer2", "--dpi", "--scale", "--reader", "--set"}, 1);
    if (a.posicionais.isEmpty()) throw admin::ErroAdmin("Informe o nome da estação.");
    if (!opcao(a, "--company")) throw admin::ErroAdmin("Informe a empresa da estação (--company N).");
    admin::DadosEstacao d;
    d.nome = admin::normalizaEstacao(a.posicionais.first());
    d.empresa = empresa(*opcao(a, "--company"));
    d.descricao = opcao(a, "--description");
    if (auto p = opcao(a, "--printer")) d.impressora1 = admin::normalizaPorta(*p);
    if (auto p = opcao(a, "--printer2")) d.impressora2 = admin::normalizaPorta(*p);
    if (auto r = opcao(a, "--dpi")) d.resolucao = admin::codigoResolucao(*r);
    for (const QString& b : a.opcoes.value("--scale")) d.balancas << admin::interpretaBalanca(b);
    if (auto l = opcao(a, "--reader")) d.leitor = admin::interpretaLeitor(*l);
    // Every repeated --set value goes to interpretaColunasEstacao together, and only the given
    // scales are parsed.
    d.outras = admin::interpretaColunasEstacao(a.opcoes.value("--set"));

    admin::Conexao c(a.conexao);
    const admin::ResultadoEstacao r = admin::registraEstacao(c.db(), d);
    out << "Estação " << d.nome << (r.nova ? " cadastrada" : " atualizada") << " na empresa " << d.empresa
        << " (KAPRO_PCP.PARAMETRO_BALANCA " << r.id << ")";
    if (!d.balancas.isEmpty()) out << " com " << r.balancas << " balança(s)";
    out << ".\n";
    for (const QString& aviso : r.avisos) out << "Aviso: " << aviso << "\n";
    out << "\n";
    // After the write, the station is shown as it now stands. The command returns 0 whatever that
    // display finds.
    admin::mostraEstacao(c.db(), d.nome, d.empresa, out);
    return 0;
}

int operador(const Argumentos& a, QTextStream& out) {
    aceitaSo(a, {"--lines", "--name", "--rights", "--permissions", "--reversal", "--reading", "--employee",
                 "--password-file"},
             1);
    if (a.posicionais.isEmpty()) throw admin::ErroAdmin("Informe o login do operador.");
    if (!opcao(a, "--lines")) throw admin::ErroAdmin("Informe as linhas do operador (--lines 1,2).");
    admin::DadosOperador d;
    d.login = admin::normalizaLogin(a.posicionais.first());
    d.nome = opcao(a, "--name");
    d.linhas = admin::listaNumeros(*opcao(a, "--lines"), "Linha");
    if (auto t = opcao(a, "--rights")) d.direitos = admin::tiposLinha(*t);
    if (auto p = opcao(a, "--permissions")) d.permissoes = admin::colunasPermissao(*p);
    if (auto e = opcao(a, "--reversal")) {
        const QString t = e->trimmed().toUpper();
        // "none" or "nenhum" becomes an empty string, which removes the permission. Leaving
        // --reversal out keeps nullopt, which leaves stored permissions as they are.
        d.estorno = (t == "NONE" || t == "NENHUM") ? QString() : t;
    }
    if (auto l = opcao(a, "--reading")) d.leitura = l->trimmed().toUpper();
    if (auto f = opcao(a, "--employee")) d.codigoFuncionario = admin::listaNumeros(*f, "Funcionário").first();

    // The connection is opened before the password is read, so a bad connection fails before any
    // prompt.
    admin::Conexao c(a.conexao);
    const QString senha = admin::leSenhaOperador(d.login, opcao(a, "--password-file").value_or(QString()));
    const admin::ResultadoOperador r = admin::adicionaOperador(c.db(), c.pg(), d, senha);
    out << "Operador " << d.login << ": login " << (r.loginNovo ? "criado" : "atualizado")
        << " (NOINHERIT, membro de kapro_user, pode se conectar a este banco; senha definida).\n";
    out << "  funcionário " << r.codigoFuncionario << (r.funcionarioNovo ? " (novo)" : "") << ", direitos de etiqueta "
        << (r.direitos.isEmpty() ? QString("nenhum") : r.direitos.join(",")) << "\n";
    QStringList empresas;
    for (int e : r.empresas) empresas << QString::number(e);
    out << "  empresas " << empresas.join(", ") << "; linhas " << r.linhas.join(", ") << "\n";
    if (d.estorno)
        out << "  estorno " << (d.estorno->isEmpty() ? QString("nenhum") : *d.estorno + " (leitura " + d.leitura + ")") << "\n";
    for (const QString& aviso : r.avisos) out << "Aviso: " << aviso << "\n";
    return 0;
}

int lista(const Argumentos& a, QTextStream& out) {
    aceitaSo(a, {"--company"}, 1);
    admin::Conexao c(a.conexao);
    if (a.posicionais.isEmpty()) {
        admin::listaEstacoes(c.db(), out);
        return 0;
    }
    std::optional<int> e;
    if (auto t = opcao(a, "--company")) e = empresa(*t);
    const QString nome = admin::normalizaEstacao(a.posicionais.first());
    // An unregistered station exits with 1, and its message goes to standard error. The company is
    // added to the message when one was given.
    if (!admin::mostraEstacao(c.db(), nome, e, out)) {
        // Standard output is flushed before writing to standard error, so the two streams appear
        // in order on a terminal.
        out.flush();
        std::fprintf(stderr, "kapro-admin: a estação %s não está cadastrada%s.\n", qPrintable(nome),
                     e ? qPrintable(QString(" na empresa %1").arg(*e)) : "");
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    try {
        const Argumentos a = leArgumentos(app.arguments());
        if (a.comando.isEmpty() || a.comando == "help" || a.comando == "-h") {
            std::fputs(Uso, a.comando.isEmpty() ? stderr : stdout);
            // No command exits with 2. "help" or "-h" exits with 0.
            return a.comando.isEmpty() ? 2 : 0;
        }
        if (a.comando == "station") return estacao(a, out);
        if (a.comando == "operator") return operador(a, out);
        if (a.comando == "list") return lista(a, out);
        throw admin::ErroAdmin(QString("Comando desconhecido: %1 (station, operator, list, help).").arg(a.comando));
    } catch (const admin::ErroAdmin& e) {
        out.flush();
        std::fprintf(stderr, "kapro-admin: %s\n", qPrintable(e.texto()));
        return 1;
    } catch (const kapro::db::DbError& e) {
        out.flush();
        std::fprintf(stderr, "kapro-admin: %s\n", qPrintable(e.message()));
        if (!e.detail().isEmpty()) std::fprintf(stderr, "  %s\n", qPrintable(e.detail()));
        return 1;
    } catch (const std::exception& e) {
        out.flush();
        std::fprintf(stderr, "kapro-admin: %s\n", e.what());
        return 1;
    }
}
