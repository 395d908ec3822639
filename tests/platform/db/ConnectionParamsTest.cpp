/*
 * Tests params::toLibpq, which turns the station's "NAME=value" lines into libpq keyword pairs,
 * along with the case-insensitive value, setValue and names helpers.
 */
#include "platform/db/ConnectionParams.h"

#include <gtest/gtest.h>

#include <map>

namespace params = kapro::db::params;

namespace {
// The pairs are collected into a sorted map, so a comparison ignores order; a key produced twice
// keeps its last value.
std::map<std::string, std::string> libpq(const QStringList& lines) {
    std::map<std::string, std::string> m;
    for (auto& [k, v] : params::toLibpq(lines)) m[k] = v;
    return m;
}
} // namespace

// SERVER NAME splits into a host, an optional ":port" and an optional "/dbname". A host starting
// with '/' is a socket directory, and its slashes stay part of the host.
TEST(ConnectionParams, ServerNameForms) {
    struct Case {
        QString server;
        std::map<std::string, std::string> expected;
    } cases[] = {
        {"db1", {{"host", "db1"}}},
        {"db1:5433", {{"host", "db1"}, {"port", "5433"}}},
        {"db1:5433/kapro", {{"host", "db1"}, {"port", "5433"}, {"dbname", "kapro"}}},
        {"db1/kapro", {{"host", "db1"}, {"dbname", "kapro"}}},
        {"/run/pg:5432/kapro", {{"host", "/run/pg"}, {"port", "5432"}, {"dbname", "kapro"}}},
        {"/run/pg", {{"host", "/run/pg"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(libpq({"SERVER NAME=" + c.server}), c.expected) << c.server.toStdString();
}

// "user name" becomes user. A value is split at the first '=', so the password keeps "x=y".
// LANGUAGE, DEFAULT COMPANY and NET PROTOCOL are left out, while libpq keywords such as sslmode
// and port pass through.
TEST(ConnectionParams, NamesMapAndForeignEntriesStayOut) {
    const auto m = libpq({"SERVER NAME=db1/kapro", "user name=OPERADOR", "PASSWORD=x=y", "LANGUAGE=2",
                          "DEFAULT COMPANY=1", "NET PROTOCOL=TNS", "sslmode=disable", "PORT=6000"});
    const std::map<std::string, std::string> expected{{"host", "db1"},        {"dbname", "kapro"},
                                                      {"user", "OPERADOR"},   {"password", "x=y"},
                                                      {"sslmode", "disable"}, {"port", "6000"}};
    EXPECT_EQ(m, expected);
}

TEST(ConnectionParams, ValuesByNameIgnoreCase) {
    QStringList lines{"LANGUAGE=3", "SERVER NAME=a"};
    EXPECT_EQ(params::value(lines, "language"), "3");
    EXPECT_EQ(params::value(lines, "MISSING"), "");
    // An existing line is replaced in place, and its name takes the spelling used in the call. A
    // missing name is appended at the end.
    params::setValue(lines, "server name", "b");
    params::setValue(lines, "PASSWORD", "p");
    EXPECT_EQ(lines, (QStringList{"LANGUAGE=3", "server name=b", "PASSWORD=p"}));
    EXPECT_EQ(params::names(lines), (QStringList{"LANGUAGE", "server name", "PASSWORD"}));
}
