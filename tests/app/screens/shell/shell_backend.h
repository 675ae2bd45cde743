#pragma once

#include "app/app_services.h"
#include "app/models/app_user.h"
#include "app/models/store.h"
#include "plugins/document_db/database.h"
#include "tests/app/services/accounts_backend.h"
#include "tests/support/temp_backend.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QTest>

#include <gtest/gtest.h>

namespace zelvanor::testing {

// The real embedded engines on a temporary folder, installed as the application's services,
// with a shop "s1" and helpers to seed its documents.
class ShellBackendTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_backend = std::make_unique<TempBackend>();
        AppServices::install(m_backend->backendPointer(), nullptr);
    }
    void TearDown() override
    {
        // Snapshots still queued for the GUI thread are delivered (and dropped) before the
        // engines go, so none is left for the application's own shutdown.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppServices::reset();
        m_backend.reset();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    docdb::Database db() const { return m_backend->defaultApp().database(); }

    // A failing task fails the test instead of hanging it.
    template<class T>
    T run(QCoro::Task<T> task)
    {
        return waitForTask(std::move(task));
    }

    void setDoc(const QString &path, const docdb::Map &data)
    {
        run(db().document(path).set(data));
    }

    static AppUser shopUser(AppRole role, const QString &fullName = QStringLiteral("علي حسن"))
    {
        AppUser user;
        user.id = QStringLiteral("u1");
        user.username = QStringLiteral("ali");
        user.role = role;
        user.storeId = QStringLiteral("s1");
        user.fullName = fullName;
        return user;
    }
    static Store shop()
    {
        Store store;
        store.id = QStringLiteral("s1");
        store.storeName = QStringLiteral("محل النور");
        return store;
    }

    std::unique_ptr<TempBackend> m_backend;
};

} // namespace zelvanor::testing
