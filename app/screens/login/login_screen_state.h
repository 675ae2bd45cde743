#pragma once

#include <QString>

#include <optional>

namespace zelvanor {

// The sign-in page's rules: what a press of "دخول" checks, what it sends and what a refusal
// shows. The page holds the field texts; this holds the messages and the busy flag.
class LoginScreenState
{
public:
    struct Credentials
    {
        QString username; // trimmed
        QString password; // exactly as typed
    };

    // Validates the typed texts and clears the form message. Returns what to send, and sets
    // the busy flag; none when a field is empty (the page shakes) or a sign-in is under way.
    std::optional<Credentials> submit(const QString &usernameText, const QString &passwordText);
    // A refusal worded by the account service: shown unchanged.
    void failWith(const QString &message);
    // Any other failure.
    void failUnexpected();

    bool busy() const { return m_busy; }
    bool obscurePassword() const { return m_obscurePassword; }
    void toggleObscurePassword() { m_obscurePassword = !m_obscurePassword; }
    const std::optional<QString> &usernameError() const { return m_usernameError; }
    const std::optional<QString> &passwordError() const { return m_passwordError; }
    const std::optional<QString> &formError() const { return m_formError; }

    static QString unexpectedErrorText();

private:
    std::optional<QString> m_usernameError;
    std::optional<QString> m_passwordError;
    std::optional<QString> m_formError;
    bool m_obscurePassword = true;
    bool m_busy = false;
};

// The fields' horizontal shift at shake progress v (0 to 1): 30 jerks, alternating sides,
// falling evenly from 8 pixels to 0; no shift at rest.
double loginShakeOffset(double progress);

} // namespace zelvanor
