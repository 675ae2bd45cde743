/*
 * Validates a sign-in press and tracks its outcome: submit checks the fields and sets busy, and
 * failWith or failUnexpected clear busy and set the form message; loginShakeOffset maps shake
 * progress to a sideways shift.
 */
#include "app/screens/login/login_screen_state.h"

#include <cmath>

namespace zelvanor {

std::optional<LoginScreenState::Credentials>
LoginScreenState::submit(const QString &usernameText, const QString &passwordText)
{
    // A second Enter while a sign-in runs starts nothing (the button is disabled then too).
    if (m_busy)
        return std::nullopt;
    // Only the user name is trimmed, so a password of spaces still counts as typed.
    Credentials credentials{usernameText.trimmed(), passwordText};
    m_usernameError = credentials.username.isEmpty()
                          ? std::optional<QString>(QStringLiteral("اكتب اليوزر"))
                          : std::nullopt;
    m_passwordError = credentials.password.isEmpty()
                          ? std::optional<QString>(QStringLiteral("اكتب كلمة المرور"))
                          : std::nullopt;
    m_formError.reset();
    if (m_usernameError || m_passwordError)
        return std::nullopt;
    m_busy = true;
    return credentials;
}

void LoginScreenState::failWith(const QString &message)
{
    // Clearing busy lets the next submit through.
    m_busy = false;
    m_formError = message;
}

void LoginScreenState::failUnexpected()
{
    failWith(unexpectedErrorText());
}

QString LoginScreenState::unexpectedErrorText()
{
    return QStringLiteral("صار خطأ غير متوقع، حاول مرة ثانية");
}

double loginShakeOffset(double progress)
{
    if (progress <= 0 || progress >= 1)
        return 0;
    const double amplitude = (1 - progress) * 8;
    // Progress 0.25 gives amplitude 6 and jerk 7, which is odd, so the shift is -6; progress 0.55
    // gives 3.6 and jerk 16, so the shift is +3.6.
    const auto jerk = static_cast<long long>(std::floor(progress * 30));
    return jerk % 2 == 0 ? amplitude : -amplitude;
}

} // namespace zelvanor
