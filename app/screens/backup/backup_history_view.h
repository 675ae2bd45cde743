#pragma once

#include "app/models/backup_record.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QTimer>
#include <QWidget>

namespace zelvanor {

class AppLoading;

// The history card: its header strip, then a spinner until the first list, "ما أخذت نسخة
// احتياطية بعد" for none, or one painted row per run (tick, date, counts). Rows are painted,
// not made of widgets, so years of daily runs cost nothing to show; each row seen for the first
// time rises in, staggered by its position.
class BackupHistoryView : public QWidget
{
    Q_OBJECT
public:
    explicit BackupHistoryView(QWidget *parent = nullptr);

    // No list yet (or the stream failed): the spinner.
    void showLoading();
    void showRecords(const QList<BackupRecord> &records);

    bool showsLoading() const { return m_loadingShown; }
    bool showsEmptyText() const { return !m_loadingShown && m_rows.isEmpty(); }
    // The texts of the painted rows, in order: the date, then the counts.
    struct RowTexts
    {
        QString date;
        QString counts;
    };
    const QList<RowTexts> &rows() const { return m_rows; }
    // True while some row is still entering.
    bool animating() const { return m_tick.isActive(); }

    static constexpr int kHeaderHeight = 44;
    static constexpr int kRowHeight = 48;
    static constexpr int kRadius = 16;
    static constexpr int kEntranceMs = 400;

    static inline const QString kEmptyText = QStringLiteral("ما أخذت نسخة احتياطية بعد");

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void relayout();
    int bodyHeight() const;
    void paintRow(QPainter &painter, int index, const QRectF &box);
    // Progress 0..1 of a row's entrance.
    qreal entranceOf(int index) const;
    void onTick();

    AppLoading *m_loading;
    bool m_loadingShown = true;
    QList<RowTexts> m_rows;
    QList<QString> m_ids;
    QHash<QString, qint64> m_enterAt; // by record id, on m_clock
    QElapsedTimer m_clock;
    QTimer m_tick;
};

} // namespace zelvanor
