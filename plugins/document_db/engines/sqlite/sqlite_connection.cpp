/*
 * Wraps SQLite's C interface so every failure becomes a thrown DbError. Connection owns the
 * database handle and lazily prepares the four transaction statements it runs often. Statement
 * owns one prepared statement and reports failures through the Connection that made it.
 * Transaction begins on construction and rolls back on destruction unless commit succeeded.
 * Statements refer to their Connection, so they must be destroyed before it, which close arranges
 * for the statements the Connection itself holds.
 */
#include "plugins/document_db/engines/sqlite/sqlite_connection.h"

#include "plugins/document_db/error.h"

namespace zelvanor::docdb::sqlite {

Connection::~Connection()
{
    close();
}

void Connection::adopt(sqlite3 *db)
{
    close();
    m_db = db;
}

void Connection::close()
{
    // The cached statements are finalized before the handle closes, since each refers back to this
    // Connection.
    for (auto &statement : m_often)
        statement.reset();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

void Connection::execute(const char *sql)
{
    char *error = nullptr;
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &error);
    // sqlite3_free accepts null, so the message is freed whether or not there was one; fail reads
    // the error text from the handle instead.
    sqlite3_free(error);
    if (rc != SQLITE_OK)
        fail(rc, sql);
}

void Connection::run(Often which)
{
    // kSql is indexed by the enum, so its order must match Often's: BeginRead, BeginWrite, Commit,
    // Rollback.
    static constexpr const char *kSql[] = {"BEGIN", "BEGIN IMMEDIATE", "COMMIT", "ROLLBACK"};
    std::unique_ptr<Statement> &statement = m_often[int(which)];
    if (!statement)
        statement = std::make_unique<Statement>(*this, kSql[int(which)]);
    // Resetting before and after leaves no step or binding from an earlier, possibly failed, use
    // and leaves the statement idle once it has run.
    statement->reset();
    statement->run();
    statement->reset();
}

qint64 Connection::integerPragma(const char *sql)
{
    Statement statement(*this, sql);
    return statement.step() ? statement.columnInteger(0) : 0;
}

void Connection::fail(int rc, const char *what) const
{
    // Extended result codes keep the primary code in their low 8 bits, so masking classifies them
    // as well.
    const int primary = rc & 0xff;
    ErrorCode code = ErrorCode::Internal;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_CANTOPEN ||
        primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_READONLY)
        code = ErrorCode::Unavailable;
    const QString detail =
        m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
    QString message = QStringLiteral("database error (%1) in \"%2\": %3")
                          .arg(rc)
                          .arg(QString::fromUtf8(what), detail);
    // A damaged or foreign file gets its own message without the SQL text; the code stays
    // Internal.
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
        message = QStringLiteral("the database file is damaged: ") + detail;
    throw DbError(code, message);
}

Statement::Statement(Connection &connection, const char *sql) : m_connection(connection)
{
    // SQLITE_PREPARE_PERSISTENT tells SQLite the statement will be kept and reused.
    const int rc = sqlite3_prepare_v3(connection.handle(), sql, -1, SQLITE_PREPARE_PERSISTENT,
                                      &m_statement, nullptr);
    if (rc != SQLITE_OK)
        connection.fail(rc, sql);
}

Statement::~Statement()
{
    sqlite3_finalize(m_statement);
}

Statement &Statement::bind(int index, qint64 value)
{
    if (const int rc = sqlite3_bind_int64(m_statement, index, value); rc != SQLITE_OK)
        m_connection.fail(rc, "bind");
    return *this;
}

Statement &Statement::bind(int index, const QString &value)
{
    return bindText(index, value.toUtf8());
}

Statement &Statement::bindText(int index, const QByteArray &utf8)
{
    // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because bind(QString) passes a
    // temporary UTF-8 array.
    const int rc = sqlite3_bind_text64(m_statement, index, utf8.constData(), utf8.size(),
                                       SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc != SQLITE_OK)
        m_connection.fail(rc, "bind");
    return *this;
}

Statement &Statement::bindBlob(int index, const QByteArray &value)
{
    const int rc =
        sqlite3_bind_blob64(m_statement, index, value.constData(), value.size(), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK)
        m_connection.fail(rc, "bind");
    return *this;
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The statement is reset before throwing so it can be stepped again after the error.
    sqlite3_reset(m_statement);
    m_connection.fail(rc, sqlite3_sql(m_statement));
}

void Statement::run()
{
    while (step()) {
    }
}

void Statement::reset()
{
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

QString Statement::columnText(int column) const
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(m_statement, column));
}

QByteArray Statement::columnBlobView(int column) const
{
    const auto *data = static_cast<const char *>(sqlite3_column_blob(m_statement, column));
    return QByteArray::fromRawData(data, sqlite3_column_bytes(m_statement, column));
}

Transaction::Transaction(Connection &connection, Kind kind) : m_connection(connection)
{
    m_connection.run(kind == Kind::Write ? Connection::Often::BeginWrite
                                         : Connection::Often::BeginRead);
}

Transaction::~Transaction()
{
    // m_open is cleared only after COMMIT succeeds, so a commit that throws still rolls back here.
    if (!m_open)
        return;
    try {
        m_connection.run(Connection::Often::Rollback);
    } catch (const DbError &) {
        // Nothing left to undo (SQLite may already have rolled back on the error).
    }
}

void Transaction::commit()
{
    m_connection.run(Connection::Often::Commit);
    m_open = false;
}

} // namespace zelvanor::docdb::sqlite
