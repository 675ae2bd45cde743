/*
 * Thin RAII wrappers over the SQLite C API. The connection closes its handle, statements finalize
 * on destruction and bind parameters in call order, and a transaction rolls back unless it is
 * committed. Every failure becomes an AuthError (Internal) carrying SQLite's message.
 */
#include "plugins/identity/engines/embedded/sqlite_connection.h"

#include "plugins/identity/auth.h"

#include <sqlite3.h>

namespace zelvanor::identity::embedded {

SqliteConnection::~SqliteConnection()
{
    // sqlite3_close_v2 defers the close until every statement still alive has been finalized.
    sqlite3_close_v2(m_db);
}

void SqliteConnection::execute(const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : "unknown error");
        sqlite3_free(error);
        throw AuthError(AuthErrorCode::Internal, QStringLiteral("database: %1").arg(message));
    }
}

void SqliteConnection::fail(const char *what) const
{
    throw AuthError(AuthErrorCode::Internal,
                    QStringLiteral("database %1: %2")
                        .arg(QString::fromUtf8(what), QString::fromUtf8(sqlite3_errmsg(m_db))));
}

SqliteStatement::SqliteStatement(SqliteConnection &connection, const char *sql)
    : m_connection(connection)
{
    if (sqlite3_prepare_v2(connection.handle(), sql, -1, &m_statement, nullptr) != SQLITE_OK)
        connection.fail("prepare");
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_statement);
}

SqliteStatement &SqliteStatement::bind(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, because utf8 is destroyed when this returns;
    // the parameter index moves on even when binding fails.
    if (sqlite3_bind_text(m_statement, m_nextParameter++, utf8.constData(), int(utf8.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK)
        m_connection.fail("bind");
    return *this;
}

SqliteStatement &SqliteStatement::bind(const QByteArray &blob)
{
    if (sqlite3_bind_blob(m_statement, m_nextParameter++, blob.constData(), int(blob.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK)
        m_connection.fail("bind");
    return *this;
}

SqliteStatement &SqliteStatement::bind(qint64 number)
{
    if (sqlite3_bind_int64(m_statement, m_nextParameter++, number) != SQLITE_OK)
        m_connection.fail("bind");
    return *this;
}

bool SqliteStatement::step()
{
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Any other result code, such as busy, constraint or I/O, throws; fail never returns, so no
    // value is needed here.
    m_connection.fail("step");
}

void SqliteStatement::run()
{
    while (step()) {
    }
}

int SqliteStatement::changes() const
{
    // Counts the rows changed by the connection's latest completed INSERT, UPDATE or DELETE, which
    // may not be this statement's.
    return sqlite3_changes(m_connection.handle());
}

QString SqliteStatement::text(int column) const
{
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    // The byte count is read after the text pointer; a NULL column gives an empty string.
    return QString::fromUtf8(data, sqlite3_column_bytes(m_statement, column));
}

QByteArray SqliteStatement::blob(int column) const
{
    const auto *data = static_cast<const char *>(sqlite3_column_blob(m_statement, column));
    return QByteArray(data, sqlite3_column_bytes(m_statement, column));
}

qint64 SqliteStatement::integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

bool SqliteStatement::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

SqliteTransaction::SqliteTransaction(SqliteConnection &connection) : m_connection(connection)
{
    // IMMEDIATE takes the write lock at once, so two connections setting up the same file cannot
    // both read it and then write.
    m_connection.execute("BEGIN IMMEDIATE");
}

SqliteTransaction::~SqliteTransaction()
{
    if (m_open)
        sqlite3_exec(m_connection.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteTransaction::commit()
{
    m_connection.execute("COMMIT");
    // m_open is cleared only once COMMIT succeeds, so a failed commit is still rolled back by the
    // destructor.
    m_open = false;
}

} // namespace zelvanor::identity::embedded
