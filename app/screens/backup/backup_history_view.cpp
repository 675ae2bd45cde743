/*
 * Paints the backup history card: a header strip, then a spinner box, an empty-state line, or one
 * painted row per record. showLoading and showRecords replace the row texts and ids and call
 * relayout, which fixes the widget's height to header plus body and shows or hides the AppLoading
 * child. Each record id gets an entrance start time on m_clock the first time it is seen. A 16 ms
 * timer repaints while any row's entrance is below 1, and paintRow turns that progress into
 * opacity and a vertical offset through RiseIn.
 */
#include "app/screens/backup/backup_history_view.h"

#include "app/screens/backup/backup_screen_state.h"
#include "app/theme/app_theme.h"
#include "app/widgets/app_loading.h"
#include "app/widgets/line_icons.h"
#include "app/widgets/rise_in.h"
#include "app/widgets/ui_font.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace zelvanor {

namespace {

constexpr int kPadX = 20;
constexpr int kLoadingBox = 40;
// Space above and below both the spinner box and the empty text, so either body is 30 + content +
// 30 pixels tall.
constexpr int kSpaceAround = 30;
constexpr int kEmptyTextHeight = 22;

} // namespace

BackupHistoryView::BackupHistoryView(QWidget *parent)
    : QWidget(parent), m_loading(new AppLoading(this))
{
    setObjectName(QStringLiteral("backupHistory"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Started once; every start time in m_enterAt is read on this clock, so times stay comparable
    // across list updates.
    m_clock.start();
    m_tick.setInterval(16);
    connect(&m_tick, &QTimer::timeout, this, &BackupHistoryView::onTick);
    // m_loadingShown starts true, so the first height is the spinner's: 44 + 30 + 40 + 30 = 144.
    relayout();
}

void BackupHistoryView::showLoading()
{
    m_loadingShown = true;
    // m_enterAt is kept, so a record seen before does not rise in again when the list comes back.
    m_rows.clear();
    m_ids.clear();
    relayout();
}

void BackupHistoryView::showRecords(const QList<BackupRecord> &records)
{
    m_loadingShown = false;
    m_rows.clear();
    m_ids.clear();
    m_rows.reserve(records.size());
    const qint64 now = m_clock.elapsed();
    for (qsizetype i = 0; i < records.size(); ++i) {
        const BackupRecord &record = records[i];
        m_rows.append({BackupScreenState::dateText(record), BackupScreenState::countsText(record)});
        m_ids.append(record.id);
        // Only ids without a start time get one, so a row already shown keeps its finished
        // entrance. Example: a new record at index 3 when the clock reads 1000 starts at 1000 +
        // min(3, 8) * 40 = 1120.
        if (!m_enterAt.contains(record.id))
            m_enterAt.insert(record.id, now + BackupScreenState::rowEntranceDelayMs(int(i)));
    }
    // With rows present the timer runs until onTick finds every entrance complete. Rows that all
    // finished earlier cost a single tick.
    if (!m_rows.isEmpty())
        m_tick.start();
    relayout();
}

int BackupHistoryView::bodyHeight() const
{
    if (m_loadingShown)
        return kSpaceAround + kLoadingBox + kSpaceAround;
    if (m_rows.isEmpty())
        return kSpaceAround + kEmptyTextHeight + kSpaceAround;
    // Rows only, no padding: three records give 144, so the card is 44 + 144 = 188 tall.
    return int(m_rows.size()) * kRowHeight;
}

void BackupHistoryView::relayout()
{
    // A fixed height makes the surrounding column give the card exactly its content, which grows
    // with the row count.
    setFixedHeight(kHeaderHeight + bodyHeight());
    m_loading->setVisible(m_loadingShown);
    m_loading->setGeometry(0, kHeaderHeight + kSpaceAround, width(), kLoadingBox);
    update();
}

void BackupHistoryView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Width changes do not go through relayout, so the spinner is stretched to the new width here.
    m_loading->setGeometry(0, kHeaderHeight + kSpaceAround, width(), kLoadingBox);
}

qreal BackupHistoryView::entranceOf(int index) const
{
    // An index with no id, or an id with no start time, reads as starting at clock zero.
    const qint64 start = m_enterAt.value(m_ids.value(index), 0);
    // Example: start 1120, clock 1320, gives 200 / 400 = 0.5. A start still in the future clamps
    // to 0.
    return std::clamp(qreal(m_clock.elapsed() - start) / kEntranceMs, 0.0, 1.0);
}

void BackupHistoryView::onTick()
{
    bool entering = false;
    // The scan stops at the first row still entering.
    for (int i = 0; i < m_rows.size() && !entering; ++i)
        entering = entranceOf(i) < 1;
    // The update below still runs after stopping, so the last frame is drawn at full progress.
    if (!entering)
        m_tick.stop();
    update();
}

void BackupHistoryView::paintEvent(QPaintEvent *event)
{
    const AppPalette &p = AppTheme::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Mixed texts ("2026-08-09 — 03:07 م") read from the right, as in the labels.
    painter.setLayoutDirection(Qt::RightToLeft);
    // The half-pixel inset puts the one-pixel border stroke on pixel centres.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, kRadius, kRadius);
    painter.fillPath(shape, p.surface);
    // The clip keeps the header fill and the rows inside the rounded corners.
    painter.setClipPath(shape);

    painter.fillRect(QRectF(0, 0, width(), kHeaderHeight), p.surfaceHigh);
    painter.setPen(p.textSecondary);
    painter.setFont(uiFont(font(), 12.5, QFont::Bold));
    // AlignAbsolute makes AlignRight mean the physical right edge despite the right-to-left
    // painter.
    painter.drawText(QRectF(kPadX, 0, width() - 2 * kPadX, kHeaderHeight),
                     Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("سجل النسخ الاحتياطية"));

    if (showsEmptyText()) {
        painter.setFont(uiFont(font(), 13.5));
        painter.drawText(QRectF(0, kHeaderHeight + kSpaceAround, width(), kEmptyTextHeight),
                         Qt::AlignCenter, kEmptyText);
    }
    // Only rows touching the dirty rectangle are painted. Example: a rect from y 100 to 300 gives
    // first (100 - 44) / 48 = 1 and last (300 - 44) / 48 + 1 = 6, capped at the last row. With no
    // rows, last is -1 and nothing is painted.
    const int first = std::max(0, (event->rect().top() - kHeaderHeight) / kRowHeight);
    const int last =
        std::min(int(m_rows.size()) - 1, (event->rect().bottom() - kHeaderHeight) / kRowHeight + 1);
    for (int i = first; i <= last; ++i)
        paintRow(painter, i, QRectF(0, kHeaderHeight + i * kRowHeight, width(), kRowHeight));

    // The border is stroked after unclipping and after the rows, so it stays on top of them.
    painter.setClipping(false);
    painter.setPen(QPen(p.border, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
}

void BackupHistoryView::paintRow(QPainter &painter, int index, const QRectF &box)
{
    const AppPalette &p = AppTheme::of(this);
    const RiseIn::Look look = RiseIn::lookAt(entranceOf(index));
    // A row whose look has no opacity is skipped, divider included.
    if (look.opacity <= 0)
        return;
    // save and restore keep one row's opacity and offset from leaking into the next row.
    painter.save();
    painter.setOpacity(look.opacity);
    painter.translate(0, look.dy);
    // Every row but the first gets a divider on its top edge; the first sits under the header
    // strip.
    if (index > 0)
        painter.fillRect(QRectF(box.left(), box.top(), box.width(), 1), p.border);

    // Right to left: the tick at the right edge, the date after it, the counts at the left end.
    const QRectF inner = box.adjusted(kPadX, 14, -kPadX, -14);
    const QRectF tick(inner.right() - 14, inner.center().y() - 7, 14, 14);
    paintLineIcon(painter, LineIcon::tick, tick, p.success);
    painter.setFont(uiFont(font(), 12));
    const QString counts = m_rows[index].counts;
    // The counts' rectangle is one pixel wider than the measured text. The date takes the space
    // left between it and the tick.
    const qreal countsWidth = painter.fontMetrics().horizontalAdvance(counts);
    painter.setPen(p.textSecondary);
    painter.drawText(QRectF(inner.left(), inner.top(), countsWidth + 1, inner.height()),
                     Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter, counts);
    painter.setFont(uiFont(font(), 13.5));
    painter.setPen(p.textPrimary);
    // The date spans from 12 px after the counts to 10 px before the tick. Example: width 600 puts
    // inner at 20..580 and the tick at 566; with counts 150 wide, the date starts at 182 and is
    // 566 - 10 - 182 = 374 wide, right-aligned against the tick.
    const QRectF date(inner.left() + countsWidth + 12, inner.top(),
                      tick.left() - 10 - (inner.left() + countsWidth + 12), inner.height());
    painter.drawText(date, Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter,
                     m_rows[index].date);
    painter.restore();
}

} // namespace zelvanor
