/*
 * Tests the motion effects that share one MotionEffect per widget. RiseIn and PopIn expose pure
 * lookAt curves, checked at chosen points of progress. The live effects are driven through the
 * event loop. RiseIn waits for its delay, even a zero one, before it starts, and at rest the
 * shared effect switches itself off. HoverPop and TapScale each add a scale layer, and the
 * combined scale is the product of the layers.
 */
#include "app/widgets/hover_pop.h"
#include "app/widgets/motion_effect.h"
#include "app/widgets/pop_in.h"
#include "app/widgets/rise_in.h"
#include "app/widgets/tap_scale.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using namespace zelvanor;

TEST(RiseIn, FadesInWhileRisingTwelvePixels)
{
    const RiseIn::Look start = RiseIn::lookAt(0);
    EXPECT_EQ(start.opacity, 0);
    EXPECT_EQ(start.dy, 12);
    const RiseIn::Look end = RiseIn::lookAt(1);
    EXPECT_EQ(end.opacity, 1);
    EXPECT_EQ(end.dy, 0);
    const RiseIn::Look mid = RiseIn::lookAt(0.5);
    EXPECT_GT(mid.opacity, 0.5) << "eased out: past half way at half the time";
    // dy is tied to opacity: at any progress, the rise still to go is (1 - opacity) times 12
    // pixels.
    EXPECT_NEAR(mid.dy, (1 - mid.opacity) * 12, 1e-9);
}

TEST(RiseIn, StaysInvisibleUntilItsDelayThenSettles)
{
    QWidget widget;
    auto *rise = new RiseIn(&widget, 150);
    MotionEffect *effect = MotionEffect::of(&widget);
    EXPECT_FALSE(rise->started());
    // Before its delay the combined look is already fully transparent, so the widget does not show
    // in its final place first.
    EXPECT_EQ(effect->combined().opacity, 0);
    EXPECT_TRUE(effect->isEnabled());
    QCoreApplication::processEvents();
    EXPECT_FALSE(rise->started()) << "waits for its delay";
    ASSERT_TRUE(QTest::qWaitFor([&] { return rise->finished(); }, 3000));
    EXPECT_EQ(effect->combined().opacity, 1);
    EXPECT_EQ(effect->combined().dy, 0);
    EXPECT_FALSE(effect->isEnabled()) << "at rest the effect switches itself off";

    QWidget zero;
    auto *now = new RiseIn(&zero, 0);
    EXPECT_FALSE(now->started()) << "a zero delay still waits for the event loop";
    ASSERT_TRUE(QTest::qWaitFor([&] { return now->started(); }, 1000));
}

TEST(PopIn, OvershootsBeforeSettlingAtFullSize)
{
    EXPECT_EQ(PopIn::lookAt(0).scale, 0);
    EXPECT_EQ(PopIn::lookAt(1).scale, 1);
    qreal peak = 0;
    // Sampling 101 evenly spaced points finds the overshoot above 1.
    for (int i = 0; i <= 100; ++i)
        peak = qMax(peak, PopIn::lookAt(i / 100.0).scale);
    EXPECT_GT(peak, 1.0);
    EXPECT_EQ(PopIn::lookAt(0.3).opacity, 0.3) << "opacity follows the linear progress";
}

TEST(HoverAndTap, ScaleTheWidgetWhileHoveredOrPressed)
{
    QWidget widget;
    widget.resize(100, 60);
    widget.show();
    auto *hoverPop = new HoverPop(&widget, 1.03, 16);
    auto *tap = new TapScale(&widget);
    MotionEffect *effect = MotionEffect::of(&widget);

    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(&widget, &enter);
    EXPECT_TRUE(hoverPop->hovered());
    ASSERT_TRUE(QTest::qWaitFor([&] { return qAbs(effect->combined().scale - 1.03) < 1e-9; }, 2000));

    QTest::mousePress(&widget, Qt::LeftButton, {}, QPoint(50, 30));
    EXPECT_TRUE(tap->pressed());
    // Hovered 1.03 times pressed 0.97 gives 0.9991.
    ASSERT_TRUE(QTest::qWaitFor([&] { return qAbs(effect->combined().scale - 1.03 * 0.97) < 1e-9; },
                                2000))
        << "the layers multiply";
    QTest::mouseRelease(&widget, Qt::LeftButton, {}, QPoint(50, 30));
    EXPECT_FALSE(tap->pressed());

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&widget, &leave);
    EXPECT_FALSE(hoverPop->hovered());
    ASSERT_TRUE(QTest::qWaitFor([&] { return effect->combined().scale == 1; }, 2000));
    EXPECT_EQ(effect->combined().shadow, 0);
}
