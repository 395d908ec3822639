#include "platform/env/RegistroEstacao.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// The log of a station whose settings live in a folder of the test's own.
class RegistroEstacaoTest : public testing::Test {
protected:
    void SetUp() override {
        const QString ini = QDir(pasta.path()).filePath("kapro-etiquetas.ini");
        QSettings s(ini, QSettings::IniFormat);
        s.setValue("Registro/TamanhoMaximoKB", 1);
        s.setValue("Registro/Arquivos", 2);
        s.sync();
        qputenv("KAPRO_CONFIG", ini.toLocal8Bit());
        kapro::env::reiniciaRegistro();
    }
    void TearDown() override {
        qunsetenv("KAPRO_CONFIG");
        kapro::env::reiniciaRegistro();
    }
    QStringList linhas(const QString& arquivo) {
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    QTemporaryDir pasta;
};

} // namespace

TEST_F(RegistroEstacaoTest, LinesBesideTheSettingsNeverASecret) {
    kapro::env::registra("conexão", "host=db1 user=OPERADOR password=kapro123 dbname=x");
    kapro::env::registra("login", "Senha: 'a b' e pwd=\"c d\" ficam fora");
    EXPECT_EQ(kapro::env::arquivoRegistro(), QDir(pasta.path()).filePath("kapro-etiquetas.log"));
    const QStringList l = linhas(kapro::env::arquivoRegistro());
    ASSERT_EQ(l.size(), 2);
    EXPECT_TRUE(l[0].contains(" conexão: host=db1 user=OPERADOR password=*** dbname=x")) << l[0].toStdString();
    EXPECT_FALSE(l.join('\n').contains("kapro123"));
    EXPECT_FALSE(l[1].contains("a b") || l[1].contains("c d")) << l[1].toStdString();
}

TEST(MascaraSegredos, KeysQuotedValuesAndConnectionUris) {
    const struct {
        const char* nome;
        QString texto, esperado;
    } casos[] = {
        {"libpq keywords", "host=db1 user=OP password=kapro123 dbname=x", "host=db1 user=OP password=*** dbname=x"},
        {"connection URI", "postgresql://operador:s3gr3d0@db1:5432/kapro?sslmode=require",
         "postgresql://operador:***@db1:5432/kapro?sslmode=require"},
        {"URI whose secret holds @", "falhou em postgres://u:a@b@c.local/db", "falhou em postgres://u:***@c.local/db"},
        {"URI without a secret stays", "postgresql://operador@db1/kapro", "postgresql://operador@db1/kapro"},
        {"URI secret in its query", "postgresql://db1/kapro?user=op&password=x1&sslmode=disable",
         "postgresql://db1/kapro?user=op&password=***&sslmode=disable"},
        {"quoted JSON secret", R"({"user": "op", "password": "a b\"c", "port": 5432})",
         R"({"user": "op", "password": "***", "port": 5432})"},
        {"JSON without blanks", R"({"senha":"x","db_password":"y"})", R"({"senha":"***","db_password":"***"})"},
        {"single quotes", "Senha: 'a b' e pwd=\"c d\" ficam fora", "Senha: '***' e pwd=\"***\" ficam fora"},
        {"a separator ends a bare value", "secret=abc,proximo=1", "secret=***,proximo=1"},
        {"nothing secret stays as it is", "caixa 000123 impressa na porta LPT1", "caixa 000123 impressa na porta LPT1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(kapro::env::mascaraSegredos(c.texto), c.esperado);
    }
}

TEST_F(RegistroEstacaoTest, RotatesBySizeKeepingTheConfiguredFilesAndNoLineIsTorn) {
    std::vector<std::thread> escritores;
    for (int t = 0; t < 4; ++t)
        escritores.emplace_back([t] {
            for (int i = 0; i < 60; ++i)
                kapro::env::registra("etiqueta", QString("tarefa %1 caixa %2 impressa").arg(t).arg(i, 4, 10, QChar('0')));
        });
    for (auto& e : escritores) e.join();
    const QString base = kapro::env::arquivoRegistro();
    EXPECT_TRUE(QFile::exists(base + ".1"));
    EXPECT_TRUE(QFile::exists(base + ".2"));
    EXPECT_FALSE(QFile::exists(base + ".3"));
    for (const QString& arquivo : {base, base + ".1", base + ".2"}) {
        EXPECT_LE(QFile(arquivo).size(), 1024 + 128) << arquivo.toStdString();
        for (const QString& linha : linhas(arquivo))
            EXPECT_TRUE(linha.endsWith(" impressa")) << linha.toStdString();
    }
}
