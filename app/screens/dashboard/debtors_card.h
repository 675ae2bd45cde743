#pragma once

#include "app/models/customer.h"
#include "app/widgets/list_card.h"

#include <QList>

namespace zelvanor {

// The largest debtors: the first four, a line each: a rose tile with the name's first
// character ("؟" for no name), the name, and the debt in rose at the end. Without any:
// "ما أكو ديون حالياً". Rises in after 260 ms.
class DebtorsCard : public ListCard
{
    Q_OBJECT
public:
    explicit DebtorsCard(QWidget *parent = nullptr);

    void setDebtors(const QList<const Customer *> &debtors);

    static constexpr qsizetype kShown = 4;
    // Tile letter, name and debt text, line by line.
    QStringList shownLines() const { return m_lines; }

private:
    QStringList m_lines;
    bool m_filled = false;
};

} // namespace zelvanor
