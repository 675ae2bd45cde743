#pragma once

#include "app/models/invoice.h"

#include <QWidget>

class QGraphicsOpacityEffect;
class QVariantAnimation;

namespace zelvanor {

class RotatingChevron;

// One of today's sales in the feed: its time, the customer's tile, name and phone with the
// number of lines, a pill ("نقد" when nothing is owed, "دين" otherwise), the total and an
// arrow. A tap anywhere on the line opens the sale's lines under it (fading in) or closes them.
class InvoiceExpandRow : public QWidget
{
    Q_OBJECT
public:
    explicit InvoiceExpandRow(const Invoice &invoice, QWidget *parent = nullptr);

    bool expanded() const { return m_expanded; }
    void toggle();
    QWidget *line() const { return m_line; }
    QWidget *details() const { return m_details; }

    // The texts the line shows, for tests.
    struct Texts
    {
        QString time, tile, name, subline, pill, total;
    };
    const Texts &texts() const { return m_texts; }
    QStringList detailLines() const { return m_detailLines; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildLine(const Invoice &invoice);
    QWidget *buildDetails(const Invoice &invoice);

    bool m_expanded = false;
    Texts m_texts;
    QStringList m_detailLines;
    QWidget *m_line;
    QWidget *m_details;
    RotatingChevron *m_chevron = nullptr;
    QGraphicsOpacityEffect *m_fade;
    QVariantAnimation *m_fadeAnimation;
};

} // namespace zelvanor
