#include "app/screens/admin/admin_failure_text.h"

#include "app/models/auth_failure.h"
#include "plugins/document_db/error.h"

namespace zelvanor {

namespace {

QString textOf(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const AuthFailure &failure) {
        return failure.message();
    } catch (const docdb::DbError &dbError) {
        return dbError.message();
    } catch (const std::exception &other) {
        return QString::fromUtf8(other.what());
    } catch (...) {
    }
    return {};
}

} // namespace

QString errorText(const std::exception_ptr &error)
{
    return QStringLiteral("صار خطأ: ") + textOf(error);
}

QString failureText(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const AuthFailure &failure) {
        return failure.message();
    } catch (...) {
    }
    return errorText(error);
}

} // namespace zelvanor
