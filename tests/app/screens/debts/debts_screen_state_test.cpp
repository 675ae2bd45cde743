/*
 * Tests DebtsScreenState, the payment-form helpers and the debt-details helpers on plain values,
 * with no store and no widgets. Small builders make Customer and Invoice values, and the fixture
 * feeds five customers and six invoices through setCustomers and setInvoices in the order the live
 * lists use. The tests cover who counts as a debtor, when the state reports data, how credit
 * invoices are matched to a debtor, the reminder, badge and phone texts, the row entrance delay
 * and the focus-request handshake. They also cover amount validation and how invoice dates, order
 * and lines are turned into text.
 */
#include "app/screens/debts/debt_details.h"
#include "app/screens/debts/debts_screen_state.h"
#include "app/screens/debts/payment_form.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace zelvanor;

namespace {

// Fills only the fields the state reads; everything else keeps its default.
Customer customer(const QString &id, const QString &name, const QString &phone, double debt)
{
    Customer c;
    c.id = id;
    c.name = name;
    c.phone = phone;
    c.debt = debt;
    return c;
}

// createdAt is left empty by default, which lets the sorting test mix dated and undated invoices.
Invoice invoice(const QString &name, const QString &phone, double total, double paid,
                std::optional<QDateTime> createdAt = std::nullopt)
{
    Invoice i;
    i.customerName = name;
    i.customerPhone = phone;
    i.total = total;
    i.paidAmount = paid;
    i.createdAt = createdAt;
    return i;
}

// ids and totals reduce a list to one field in order, so EXPECT_EQ checks both content and order.
QStringList ids(const QList<Customer> &customers)
{
    QStringList out;
    for (const Customer &c : customers)
        out.append(c.id);
    return out;
}

QList<double> totals(const QList<Invoice> &invoices)
{
    QList<double> out;
    for (const Invoice &i : invoices)
        out.append(i.total);
    return out;
}

class DebtsStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // As the live list delivers them: newest customer first.
        state.setCustomers({
            customer("c5", "زهراء", "0780", 1500.5),
            customer("c4", "صفر", "0771", 0),
            customer("c3", "بدون رقم", "", 250),
            customer("c2", "سالب", "0772", -20),
            customer("c1", "علي", "0770 123", 9000),
        });
        // Phones are compared exactly, so the "0770123" sale does not belong to "0770 123", and
        // the fully paid sale is not a credit sale.
        state.setInvoices({
            invoice("علي", "0770 123", 10000, 4000),
            invoice("علي", "0770123", 5000, 0),     // the same digits typed otherwise
            invoice("علي", "0770 123", 3000, 3000), // paid in full
            invoice("بدون رقم", "", 400, 150),
            invoice("بدون رقم", "0799", 700, 0), // the same name, with a phone
            invoice("زهراء", "0780", 2000, 499.5),
        });
    }

    // The shop name given here is what reminderText inserts.
    DebtsScreenState state{"s1", "محل النور"};
};

} // namespace

TEST_F(DebtsStateTest, DebtorsAreTheCustomersOwingAboveZeroInTheLiveListsOrder)
{
    EXPECT_TRUE(state.hasData());
    // c4 owes 0 and c2 owes -20, so only c5, c3 and c1 stay, in the order given; the total is
    // 1500.5 + 250 + 9000 = 10750.5.
    EXPECT_EQ(ids(state.debtors()), QStringList({"c5", "c3", "c1"}));
    EXPECT_DOUBLE_EQ(state.totalDebt(), 1500.5 + 250 + 9000);
    EXPECT_EQ(state.debtorCount(), 3);

    state.setCustomers({customer("c4", "صفر", "0771", 0), customer("c2", "سالب", "", -1)});
    EXPECT_TRUE(state.debtors().isEmpty());
    EXPECT_DOUBLE_EQ(state.totalDebt(), 0);
    EXPECT_EQ(state.debtorCount(), 0);
}

// hasData needs both lists delivered since the last failure of either one.
TEST_F(DebtsStateTest, TheScreenWaitsForBothListsAndAgainAfterEitherFails)
{
    DebtsScreenState fresh("s1", "محل");
    QSignalSpy changed(&fresh, &DebtsScreenState::changed);
    EXPECT_FALSE(fresh.hasData());
    fresh.setCustomers({});
    EXPECT_FALSE(fresh.hasData());
    fresh.setInvoices({});
    EXPECT_TRUE(fresh.hasData());
    fresh.setInvoicesFailed();
    EXPECT_FALSE(fresh.hasData());
    fresh.setInvoices({});
    fresh.setCustomersFailed();
    EXPECT_FALSE(fresh.hasData());
    // Each of the five calls made after the spy emits changed once, including the calls with empty
    // lists.
    EXPECT_EQ(changed.count(), 5);
}

TEST_F(DebtsStateTest, CreditInvoicesAreFoundByTheExactPhoneOrWithoutOneByTheExactName)
{
    // debtors is c5, c3, c1, so debtors[2] is c1 and debtors[1] is c3.
    const QList<Customer> &debtors = state.debtors();
    // By phone: only the unpaid sales typed with exactly his phone.
    EXPECT_EQ(totals(state.creditInvoicesOf(debtors[2])), QList<double>({10000}));
    // No phone: by name, whatever phone the sale carried.
    EXPECT_EQ(totals(state.creditInvoicesOf(debtors[1])), QList<double>({400, 700}));
    // 2000 with 499.5 paid still owes something, so it is a credit sale.
    EXPECT_EQ(totals(state.creditInvoicesOf(debtors[0])), QList<double>({2000}));
    // A customer with no matching invoice gets an empty list.
    EXPECT_TRUE(state.creditInvoicesOf(customer("x", "غريب", "", 5)).isEmpty());
}

TEST_F(DebtsStateTest, TheReminderTextCarriesTheNameTheShopAndTheRoundedDebt)
{
    // The debt of 1500.5 is rounded to 1501 in the text.
    EXPECT_EQ(DebtsScreenState::reminderText(state.debtors()[0], state.storeName()),
              QStringLiteral("هلا زهراء، تحية من محل محل النور. يرجى تسديد المبلغ المتبقي بذمتك "
                             "وهو 1501 د.ع بأقرب وقت. شكراً إلك."));
}

TEST_F(DebtsStateTest, ABadgeAndAPhoneAlwaysShowSomething)
{
    // An empty name gets a placeholder badge; otherwise the badge is the first letter of the name.
    EXPECT_EQ(DebtsScreenState::badgeText(""), QStringLiteral("؟"));
    EXPECT_EQ(DebtsScreenState::badgeText("زهراء"), QStringLiteral("ز"));
    // An empty phone is replaced by a fixed placeholder text; any other phone is shown as it is.
    EXPECT_EQ(DebtsScreenState::phoneText(""), QStringLiteral("ما أكو رقم"));
    EXPECT_EQ(DebtsScreenState::phoneText("0770"), QStringLiteral("0770"));
}

TEST(DebtsEntrance, TheDelayGrowsBy60MsUpToTheNinthRow)
{
    // The delay is 60 ms times the position, capped at 8 positions: 1 gives 60, 8 gives 480, and 9
    // or 40 also give 480.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 60}, {8, 480}, {9, 480}, {40, 480}};
    for (const auto &[position, delay] : cases)
        EXPECT_EQ(DebtsScreenState::entranceDelayMs(position), delay) << position;
}

TEST_F(DebtsStateTest, AFocusRequestWaitsForTheListsThenOpensOnlyADebtor)
{
    DebtsScreenState fresh("s1", "محل");
    fresh.onFocusRequested(QStringLiteral("c1"));
    // A request made before both lists have arrived is kept as pending and is not handed out.
    EXPECT_FALSE(fresh.takeFocusRequest().has_value()); // no lists yet: it waits
    EXPECT_EQ(fresh.pendingFocusId(), QStringLiteral("c1"));
    fresh.setCustomers({customer("c1", "علي", "0770", 100)});
    fresh.setInvoices({});
    // Once both lists are in, the request is handed out once with its debtor and the pending id is
    // cleared, so a second take returns nothing.
    const auto opened = fresh.takeFocusRequest();
    ASSERT_TRUE(opened.has_value());
    ASSERT_TRUE(opened->debtor.has_value());
    EXPECT_EQ(opened->debtor->id, QStringLiteral("c1"));
    EXPECT_FALSE(fresh.pendingFocusId().has_value());
    EXPECT_FALSE(fresh.takeFocusRequest().has_value());

    // Owing nothing, owing less than nothing, or no such customer: dropped, nothing opens.
    for (const char *id : {"c4", "c2", "nobody"}) {
        // An id that is not a debtor still produces a result, but with no debtor, and it clears
        // the pending id, so the screen can clear the holder without opening anything.
        state.onFocusRequested(QString::fromUtf8(id));
        const auto dropped = state.takeFocusRequest();
        ASSERT_TRUE(dropped.has_value()) << id;
        EXPECT_FALSE(dropped->debtor.has_value()) << id;
        EXPECT_FALSE(state.pendingFocusId().has_value()) << id;
    }
    // The holder going back to none is no request.
    state.onFocusRequested(std::nullopt);
    EXPECT_FALSE(state.takeFocusRequest().has_value());
}

TEST(PaymentForm, ProposesTheRoundedDebtAndRefusesAnythingButAPositiveNumber)
{
    // The proposed amount is the debt rounded to the nearest whole: 1500.5 gives 1501 and 1499.4
    // gives 1499.
    EXPECT_EQ(paymentform::startText(customer("c", "ع", "", 1500.5)), QStringLiteral("1501"));
    EXPECT_EQ(paymentform::startText(customer("c", "ع", "", 1499.4)), QStringLiteral("1499"));
    const QString refused = QStringLiteral("أدخل مبلغ صحيح");
    // Empty, zero, negative, non-numeric and comma-decimal texts all get the same refusal text.
    for (const QString &text : {QString(), QString(""), QString("0"), QString("-50"),
                                QString("0.0"), QString("abc"), QString("12ab"), QString("1,5")})
        EXPECT_EQ(paymentform::validateAmount(text), refused) << text.toStdString();
    // No refusal for positive numbers, including fractions, surrounding spaces and large values.
    for (const QString &text :
         {QString("1"), QString("0.5"), QString(" 2500 "), QString("99999999")})
        EXPECT_FALSE(paymentform::validateAmount(text).has_value()) << text.toStdString();
}

TEST(DebtDetails, InvoicesOldestFirstWithTheUndatedFirst)
{
    const QDateTime early(QDate(2026, 8, 1), QTime(9, 0));
    const QDateTime late(QDate(2026, 8, 9), QTime(14, 5));
    // Invoices without a date sort first and dated ones follow from earliest to latest, so totals
    // 1, 2, 3 come out as 2, 3, 1.
    const QList<Invoice> sorted = debtdetails::oldestFirst({
        invoice("a", "", 1, 0, late),
        invoice("a", "", 2, 0, std::nullopt),
        invoice("a", "", 3, 0, early),
    });
    EXPECT_EQ(totals(sorted), QList<double>({2, 3, 1}));
}

TEST(DebtDetails, DateTimeTextIsLocalOnTheTwelveHourClock)
{
    using debtdetails::fmtDateTime;
    EXPECT_EQ(fmtDateTime(std::nullopt), QStringLiteral("-"));
    // 14:05 becomes 02:05 with the afternoon marker; 00:30 becomes 12:30 with the morning marker;
    // noon is 12:00 with the afternoon marker.
    EXPECT_EQ(fmtDateTime(QDateTime(QDate(2026, 8, 9), QTime(14, 5))),
              QStringLiteral("2026-08-09 - 02:05 م"));
    EXPECT_EQ(fmtDateTime(QDateTime(QDate(2026, 1, 2), QTime(0, 30))),
              QStringLiteral("2026-01-02 - 12:30 ص"));
    EXPECT_EQ(fmtDateTime(QDateTime(QDate(2026, 1, 2), QTime(12, 0))),
              QStringLiteral("2026-01-02 - 12:00 م"));
    // A time stored in UTC reads in local time.
    const QDateTime local(QDate(2026, 3, 4), QTime(23, 50));
    // A UTC value is converted back to local time before formatting, so it shows the same 23:50 as
    // 11:50 with the afternoon marker.
    EXPECT_EQ(fmtDateTime(local.toUTC()), QStringLiteral("2026-03-04 - 11:50 م"));
}

TEST(DebtDetails, EachLineIsTheNameTimesTheQuantity)
{
    Invoice sale;
    sale.items = {InvoiceItem{"p1", "راوتر", 100, 50, 3}, InvoiceItem{"p2", "كيبل", 5, 2, 1}};
    // Each line shows only the item's name and quantity, joined by the Arabic comma; neither price
    // appears.
    EXPECT_EQ(debtdetails::linesText(sale), QStringLiteral("راوتر × 3، كيبل × 1"));
}
