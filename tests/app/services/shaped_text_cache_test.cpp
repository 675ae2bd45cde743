/*
 * Checks that ShapedTextCache lays text out in a table cell as QPainter would draw it
 * right-aligned with word wrap. It compares the line count, the height against QFontMetrics'
 * wrapped bounding box and each line's right edge against the cell's. A single line must also sit
 * on the font's baseline. Fonts come from the Noto Arabic files, and a small QImage serves as the
 * paint device.
 */
#include "app/services/report_fonts.h"
#include "app/services/shaped_text_cache.h"

#include <QGlyphRun>
#include <QImage>

#include <gtest/gtest.h>

using namespace zelvanor;

namespace {

const QString kNoto = QStringLiteral("/usr/share/fonts/truetype/noto/");

// Where the glyphs stand: from the first glyph's origin to the last one's advance.
QList<QGlyphRun> runs(const ShapedTextCache::Shape &shape)
{
    return shape.layout.glyphRuns();
}

QRectF runsBox(const ShapedTextCache::Shape &shape)
{
    // Starts as a null rect, which united() ignores, so the first run's box becomes the start.
    QRectF box;
    for (const QGlyphRun &run : runs(shape))
        box = box.united(run.boundingRect());
    return box;
}

struct WrapCase
{
    const char *name;
    QString text;
    qreal width;
    int lines;
};

class ShapedTextCacheTest : public ::testing::TestWithParam<WrapCase>
{
protected:
    static QFont font()
    {
        const ReportFonts fonts = ReportFonts::load(
            {{kNoto + "NotoSansArabic-Regular.ttf"}, {kNoto + "NotoSansArabic-Bold.ttf"}});
        return fonts.regular(10);
    }
    // Given to the cache as its paint device.
    QImage device{10, 10, QImage::Format_ARGB32};
};

TEST_P(ShapedTextCacheTest, LinesAsDrawTextWrapsThemFlushRight)
{
    const WrapCase &c = GetParam();
    ShapedTextCache cache(font(), &device);
    const ShapedTextCache::Shape &shape = cache.shape(c.text, c.width);
    EXPECT_EQ(shape.lines, c.lines);

    // AlignAbsolute keeps AlignRight meaning the right edge even for right-to-left text.
    const int flags = Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignTop | Qt::TextWordWrap;
    // A height of 1e6 leaves the width as the only limit, so the wrap matches the cell's.
    const QRectF drawn = cache.metrics().boundingRect(QRectF(0, 0, c.width, 1e6), flags, c.text);
    EXPECT_NEAR(shape.height, drawn.height(), 1.0);
    const QRectF box = runsBox(shape);
    EXPECT_NEAR(box.right(), c.width, 1.0) << "each line ends at the box's right edge";
    // Half a point of slack; anything further left would overflow the cell.
    EXPECT_GE(box.left(), -0.5);
    if (c.lines == 1) {
        // On the font's baseline, as a single line drawn at a point would stand.
        EXPECT_NEAR(runs(shape).first().positions().first().y(), cache.metrics().ascent(), 0.01);
    }
}

// Widths 120 and 70 at the 10-point size: short amounts and names fit one line, while longer name
// lists wrap to two or five lines.
INSTANTIATE_TEST_SUITE_P(
    Cells, ShapedTextCacheTest,
    ::testing::Values(WrapCase{"amountFits", QStringLiteral("15000"), 120, 1},
                      WrapCase{"arabicFits", QStringLiteral("زبون 1995"), 120, 1},
                      WrapCase{"latinFromAFallbackFaceFits", QStringLiteral("TP-Link"), 120, 1},
                      WrapCase{"namesOverTwoLines",
                               QStringLiteral("منتج رقم 1993، منتج رقم 6، منتج رقم 19"), 120, 2},
                      WrapCase{"namesOverFiveLines",
                               QStringLiteral("راوتر TP-Link، كيبل شبكة، منتج رقم 12، سماعة"), 70,
                               5}),
    [](const ::testing::TestParamInfo<WrapCase> &info) { return std::string(info.param.name); });

} // namespace
