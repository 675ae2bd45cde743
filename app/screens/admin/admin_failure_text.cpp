#include "app/screens/admin/admin_failure_text.h"

#include "app/models/auth_failure.h"
#include "app/services/failure_text.h"

namespace zelvanor {

QString errorText(const std::exception_ptr &error)
{
    return QStringLiteral("صار خطأ: ") + failureReason(error);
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
