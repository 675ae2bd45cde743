#pragma once

#include <QString>

#include <exception>
#include <string>

namespace zelvanor::docdb {

enum class ErrorCode {
    NotFound,
    AlreadyExists,
    InvalidArgument,
    FailedPrecondition,
    PermissionDenied,
    Unavailable,
    Internal,
};

// "not-found", "invalid-argument", ...: the database service's own code names.
QString errorCodeName(ErrorCode code);

// Every failure of the database client: thrown from operations, passed to listeners.
class DbError : public std::exception
{
public:
    DbError(ErrorCode code, QString message);

    ErrorCode code() const { return m_code; }
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    ErrorCode m_code;
    QString m_message;
    std::string m_what;
};

} // namespace zelvanor::docdb
