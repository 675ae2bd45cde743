#pragma once

#include "app/models/invoice.h"

#include <QHash>
#include <QList>
#include <QString>

namespace zelvanor {

// The best-selling lines of a set of invoices, by revenue (price x qty), keyed by the line's
// name as sold: two products sold under one name share an entry, and a renamed product counts
// under each of its names.
//
//   TopProducts top;
//   for (const Invoice &invoice : periodInvoices) top.add(invoice);
//   for (const TopProducts::Entry &e : top.entries()) ... TopProducts::barFraction(e.revenue,
//   top.scale());
class TopProducts
{
public:
    struct Entry
    {
        QString name;
        double revenue = 0;
    };

    static constexpr qsizetype kShown = 5;

    void add(const Invoice &invoice);

    // At most five, largest revenue first; equal revenues in the order their names first sold.
    QList<Entry> entries() const;
    // The bars' scale: the first entry's revenue, 1.0 when there is none.
    static double scaleOf(const QList<Entry> &entries);
    // A line's filled share of its bar, kept within 0.03 and 1 (a scale of 0 gives a full bar).
    static double barFraction(double revenue, double scale);

private:
    QHash<QString, qsizetype> m_index; // name -> position in m_entries
    QList<Entry> m_entries;            // in the order the names first sold
};

} // namespace zelvanor
