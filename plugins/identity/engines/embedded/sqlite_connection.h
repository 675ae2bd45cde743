#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace zelvanor::identity::embedded {

// One SQLite connection, used by one thread at a time. Failures throw AuthError (Internal).
class SqliteConnection
{
public:
    // Takes over an open handle.
    explicit SqliteConnection(sqlite3 *db) : m_db(db) {}
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection &) = delete;
    SqliteConnection &operator=(const SqliteConnection &) = delete;

    sqlite3 *handle() const { return m_db; }
    // Statements without parameters or results (pragmas, schema).
    void execute(const char *sql);
    [[noreturn]] void fail(const char *what) const;

private:
    sqlite3 *m_db = nullptr;
};

// A prepared statement with bound parameters (1-based, in order of bind calls).
class SqliteStatement
{
public:
    SqliteStatement(SqliteConnection &connection, const char *sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    SqliteStatement &bind(const QString &text);
    SqliteStatement &bind(const QByteArray &blob);
    SqliteStatement &bind(qint64 number);

    // True while a row is available.
    bool step();
    // Runs a statement that returns no rows.
    void run();
    int changes() const;

    QString text(int column) const;
    QByteArray blob(int column) const;
    qint64 integer(int column) const;
    bool isNull(int column) const;

private:
    SqliteConnection &m_connection;
    sqlite3_stmt *m_statement = nullptr;
    int m_nextParameter = 1;
};

// BEGIN IMMEDIATE on construction; rolled back unless committed.
class SqliteTransaction
{
public:
    explicit SqliteTransaction(SqliteConnection &connection);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction &) = delete;
    SqliteTransaction &operator=(const SqliteTransaction &) = delete;
    void commit();

private:
    SqliteConnection &m_connection;
    bool m_open = true;
};

} // namespace zelvanor::identity::embedded
