/*
 * Holds the employees dialog's list and form flags. A save is a begin() that returns true,
 * followed by exactly one of succeed() or fail(). Removal errors are kept apart from the form's
 * error text.
 */
#include "app/screens/admin/employees_dialog_state.h"

#include "app/screens/admin/admin_failure_text.h"
#include "app/widgets/name_initial.h"

namespace zelvanor {

const QList<AppUser> &EmployeesDialogState::employees() const
{
    // Before the first setEmployees there is no list. This shared empty one lets callers iterate
    // without checking hasEmployees().
    static const QList<AppUser> none;
    return m_employees ? *m_employees : none;
}

bool EmployeesDialogState::begin()
{
    // A second begin() during a save returns false and leaves the running save's state untouched.
    if (m_busy)
        return false;
    m_busy = true;
    m_errorText.clear();
    return true;
}

void EmployeesDialogState::succeed()
{
    m_busy = false;
    m_formVisible = false;
}

void EmployeesDialogState::fail(const std::exception_ptr &error)
{
    m_busy = false;
    // Unlike succeed(), this leaves the form visible so the typed text can be corrected.
    m_errorText = failureText(error);
}

void EmployeesDialogState::removalFailed(const std::exception_ptr &error)
{
    // The namespace prefix is needed because the member errorText() would otherwise hide the free
    // function.
    m_removalErrorText = zelvanor::errorText(error);
}

QString EmployeesDialogState::tileLetter(const QString &fullName)
{
    return nameInitial(fullName);
}

} // namespace zelvanor
