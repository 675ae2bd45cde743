#pragma once

#include "app/models/app_user.h"

#include <QList>
#include <QString>

#include <exception>
#include <optional>

namespace zelvanor {

// The employees section's list: nothing until the first list arrives (a stream error keeps it
// so), then the shop's employees, newest first.
class EmployeesScreenState
{
public:
    enum class Status { loading, empty, list };

    Status status() const;
    void setEmployees(QList<AppUser> employees) { m_employees = std::move(employees); }
    const QList<AppUser> &employees() const;

    // The letter of an employee's tile.
    static QString tileLetter(const AppUser &employee);
    // When row `index` starts its entrance: 50 ms a row, no later than the ninth row's.
    static int rowDelayMs(qsizetype index);

private:
    std::optional<QList<AppUser>> m_employees;
};

// The add dialog while it is open: its busy flag and the text shown above its buttons.
class AddEmployeeState
{
public:
    bool isBusy() const { return m_busy; }
    const QString &errorText() const { return m_errorText; }

    // Starts a save; false while one runs.
    bool begin();
    void succeed() { m_busy = false; }
    // The dialog stays open, usable again at once, with the reason shown.
    void fail(const std::exception_ptr &error);

    // What the dialog says about a creation that failed: an account failure's own message, a
    // clear reason for anything else, so nobody takes a missing account for a made one.
    static QString failureText(const std::exception_ptr &error);

private:
    bool m_busy = false;
    QString m_errorText;
};

} // namespace zelvanor
