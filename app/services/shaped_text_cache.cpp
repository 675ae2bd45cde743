#include "app/services/shaped_text_cache.h"

#include <QPainter>
#include <QTextOption>

#include <cmath>

namespace zelvanor {

namespace {
// Enough for every date, amount and customer of a long report to stay shaped.
constexpr qsizetype kKeptShapes = 4096;
} // namespace

ShapedTextCache::Shape::Shape(const QString &text, qreal width, const QFont &font,
                              const QPaintDevice *device, const QFontMetricsF &metrics)
    : layout(text, font, device)
{
    QTextOption option(Qt::AlignRight | Qt::AlignAbsolute);
    option.setTextDirection(Qt::RightToLeft);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    // As drawText places wrapped lines: the leading between them, each line on a whole unit.
    const qreal leading = metrics.leading();
    qreal y = -leading;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        y = std::ceil(y + leading);
        line.setPosition(QPointF(0, y));
        y += line.height();
        ++lines;
    }
    layout.endLayout();
    height = lines == 0 ? metrics.height() : y;
    // One line stands on the font's own baseline, whatever fallback faces it took.
    if (lines == 1)
        layout.lineAt(0).setPosition(QPointF(0, metrics.ascent() - layout.lineAt(0).ascent()));
}

ShapedTextCache::ShapedTextCache(const QFont &font, const QPaintDevice *device)
    : m_font(font), m_device(device), m_metrics(font, device), m_shapes(kKeptShapes)
{
}

const ShapedTextCache::Shape &ShapedTextCache::shape(const QString &text, qreal width)
{
    const std::pair<QString, qreal> key{text, width};
    if (const Shape *kept = m_shapes.object(key))
        return *kept;
    auto *made = new Shape(text, width, m_font, m_device, m_metrics);
    m_shapes.insert(key, made);
    return *made;
}

void ShapedTextCache::paint(QPainter &painter, const QPointF &topLeft, const Shape &shape) const
{
    shape.layout.draw(&painter, topLeft);
}

} // namespace zelvanor
