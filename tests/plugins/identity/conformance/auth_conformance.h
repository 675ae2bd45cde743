#pragma once

// The identity suite over the Auth interface, shared by every identity engine.
//
// An engine's test program instantiates it with one or more makers and links
// zelvanor_identity_conformance:
//
//     #include "tests/plugins/identity/conformance/auth_conformance.h"
//
//     using zelvanor::identity::testing::AuthMaker;
//     ZELVANOR_INSTANTIATE_AUTH_CONFORMANCE(Hosted, AuthMaker{
//         "hosted",
//         [](const QString &folder, bool isDefaultApp) { return makeMyAuth(folder, isDefaultApp);
//         },
//         [](const QString &folder, const QString &email) { disableOnTheServer(email); }});
//
// Every test gets a new empty folder. Clients made with the same folder share one account
// space (the same accounts, as two apps of one project do); a maker may treat a new folder as
// a new, empty account space (an emulator resets its accounts then). The suite's addresses are
// unique per test all the same, so a shared space works too.

#include "plugins/identity/auth.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace zelvanor::identity::testing {

struct AuthMaker
{
    std::string name; // letters, digits and underscores: it names the test cases
    // The identity client of one app on the account space of folder.
    std::function<std::shared_ptr<Auth>(const QString &folder, bool isDefaultApp)> make;
    // Disables an existing account, as the service's console does; empty: those cases skip.
    std::function<void(const QString &folder, const QString &email)> disableAccount;
};

inline void PrintTo(const AuthMaker &maker, std::ostream *out)
{
    *out << maker.name;
}

// The outcome of running one identity operation to its end in a test.
template<typename T> struct AuthOutcome
{
    std::optional<T> value;
    std::optional<AuthError> error;
    std::optional<AuthErrorCode> code() const
    {
        return error ? std::optional(error->code()) : std::nullopt;
    }
};

// Runs the operation's event loop until it finishes; never throws.
AuthOutcome<User> runAuth(QCoro::Task<User> task);
AuthOutcome<bool> runAuth(QCoro::Task<void> task);
AuthOutcome<QString> runAuth(QCoro::Task<QString> task);

// Spins the event loop until the state is no longer pending (fails the test after a while).
AuthState waitUntilSettled(Auth &auth);

// Every state a client reports, from the subscription on.
class StateRecorder
{
public:
    explicit StateRecorder(Auth &auth);
    const QList<AuthState> &states() const { return m_states; }
    // Whether every state arrived on the thread that owns the application object.
    bool allOnMainThread() const { return m_allOnMainThread; }
    void stop() { m_subscription.cancel(); }

private:
    QList<AuthState> m_states;
    bool m_allOnMainThread = true;
    Subscription m_subscription;
};

class AuthConformance : public ::testing::TestWithParam<AuthMaker>
{
protected:
    void SetUp() override;
    std::shared_ptr<Auth> makeAuth(bool isDefaultApp);
    QString folder() const { return m_folder; }
    // A fresh address for this test; the same key gives the same address.
    QString address(const QString &key) const;

private:
    QString m_folder;
    std::unique_ptr<QTemporaryDir> m_dir;
};

std::string authMakerName(const ::testing::TestParamInfo<AuthMaker> &info);

// Pulls the suite's cases into the program that instantiates it.
int authConformanceAnchor();

} // namespace zelvanor::identity::testing

// GoogleTest names suites by their unqualified fixture name.
using AuthConformance = zelvanor::identity::testing::AuthConformance;

#define ZELVANOR_INSTANTIATE_AUTH_CONFORMANCE(prefix, ...)                                         \
    [[maybe_unused]] static const int zelvanorAuthConformanceAnchor##prefix =                      \
        ::zelvanor::identity::testing::authConformanceAnchor();                                    \
    INSTANTIATE_TEST_SUITE_P(prefix, AuthConformance, ::testing::Values(__VA_ARGS__),              \
                             ::zelvanor::identity::testing::authMakerName)
