/*
 * Runs identity coroutines to their end inside a test by pumping the Qt event loop, and turns a
 * result or a throw into an AuthOutcome. runToEnd does the driving; the runAuth overloads adapt
 * User, void and QString tasks to it. waitUntilSettled and StateRecorder watch a client's sign-in
 * state. The fixture gives each test a fresh temporary folder and stable, unique e-mail addresses.
 */
#include "tests/plugins/identity/conformance/auth_conformance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMap>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>

namespace zelvanor::identity::testing {

namespace {

template<typename T, typename Step> AuthOutcome<T> runToEnd(Step step)
{
    AuthOutcome<T> outcome;
    bool done = false;
    // Captures outcome and done by reference; done is set only after one of the two fields has
    // been filled in.
    auto wrapper = [&]() -> QCoro::Task<void> {
        try {
            outcome.value = co_await step();
        } catch (const AuthError &error) {
            outcome.error = error;
        } catch (const std::exception &error) {
            // Other standard exceptions become Internal errors carrying their message.
            outcome.error = AuthError(AuthErrorCode::Internal, QString::fromUtf8(error.what()));
        }
        done = true;
    };
    auto task = wrapper();
    // 120000 ms, two minutes per operation.
    const QDeadlineTimer deadline(120000);
    while (!done && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    if (!done) {
        ADD_FAILURE() << "an identity operation did not finish";
        outcome.error = AuthError(AuthErrorCode::Internal, QStringLiteral("did not finish"));
    }
    return outcome;
}

} // namespace

AuthOutcome<User> runAuth(QCoro::Task<User> task)
{
    return runToEnd<User>([&]() -> QCoro::Task<User> { co_return co_await task; });
}

AuthOutcome<bool> runAuth(QCoro::Task<void> task)
{
    // A void task has no value, so true stands in as the sign of success and lets callers test
    // outcome.value.
    return runToEnd<bool>([&]() -> QCoro::Task<bool> {
        co_await task;
        co_return true;
    });
}

AuthOutcome<QString> runAuth(QCoro::Task<QString> task)
{
    return runToEnd<QString>([&]() -> QCoro::Task<QString> { co_return co_await task; });
}

AuthState waitUntilSettled(Auth &auth)
{
    // 60000 ms; a pending state is what a client reports while it is still working out who is
    // signed in.
    const QDeadlineTimer deadline(60000);
    while (auth.currentState().pending && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    // Records a failure but still returns the last state, so the calling test carries on.
    EXPECT_FALSE(auth.currentState().pending) << "the sign-in state stayed pending";
    return auth.currentState();
}

StateRecorder::StateRecorder(Auth &auth)
    : m_subscription(auth.watchAuthState([this](const AuthState &state) {
          m_states.append(state);
          const bool onMainThread =
              QThread::currentThread() == QCoreApplication::instance()->thread();
          // Once a state arrives off the application's thread, the flag stays false.
          m_allOnMainThread = m_allOnMainThread && onMainThread;
      }))
{
}

void AuthConformance::SetUp()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // A failed assertion in SetUp stops this test before its body runs.
    ASSERT_TRUE(m_dir->isValid());
    m_folder = m_dir->path();
}

std::shared_ptr<Auth> AuthConformance::makeAuth(bool isDefaultApp)
{
    return GetParam().make(m_folder, isDefaultApp);
}

QString AuthConformance::address(const QString &key) const
{
    static std::atomic<int> counter{0};
    // The process id keeps addresses from separate runs apart when they share one account space.
    static const QString run = QString::number(QCoreApplication::applicationPid());
    // Keyed by folder and key, so one key gives the same address throughout a test, and the same
    // key in another test gives a new one.
    thread_local QMap<QString, QString> given;
    const QString slot = m_folder + QLatin1Char('|') + key;
    if (!given.contains(slot))
        given.insert(slot, QStringLiteral("%1.p%2n%3@example.com").arg(key, run).arg(++counter));
    return given.value(slot);
}

std::string authMakerName(const ::testing::TestParamInfo<AuthMaker> &info)
{
    return info.param.name;
}

} // namespace zelvanor::identity::testing
