/*
 * A fixture on ShellBackendTest that writes records of shop "s1" as documents with chosen
 * createdAt times and opens a dashboard on them. The add helpers share one counter, m_ids, which
 * numbers document ids across every collection, so ids stay distinct and products get increasing
 * creation times. openDashboard builds the screen with a navigation callback that fills
 * navigations and focusIds, and installs now() as its clock unless fixedClock is false, then waits
 * until loading ends.
 */
#pragma once

#include "app/models/customer.h"
#include "app/models/debt_payment.h"
#include "app/models/expense.h"
#include "app/models/invoice.h"
#include "app/models/product.h"
#include "app/screens/dashboard/dashboard_screen.h"
#include "tests/app/screens/shell/shell_backend.h"

#include <QDateTime>
#include <QTest>

#include <memory>
#include <optional>

namespace zelvanor::testing {

// Shop "s1" on the embedded engine with records written at chosen times, and a dashboard on it
// whose "now" is fixed at 15:00 today unless a test lets the real clock run.
class DashboardShopTest : public ShellBackendTest
{
protected:
    static QDateTime now() { return QDateTime(QDate::currentDate(), QTime(15, 0)); }
    static QDateTime todayAt(int hour, int minute = 0)
    {
        return QDateTime(QDate::currentDate(), QTime(hour, minute));
    }

    void addInvoice(Invoice invoice, const QDateTime &at)
    {
        docdb::Map doc = invoice.toDoc();
        doc.insert(QStringLiteral("createdAt"), docdb::Timestamp::fromDateTime(at));
        // The pre-increment numbers invoices i1, i2 and so on, sharing the count with every other
        // collection.
        setDoc(QStringLiteral("stores/s1/invoices/i%1").arg(++m_ids), doc);
    }
    void addSale(double total, const QDateTime &at, double paid = -1, const QString &customer = {},
                 const QString &phone = {}, const QString &line = QStringLiteral("راوتر"))
    {
        Invoice invoice;
        invoice.total = total;
        // The default paid of -1 means fully paid; any paid of zero or more is taken as given, so
        // 0 makes the whole total credit.
        invoice.paidAmount = paid < 0 ? total : paid;
        if (!customer.isEmpty())
            invoice.customerName = customer;
        if (!phone.isEmpty())
            invoice.customerPhone = phone;
        // One line of product p1 at the full total, costed at 70% of it, quantity 1.
        invoice.items = {{QStringLiteral("p1"), line, total, total * 0.7, 1}};
        addInvoice(invoice, at);
    }
    void addPayment(const QString &customer, double amount, const QDateTime &at)
    {
        DebtPayment payment;
        // Every payment carries the customer id c1 whatever name it has.
        payment.customerId = QStringLiteral("c1");
        payment.customerName = customer;
        payment.amount = amount;
        docdb::Map doc = payment.toDoc();
        doc.insert(QStringLiteral("createdAt"), docdb::Timestamp::fromDateTime(at));
        setDoc(QStringLiteral("stores/s1/payments/d%1").arg(++m_ids), doc);
    }
    void addProduct(const QString &name, double price, qint64 quantity, qint64 reorderLevel = 3)
    {
        Product product;
        product.name = name;
        product.category = QStringLiteral("other");
        product.price = price;
        product.cost = price / 2;
        product.quantity = quantity;
        product.reorderLevel = reorderLevel;
        docdb::Map doc = product.toDoc();
        // Thirty days before now plus the current counter in seconds, read before the increment,
        // so each later product is newer by at least a second.
        doc.insert(QStringLiteral("createdAt"),
                   docdb::Timestamp::fromDateTime(now().addSecs(-86400 * 30 + m_ids)));
        setDoc(QStringLiteral("stores/s1/products/p%1").arg(++m_ids), doc);
    }
    void addCustomer(const QString &name, const QString &phone, double debt)
    {
        Customer customer;
        customer.name = name;
        customer.phone = phone;
        customer.debt = debt;
        // Customers get no createdAt.
        setDoc(QStringLiteral("stores/s1/customers/c%1").arg(++m_ids), customer.toDoc());
    }
    void addExpense(double amount, const QDateTime &at)
    {
        Expense expense;
        expense.amount = amount;
        expense.category = ExpenseCategory::rent;
        docdb::Map doc = expense.toDoc();
        doc.insert(QStringLiteral("createdAt"), docdb::Timestamp::fromDateTime(at));
        setDoc(QStringLiteral("stores/s1/expenses/x%1").arg(++m_ids), doc);
    }

    // A shown dashboard with its figures on screen.
    std::unique_ptr<DashboardScreen> openDashboard(bool isManager, int width = 1280,
                                                   bool fixedClock = true)
    {
        // The callback records each section asked for, and a focus id only when one is given.
        auto screen = std::make_unique<DashboardScreen>(
            QStringLiteral("s1"), isManager,
            [this](const QString &section, const std::optional<QString> &focusId) {
                navigations.append(section);
                if (focusId)
                    focusIds.append(*focusId);
            });
        if (fixedClock)
            screen->setClock([] { return now(); });
        screen->resize(width, 900);
        screen->show();
        // EXPECT rather than ASSERT, so the screen is returned even if loading has not ended
        // within 10 seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !screen->loading(); }, 10000));
        return screen;
    }

    // Filled by the navigation callback; tests clear or compare them directly.
    QStringList navigations;
    QStringList focusIds;

private:
    // Shared by every add helper; starts at 0 so the first record written is number 1.
    int m_ids = 0;
};

} // namespace zelvanor::testing
