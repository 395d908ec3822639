#pragma once

#include "SqlText.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

typedef struct pg_result PGresult;

namespace kapro::db {

class Database;
class DbHandle;

// A value bound to a statement parameter. Values always travel to the server as bound
// parameters, never as part of the statement's text.
class Param {
public:
    enum class Type { Unset, Null, Text, Integer, Real, DateTime };

    QString name() const { return name_; }
    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null || type_ == Type::Unset; }
    QVariant value() const { return value_; }

    void setAsString(const QString& v) { set(Type::Text, v); }
    void setAsInteger(qint64 v) { set(Type::Integer, v); }
    void setAsFloat(double v) { set(Type::Real, v); }
    void setAsDateTime(const QDateTime& v) { v.isValid() ? set(Type::DateTime, v) : clear(); }
    void clear() { set(Type::Null, {}); }
    // Picks the type from the variant: numbers, dates, texts; Null for an empty variant.
    void setValue(const QVariant& v);

private:
    friend class Query;
    explicit Param(QString name) : name_(std::move(name)) {}
    void set(Type t, QVariant v) { type_ = t; value_ = std::move(v); }
    QString name_;
    Type type_ = Type::Unset;
    QVariant value_;
};

class Query;

// One column of the current row of an open query.
class Field {
public:
    QString fieldName() const;
    bool isNull() const;
    QString asString() const;
    double asFloat() const;
    qint64 asInteger() const;
    QDateTime asDateTime() const;
    // Numbers as double (int for small integer columns), dates as QDateTime, texts as QString.
    QVariant value() const;
    // The column holds text (any type the layer does not convert to a number, Boolean or date);
    // known from the column's type, also when the query has no rows.
    bool isText() const;
    // What the column holds, known from its type also when the query has no rows.
    enum class Kind { Text, Number, DateTime, Boolean, Time };
    Kind kind() const;

private:
    friend class Query;
    Field(const Query* q, int column) : q_(q), column_(column) {}
    const char* raw() const;
    unsigned type() const;
    const Query* q_;
    int column_;
};

// A statement on a database component, written as lines with ":NAME" parameters.
class Query {
public:
    explicit Query(Database* db = nullptr);
    // Runs on the database component of that name in the default session ("Data_Base").
    explicit Query(const QString& databaseName);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    void setDatabase(Database* db);
    Database* database() const { return db_; }

    // The statement's text came from the database (a layout's statement, a parameter's): it runs
    // as exactly one statement (a second one in the text is an error) and read-only, the
    // read-only transaction travelling in the same flight as the statement.
    void setStoredStatement(bool stored) { stored_ = stored; }
    bool storedStatement() const { return stored_; }

    // The statement's lines. Changing them closes the query; values already bound to a
    // parameter of the same name are kept.
    const QStringList& sql() const { return lines_; }
    void setSql(const QStringList& lines);
    void setSql(const QString& text) { setSql(text.split('\n')); }
    void addLine(const QString& line);
    void clearSql() { setSql(QStringList{}); }
    QString text() const { return lines_.join('\n'); }

    Param& paramByName(const QString& name);
    Param* findParam(const QString& name);
    int paramCount();
    Param& param(int index);

    void open();
    // Runs the statement again (with the values bound now) and only then lets the old rows go:
    // when it fails, the query keeps the rows it had (a window keeps showing them).
    void reopen();
    void close();
    bool active() const { return result_ != nullptr; }
    // Runs a statement that returns no rows; rowsAffected() tells how many it touched.
    void execSql();
    int rowsAffected() const { return rowsAffected_; }

    bool eof() const;
    bool bof() const { return row_ <= 0; }
    bool isEmpty() const { return recordCount() == 0; }
    void first() { row_ = 0; }
    void next();
    void prior() { if (row_ > 0) --row_; }
    int recordCount() const;
    int recNo() const { return row_; }
    void setRecNo(int row) { row_ = row; }

    int fieldCount() const;
    Field field(int index) const;
    Field fieldByName(const QString& name) const;
    // -1 when the query has no such column.
    int fieldIndex(const QString& name) const;
    QStringList fieldNames() const;

private:
    friend class Field;
    friend class Database;
    void forgetDatabase() { close(); db_ = nullptr; }
    void prepareText();
    PGresult* run();
    PGresult* runStored(DbHandle& handle, const QByteArray& text, int n, const unsigned* types,
                        const char* const* values);

    Database* db_ = nullptr;
    QStringList lines_;
    bool parsed_ = false;
    SqlText parsedText_;
    std::vector<std::unique_ptr<Param>> params_;
    PGresult* result_ = nullptr;
    int row_ = 0;
    int rowsAffected_ = 0;
    bool stored_ = false;
};

} // namespace kapro::db
