#pragma once

#include "plugins/identity/auth.h"
#include "plugins/identity/engines/firebase/firebase_auth_options.h"
#include "plugins/identity/engines/firebase/rest_errors.h"

#include <QDateTime>
#include <QFuture>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QThreadPool>

#include <map>
#include <memory>
#include <optional>

namespace zelvanor::identity::firebase {

// Firebase Authentication's REST API (or its emulator) behind the identity interface. Requests
// are asynchronous on the thread that created the client; the remembered session's file work
// runs on a worker of its own, in order.
class FirebaseAuth : public Auth, public std::enable_shared_from_this<FirebaseAuth>
{
public:
    // Starts restoring the remembered session when the options name a file.
    static std::shared_ptr<FirebaseAuth> create(FirebaseAuthOptions options);
    ~FirebaseAuth() override;

    AuthState currentState() const override { return m_state; }
    QCoro::Task<User> signInWithEmailAndPassword(QString email, QString password) override;
    QCoro::Task<User> createUserWithEmailAndPassword(QString email, QString password) override;
    QCoro::Task<void> signOut() override;
    Subscription watchAuthState(AuthStateListener listener) override;
    // Renewed when it is older than the service allows, less a margin.
    QCoro::Task<QString> idToken(bool forceRefresh = false) override;

private:
    struct Session
    {
        QString uid;
        QString email;
        QString idToken;
        QString refreshToken;
        QDateTime expiresAt;
    };
    using Listeners = std::map<quint64, AuthStateListener>;

    explicit FirebaseAuth(FirebaseAuthOptions options);

    QCoro::Task<void> restore();
    QCoro::Task<User> signInWith(RestCall call, QString method, QString email, QString password);
    QCoro::Task<QJsonObject> post(RestCall call, QString url, QByteArray body,
                                  QByteArray contentType);
    QCoro::Task<void> renewToken();
    QCoro::Task<void> renewTokenOnce();
    void adopt(Session session);
    void dropSession();
    void remember();
    void setState(AuthState state);

    FirebaseAuthOptions m_options;
    QNetworkAccessManager m_network;
    QThreadPool m_files;
    AuthState m_state;
    std::optional<Session> m_session;
    quint64 m_sessionVersion = 0; // counts sign-ins and sign-outs, so a late restore yields
    std::shared_ptr<Listeners> m_listeners = std::make_shared<Listeners>();
    quint64 m_nextListener = 1;
    std::optional<QFuture<void>> m_renewal;
};

} // namespace zelvanor::identity::firebase
