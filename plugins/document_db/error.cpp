/*
 * Turns error codes into their short names and builds each DbError's what() text from the
 * bracketed code name and the message, so the text is fixed once, at construction.
 */
#include "plugins/document_db/error.h"

namespace zelvanor::docdb {

QString errorCodeName(ErrorCode code)
{
    switch (code) {
    case ErrorCode::NotFound: return QStringLiteral("not-found");
    case ErrorCode::AlreadyExists: return QStringLiteral("already-exists");
    case ErrorCode::InvalidArgument: return QStringLiteral("invalid-argument");
    case ErrorCode::FailedPrecondition: return QStringLiteral("failed-precondition");
    case ErrorCode::PermissionDenied: return QStringLiteral("permission-denied");
    case ErrorCode::Unavailable: return QStringLiteral("unavailable");
    case ErrorCode::Internal: return QStringLiteral("internal");
    }
    // Reached only for a value outside the listed enumerators, such as one cast from an integer.
    return QStringLiteral("unknown");
}

DbError::DbError(ErrorCode code, QString message)
    : m_code(code), m_message(std::move(message)),
      m_what(("[" + errorCodeName(code) + "] " + m_message).toStdString())
{
}

} // namespace zelvanor::docdb
