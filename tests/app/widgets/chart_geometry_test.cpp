/*
 * Tests the pure geometry behind the line chart and the donut, then two widget checks.
 * lineChartPoints maps values into a W by H box. lineChartDrawnPath, lineChartArea and
 * lineChartVisibleDots cut that line at animation progress p. donutFractions and donutPlan turn
 * values into arcs. The widget checks cover the donut's all-zero rendering and the line chart's
 * delayed start.
 */
#include "app/widgets/animated_line_chart.h"
#include "app/widgets/multi_donut.h"

#include <QPainterPath>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace zelvanor;

namespace {

// A tight tolerance is used because the points come from floating-point division.
void expectNear(const QPointF &actual, const QPointF &expected, const char *what)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9) << what;
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9) << what;
}

} // namespace

TEST(LineChartGeometry, PlacesThePointsFromTheBottomLeftCorner)
{
    const qreal W = 300, H = 115;
    const QList<QPointF> points = lineChartPoints({0, 5, 10}, W, H);
    ASSERT_EQ(points.size(), 3);
    expectNear(points[0], {0, H}, "0 on the bottom-left corner");
    // The largest value maps to H/1.15, so the scale top is 10 × 1.15 = 11.5. The value 5 then
    // sits 5/11.5 of H above the bottom, and the three x values split 300 evenly, giving 150 for
    // the middle one.
    expectNear(points[1], {150, H - 5 / 11.5 * H}, "the middle value");
    expectNear(points[2], {W, H - H / 1.15}, "the largest at 1/1.15 of the height");

    const QList<QPointF> negative = lineChartPoints({10, -5}, W, H);
    EXPECT_GT(negative[1].y(), H) << "below 0 lies under the bottom edge";
    EXPECT_TRUE(lineChartPoints({}, W, H).isEmpty());
}

TEST(LineChartGeometry, StaysFlatWithoutAScale)
{
    // All-zero and all-negative lists both lack a positive maximum, so each point lies on the
    // bottom edge, y = 100.
    for (const QList<double> &values : {QList<double>{0, 0, 0}, QList<double>{-3, -1}}) {
        for (const QPointF &point : lineChartPoints(values, 200, 100))
            EXPECT_EQ(point.y(), 100);
    }
    // One value still yields two points spanning the full width, so a flat line can be drawn.
    const QList<QPointF> single = lineChartPoints({7}, 200, 100);
    ASSERT_EQ(single.size(), 2);
    EXPECT_EQ(single[0].y(), single[1].y());
    EXPECT_EQ(single[0].x(), 0);
    EXPECT_EQ(single[1].x(), 200);
}

TEST(LineChartGeometry, DrawsTheFirstPartOfTheLineAndTheDotsItHasReached)
{
    // Two segments of 3-4-5 triangles: 5 long each, 10 in all.
    const QList<QPointF> points = {{0, 8}, {3, 4}, {6, 8}};
    struct Case
    {
        qreal p;
        qreal length;
        QPointF end;
    };
    // At p = 0.8 the drawn length is 8, which is 3 units into the second segment. That is 0.6 of
    // the way from (3,4) to (6,8), giving (4.8, 6.4).
    const QList<Case> cases = {
        {0, 0, {0, 8}}, {0.25, 2.5, {1.5, 6}}, {0.5, 5, {3, 4}}, {0.8, 8, {4.8, 6.4}}, {1, 10, {6, 8}},
    };
    for (const Case &c : cases) {
        const QPainterPath path = lineChartDrawnPath(points, c.p);
        EXPECT_NEAR(path.length(), c.length, 1e-9) << c.p;
        expectNear(path.currentPosition(), c.end, "end of the drawn part");
    }
    const QPainterPath area = lineChartArea(points, 0.5, 10);
    EXPECT_TRUE(area.contains(QPointF(2, 8))) << "under the drawn part";
    // With p = 0.5 the area stops at x = 6·0.5 + 0·0.5 = 3. So (5,9) lies outside, while (2,8)
    // lies between the line and the bottom at 10.
    EXPECT_FALSE(area.contains(QPointF(5, 9))) << "beyond x_last p + x_0 (1 - p)";

    // For three points the dots appear at p = 1/6, 1/2 and 5/6; 0.16 is still below the first
    // threshold.
    const QList<QPair<qreal, int>> dots = {{0, 0},      {0.16, 0}, {1.0 / 6, 1}, {0.49, 1},
                                           {0.5, 2},    {0.83, 2}, {5.0 / 6, 3}, {1, 3}};
    for (const auto &[p, shown] : dots)
        EXPECT_EQ(lineChartVisibleDots(3, p), shown) << p;
}

TEST(DonutGeometry, SharesTheRingFromTwelveOClockClockwise)
{
    // Each value is divided by the sum 4.
    const QList<double> fractions = donutFractions({1, 0, 3});
    EXPECT_EQ(fractions, (QList<double>{0.25, 0, 0.75}));
    // At full progress the first arc starts at -90, twelve o'clock as the plan measures it, and
    // sweeps 0.25 × 360. The zero gets no arc, and the third starts where the first ended.
    const DonutPlan done = donutPlan(fractions, 1);
    EXPECT_FALSE(done.faintRing);
    ASSERT_EQ(done.arcs.size(), 2) << "nothing for the zero";
    EXPECT_EQ(done.arcs[0].index, 0);
    EXPECT_DOUBLE_EQ(done.arcs[0].startDeg, -90);
    EXPECT_DOUBLE_EQ(done.arcs[0].sweepDeg, 90);
    EXPECT_EQ(done.arcs[1].index, 2);
    EXPECT_DOUBLE_EQ(done.arcs[1].startDeg, 0);
    EXPECT_DOUBLE_EQ(done.arcs[1].sweepDeg, 270);

    // Halfway each segment has grown from its own final start.
    const DonutPlan half = donutPlan(fractions, 0.5);
    ASSERT_EQ(half.arcs.size(), 2);
    // Halfway, each sweep is half its final size (45 and 135), while the start stays at its final
    // angle.
    EXPECT_DOUBLE_EQ(half.arcs[0].sweepDeg, 45);
    EXPECT_DOUBLE_EQ(half.arcs[1].startDeg, 0);
    EXPECT_DOUBLE_EQ(half.arcs[1].sweepDeg, 135);
}

TEST(DonutGeometry, AllZeroIsOneFaintRing)
{
    // An empty list, all zeros and a zero sum from mixed signs all give the faint ring with no
    // arcs.
    for (const QList<double> &values : {QList<double>{0, 0}, QList<double>{}, QList<double>{2, -2}}) {
        const DonutPlan plan = donutPlan(donutFractions(values), 0.3);
        EXPECT_TRUE(plan.faintRing);
        EXPECT_TRUE(plan.arcs.isEmpty());
    }
}

TEST(DonutGeometry, PaintsTheFaintRingInTheLastColour)
{
    MultiDonut donut({0, 0}, {QColor(0xFF2DD4BF), QColor(0xFFFB7185)});
    // Waits for the appear animation to finish so the final state is rendered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return donut.progress() == 1; }, 3000));
    // Rendered without a window background, so what the donut leaves stays transparent.
    QImage image(donut.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    donut.render(&image, {}, {}, QWidget::DrawChildren);
    // Twelve o'clock on the ring: radius 42 about the centre, inside the 11 px stroke.
    const QColor top = image.pixelColor(48, 48 - 42);
    EXPECT_GT(top.red(), top.green()) << "the rose, faint";
    // Low alpha is what makes the ring faint.
    EXPECT_LT(top.alpha(), 60);
    EXPECT_EQ(image.pixelColor(48, 48).alpha(), 0) << "nothing in the middle";
}

TEST(AnimatedLineChart, StartsSixtyMillisecondsAfterCreationAndNotAfterRemoval)
{
    // A new chart has not started and sits at progress 0 until its delay passes.
    auto *chart = new AnimatedLineChart({1, 2}, Qt::red, 100);
    EXPECT_FALSE(chart->started());
    EXPECT_EQ(chart->progress(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return chart->started(); }, 2000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return chart->progress() == 1; }, 4000));
    const QList<double> before = chart->values();
    chart->setValues({5, 1, 3});
    // Once the animation has run, setValues keeps progress at 1 instead of replaying it.
    EXPECT_EQ(chart->progress(), 1) << "new values are drawn at once";
    delete chart;

    // A chart removed before its delay: the pending start dies with it.
    QPointer<AnimatedLineChart> removed = new AnimatedLineChart({1}, Qt::red, 50);
    delete removed.data();
    // Waiting past the start delay would expose a timer that outlived the deleted chart.
    QTest::qWait(100);
    EXPECT_TRUE(removed.isNull());
}
