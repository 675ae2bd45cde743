#pragma once

#include "app/widgets/titled_card.h"

#include <QList>

class QStackedWidget;
class QVBoxLayout;

namespace zelvanor {

// A titled card that lists rows, or shows `emptyText` centred when there is none. setRows
// replaces every row (with hairlines between them when `ruled`).
class ListCard : public TitledCard
{
    Q_OBJECT
public:
    ListCard(const QIcon &icon, const QString &title, const QString &emptyText,
             const QString &note = {}, bool ruled = true, QWidget *parent = nullptr);

    void setRows(const QList<QWidget *> &rows);
    bool showsEmptyText() const;

private:
    bool m_ruled;
    QStackedWidget *m_stack;
    QVBoxLayout *m_rows;
};

} // namespace zelvanor
