#pragma once

#include "app/app_services.h"
#include "plugins/backend_core/backend.h"
#include "plugins/document_db/database.h"
#include "tests/support/temp_backend.h"

#include <QCoro/QCoroTask>
#include <QTest>

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <optional>

namespace zelvanor::testing {

// The real plug-ins on a temporary folder, installed as the application's services, and direct
// access to the same database for setting up and checking documents.
class ShopBackendTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_backend = std::make_unique<TempBackend>();
        AppServices::install(m_backend->backendPointer(), nullptr);
        m_db = m_backend->defaultApp().database();
    }
    void TearDown() override
    {
        AppServices::reset();
        m_db = {};
        m_backend.reset();
    }

    const docdb::Database &db() const { return m_db; }
    // The data folder, for a second process on the same files.
    const QString &dataDir() const { return m_backend->dataDir(); }

    // Runs a task to its end and returns its result or rethrows its failure (QCoro's own
    // waitFor never returns when the task throws).
    template<class T> T run(QCoro::Task<T> task)
    {
        std::optional<T> result;
        std::exception_ptr failure;
        QCoro::waitFor(capture(std::move(task), result, failure));
        if (failure)
            std::rethrow_exception(failure);
        return std::move(*result);
    }
    void run(QCoro::Task<void> task)
    {
        std::exception_ptr failure;
        QCoro::waitFor(capture(std::move(task), failure));
        if (failure)
            std::rethrow_exception(failure);
    }

    void put(const QString &path, docdb::Map data)
    {
        run(m_db.document(path).set(std::move(data)));
    }
    docdb::DocumentSnapshot get(const QString &path) { return run(m_db.document(path).get()); }
    QList<docdb::DocumentSnapshot> all(const QString &collection)
    {
        return run(m_db.collection(collection).get()).documents;
    }

private:
    template<class T>
    static QCoro::Task<void> capture(QCoro::Task<T> task, std::optional<T> &result,
                                     std::exception_ptr &failure)
    {
        try {
            result = co_await std::move(task);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    static QCoro::Task<void> capture(QCoro::Task<void> task, std::exception_ptr &failure)
    {
        try {
            co_await std::move(task);
        } catch (...) {
            failure = std::current_exception();
        }
    }

    std::unique_ptr<TempBackend> m_backend;
    docdb::Database m_db;
};

// Collects what a live list delivers.
template<class T> struct Deliveries
{
    QList<T> values;
    QStringList errors;

    auto onValue()
    {
        return [this](const T &value) { values.append(value); };
    }
    auto onError()
    {
        return
            [this](const std::exception &error) { errors.append(QString::fromUtf8(error.what())); };
    }
    // Waits until at least `count` values (or an error) have arrived.
    bool waitFor(qsizetype count, int timeoutMs = 5000)
    {
        return QTest::qWaitFor([&] { return values.size() >= count || !errors.isEmpty(); },
                               timeoutMs) &&
               values.size() >= count;
    }
    bool waitForError(int timeoutMs = 5000)
    {
        return QTest::qWaitFor([&] { return !errors.isEmpty(); }, timeoutMs);
    }
};

} // namespace zelvanor::testing
