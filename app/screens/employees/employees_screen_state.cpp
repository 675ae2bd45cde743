#include "app/screens/employees/employees_screen_state.h"

#include "app/models/auth_failure.h"
#include "app/widgets/name_initial.h"
#include "plugins/document_db/error.h"
#include "plugins/identity/auth.h"

#include <algorithm>

namespace zelvanor {

EmployeesScreenState::Status EmployeesScreenState::status() const
{
    if (!m_employees)
        return Status::loading;
    return m_employees->isEmpty() ? Status::empty : Status::list;
}

const QList<AppUser> &EmployeesScreenState::employees() const
{
    static const QList<AppUser> none;
    return m_employees ? *m_employees : none;
}

QString EmployeesScreenState::tileLetter(const AppUser &employee)
{
    return nameInitial(employee.fullName);
}

int EmployeesScreenState::rowDelayMs(qsizetype index)
{
    return int(std::min<qsizetype>(index, 8)) * 50;
}

bool AddEmployeeState::begin()
{
    if (m_busy)
        return false;
    m_busy = true;
    m_errorText.clear();
    return true;
}

void AddEmployeeState::fail(const std::exception_ptr &error)
{
    m_busy = false;
    m_errorText = failureText(error);
}

QString AddEmployeeState::failureText(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const AuthFailure &failure) {
        return failure.message();
    } catch (const identity::AuthError &refused) {
        switch (refused.code()) {
        case identity::AuthErrorCode::InvalidEmail:
            // The sign-in address is made of the phone's digits.
            return QStringLiteral("ما انضاف العامل: رقم الهاتف لازم يكون بيه أرقام");
        case identity::AuthErrorCode::NetworkRequestFailed:
            return QStringLiteral("ما انضاف العامل: تأكد من الاتصال وحاول مرة ثانية");
        default:
            break;
        }
        return QStringLiteral("ما انضاف العامل: رفضت خدمة الدخول إنشاء الحساب");
    } catch (const docdb::DbError &) {
        // The sign-in identity may exist already, without the profile that makes it an account.
        return QStringLiteral("ما انضاف العامل: تعذر حفظ بياناته، تأكد من الاتصال وحاول مرة ثانية");
    } catch (...) {
    }
    return QStringLiteral("ما انضاف العامل، حاول مرة ثانية");
}

} // namespace zelvanor
