/*
 * Checks the page shown to a new account. The static account line is tested with and without a
 * shop name. The widget itself must show the greeting, the account line and three feature lines,
 * and must call its start callback once for one click.
 */
#include "app/screens/welcome/new_account_welcome_screen.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace zelvanor {
namespace {

TEST(NewAccountWelcomeScreen, AccountLineWithAndWithoutAShopName)
{
    EXPECT_EQ(NewAccountWelcomeScreen::accountLine(QStringLiteral("Corner")),
              QStringLiteral("حساب \"Corner\" جاهز — مرحباً بيك بزلفانور"));
    // Without a shop name, the line has no quoted name.
    EXPECT_EQ(NewAccountWelcomeScreen::accountLine(std::nullopt),
              QStringLiteral("حسابك جاهز — مرحباً بيك بزلفانور"));
}

TEST(NewAccountWelcomeScreen, ShowsTheNamesAndStartsOnce)
{
    int started = 0;
    // The callback only counts calls, so the test can check that one click starts once.
    NewAccountWelcomeScreen page(QStringLiteral("سارة"), QStringLiteral("Corner"), [&] { ++started; });
    page.resize(800, 700);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    auto *greeting = page.findChild<QLabel *>(QStringLiteral("welcomeGreeting"));
    auto *line = page.findChild<QLabel *>(QStringLiteral("welcomeAccountLine"));
    ASSERT_TRUE(greeting && line);
    EXPECT_EQ(greeting->text(), QStringLiteral("أهلاً فيك، سارة"));
    EXPECT_EQ(line->text(), QStringLiteral("حساب \"Corner\" جاهز — مرحباً بيك بزلفانور"));
    QStringList texts;
    // Collects every label's text, so the feature lines are found without knowing their object
    // names.
    for (const QLabel *label : page.findChildren<QLabel *>())
        texts << label->text();
    for (const char *feature : {"سجل مبيعاتك اليومية بضغطة وحدة",
                                "تابع مخزونك واعرف وين المنتجات الناقصة",
                                "شوف تقارير أرباحك ومبيعاتك أول بأول"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(feature))) << feature;
    auto *start = page.findChild<QPushButton *>(QStringLiteral("startButton"));
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->text(), QStringLiteral("يلا نبدأ"));
    QTest::mouseClick(start, Qt::LeftButton);
    EXPECT_EQ(started, 1);
}

} // namespace
} // namespace zelvanor
