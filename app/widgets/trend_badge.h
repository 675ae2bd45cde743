#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace zelvanor {

struct AppPalette;

// The change badge of a figure card: up (teal) for 0 or more, down (rose) below 0 or for a
// value that is not a number; the text is the whole percentage without a sign: -12.5 -> "13%".
struct TrendBadgeLook
{
    bool up;
    QString text;
};
TrendBadgeLook trendBadgeLook(double pct);

// The pill's size for a look, and painting it with its top-left corner at `origin`.
QSizeF trendBadgeSize(const TrendBadgeLook &look, const QFont &base);
void paintTrendBadge(QPainter &painter, const QPointF &origin, const TrendBadgeLook &look,
                     const QFont &base, const AppPalette &palette);

} // namespace zelvanor
