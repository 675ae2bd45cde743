/*
 * Extends ShellBackendTest into a fixture for one shop, "s1", with report data. SetUp installs the
 * app services with the backend and a recording opener, and points HOME at a temporary folder so
 * exported reports land there. TearDown restores the saved environment before the base tears down.
 * The add helpers write invoice, customer and payment documents under stores/s1, all numbered from
 * one shared counter. seedShop writes a fixed set of those documents, and openScreen builds the
 * reports screen with a clock pinned to kNow and waits for its first load.
 */
#pragma once

#include "app/models/customer.h"
#include "app/models/debt_payment.h"
#include "app/models/invoice.h"
#include "app/screens/reports/reports_screen.h"
#include "app/widgets/app_toast.h"
#include "tests/app/screens/shell/shell_backend.h"
#include "tests/app/widgets/recording_url_opener.h"

#include <QTemporaryDir>

namespace zelvanor::testing {

// Shop "s1" on the embedded engine with dated sales, debtors and payments, a recording URL
// opener, and a home folder of its own for the exported reports.
class ReportsShopTest : public ShellBackendTest
{
protected:
    // Every seeded time is an offset from this instant, and the screen's clock returns it. The
    // period a sale falls into therefore never depends on when the test runs.
    static inline const QDateTime kNow{QDate(2026, 8, 5), QTime(18, 0)};

    void SetUp() override
    {
        ShellBackendTest::SetUp();
        opener = std::make_shared<RecordingUrlOpener>();
        // Only links with the file scheme are accepted by the opener.
        opener->acceptedSchemes = {QStringLiteral("file")};
        AppServices::install(m_backend->backendPointer(), opener);
        // Both variables are saved before overriding so TearDown can put them back.
        m_home = qgetenv("HOME");
        m_config = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", home.path().toUtf8());
        // With XDG_CONFIG_HOME unset, XDG-aware code derives the config folder from the temporary
        // HOME.
        qunsetenv("XDG_CONFIG_HOME");
    }
    void TearDown() override
    {
        qputenv("HOME", m_home);
        // A variable that was empty or unset before the test stays unset afterwards.
        if (!m_config.isEmpty())
            qputenv("XDG_CONFIG_HOME", m_config);
        ShellBackendTest::TearDown();
    }

    void addSale(const QDateTime &when, double total, double paid, PaymentMethod method,
                 const QString &item, std::optional<QString> phone = std::nullopt)
    {
        Invoice invoice;
        // Each sale is a single line of quantity 1 whose cost is 75% of the total. For example, a
        // 25000 sale costs 18750 and leaves a profit of 6250.
        invoice.items = {{"p", item, total, total * 0.75, 1}};
        invoice.total = total;
        invoice.paidAmount = paid;
        invoice.paymentMethod = method;
        // A customer name is set only when a phone is given, so sales without a phone are
        // anonymous.
        invoice.customerName =
            phone ? std::optional<QString>(QStringLiteral("أبو علي")) : std::nullopt;
        invoice.customerPhone = phone;
        docdb::Map doc = invoice.toDoc();
        doc[QStringLiteral("createdAt")] = docdb::Timestamp::fromDateTime(when);
        // m_ids is shared by invoices, customers and payments, so ids never repeat. In seedShop,
        // for example, the sales get i1 to i5, the customers c6 and c7, and the payment d8.
        setDoc(QStringLiteral("stores/s1/invoices/i%1").arg(++m_ids), doc);
    }
    void addCustomer(const QString &name, const QString &phone, double debt)
    {
        Customer c;
        c.name = name;
        c.phone = phone;
        c.debt = debt;
        setDoc(QStringLiteral("stores/s1/customers/c%1").arg(++m_ids), c.toDoc());
    }
    void addPayment(const QDateTime &when, double amount)
    {
        DebtPayment p;
        p.customerId = QStringLiteral("c");
        p.customerName = QStringLiteral("أبو علي");
        p.amount = amount;
        docdb::Map doc = p.toDoc();
        doc[QStringLiteral("createdAt")] = docdb::Timestamp::fromDateTime(when);
        setDoc(QStringLiteral("stores/s1/payments/d%1").arg(++m_ids), doc);
    }

    // This month four sales (86,000, one of them on credit), one in June, a payment today.
    void seedShop()
    {
        // The four sales this month total 25000 + 40000 + 15000 + 6000 = 86000. The 40000 sale
        // pays only 10000, which leaves 30000 owed, and the 9000 sale 40 days back falls in June.
        addSale(kNow.addSecs(-3600), 25000, 25000, PaymentMethod::cash, "راوتر TP-Link");
        addSale(kNow.addSecs(-7200), 40000, 10000, PaymentMethod::cash, "موبايل سامسونك",
                QStringLiteral("07701234567"));
        addSale(kNow.addDays(-1), 15000, 15000, PaymentMethod::masterCard, "راوتر TP-Link");
        addSale(kNow.addDays(-3), 6000, 6000, PaymentMethod::zainCash, "كيبل شبكة");
        addSale(kNow.addDays(-40), 9000, 9000, PaymentMethod::cash, "شاحن");
        // The debtor's 30000 matches the unpaid part of the credit sale. The second customer owes
        // nothing.
        addCustomer(QStringLiteral("أبو علي"), QStringLiteral("07701234567"), 30000);
        addCustomer(QStringLiteral("سامي"), QStringLiteral("0780"), 0);
        addPayment(kNow.addSecs(-600), 5000);
    }

    std::unique_ptr<ReportsScreen> openScreen()
    {
        auto screen = std::make_unique<ReportsScreen>(
            QStringLiteral("s1"), QStringLiteral("محل النور"), [] { return kNow; });
        screen->resize(1280, 900);
        screen->show();
        // The wait allows up to 10 seconds. Because this is an EXPECT, the screen is returned even
        // if loading never ends.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !screen->showsLoading(); }, 10000));
        return screen;
    }

    // Collects the message of every AppToast under the screen's top window, including toasts that
    // are not its children.
    static QStringList toastTexts(QWidget *screen)
    {
        QStringList texts;
        for (const AppToast *toast : screen->window()->findChildren<AppToast *>())
            texts << toast->message();
        return texts;
    }

    // The temporary home is removed when the fixture is destroyed.
    QTemporaryDir home;
    std::shared_ptr<RecordingUrlOpener> opener;

private:
    QByteArray m_home;
    QByteArray m_config;
    int m_ids = 0;
};

} // namespace zelvanor::testing
