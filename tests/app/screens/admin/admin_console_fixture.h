#pragma once

#include "app/screens/admin/account_details_dialog.h"
#include "app/screens/admin/admin_home_screen.h"
#include "app/screens/admin/store_row.h"
#include "app/widgets/app_dialog_frame.h"
#include "tests/app/services/accounts_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace zelvanor::testing {

// The console on the real engines, signed in as the administrator, in a window of its own.
class AdminConsoleTest : public AccountsTest
{
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        m_adminId = signInAdmin();
        openConsole();
    }

    // A new window with a new console, as the gate builds it for the administrator.
    void openConsole()
    {
        m_window.reset();
        m_window = std::make_unique<QWidget>();
        m_window->setLayoutDirection(Qt::RightToLeft);
        m_window->resize(1100, 760);
        auto *layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        AppUser admin;
        admin.id = m_adminId;
        admin.role = AppRole::admin;
        admin.fullName = QStringLiteral("المدير");
        m_screen = new AdminHomeScreen(admin);
        layout->addWidget(m_screen);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !m_screen->isLoading(); }, 5000));
    }

    void TearDown() override
    {
        m_window.reset();
        AccountsTest::TearDown();
    }

    // The content of the topmost dialog, as the given type.
    template<typename Content>
    Content *topDialog()
    {
        AppDialogFrame *frame = topDialogOf(m_window.get());
        return frame ? qobject_cast<Content *>(frame->child()) : nullptr;
    }

    // Types the text a character at a time, Arabic included.
    static void type(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        for (const QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }

    // A shop made through the service, as the console's dialog makes it.
    QString makeShop(const QString &name, const QString &phone, const QString &username,
                     const QString &password)
    {
        return run(m_service->createManagerAccount(m_adminId, name, QStringLiteral("صاحب ") + name,
                                                   username, phone, QStringLiteral("shop@mail"),
                                                   secret(password)));
    }

    StoreRow *rowOf(const QString &storeId)
    {
        for (StoreRow *row : m_screen->rows()) {
            if (row->store().id == storeId)
                return row;
        }
        return nullptr;
    }

    bool waitForRow(const QString &storeId)
    {
        return QTest::qWaitFor([&] { return rowOf(storeId) != nullptr; }, 5000);
    }

    // A click on the row's name side opens the shop's details.
    AccountDetailsDialog *openDetails(StoreRow *row)
    {
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() - 30, row->height() / 2));
        return topDialog<AccountDetailsDialog>();
    }

    QString m_adminId;
    std::unique_ptr<QWidget> m_window;
    AdminHomeScreen *m_screen = nullptr;
};

} // namespace zelvanor::testing
