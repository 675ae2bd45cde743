#pragma once

#include "plugins/document_db/database_engine.h"
#include "plugins/document_db/engines/firestore/firestore_settings.h"
#include "tests/support/process_events_until.h"

#include <QByteArray>
#include <QString>

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>
#include <optional>
#include <memory>

namespace zelvanor::testing {

// The emulators that scripts/with-emulators starts, as the hosted tests reach them.
struct EmulatorEnv
{
    QString firestoreHost; // "127.0.0.1:8080"
    QString authHost;
    QString projectId;

    // Empty hosts when the tests run outside scripts/with-emulators.
    static EmulatorEnv fromEnvironment();
    bool isComplete() const
    {
        return !firestoreHost.isEmpty() && !authHost.isEmpty() && !projectId.isEmpty();
    }
};

// Sends one HTTP request to an emulator and waits for its answer; returns the status code
// (0 when nothing answered) and fills `body`.
int emulatorRequest(const QByteArray &method, const QString &url, const QByteArray &json = {},
                    QByteArray *body = nullptr);

// Empties the Firestore emulator's database / the Auth emulator's accounts.
void clearFirestore(const EmulatorEnv &env);
void clearAuthAccounts(const EmulatorEnv &env);

// An engine on the emulator that passes every rule, as the emulator's owner, with a cache of
// its own.
std::shared_ptr<docdb::DatabaseEngine> makeOwnerEngine(const EmulatorEnv &env);
// The settings of such an engine, to change before making one.
docdb::firestore::FirestoreSettings ownerSettings(const EmulatorEnv &env);
// An engine on the emulator that sends the given user's ID token (none when it is empty).
std::shared_ptr<docdb::DatabaseEngine>
makeUserEngine(const EmulatorEnv &env, std::function<QString()> currentToken);

// Runs a task to its end and rethrows its failure (QCoro::waitFor never returns when the task
// throws).
template <typename T>
T run(QCoro::Task<T> task)
{
    std::optional<T> result;
    std::exception_ptr error;
    QCoro::waitFor([](QCoro::Task<T> t, std::optional<T> &r, std::exception_ptr &e) -> QCoro::Task<void> {
        try {
            r.emplace(co_await std::move(t));
        } catch (...) {
            e = std::current_exception();
        }
    }(std::move(task), result, error));
    if (error)
        std::rethrow_exception(error);
    return std::move(*result);
}
void run(QCoro::Task<void> task);


} // namespace zelvanor::testing

// Skips the test, with one clear line, when the emulators are not up.
#define ZELVANOR_REQUIRE_EMULATORS(env)                                                        \
    do {                                                                                       \
        if (!(env).isComplete())                                                               \
            GTEST_SKIP() << "emulators not running: run through scripts/with-emulators";      \
    } while (false)
