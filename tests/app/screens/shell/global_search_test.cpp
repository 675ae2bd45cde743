/*
 * Drives the GlobalSearch field against the test backend. Typed keys fill a results pop-up grouped
 * by kind, and choosing a row calls the navigation callback and resets the field. The employees
 * group appears only for a manager. SetUp seeds one product, one customer and one employee in
 * store s1, and the harness records each navigation call as section/id.
 */
#include "app/screens/shell/global_search.h"
#include "app/screens/shell/section_key.h"
#include "app/services/store_data_service.h"
#include "tests/app/screens/shell/shell_backend.h"

#include <QAbstractButton>

namespace zelvanor::testing {
namespace {

class GlobalSearchTest : public ShellBackendTest
{
protected:
    // The product and the employee both contain "tea" regardless of case, while only the customer
    // contains "oma".
    void SetUp() override
    {
        ShellBackendTest::SetUp();
        setDoc("stores/s1/products/p1", {{"name", "Tea Box"}, {"price", 1500.0}, {"quantity", 9}});
        setDoc("stores/s1/customers/c1",
               {{"name", "Omar"}, {"phone", "0770"}, {"debt", 2500.0}, {"ordersCount", 1}});
        setDoc("stores/s1/employees/e1",
               {{"username", "teammate"},
                {"role", "employee"},
                {"fullName", "Tea Lady"},
                {"createdAt", docdb::Timestamp::fromDateTime(QDateTime::currentDateTime())}});
    }

    // A search field in a window, focused, with the navigation calls it made.
    struct Harness
    {
        explicit Harness(AppRole role)
        {
            field = new GlobalSearch(QStringLiteral("s1"), role,
                                     [this](const QString &section, const std::optional<QString> &id) {
                                         // Records the id, or "-" when the chosen row carries
                                         // none.
                                         calls << section + QStringLiteral("/") + id.value_or("-");
                                     },
                                     &window);
            window.resize(900, 600);
            window.show();
            // Focus goes first, so typed keys reach the field.
            field->setFocus();
        }
        // A missing pop-up reads as no rows.
        QStringList rows() const { return field->popup() ? field->popup()->rowTexts() : QStringList(); }

        QWidget window;
        GlobalSearch *field;
        QStringList calls;
    };

    static void type(GlobalSearch *field, const QString &text)
    {
        // Sends one key event per character, so each character edits the field as a real keystroke
        // would.
        for (const QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
};

TEST_F(GlobalSearchTest, ManagerSeesEveryGroupInOrder)
{
    Harness h(AppRole::manager);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&h.window));
    type(h.field, QStringLiteral("TEA"));
    // Each group is a header row followed by "name | detail" rows; no customer matches "tea", so
    // that group is left out.
    const QStringList expected{QStringLiteral("منتجات:"), QStringLiteral("Tea Box | 1500 د.ع"),
                               QStringLiteral("عمال:"), QStringLiteral("Tea Lady | teammate")};
    // Waits because the seeded data arrive from the backend after the field is made.
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.rows() == expected; }, 5000))
        << h.rows().join(", ").toStdString();
    h.field->clear();
    type(h.field, QStringLiteral("oma"));
    // With a debt of 2500, the customer row shows the debt rather than the phone.
    EXPECT_EQ(h.rows(), (QStringList{QStringLiteral("عملاء:"), QStringLiteral("Omar | دين 2500")}));
}

// Each key typed rebuilds the open pop-up; the rows of the last rebuild must show and fit.
TEST_F(GlobalSearchTest, RebuiltPopupShowsEveryRowInsideIt)
{
    Harness h(AppRole::manager);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&h.window));
    type(h.field, QStringLiteral("tea"));
    // Four rows: two headers and two results.
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.rows().size() == 4; }, 5000));
    SearchResultsPopup *popup = h.field->popup();
    ASSERT_TRUE(popup->isVisible());
    const QList<QAbstractButton *> tiles = popup->findChildren<QAbstractButton *>(QStringLiteral("result"));
    int shown = 0;
    for (QAbstractButton *tile : tiles) {
        if (tile->isHidden() || tile->parentWidget()->isHidden())
            continue; // an earlier rebuild's rows, waiting to be deleted
        ++shown;
        EXPECT_TRUE(tile->isVisible());
        const QRect inPopup(tile->mapTo(popup, QPoint(0, 0)), tile->size());
        // Each visible tile must lie wholly inside the pop-up.
        EXPECT_TRUE(popup->rect().contains(inPopup)) << inPopup.y() << " " << popup->height();
    }
    // Only the last rebuild's two result tiles are counted.
    EXPECT_EQ(shown, 2);
}

TEST_F(GlobalSearchTest, EmployeeNeverSeesTheEmployeesGroup)
{
    Harness h(AppRole::employee);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&h.window));
    type(h.field, QStringLiteral("tea"));
    // Two rows: the products header and the product.
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.rows().size() == 2; }, 5000));
    // A short extra wait, so a late employees group would have time to show up.
    QTest::qWait(100);
    EXPECT_FALSE(h.rows().contains(QStringLiteral("عمال:")));
    h.field->clear();
    type(h.field, QStringLiteral("zzz"));
    // A query with no match shows a single no-results row.
    EXPECT_EQ(h.rows(), QStringList{QStringLiteral("ما أكو نتائج")});
}

TEST_F(GlobalSearchTest, ChoosingAProductLeadsToItAndEmptiesTheField)
{
    Harness h(AppRole::manager);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&h.window));
    type(h.field, QStringLiteral("box"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.rows().size() == 2; }, 5000));
    auto *tile = h.field->popup()->findChild<QAbstractButton *>(QStringLiteral("result"));
    ASSERT_NE(tile, nullptr);
    QTest::mouseClick(tile, Qt::LeftButton);
    // A product row leads to inventory with that product's id.
    EXPECT_EQ(h.calls, QStringList{SectionKey::inventory + QStringLiteral("/p1")});
    EXPECT_TRUE(h.field->text().isEmpty());
    // After a choice the field is emptied and loses focus.
    EXPECT_FALSE(h.field->hasFocus());
    // The pop-up goes a moment after the focus.
    EXPECT_TRUE(QTest::qWaitFor([&] { return h.field->popup() == nullptr; }, 2000));
}

TEST_F(GlobalSearchTest, ChoosingAnEmployeeOpensTheSectionWithoutAnId)
{
    Harness h(AppRole::manager);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&h.window));
    type(h.field, QStringLiteral("lady"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.rows().size() == 2; }, 5000));
    QTest::mouseClick(h.field->popup()->findChild<QAbstractButton *>(QStringLiteral("result")),
                      Qt::LeftButton);
    // An employee row opens the employees section with no id.
    EXPECT_EQ(h.calls, QStringList{SectionKey::employees + QStringLiteral("/-")});
}

TEST_F(GlobalSearchTest, BlanksShowAnEmptyPopup)
{
    Harness h(AppRole::manager);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&h.window));
    type(h.field, QStringLiteral("   "));
    // Blanks still create a pop-up, but it stays hidden and empty.
    ASSERT_NE(h.field->popup(), nullptr);
    EXPECT_TRUE(h.rows().isEmpty());
    EXPECT_FALSE(h.field->popup()->isVisible());
}

} // namespace
} // namespace zelvanor::testing
