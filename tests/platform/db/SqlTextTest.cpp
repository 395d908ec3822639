/*
 * Tests SqlText::parse, which rewrites ":name" placeholders as "$n" positions and returns the
 * server text with the distinct names in order of first use. The cases cover every spot where a
 * colon is not a placeholder.
 */
#include "platform/db/SqlText.h"

#include <gtest/gtest.h>

using kapro::db::SqlText;

namespace {

// One input with its expected server text and parameter names.
struct Case {
    const char* name;
    const char* text;
    const char* server;
    QStringList params;
};

// A repeated name in any case maps to one position and keeps its first spelling. "::" becomes a
// literal colon. Quoted strings, quoted identifiers, line and nested block comments, and
// dollar-quoted bodies are copied untouched. A name ends at the first character that is not part
// of an identifier.
const Case cases[] = {
    {"plain", "select 1", "select 1", {}},
    {"one name", "select * from t where a = :A", "select * from t where a = $1", {"A"}},
    {"repeated name, any case", "where a = :Seq or b = :SEQ or c = :seq", "where a = $1 or b = $1 or c = $1", {"Seq"}},
    {"numbered names", "where x = :1 and y = :2", "where x = $1 and y = $2", {"1", "2"}},
    {"double colon is a literal colon", "select 'a' || ::x", "select 'a' || :x", {}},
    {"colon in quotes", "select 'HH24:MI' , :h", "select 'HH24:MI' , $1", {"h"}},
    {"doubled quote inside quotes", "select 'it''s :no' , :yes", "select 'it''s :no' , $1", {"yes"}},
    {"quoted identifier", "select \"a:b\" from t where c = :c", "select \"a:b\" from t where c = $1", {"c"}},
    {"line comment", "select 1 -- :nope\nwhere a = :a", "select 1 -- :nope\nwhere a = $1", {"a"}},
    {"block comment", "/*PRG# 4902*/ select /* :nope */ :a", "/*PRG# 4902*/ select /* :nope */ $1", {"a"}},
    {"nested block comment", "/* a /* :x */ :y */ :z", "/* a /* :x */ :y */ $1", {"z"}},
    {"inactive marker block", "/*M(R) and a = ::a M(R)*/ :b", "/*M(R) and a = ::a M(R)*/ $1", {"b"}},
    {"dollar quoted body", "do $$ begin x := 1; end $$", "do $$ begin x := 1; end $$", {}},
    {"tagged dollar quote", "select $f$ :no $f$, :yes", "select $f$ :no $f$, $1", {"yes"}},
    {"lone colon", "select a : b", "select a : b", {}},
    {"name ends at punctuation", "f(:id_tabela_pcp),1,30)", "f($1),1,30)", {"id_tabela_pcp"}},
};

} // namespace

TEST(SqlText, ParametersQuotesAndComments) {
    for (const Case& c : cases) {
        // The text goes through fromUtf8 so the comparison works on the same characters the parser
        // sees.
        const SqlText t = SqlText::parse(QString::fromUtf8(c.text));
        EXPECT_EQ(t.serverText.toStdString(), c.server) << c.name;
        EXPECT_EQ(t.paramNames, c.params) << c.name;
    }
}
