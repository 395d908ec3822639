/*
 * Supports the label proof runs. Each run gets its own PostgreSQL database, copied from
 * kapro_modelo and dropped by the Banco object that made it. Superuser statements go through a
 * short-lived libpq connection each, while operator connections go through the platform session. A
 * kapro-printer-sink child process is started, and its announced ports are read from its output.
 * Stored box numbers are then compared with the boxes found in printed labels. Every failure ends
 * the process through falha, so callers never see an error return. A Banco must exist before an
 * Estacao is built on it.
 */
#include "Apoio.h"

#include "HostSession.h"
#include "platform/db/Database.h"
#include "platform/db/Session.h"
#include "platform/env/RegistroEstacao.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QSettings>
#include <QFile>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QThread>

#include <libpq-fe.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace prova {

namespace {

// An empty value counts as unset, and the run ends with a hint on how to start the services.
QString ambiente(const char* nome) {
    const QString v = qEnvironmentVariable(nome);
    if (v.isEmpty()) falha(QString("%1 não está definida: rode com as variáveis de tools/env.sh e os serviços de teste "
                                   "no ar (tools/services.sh start)")
                               .arg(nome));
    return v;
}

// No password is given: the superuser connects with host and port from the environment, e.g.
// dbname=prova_corte_4321.
QString conninfoSuper(const QString& banco) {
    return QString("host=%1 port=%2 dbname=%3 user=postgres")
        .arg(ambiente("KAPRO_TEST_PGHOST"), ambiente("KAPRO_TEST_PGPORT"), banco);
}

// Notice processor that drops server notices, such as the one DROP DATABASE IF EXISTS raises for
// an absent database.
void semAvisos(void*, const char*) {}

// Opens a fresh connection for each call and returns a result the caller must PQclear; a PGresult
// stays usable after PQfinish. Any connection or statement error ends the run.
PGresult* executa(const QString& banco, const QString& sql) {
    PGconn* c = PQconnectdb(conninfoSuper(banco).toUtf8().constData());
    PQsetNoticeProcessor(c, semAvisos, nullptr);
    if (PQstatus(c) != CONNECTION_OK) {
        const QString m = QString::fromUtf8(PQerrorMessage(c));
        PQfinish(c);
        falha("sem conexão com o banco " + banco + ": " + m);
    }
    // With several semicolon-separated statements, libpq runs them in one implicit transaction and
    // returns only the last result.
    PGresult* r = PQexec(c, sql.toUtf8().constData());
    const ExecStatusType st = PQresultStatus(r);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
        const QString m = QString::fromUtf8(PQresultErrorMessage(r));
        PQclear(r);
        PQfinish(c);
        // Only the first 200 characters of the SQL go into the message.
        falha(sql.left(200) + ": " + m);
    }
    PQfinish(c);
    return r;
}

} // namespace

// std::_Exit skips destructors and stdio flushing, hence the explicit fflush; an owned run
// database is therefore not dropped on failure.
void falha(const QString& mensagem) {
    std::fprintf(stderr, "FALHOU: %s\n", mensagem.toUtf8().constData());
    std::fflush(stderr);
    std::_Exit(1);
}

// The pid suffix keeps names apart across processes, e.g. prefix prova_corte in pid 4321 gives
// prova_corte_4321. Child processes reach the same database through existente.
Banco::Banco(const QString& prefixo) : nome_(QString("%1_%2").arg(prefixo).arg(getpid())) {
    // An empty statement only makes ambiente check KAPRO_TEST_PGHOST, so a missing variable fails
    // before any SQL is sent.
    exec(QString());  // checks the services before anything is made
    // Both statements run while connected to the postgres database, because a database cannot be
    // dropped or created from a connection to itself. Dropping first clears a leftover of the same
    // name, and FORCE ends its sessions.
    PQclear(executa("postgres", "DROP DATABASE IF EXISTS " + nome_ + " WITH (FORCE)"));
    PQclear(executa("postgres", "CREATE DATABASE " + nome_ + " TEMPLATE kapro_modelo"));
}

// The private default constructor plus dono_ = false makes the destructor leave this database
// alone.
Banco Banco::existente(const QString& nome) {
    Banco b;
    b.nome_ = nome;
    b.dono_ = false;
    return b;
}

// Moved-from objects have dono_ false, so only one object drops the database. Unlike executa, this
// path checks no status, so a failed drop neither reports nor exits.
Banco::~Banco() {
    if (!dono_) return;
    PGconn* c = PQconnectdb(conninfoSuper("postgres").toUtf8().constData());
    PQclear(PQexec(c, ("DROP DATABASE IF EXISTS " + nome_ + " WITH (FORCE)").toUtf8().constData()));
    PQfinish(c);
}

void Banco::exec(const QString& sql) const {
    if (sql.isEmpty()) {
        ambiente("KAPRO_TEST_PGHOST");
        return;
    }
    PQclear(executa(nome_, sql));
}

// PQgetvalue gives an empty string for SQL NULL. Zero rows give an empty list, so valor yields an
// empty QString whose toInt() is 0.
QStringList Banco::coluna(const QString& sql) const {
    PGresult* r = executa(nome_, sql);
    QStringList out;
    for (int i = 0; i < PQntuples(r); ++i) out << QString::fromUtf8(PQgetvalue(r, i, 0));
    PQclear(r);
    return out;
}

kapro::db::DbHandle* Banco::conectaOperador() const {
    kapro::db::DbHandle* h = kapro::db::Session::defaultSession().connect(
        QString("host=127.0.0.1 port=%1 dbname=%2 user=OPERADOR password=kapro").arg(ambiente("KAPRO_TEST_PGPORT"), nome_));
    host::preparaSessao(h, 1);
    return h;
}

// handle_ is declared before db_, so the connection exists before the Database is created and
// attached. The destructor deletes db_ before disconnecting.
Estacao::Estacao(const Banco& banco) : handle_(banco.conectaOperador()), db_(new kapro::db::Database("Data_Base")) {
    db_->attach(handle_);
}

Estacao::~Estacao() {
    delete db_;
    kapro::db::Session::defaultSession().disconnect(handle_);
}

Impressora::Impressora(bool pty) {
    QStringList args{"--port", "0", "--control", "0", "--dir", dir_.path()};
    if (pty) args << "--pty";
    processo_.start(QCoreApplication::applicationDirPath() + "/kapro-printer-sink", args);
    QElapsedTimer relogio;
    relogio.start();
    QByteArray saida;
    while (!saida.contains("pronta\n") && relogio.elapsed() < 10000 && processo_.state() != QProcess::NotRunning) {
        processo_.waitForReadyRead(200);
        saida += processo_.readAllStandardOutput();
    }
    if (!saida.contains("pronta\n")) falha("kapro-printer-sink não partiu: " + QString::fromUtf8(saida));
    for (const QByteArray& linha : saida.split('\n')) {
        const QList<QByteArray> p = linha.split(' ');
        if (p.size() != 2) continue;
        if (p[0] == "tcp") porta_ = quint16(p[1].split(':').value(1).toUInt());
        if (p[0] == "controle") controle_ = quint16(p[1].split(':').value(1).toUInt());
        if (p[0] == "pty") pty_ = QString::fromLocal8Bit(p[1]);
    }
}

// Members are destroyed after this body and in reverse order, so the process is reaped before dir_
// removes the folder.
Impressora::~Impressora() {
    processo_.kill();
    processo_.waitForFinished(5000);
}

// Each command uses a new connection and reads one reply line. Any reply not starting with "ok",
// including an empty one after a 5 s silence, ends the run.
QString Impressora::comando(const QString& linha) const {
    QTcpSocket s;
    s.connectToHost("127.0.0.1", controle_);
    if (!s.waitForConnected(5000)) falha("o controle do kapro-printer-sink não responde");
    s.write((linha + '\n').toUtf8());
    while (!s.canReadLine() && s.waitForReadyRead(5000)) {
    }
    const QString r = QString::fromUtf8(s.readLine()).trimmed();
    if (!r.startsWith("ok")) falha("kapro-printer-sink recusou \"" + linha + "\": " + r);
    return r;
}

QStringList Impressora::etiquetas(const QString& tipo) const { return etiquetasNaPasta(pasta(), tipo); }

// Files come sorted by name; a file that cannot be opened is skipped silently, e.g. tipo "prn"
// matches etiqueta-3.prn.
QStringList etiquetasNaPasta(const QString& pasta, const QString& tipo) {
    QStringList out;
    const QDir d(pasta);
    for (const QString& n : d.entryList({"etiqueta-*." + tipo}, QDir::Files, QDir::Name)) {
        QFile f(d.filePath(n));
        if (f.open(QIODevice::ReadOnly)) out << QString::fromUtf8(f.readAll());
    }
    return out;
}

// The label thread calls this while the test reads. The counter is atomic, and the list is guarded
// by m_.
void EfeitosContados::MostraMensagemSincronizada(const QString& texto, int, bool) {
    ++mensagens_;
    std::lock_guard l(m_);
    textos_ << texto;
}

QStringList EfeitosContados::textos() const {
    std::lock_guard l(m_);
    return textos_;
}

// The statements go through one PQexec, so the three inserts are stored together or not at all.
void criaLayouts(const Banco& banco) {
    banco.exec(R"SQL(
        INSERT INTO kapro_ven.layout_exp (id_layout_exp, descricao, sql, ativo, novo_layout, layout_etiqueta)
        VALUES (990, 'Prova - modelo', 'SELECT numero_caixa FROM kapro_pcp.lote_entrada WHERE id_lote_entrada = :ID_LOTE_ENTRADA',
                1, 1, '^XA^FD<<NUMERO_CAIXA>>^FS^XZ'),
               (991, 'Prova - clássico', 'SELECT numero_caixa FROM kapro_pcp.lote_entrada WHERE id_lote_entrada = :ID_LOTE_ENTRADA',
                1, 0, NULL);
        INSERT INTO kapro_ven.layout_exp_registro VALUES (9911, 991, 1, 0);
        INSERT INTO kapro_ven.layout_exp_campo (id_layout_exp_campo, id_layout_exp_registro, ordem, tipo, conteudo)
        VALUES (99111, 9911, 1, 'C', '^XA^FD'), (99112, 9911, 2, 'V', 'NUMERO_CAIXA'), (99113, 9911, 3, 'C', '^FS^XZ');
    )SQL");
}

// Production and print dates are today at midnight; validity is 45 days later.
TEtiqueta trabalhoDemo(const QString& terminal) {
    TEtiqueta e;
    e.geraLoteEntrada = true;
    e.imprimeTesteira = true;
    e.qtdEtiquetas = 1;
    e.sequencialProduto = 1;
    e.codigoProduto = "1001";
    e.idTabelaPcp = 1001.0;
    e.idItemTabelaPcp = 10011.0;
    e.idLinhaProducao = 1;
    e.codigoEmpresa = 1.0;
    e.origemProcessoLinha = "D";
    e.operacaoProcessoTela = "PR";
    e.pesoLiquido = 18.25;
    e.pesoBruto = 19.3;
    e.tara = 1.05;
    e.qtdPC = 10;
    const QDateTime hoje(QDate::currentDate(), QTime(0, 0));
    e.dataProducao = e.dataImpressa = hoje;
    e.dataValidade = hoje.addDays(45);
    e.tipoMovimento = 100;
    e.especieMovimento = "PRD";
    e.tipoEmbalagem = 1.0;
    e.nomeTerminal = terminal;
    e.idLayoutImpressao = 990;
    return e;
}

// Only the first ^FD…^FS pair counts, e.g. "^XA^FDC12-3^FS^XZ" gives "C12-3". Text without a match
// gives an empty string.
QString caixaDaEtiqueta(const QString& etiqueta) {
    static const QRegularExpression re("\\^FD([^\\^]*)\\^FS");
    return re.match(etiqueta).captured(1);
}

// The printed boxes are read again every 100 ms for up to 10 s. Polling stops as soon as every
// stored box appears. The last result is returned even if boxes are still missing. Extra printed
// boxes never prolong the wait.
Promessa confere(const Banco& banco, const QString& terminal, const std::function<QStringList()>& caixasImpressas) {
    // A printer stores a label once its job has ended (the spooler's backend, the end of a
    // device's label): the last ones may still be on their way.
    QElapsedTimer relogio;
    relogio.start();
    Promessa p;
    do {
        p = confere(banco, terminal, caixasImpressas());
        if (p.guardadasSemBytes.isEmpty()) break;
        QThread::msleep(100);
    } while (relogio.elapsed() < 10000);
    return p;
}

Promessa confere(const Banco& banco, const QString& terminal, const QStringList& caixasImpressas) {
    Promessa p;
    const QStringList guardadas =
        banco.coluna("SELECT numero_caixa FROM kapro_pcp.lote_entrada WHERE nome_terminal = '" + terminal + "'");
    const QStringList motivos = banco.coluna(
        "SELECT numero_caixa || ' ' || motivo FROM kapro_pcp.lote_entrada_cancelado WHERE nome_terminal = '" + terminal + "'");
    p.guardadas = int(guardadas.size());
    p.devolvidas = int(motivos.size());
    p.naImpressora = int(caixasImpressas.size());
    // Sets serve the lookups; a box printed twice still counts twice in naImpressora.
    const QSet<QString> impressas(caixasImpressas.begin(), caixasImpressas.end());
    const QSet<QString> registradas(guardadas.begin(), guardadas.end());
    for (const QString& c : guardadas)
        if (!impressas.contains(c)) p.guardadasSemBytes << c;
    for (const QString& c : caixasImpressas)
        if (!registradas.contains(c)) p.bytesSemRegistro << c;
    // "C12-3 02-sem papel" adds to motivos["02"]. A reason 07, a box with spaces, or a NULL reason
    // (the concatenation is then NULL, read as "") goes to devolucoesSemMotivo.
    static const QRegularExpression numerado("^\\S+ (0[1-6])-");
    for (const QString& m : motivos) {
        const auto r = numerado.match(m);
        if (!r.hasMatch())
            p.devolucoesSemMotivo << m;
        else
            ++p.motivos[r.captured(1)];
    }
    return p;
}

QString registroDaProva(const QString& pasta) {
    const QString ini = pasta + "/kapro-etiquetas.ini";
    const QString atual = qEnvironmentVariable("KAPRO_CONFIG");
    // QFile::copy does not overwrite, so an ini already in pasta is kept and only its two keys
    // change.
    if (!atual.isEmpty()) QFile::copy(atual, ini);
    const QString arquivo = pasta + "/kapro-etiquetas.log";
    {
        // The scope destroys the QSettings, writing the file, before KAPRO_CONFIG points at it and
        // reiniciaRegistro runs. 100 * 1024 KB is 100 MiB.
        QSettings s(ini, QSettings::IniFormat);
        s.setValue("Registro/Arquivo", arquivo);
        s.setValue("Registro/TamanhoMaximoKB", 100 * 1024);
    }
    qputenv("KAPRO_CONFIG", ini.toLocal8Bit());
    kapro::env::reiniciaRegistro();
    return arquivo;
}

QStringList devolucoesNoRegistro(const QString& arquivo, const QString& prefixo) {
    QStringList caixas;
    QFile f(arquivo);
    // A missing or unreadable log gives an empty list.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return caixas;
    // The box is the word between " devolução: caixa " and the next space, e.g. prefix "C12-"
    // keeps C12-3.
    static const QRegularExpression linha(" devolução: caixa (\\S+) ");
    while (!f.atEnd()) {
        const auto r = linha.match(QString::fromUtf8(f.readLine()));
        if (r.hasMatch() && r.captured(1).startsWith(prefixo)) caixas << r.captured(1);
    }
    return caixas;
}

} // namespace prova
