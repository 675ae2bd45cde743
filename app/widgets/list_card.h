#pragma once

#include "app/widgets/titled_card.h"

#include <QList>

class QLabel;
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
    ListCard(const QIcon &icon, const QString &title, const QString &emptyText, const QString &note,
             bool ruled, const Look &look, QWidget *parent = nullptr);

    void setRows(const QList<QWidget *> &rows);
    bool showsEmptyText() const;
    // The text shown in place of rows; empty while rows show.
    QString shownEmptyText() const;
    // The least height of the empty text's area (60 px unless told).
    void setEmptyHeight(int pixels);

private:
    bool m_ruled;
    QLabel *m_empty;
    QStackedWidget *m_stack;
    QVBoxLayout *m_rows;
};

} // namespace zelvanor
