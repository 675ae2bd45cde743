/*
 * Test fixture on ShopBackendTest. SetUp wraps the embedded engine in a RefusingBackend and
 * installs it as the app services, so widgets write through something that can refuse paths under
 * kThread. TearDown first delivers posted events and deferred deletes, then resets the services
 * and the wrapper. That order lets queued work from destroyed widgets finish while the services
 * still exist. The helpers write messages straight to the engine and type text key by key.
 */
#pragma once

#include "app/services/chat_service.h"
#include "app/widgets/chat_thread_view.h"
#include "tests/app/services/refusing_backend.h"
#include "tests/app/services/shop_backend.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace zelvanor::testing {

// The thread of shop "shop1" on the embedded engine, written through an engine that can refuse
// the thread's writes; checks read the stored documents straight from the embedded engine.
class ChatThreadTest : public ShopBackendTest
{
protected:
    static inline const QString kStore = QStringLiteral("shop1");
    static inline const QString kThread = QStringLiteral("stores/shop1/messages");

    void SetUp() override
    {
        ShopBackendTest::SetUp();
        // The wrapper shares db()'s engine, so checks through db() see what the widgets wrote.
        m_refusing = std::make_unique<RefusingBackend>(db().enginePointer());
        AppServices::install(m_refusing->backend(), nullptr);
    }
    void TearDown() override
    {
        // Both flushes must come before AppServices::reset(), or a pending slot or deferred delete
        // could reach services that are gone.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppServices::reset();
        m_refusing.reset();
        ShopBackendTest::TearDown();
    }

    void refuseThreadWrites(bool refuse)
    {
        // An empty list lifts the refusal.
        m_refusing->engine().refuseWritesUnder(refuse ? QStringList{kThread} : QStringList{});
    }

    // A message as another program would leave it, both flags given.
    void putMessage(const QString &id, bool fromAdmin, const QString &text,
                    const QString &senderName = {}, bool readByAdmin = false,
                    bool readByStore = false, qint64 second = 0)
    {
        // createdAt is a fixed base plus `second`, so callers order messages by giving increasing
        // seconds.
        put(kThread + "/" + id, {{"text", text},
                                 {"fromAdmin", fromAdmin},
                                 {"senderName", senderName},
                                 {"readByAdmin", readByAdmin},
                                 {"readByStore", readByStore},
                                 {"createdAt", docdb::Timestamp{1700000000 + second, 0}}});
    }

    static void type(QLineEdit *edit, const QString &text)
    {
        // Each character is sent as text with Key_unknown, so Arabic reaches the QLineEdit the way
        // typing would.
        for (const QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    static void pressEnter(QLineEdit *edit) { QTest::keyClick(edit, Qt::Key_Return); }

    std::unique_ptr<RefusingBackend> m_refusing;
};

} // namespace zelvanor::testing
