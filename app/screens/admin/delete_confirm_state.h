#pragma once

#include <QString>

#include <exception>

namespace zelvanor {

// The confirmation before a whole shop account is deleted: the owner's phone typed again,
// the deletion's progress, and the error of a failed attempt (which may be retried).
class DeleteConfirmState
{
public:
    explicit DeleteConfirmState(QString ownerPhone) : m_ownerPhone(std::move(ownerPhone)) {}

    void setConfirmationText(QString text) { m_confirmation = std::move(text); }
    // The typed text without surrounding white space equals the phone exactly.
    bool matches() const;
    bool canDelete() const { return matches() && !m_busy; }
    bool canCancel() const { return !m_busy; }

    bool isBusy() const { return m_busy; }
    const QString &errorText() const { return m_errorText; }
    const QString &progressText() const { return m_progressText; }

    // Starts a deletion: false unless it may start now.
    bool begin();
    // The collection being emptied and how many of its documents are gone; an empty name is
    // the last step (the shop, its manager's profile and stored code).
    void progress(const QString &collection, qsizetype deleted);
    void fail(const std::exception_ptr &error);

    static QString titleText(const QString &storeName);
    static QString promptText(const QString &ownerPhone);

private:
    QString m_ownerPhone;
    QString m_confirmation;
    bool m_busy = false;
    QString m_errorText;
    QString m_progressText;
};

} // namespace zelvanor
