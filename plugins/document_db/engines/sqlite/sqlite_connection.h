#pragma once

#include <QByteArray>
#include <QString>

#include <sqlite3.h>

#include <memory>

namespace zelvanor::docdb::sqlite {

class Statement;

// One SQLite connection. Failures are thrown as DbError.
class Connection
{
public:
    Connection() = default;
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    ~Connection();

    // Takes over an open handle, closing any held before.
    void adopt(sqlite3 *db);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    sqlite3 *handle() const { return m_db; }

    // Runs constant SQL text (no input ever goes into it).
    void execute(const char *sql);
    qint64 integerPragma(const char *sql);
    qint64 changes() const { return sqlite3_changes64(m_db); }

    [[noreturn]] void fail(int rc, const char *what) const;

    // Constant SQL run often (a transaction's begin and end), prepared once.
    enum class Often { BeginRead, BeginWrite, Commit, Rollback };
    void run(Often which);

private:
    sqlite3 *m_db = nullptr;
    std::unique_ptr<Statement> m_often[4];
};

// A prepared statement with bound parameters, reusable after reset().
class Statement
{
public:
    Statement(Connection &connection, const char *sql);
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    ~Statement();

    Statement &bind(int index, qint64 value);
    Statement &bind(int index, const QString &value);
    Statement &bindText(int index, const QByteArray &utf8);
    Statement &bindBlob(int index, const QByteArray &value);
    // True while a row is available.
    bool step();
    void run(); // step to the end
    void reset();

    qint64 columnInteger(int column) const { return sqlite3_column_int64(m_statement, column); }
    bool columnIsNull(int column) const
    {
        return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
    }
    QString columnText(int column) const;
    // UTF-8, pointing into SQLite's buffer: valid until the next step or reset.
    QByteArrayView columnTextView(int column) const
    {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
        return QByteArrayView(text, sqlite3_column_bytes(m_statement, column));
    }
    // Points into SQLite's buffer: valid until the next step or reset.
    QByteArray columnBlobView(int column) const;

private:
    Connection &m_connection;
    sqlite3_stmt *m_statement = nullptr;
};

// Resets a reused statement before and after one use, even when the use throws.
class StatementUse
{
public:
    explicit StatementUse(Statement &statement) : m_statement(statement) { m_statement.reset(); }
    StatementUse(const StatementUse &) = delete;
    StatementUse &operator=(const StatementUse &) = delete;
    ~StatementUse() { m_statement.reset(); }
    Statement *operator->() const { return &m_statement; }
    Statement &operator*() const { return m_statement; }

private:
    Statement &m_statement;
};

// BEGIN IMMEDIATE / BEGIN ... COMMIT, rolled back in the destructor unless committed.
class Transaction
{
public:
    enum class Kind { Read, Write };
    Transaction(Connection &connection, Kind kind);
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    ~Transaction();
    void commit();

private:
    Connection &m_connection;
    bool m_open = true;
};

} // namespace zelvanor::docdb::sqlite
