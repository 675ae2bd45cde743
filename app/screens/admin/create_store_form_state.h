#pragma once

#include <QString>

#include <exception>

namespace zelvanor {

// The six texts of a new shop account, exactly as typed.
struct CreateStoreInput
{
    QString storeName;
    QString ownerName;
    QString email;
    QString ownerPhone;
    QString username;
    QString password;
};

// The create-shop-account dialog: form (idle or busy, maybe with an error) until the account
// exists, then the success view with the sign-in number and code to hand to the customer.
class CreateStoreFormState
{
public:
    enum class View { form, success };

    View view() const { return m_view; }
    bool isBusy() const { return m_busy; }
    const QString &errorText() const { return m_errorText; }
    const QString &createdPhone() const { return m_createdPhone; }
    const QString &createdCode() const { return m_createdCode; }

    // Starts a creation: false (nothing to do) while one runs or after success.
    bool begin();
    void succeed(const CreateStoreInput &input);
    // An account failure's message as it is, any other error after "صار خطأ: ".
    void fail(const std::exception_ptr &error);

private:
    View m_view = View::form;
    bool m_busy = false;
    QString m_errorText;
    QString m_createdPhone;
    QString m_createdCode;
};

} // namespace zelvanor
