#pragma once

#include "app/models/app_user.h"

#include <QList>
#include <QString>

#include <exception>
#include <optional>

namespace zelvanor {

// A shop's employees dialog: the live list and the add form (hidden, shown, busy).
class EmployeesDialogState
{
public:
    bool hasEmployees() const { return m_employees.has_value(); }
    const QList<AppUser> &employees() const;
    void setEmployees(QList<AppUser> employees) { m_employees = std::move(employees); }

    bool isFormVisible() const { return m_formVisible; }
    void showForm() { m_formVisible = true; }
    // Keeps what was typed and the error text; allowed while a save runs.
    void hideForm() { m_formVisible = false; }

    bool isBusy() const { return m_busy; }
    const QString &errorText() const { return m_errorText; }
    // Starts a save: false while one runs.
    bool begin();
    // The account exists: the form is hidden and its fields are to be cleared.
    void succeed();
    void fail(const std::exception_ptr &error);
    // A refused removal (the row stays): shown under the list until the next removal.
    void removalFailed(const std::exception_ptr &error);
    void removalStarted() { m_removalErrorText.clear(); }
    const QString &removalErrorText() const { return m_removalErrorText; }

    // The letter of an employee's tile: the name's first character, "؟" for no name.
    static QString tileLetter(const QString &fullName);

private:
    std::optional<QList<AppUser>> m_employees;
    bool m_formVisible = false;
    bool m_busy = false;
    QString m_errorText;
    QString m_removalErrorText;
};

} // namespace zelvanor
