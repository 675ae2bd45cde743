/*
 * Paints a SalesReportContent into PDF bytes held in memory. renderSalesReportPdf sets up a
 * QPdfWriter over a QBuffer, and ReportPainter draws through one QPainter while moving a single
 * vertical cursor down the page in device units: first the centred title lines and figure columns,
 * then the table. Table cells go through ShapedTextCache, so the layout measured for a row's
 * height is the one painted. The calls must run in the order header block, table, finish; a page
 * break resets the cursor and repeats the header row.
 */
#include "app/services/sales_report_pdf.h"

#include "app/services/shaped_text_cache.h"
#include "app/widgets/number_text.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <array>
#include <stdexcept>

namespace zelvanor {

namespace {

constexpr qreal kMarginPt = 56.69; // 2 cm
constexpr qreal kCellPaddingPt = 5;
constexpr qreal kCellTextPt = 10;
constexpr qreal kHeaderRowPt = 11;
constexpr qreal kStatGapPt = 30;
constexpr qreal kTableGapPt = 24;
constexpr qreal kLineGapPt = 4;
// Column widths as shares of the line, from the right.
constexpr std::array<qreal, kReportColumns> kColumnShares{0.14, 0.15, 0.08, 0.25,
                                                          0.10, 0.10, 0.09, 0.09};

constexpr int kCentred = Qt::AlignHCenter | Qt::AlignTop;

// Holds the writer and fonts by reference, so both must outlive it. All positions are in device
// units, and m_unit turns point sizes into them.
class ReportPainter
{
public:
    ReportPainter(QPdfWriter &writer, const ReportFonts &fonts)
        : m_writer(writer), m_fonts(fonts), m_painter(&writer)
    {
        // A QPainter that failed to begin on the writer cannot draw, so the report stops here
        // rather than returning empty bytes.
        if (!m_painter.isActive())
            throw std::runtime_error("the PDF writer did not start");
        m_painter.setLayoutDirection(Qt::RightToLeft);
        m_width = writer.width();
        m_height = writer.height();
        // Device units per point: at a resolution of 1200 dots per inch, one point is 1200 / 72 ≈
        // 16.67 units.
        m_unit = writer.resolution() / 72.0;
        // Columns are laid out from the right edge leftwards. Column 0 spans 0.86W to W and column
        // 1 spans 0.71W to 0.86W. Because the shares add up to 1, the last column ends at the left
        // edge.
        qreal right = m_width;
        for (int c = 0; c < kReportColumns; ++c) {
            const qreal w = kColumnShares[size_t(c)] * m_width;
            m_columns[size_t(c)] = {right - w, w};
            right -= w;
        }
    }

    void paintHeaderBlock(const SalesReportContent &content)
    {
        centredLine(QStringLiteral("تقرير المبيعات"), m_fonts.bold(22));
        centredLine(content.storeName, m_fonts.bold(15));
        centredLine(content.caption, m_fonts.regular(11));
        paintStats({{QStringLiteral("إجمالي المبيعات"), content.revenue},
                    {QStringLiteral("الديون"), content.newCredit},
                    {QStringLiteral("صافي الربح"), content.profit}});
        m_y += kTableGapPt * m_unit;
    }

    void paintTable(const QList<Invoice> &invoices)
    {
        ShapedTextCache head(m_fonts.bold(kHeaderRowPt), &m_writer);
        ShapedTextCache cells(m_fonts.regular(kCellTextPt), &m_writer);
        const qreal headHeight = rowHeight(reportTableHeader(), head);
        paintRow(reportTableHeader(), head, headHeight, true);
        for (const Invoice &invoice : invoices) {
            const ReportTableRow row = reportTableRow(invoice);
            const qreal height = rowHeight(row, cells);
            // A row that would pass the bottom of the printable area starts a new page, which gets
            // the header row again before the row itself.
            if (m_y + height > m_height) {
                newPage();
                paintRow(reportTableHeader(), head, headHeight, true);
            }
            paintRow(row, cells, height, false);
        }
    }

    void finish()
    {
        // end() completes the PDF stream. A false result means the writer failed, so no bytes are
        // returned.
        if (!m_painter.end())
            throw std::runtime_error("the PDF writer failed");
    }

private:
    struct Column
    {
        qreal x;
        qreal width;
    };
    struct Stat
    {
        QString label;
        double amount;
    };

    qreal padding() const { return kCellPaddingPt * m_unit; }

    void newPage()
    {
        if (!m_writer.newPage())
            throw std::runtime_error("the PDF writer could not add a page");
        // Each page's coordinates start again at the top of its printable area.
        m_y = 0;
    }

    void centredLine(const QString &text, const QFont &font)
    {
        m_painter.setFont(font);
        const QRectF box(0, m_y, m_width, m_height - m_y);
        // Measured with the same flags as the drawing, so the cursor moves down by the height the
        // wrapped text really takes.
        const QRectF used = m_painter.boundingRect(box, kCentred | Qt::TextWordWrap, text);
        m_painter.drawText(box, kCentred | Qt::TextWordWrap, text);
        m_y += used.height() + kLineGapPt * m_unit;
    }

    // The figure columns side by side, the first at the right, the group centred.
    void paintStats(const QList<Stat> &stats)
    {
        const QFont labelFont = m_fonts.regular(10);
        const QFont amountFont = m_fonts.bold(14);
        const QFontMetricsF labelMetrics(labelFont, &m_writer);
        const QFontMetricsF amountMetrics(amountFont, &m_writer);
        QList<qreal> widths;
        qreal total = kStatGapPt * m_unit * qreal(stats.size() - 1);
        for (const Stat &stat : stats) {
            // Each column is as wide as the wider of its label and its amount; the total already
            // holds the gaps, one fewer than the stats.
            widths.append(qMax(labelMetrics.horizontalAdvance(stat.label),
                               amountMetrics.horizontalAdvance(wholeNumberText(stat.amount))));
            total += widths.last();
        }
        // Centres the group. With one unit per point, widths of 100, 120 and 80 plus two 30-point
        // gaps give a total of 360. On a width of 500 the columns span 330–430, 180–300 and
        // 70–150, centred on 250.
        qreal right = (m_width + total) / 2;
        const qreal amountTop = m_y + labelMetrics.height() + kLineGapPt * m_unit;
        for (qsizetype i = 0; i < stats.size(); ++i) {
            const qreal w = widths[i];
            m_painter.setFont(labelFont);
            m_painter.drawText(QRectF(right - w, m_y, w, labelMetrics.height()), kCentred,
                               stats[i].label);
            m_painter.setFont(amountFont);
            m_painter.drawText(QRectF(right - w, amountTop, w, amountMetrics.height()), kCentred,
                               wholeNumberText(stats[i].amount));
            right -= w + kStatGapPt * m_unit;
        }
        m_y = amountTop + amountMetrics.height();
    }

    qreal innerWidth(int column) const { return m_columns[size_t(column)].width - 2 * padding(); }

    // The tallest cell's lines; a cell on one line takes the font's height.
    qreal rowHeight(const ReportTableRow &row, ShapedTextCache &texts) const
    {
        // A one-line Shape sits on the font's own baseline, so the font's height fits it even when
        // fallback faces made its line taller. Only wrapped cells can raise the row.
        qreal text = texts.metrics().height();
        for (int c = 0; c < kReportColumns; ++c) {
            // The reference is used before the next shape() call, which may drop it from the
            // cache.
            const ShapedTextCache::Shape &cell = texts.shape(row[size_t(c)], innerWidth(c));
            if (cell.lines > 1)
                text = qMax(text, cell.height);
        }
        return text + 2 * padding();
    }

    void paintRow(const ReportTableRow &row, ShapedTextCache &texts, qreal h, bool header)
    {
        const QRectF line(0, m_y, m_width, h);
        // Filled before the border and text, so both draw over the grey.
        if (header)
            m_painter.fillRect(line, QColor(0xEE, 0xEE, 0xEE));
        m_painter.setPen(QPen(QColor(0x99, 0x99, 0x99), 0.5 * m_unit));
        m_painter.drawRect(line);
        // Dividers go at each column's right edge from column 1 on; column 0's right edge is the
        // outer rectangle's side.
        for (int c = 1; c < kReportColumns; ++c) {
            const qreal x = m_columns[size_t(c)].x + m_columns[size_t(c)].width;
            m_painter.drawLine(QPointF(x, m_y), QPointF(x, m_y + h));
        }
        m_painter.setPen(Qt::black);
        for (int c = 0; c < kReportColumns; ++c) {
            const QPointF topLeft(m_columns[size_t(c)].x + padding(), m_y + padding());
            // Uses the same text and inner width as rowHeight, so the layout comes from the cache.
            // It is painted before any other shape() call.
            texts.paint(m_painter, topLeft, texts.shape(row[size_t(c)], innerWidth(c)));
        }
        m_y += h;
    }

    QPdfWriter &m_writer;
    const ReportFonts &m_fonts;
    QPainter m_painter;
    qreal m_width = 0;
    qreal m_height = 0;
    qreal m_unit = 1; // device units per point
    qreal m_y = 0;
    std::array<Column, kReportColumns> m_columns{};
};

} // namespace

QByteArray renderSalesReportPdf(const SalesReportContent &content, const ReportFonts &fonts)
{
    // The writer and buffer live in the inner scope, so they are destroyed before the bytes are
    // returned. An exception from any step leaves through here, and the bytes are discarded.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setTitle(QStringLiteral("تقرير المبيعات"));
        writer.setCreator(QStringLiteral("Zelvanor"));
        // Margins are given in points; the writer's width and height then cover only the area
        // inside them.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(kMarginPt, kMarginPt, kMarginPt, kMarginPt),
                                         QPageLayout::Point));
        ReportPainter painter(writer, fonts);
        painter.paintHeaderBlock(content);
        painter.paintTable(content.invoices);
        painter.finish();
    }
    return bytes;
}

} // namespace zelvanor
