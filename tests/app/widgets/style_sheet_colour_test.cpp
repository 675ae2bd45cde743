#include "app/widgets/style_sheet_colour.h"

#include <QLabel>
#include <QList>

#include <gtest/gtest.h>

using namespace zelvanor;

namespace {

// The colour Qt's style sheet parser makes of `colour`, as a label's text colour.
QColor parsedBack(const QString &colour)
{
    QLabel label;
    label.setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(colour));
    label.ensurePolished();
    return label.palette().color(QPalette::WindowText);
}

} // namespace

// A style sheet must draw the very colour it was given: a decimal alpha is cut short by the
// parser (0.45 comes back one step fainter) and an integer alpha of 1 reads as opaque.
TEST(StyleSheetColour, QtReadsBackExactlyTheColourGiven)
{
    const QList<QColor> bases = {QColor(0x8B, 0x5C, 0xF6), QColor(255, 255, 255), QColor(0, 0, 0),
                                 QColor(0x92, 0x95, 0xAE)};
    const QList<int> alphas = {0, 1, 2, 20, 41, 114, 115, 128, 140, 150, 254, 255};
    for (QColor colour : bases) {
        for (const int alpha : alphas) {
            colour.setAlpha(alpha);
            const QString text = styleSheetColour(colour);
            EXPECT_EQ(parsedBack(text).rgba(), colour.rgba())
                << qPrintable(text) << " for alpha " << alpha;
        }
    }
    QColor faded(0x8B, 0x5C, 0xF6);
    faded.setAlphaF(0.45);
    EXPECT_EQ(parsedBack(styleSheetColour(faded)).alpha(), faded.alpha());
}
