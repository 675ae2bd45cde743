/*
 * Tests the number cards and their parts: the trend badge's rounded text and direction, the
 * count-up value at each point of progress, StatCard and KpiCard number text, and KpiCard's
 * pointer handling. Tap, hover and lock are driven with synthetic mouse and Enter events on shown
 * widgets. The locked veil is checked through grabbed pixels, both against an unlocked twin of the
 * same size and against freshly built cards. A veiled card must therefore repaint at once when its
 * badge or hint changes.
 */
#include "app/theme/app_palette.h"
#include "app/widgets/count_up.h"
#include "app/widgets/hover_pop.h"
#include "app/widgets/kpi_card.h"
#include "app/widgets/motion_effect.h"
#include "app/widgets/number_text.h"
#include "app/widgets/stat_card.h"
#include "app/widgets/tap_scale.h"
#include "app/widgets/trend_badge.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>

using namespace zelvanor;

TEST(TrendBadge, ShowsTheRoundedSizeOfTheChangeAndItsDirection)
{
    struct Case
    {
        double pct;
        bool up;
        const char *text;
    };
    // Zero counts as up, while -0.4, which also shows 0%, counts as down, so direction follows the
    // unrounded sign. NaN shows 0% and is not up. 12.5 and -12.5 both show 13%, so halves round
    // away from zero.
    const QList<Case> cases = {
        {0, true, "0%"},       {-12.5, false, "13%"},
        {-0.4, false, "0%"},   {12.5, true, "13%"},
        {7.49, true, "7%"},    {250, true, "250%"},
        {-100, false, "100%"}, {std::numeric_limits<double>::quiet_NaN(), false, "0%"},
    };
    for (const Case &c : cases) {
        const TrendBadgeLook look = trendBadgeLook(c.pct);
        EXPECT_EQ(look.up, c.up) << c.pct;
        EXPECT_EQ(look.text, QString::fromLatin1(c.text)) << c.pct;
    }
}

TEST(CountUp, CountsToTheRoundedValueAndShowsLaterValuesAtOnce)
{
    // shownAt takes a target and a progress from 0 to 1. 1234567.6 at 1 rounds to 1234568, and
    // 1000 at 0.5 gives 500. -3 at 0.5 is -1.5, which rounds away from zero to -2.
    EXPECT_EQ(CountUpAnimation::shownAt(1234567.6, 1), 1234568);
    EXPECT_EQ(CountUpAnimation::shownAt(1000, 0.5), 500);
    EXPECT_EQ(CountUpAnimation::shownAt(-3, 0.5), -2) << "halves away from zero";
    EXPECT_EQ(CountUpAnimation::shownAt(1000, 0), 0);

    // The count starts on construction: straight after it, the animation is unfinished and below
    // the target.
    CountUp count(
        250, [](qint64 n) { return formatThousands(n); }, QFont(), Qt::white);
    EXPECT_FALSE(count.animation()->finished());
    EXPECT_LT(count.animation()->current(), 250);
    ASSERT_TRUE(QTest::qWaitFor([&] { return count.animation()->finished(); }, 3000));
    EXPECT_EQ(count.text(), QStringLiteral("250"));
    // Once the first count has finished, a new value is shown at once, grouped in thousands.
    count.setValue(1500);
    EXPECT_EQ(count.text(), QStringLiteral("1,500"));
}

TEST(StatCard, CountsUpToTheGroupedNumberWithItsSuffix)
{
    StatCard card(QStringLiteral("المبلغ المستلم بالفترة"), 1234567.6, currencySuffix(), true,
                  QIcon());
    EXPECT_GE(card.minimumSizeHint().width(), StatCard::kMinWidth);
    ASSERT_TRUE(QTest::qWaitFor([&] { return card.countFinished(); }, 3000));
    EXPECT_EQ(card.numberText(), QStringLiteral("1,234,568 د.ع"));
    card.setValue(2000);
    EXPECT_EQ(card.numberText(), QStringLiteral("2,000 د.ع"));
}

namespace {

KpiCardOptions kpiOptions(int *taps)
{
    KpiCardOptions o;
    o.title = QStringLiteral("فواتير اليوم");
    o.value = 12;
    o.suffix = currencySuffix();
    // The action captures the counter's address, so the int must outlive every card built from
    // these options.
    o.onTap = [taps] { ++*taps; };
    return o;
}

void hover(QWidget *widget)
{
    // An Enter event sent straight to the widget sets off hover handling without moving the real
    // cursor.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(widget, &enter);
}

} // namespace

TEST(KpiCard, WritesItsNumberRawOrGrouped)
{
    // With rawNumber true, the number is printed bare, with no grouping and no suffix. With false,
    // thousands are grouped and the suffix is appended.
    EXPECT_EQ(KpiCard::numberTextFor(12, true, QStringLiteral(" د.ع")), QStringLiteral("12"));
    EXPECT_EQ(KpiCard::numberTextFor(12345, true, QStringLiteral(" د.ع")), QStringLiteral("12345"));
    EXPECT_EQ(KpiCard::numberTextFor(12345, false, QStringLiteral(" د.ع")),
              QStringLiteral("12,345 د.ع"));

    int taps = 0;
    KpiCardOptions raw = kpiOptions(&taps);
    raw.rawNumber = true;
    KpiCard card(raw);
    ASSERT_TRUE(QTest::qWaitFor([&] { return card.countFinished(); }, 3000));
    EXPECT_EQ(card.numberText(), QStringLiteral("12"));
    card.setValue(4321);
    EXPECT_EQ(card.numberText(), QStringLiteral("4321")) << "shown at once after the count";
}

TEST(KpiCard, ATapRunsItsActionWithThePressAndHoverEffects)
{
    int taps = 0;
    KpiCard card(kpiOptions(&taps));
    card.resize(240, card.sizeHint().height());
    card.show();
    ASSERT_TRUE(card.tapScale() && card.hoverPop());
    QTest::mousePress(&card, Qt::LeftButton, {}, QPoint(100, 40));
    EXPECT_TRUE(card.tapScale()->pressed());
    QTest::mouseRelease(&card, Qt::LeftButton, {}, QPoint(100, 40));
    EXPECT_FALSE(card.tapScale()->pressed());
    EXPECT_EQ(taps, 1);
    hover(&card);
    EXPECT_TRUE(card.hoverPop()->hovered());

    KpiCardOptions noTap = kpiOptions(&taps);
    noTap.onTap = nullptr;
    KpiCard plain(noTap);
    plain.show();
    // With onTap null the card still has a TapScale, but a press does not put it in the pressed
    // state.
    QTest::mousePress(&plain, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_FALSE(plain.tapScale()->pressed()) << "no tap action: presses are ignored";
    QTest::mouseRelease(&plain, Qt::LeftButton, {}, QPoint(20, 20));
}

TEST(KpiCard, ALockedCardIgnoresThePointerAndShowsItsVeil)
{
    int taps = 0;
    KpiCardOptions locked = kpiOptions(&taps);
    locked.locked = true;
    KpiCard card(locked);
    // lockedLabel is never set in kpiOptions, yet it comes back with a default text.
    EXPECT_EQ(card.options().lockedLabel, QStringLiteral("خاص بالمدير"));
    card.resize(240, card.sizeHint().height());
    card.show();
    QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(100, 40));
    EXPECT_EQ(taps, 0);
    QTest::mousePress(&card, Qt::LeftButton, {}, QPoint(100, 40));
    EXPECT_FALSE(card.tapScale()->pressed());
    QTest::mouseRelease(&card, Qt::LeftButton, {}, QPoint(100, 40));
    hover(&card);
    EXPECT_FALSE(card.hoverPop()->hovered());

    // The veil darkens the card: its surface is nearly the page colour.
    ASSERT_TRUE(QTest::qWaitFor([&] { return card.countFinished(); }, 3000));
    KpiCardOptions open = locked;
    open.locked = false;
    KpiCard unlocked(open);
    unlocked.resize(card.size());
    unlocked.hoverPop()->setEnabled(false); // the test's pointer may rest on it
    unlocked.show();
    // Each grab waits until that card's MotionEffect has switched itself off, so the pixels show
    // the card at rest, not mid-animation.
    for (QWidget *w : {static_cast<QWidget *>(&card), static_cast<QWidget *>(&unlocked)})
        ASSERT_TRUE(QTest::qWaitFor([&] { return !MotionEffect::of(w)->isEnabled(); }, 3000));
    const QImage veiled = card.grab().toImage();
    const QImage plain = unlocked.grab().toImage();
    // A point near the bottom-left corner, away from the text. On the unlocked card this point is
    // exactly the dark palette's surface colour.
    const QPoint corner(30, card.height() - 12);
    EXPECT_EQ(plain.pixelColor(corner).rgb(), AppPalette::dark().surface.rgb());
    EXPECT_LT(veiled.pixelColor(corner).lightness(), plain.pixelColor(corner).lightness());
}

// The veil is what lies under it: a badge or a hint that changes changes the veil at once.
TEST(KpiCard, ALockedCardsVeilFollowsItsBadgeAndHint)
{
    int taps = 0;
    KpiCardOptions options = kpiOptions(&taps);
    options.locked = true;
    options.hint = QStringLiteral("أمس 100");
    KpiCard card(options);
    card.resize(240, card.sizeHint().height());
    card.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return card.countFinished(); }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !MotionEffect::of(&card)->isEnabled(); }, 3000));

    // A card made with the new badge and hint from the start: what the veil must show.
    const auto veilOf = [&](std::optional<double> pct, std::optional<QString> hint,
                            std::optional<QColor> colour) {
        KpiCardOptions fresh = options;
        fresh.changePct = pct;
        fresh.hint = hint;
        fresh.hintColor = colour;
        KpiCard expected(fresh);
        expected.resize(card.size());
        expected.show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return expected.countFinished(); }, 3000));
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return !MotionEffect::of(&expected)->isEnabled(); }, 3000));
        return expected.grab().toImage();
    };
    const QImage before = card.grab().toImage();

    // The grab follows with no event wait, so setChangePct must bring the new badge into the veil
    // immediately.
    card.setChangePct(-40);
    const QImage withBadge = card.grab().toImage();
    EXPECT_NE(withBadge, before) << "the badge did not reach the veil";
    EXPECT_EQ(withBadge, veilOf(-40, QStringLiteral("أمس 100"), std::nullopt));

    card.setHint(QStringLiteral("أمس 2000"), AppPalette::dark().danger);
    const QImage withHint = card.grab().toImage();
    EXPECT_NE(withHint, withBadge) << "a stale hint under the veil";
    EXPECT_EQ(withHint, veilOf(-40, QStringLiteral("أمس 2000"), AppPalette::dark().danger));
}
