#include "app/screens/admin/employees_dialog_state.h"

#include "app/screens/admin/admin_failure_text.h"

namespace zelvanor {

const QList<AppUser> &EmployeesDialogState::employees() const
{
    static const QList<AppUser> none;
    return m_employees ? *m_employees : none;
}

bool EmployeesDialogState::begin()
{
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
    m_errorText = failureText(error);
}

void EmployeesDialogState::removalFailed(const std::exception_ptr &error)
{
    m_removalErrorText = zelvanor::errorText(error);
}

QString EmployeesDialogState::tileLetter(const QString &fullName)
{
    if (fullName.isEmpty())
        return QStringLiteral("؟");
    // A letter outside the basic plane takes two code units.
    const qsizetype length = fullName.at(0).isHighSurrogate() && fullName.size() > 1 ? 2 : 1;
    return fullName.left(length);
}

} // namespace zelvanor
