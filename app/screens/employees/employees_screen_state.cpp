/*
 * Implements the employees list's status and row timing, and the add dialog's busy flag and
 * failure text.
 */
#include "app/screens/employees/employees_screen_state.h"

#include "app/models/auth_failure.h"
#include "app/services/failure_text.h"
#include "app/widgets/name_initial.h"
#include "plugins/identity/auth.h"

#include <algorithm>

namespace zelvanor {

EmployeesScreenState::Status EmployeesScreenState::status() const
{
    // No list delivered yet means loading; a delivered empty list means empty.
    if (!m_employees)
        return Status::loading;
    return m_employees->isEmpty() ? Status::empty : Status::list;
}

const QList<AppUser> &EmployeesScreenState::employees() const
{
    // A static empty list, so the returned reference stays valid before the first delivery.
    static const QList<AppUser> none;
    return m_employees ? *m_employees : none;
}

QString EmployeesScreenState::tileLetter(const AppUser &employee)
{
    return nameInitial(employee.fullName);
}

int EmployeesScreenState::rowDelayMs(qsizetype index)
{
    // Index 2 gives 100 ms; index 20 is capped at 8 and gives 400 ms.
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
        // Rethrown only to sort the failure by type; other AuthError codes and any other exception
        // fall through to the generic prefix and failureReason.
        std::rethrow_exception(error);
    } catch (const AuthFailure &failure) {
        return failure.message();
    } catch (const identity::AuthError &refused) {
        // The sign-in address is made of the phone's digits.
        if (refused.code() == identity::AuthErrorCode::InvalidEmail)
            return QStringLiteral("ما انضاف العامل: رقم الهاتف لازم يكون بيه أرقام");
    } catch (...) {
    }
    return QStringLiteral("ما انضاف العامل: ") + failureReason(error);
}

} // namespace zelvanor
