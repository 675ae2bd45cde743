/*
 * Checks the toast that showAppToast puts up. Given an inner widget, it attaches the toast to the
 * top-level window and keeps it bottom-centred, even after a resize. A second toast is stacked
 * over the first rather than queued. Each toast owns one running timer and is deleted when that
 * timer ends.
 */
#include "app/widgets/app_toast.h"

#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace zelvanor;

TEST(AppToast, LiesAtTheBottomCentreOfTheWindowAsWideAsItsContent)
{
    QWidget window;
    window.resize(800, 600);
    auto *inner = new QWidget(&window);
    window.show();
    AppToast *toast = showAppToast(inner, QStringLiteral("تم حفظ المنتج"));
    ASSERT_NE(toast, nullptr);
    // The toast is parented to the window that holds the given widget, not to the widget itself.
    EXPECT_EQ(toast->parentWidget(), &window);
    EXPECT_TRUE(toast->isVisible());
    // geometry().bottom() is inclusive, hence the +1: the toast's last pixel row ends exactly
    // kToastBottomGap above the window's bottom edge.
    EXPECT_EQ(toast->geometry().bottom() + 1, 600 - kToastBottomGap);
    // One pixel of slack allows for rounding when an odd width is centred.
    EXPECT_LE(std::abs(toast->geometry().center().x() - 400), 1);
    EXPECT_LT(toast->width(), 400);

    // Resizing alone must move the toast; no further call is made.
    window.resize(1000, 500);
    EXPECT_EQ(toast->geometry().bottom() + 1, 500 - kToastBottomGap);
    EXPECT_LE(std::abs(toast->geometry().center().x() - 500), 1);
}

TEST(AppToast, TwoToastsEachGoAwayOnTheirOwnTimer)
{
    QWidget window;
    window.resize(600, 400);
    window.show();
    QPointer<AppToast> first = showAppToast(&window, QStringLiteral("الأول"));
    // This head start lets the first toast's timer run out while the second still has about a
    // second left.
    QTest::qWait(1000);
    QPointer<AppToast> second = showAppToast(&window, QStringLiteral("الثاني"));
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->isVisible());
    // The second lies on top of the first, not after it in a queue.
    // (The children list is the stacking order, the last one on top.)
    EXPECT_GT(window.children().indexOf(second.data()), window.children().indexOf(first.data()));
    EXPECT_EQ(first->geometry().bottom(), second->geometry().bottom());
    for (AppToast *toast : {first.data(), second.data()}) {
        const auto timers = toast->findChildren<QTimer *>();
        ASSERT_EQ(timers.size(), 1);
        EXPECT_TRUE(timers.first()->isActive());
        EXPECT_EQ(timers.first()->interval(), kToastLifetimeMs);
    }

    // QPointer turns null only when the toast is deleted, so this proves deletion, not just
    // hiding.
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, 5000));
    EXPECT_FALSE(second.isNull()) << "the second toast keeps its own 2200 ms";
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.isNull(); }, 5000));
}
