#pragma once

#include <QCache>
#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <QTextLayout>

#include <utility>

class QPaintDevice;
class QPainter;
class QPointF;

namespace zelvanor {

// Texts of one font shaped and broken into lines once, then painted from the kept layout: a
// long report repeats its dates, names and amounts from row to row, and shaping (Arabic above
// all) is most of what painting a text costs. Right to left, each line at the box's right
// edge, the lines as QPainter::drawText places them in a box with word wrap. The most recently
// used texts are kept, so a report of unique names does not grow without bound.
class ShapedTextCache
{
public:
    struct Shape
    {
        Shape(const QString &text, qreal width, const QFont &font, const QPaintDevice *device,
              const QFontMetricsF &metrics);

        QTextLayout layout; // from the box's top-left corner
        int lines = 0;
        qreal height = 0; // the lines with the font's leading between them
    };

    // Laid out at `device`'s resolution; the device outlives the cache.
    ShapedTextCache(const QFont &font, const QPaintDevice *device);

    const QFontMetricsF &metrics() const { return m_metrics; }
    // `text` in lines no wider than `width` where its word breaks allow. Valid until the
    // next call.
    const Shape &shape(const QString &text, qreal width);
    void paint(QPainter &painter, const QPointF &topLeft, const Shape &shape) const;

private:
    QFont m_font;
    const QPaintDevice *m_device;
    QFontMetricsF m_metrics;
    QCache<std::pair<QString, qreal>, Shape> m_shapes;
};

} // namespace zelvanor
