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
    // The sale's lines under the line; none until first opened.
    QWidget *details() const { return m_detailsBox; }

    // The texts the line shows, for tests.
    struct Texts
    {
        QString time, tile, name, subline, pill, total;
    };
    const Texts &texts() const { return m_texts; }
    QStringList detailLines() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildLine(const Invoice &invoice);
    void buildDetails();

    struct DetailLine
    {
        QString what, amount;
    };

    bool m_expanded = false;
    Texts m_texts;
    QList<DetailLine> m_details;
    QWidget *m_line;
    QWidget *m_detailsBox = nullptr;
    RotatingChevron *m_chevron = nullptr;
    QGraphicsOpacityEffect *m_fade = nullptr;
    QVariantAnimation *m_fadeAnimation;
};

} // namespace zelvanor
