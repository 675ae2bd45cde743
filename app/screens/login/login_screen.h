#pragma once

#include "app/screens/login/login_screen_state.h"

#include <QCoro/QCoroTask>
#include <QVariantAnimation>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zelvanor {

class LoginField;
class ShakeBox;

// The sign-in page for shop managers, employees and the administrator: a user name and a
// password, checked here and then by the account service. On success the page does nothing
// more; the sign-in state takes the user on.
class LoginScreen : public QWidget
{
    Q_OBJECT
public:
    explicit LoginScreen(QWidget *parent = nullptr);
    ~LoginScreen() override;

    const LoginScreenState &state() const { return m_state; }
    // The shake's current progress (0 at rest).
    bool shaking() const { return m_shake.state() == QAbstractAnimation::Running; }
    int shakeCount() const { return m_shakeCount; }
    // A sign-in request is out and has not settled yet.
    bool signingIn() const { return m_signingIn; }

signals:
    // The account service accepted the user and his account: the page has done its part.
    void signedIn();
    // A sign-in attempt has settled (refused or failed); for observers such as tests.
    void attemptFinished();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void submit();
    QCoro::Task<> signIn(LoginScreenState::Credentials credentials);
    void refresh();
    void playShake();
    QWidget *buildForm();
    QWidget *buildLogo(QWidget *parent);
    QWidget *buildNote(QWidget *parent);
    void openLoginSupportWhatsapp();

    LoginScreenState m_state;
    QWidget *m_blob = nullptr;
    QWidget *m_form = nullptr;
    LoginField *m_username = nullptr;
    LoginField *m_password = nullptr;
    ShakeBox *m_fields = nullptr;
    QLabel *m_formError = nullptr;
    QPushButton *m_submit = nullptr;
    QWidget *m_busyContent = nullptr;
    QVariantAnimation m_shake;
    int m_shakeCount = 0;
    bool m_signingIn = false;
};

} // namespace zelvanor
