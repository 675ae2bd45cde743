/*
 * Tests failureReason, which turns a caught exception into the Arabic text shown to the user. A
 * table pairs database errors, identity errors, an AuthFailure, a plain runtime_error and an empty
 * exception_ptr with the message each must produce. No library message in English may come
 * through. A second test shows that a caller's own wording replaces the text only for NotFound
 * errors.
 */
#include "app/models/auth_failure.h"
#include "app/services/failure_text.h"
#include "plugins/document_db/error.h"
#include "plugins/identity/auth.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace zelvanor;

namespace {

// Wraps any error type in an exception_ptr, so errors of different types fit in one table.
template<typename E> std::exception_ptr errorOf(E error)
{
    return std::make_exception_ptr(std::move(error));
}

// The message expected for every network failure, whether it comes from the database or from
// sign-in.
const QString kNoConnection =
    QStringLiteral("ما أكو اتصال بالخادم، تأكد من الإنترنت وحاول مرة ثانية");

} // namespace

TEST(FailureReason, NamesWhatTheUserCanDoAndNeverTheLibrarysWords)
{
    using docdb::DbError;
    using docdb::ErrorCode;
    using identity::AuthError;
    using identity::AuthErrorCode;
    // An English library message: the expected text never contains it.
    const QString english =
        QStringLiteral("failed to connect to all addresses; last error: UNKNOWN");
    // Each case pairs an error with the exact text failureReason must give for it.
    const struct
    {
        std::exception_ptr error;
        QString expected;
    } cases[] = {
        {errorOf(DbError(ErrorCode::Unavailable, english)), kNoConnection},
        {errorOf(DbError(ErrorCode::Unavailable, QStringLiteral("Socket closed"))), kNoConnection},
        {errorOf(AuthError(AuthErrorCode::NetworkRequestFailed, english)), kNoConnection},
        {errorOf(DbError(ErrorCode::PermissionDenied, QStringLiteral("Missing permissions"))),
         QStringLiteral("الخادم رفض الطلب، هذا الحساب ما عنده صلاحية")},
        {errorOf(DbError(ErrorCode::NotFound, QStringLiteral("no document to update"))),
         QStringLiteral("المطلوب ما عاد موجود، يمكن انحذف")},
        {errorOf(AuthError(AuthErrorCode::TooManyRequests)),
         QStringLiteral("محاولات كثيرة، انتظر شوية وحاول مرة ثانية")},
        {errorOf(AuthFailure(QStringLiteral("هذا الحساب موقوف، راجع الإدارة"))),
         QStringLiteral("هذا الحساب موقوف، راجع الإدارة")},
        {errorOf(std::runtime_error("bad_alloc somewhere")),
         QStringLiteral("خلل غير متوقع، حاول مرة ثانية")},
        {std::exception_ptr(), QStringLiteral("خلل غير متوقع، حاول مرة ثانية")},
    };
    // The last two cases show that an unknown exception and a null exception_ptr both get the
    // general "unexpected" text.
    for (const auto &c : cases)
        EXPECT_EQ(failureReason(c.error), c.expected);
}

TEST(FailureReason, AMissingDocumentTakesTheCallersWordsForIt)
{
    const docdb::DbError gone(docdb::ErrorCode::NotFound, QStringLiteral("no entity"));
    // For NotFound, the text passed by the caller is returned in place of the general "no longer
    // there" message.
    EXPECT_EQ(failureReason(gone, QStringLiteral("هذا المنتج انحذف")),
              QStringLiteral("هذا المنتج انحذف"));
    // Other failures keep their own reason whatever the caller names.
    const docdb::DbError offline(docdb::ErrorCode::Unavailable, QStringLiteral("x"));
    // For an Unavailable error, the connection text wins even when a caller's text is given.
    EXPECT_EQ(failureReason(offline, QStringLiteral("هذا المنتج انحذف")), kNoConnection);
}
