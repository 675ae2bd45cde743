/*
 * Turns a caught exception into a short Arabic message for the user. The exception_ptr overload
 * rethrows the error and passes any std::exception to the reference overload. That overload picks
 * the text by the exception's dynamic type and, for database and identity errors, by their error
 * code. Anything it does not recognise gets the generic unexpected-failure text.
 */
#include "app/services/failure_text.h"

#include "app/models/auth_failure.h"
#include "app/models/record_fields.h"
#include "plugins/document_db/error.h"
#include "plugins/identity/auth.h"

namespace zelvanor {

namespace {

const QString kNoConnection =
    QStringLiteral("ما أكو اتصال بالخادم، تأكد من الإنترنت وحاول مرة ثانية");
const QString kServerTrouble = QStringLiteral("الخادم ما كمّل الطلب، حاول مرة ثانية");
const QString kUnexpected = QStringLiteral("خلل غير متوقع، حاول مرة ثانية");

QString databaseReason(const docdb::DbError &error, const QString &notFoundText)
{
    // Unavailable reads as a connection problem and Internal as server trouble. A code with no
    // case here leaves the switch and also gets the server-trouble text.
    switch (error.code()) {
    case docdb::ErrorCode::NotFound:
        // An empty notFoundText means the caller gave no wording of its own, so the generic
        // gone-missing text is used.
        return notFoundText.isEmpty() ? QStringLiteral("المطلوب ما عاد موجود، يمكن انحذف")
                                      : notFoundText;
    case docdb::ErrorCode::AlreadyExists:
        return QStringLiteral("هذا موجود من قبل");
    case docdb::ErrorCode::InvalidArgument:
        return QStringLiteral("البيانات غير مقبولة، راجعها وحاول مرة ثانية");
    case docdb::ErrorCode::FailedPrecondition:
        return QStringLiteral("تغيّرت البيانات بنفس الوقت، حاول مرة ثانية");
    case docdb::ErrorCode::PermissionDenied:
        return QStringLiteral("الخادم رفض الطلب، هذا الحساب ما عنده صلاحية");
    case docdb::ErrorCode::Unavailable:
        return kNoConnection;
    case docdb::ErrorCode::Internal:
        return kServerTrouble;
    }
    return kServerTrouble;
}

QString identityReason(const identity::AuthError &error)
{
    using identity::AuthErrorCode;
    // Works like databaseReason: a failed network request reads as no connection, and any code
    // outside these cases falls to the server-trouble text below.
    switch (error.code()) {
    case AuthErrorCode::InvalidEmail:
        return QStringLiteral("اسم المستخدم غير صالح");
    case AuthErrorCode::InvalidCredential:
        return QStringLiteral("اليوزر أو كلمة السر غير صحيحة");
    case AuthErrorCode::UserDisabled:
        return QStringLiteral("هذا الحساب موقوف، راجع الإدارة");
    case AuthErrorCode::TooManyRequests:
        return QStringLiteral("محاولات كثيرة، انتظر شوية وحاول مرة ثانية");
    case AuthErrorCode::EmailAlreadyInUse:
        return QStringLiteral("هذا الحساب موجود من قبل");
    case AuthErrorCode::WeakPassword:
        return QStringLiteral("كلمة السر ضعيفة، لازم تكون 6 أحرف على الأقل");
    case AuthErrorCode::NetworkRequestFailed:
        return kNoConnection;
    case AuthErrorCode::UserNotFound:
        return QStringLiteral("الحساب غير موجود");
    case AuthErrorCode::Internal:
        return kServerTrouble;
    }
    return kServerTrouble;
}

} // namespace

QString failureReason(const std::exception &error, const QString &notFoundText)
{
    // The casts run in order and the first match wins. An AuthFailure already carries the text to
    // show, and a RecordReadError's own message is never shown.
    if (const auto *failure = dynamic_cast<const AuthFailure *>(&error))
        return failure->message();
    if (const auto *dbError = dynamic_cast<const docdb::DbError *>(&error))
        return databaseReason(*dbError, notFoundText);
    if (const auto *authError = dynamic_cast<const identity::AuthError *>(&error))
        return identityReason(*authError);
    if (dynamic_cast<const fields::RecordReadError *>(&error))
        return QStringLiteral("بيانات محفوظة بشكل غير صحيح، راجع الإدارة");
    return kUnexpected;
}

QString failureReason(const std::exception_ptr &error, const QString &notFoundText)
{
    try {
        // A null pointer skips the rethrow and ends at the unexpected-failure text. A thrown value
        // not derived from std::exception is swallowed by the catch-all, with the same result.
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception &thrown) {
        return failureReason(thrown, notFoundText);
    } catch (...) {
    }
    return kUnexpected;
}

} // namespace zelvanor
