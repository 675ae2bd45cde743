/*
 * Builds a titled card whose body is a two-page stack: page 0 holds the empty-text label and page
 * 1 a column of rows. setRows replaces the column's contents and flips the stack to whichever page
 * applies; showsEmptyText reads that page back.
 */
#include "app/widgets/list_card.h"

#include "app/theme/app_theme.h"
#include "app/widgets/style_sheet_colour.h"
#include "app/widgets/ui_font.h"

#include <QBoxLayout>
#include <QLabel>
#include <QStackedWidget>

namespace zelvanor {

ListCard::ListCard(const QIcon &icon, const QString &title, const QString &emptyText,
                   const QString &note, bool ruled, QWidget *parent)
    : ListCard(icon, title, emptyText, note, ruled, Look{}, parent)
{
}

ListCard::ListCard(const QIcon &icon, const QString &title, const QString &emptyText,
                   const QString &note, bool ruled, const Look &look, QWidget *parent)
    : TitledCard(icon, title, note, look, parent), m_ruled(ruled), m_empty(new QLabel(emptyText)),
      m_stack(new QStackedWidget)
{
    const AppPalette &palette = AppTheme::of(this);
    QLabel *empty = m_empty;
    empty->setAlignment(Qt::AlignCenter);
    empty->setFont(uiFont(font(), 13.5));
    empty->setStyleSheet(QStringLiteral("color: %1;").arg(styleSheetColour(palette.textSecondary)));
    empty->setMinimumHeight(60);
    // The empty label is added first so that it is index 0, which setRows and showsEmptyText rely
    // on.
    m_stack->addWidget(empty);
    auto *list = new QWidget;
    m_rows = new QVBoxLayout(list);
    m_rows->setContentsMargins(0, 0, 0, 0);
    // Ruled lists need no spacing, since the one-pixel rules separate the rows.
    m_rows->setSpacing(ruled ? 0 : 14);
    m_stack->addWidget(list);
    body()->addWidget(m_stack);
    body()->addStretch(1);
}

void ListCard::setRows(const QList<QWidget *> &rows)
{
    // Every widget left from the last call, rows and rules alike, is deleted, so the rows passed
    // in must be new widgets.
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const AppPalette &palette = AppTheme::of(this);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Rules go only between rows: three rows get two rules.
        if (m_ruled && i > 0) {
            auto *rule = new QWidget;
            rule->setFixedHeight(1);
            rule->setAttribute(Qt::WA_StyledBackground);
            rule->setStyleSheet(
                QStringLiteral("background: %1;").arg(styleSheetColour(palette.border)));
            m_rows->addWidget(rule);
        }
        m_rows->addWidget(rows[i]);
    }
    m_stack->setCurrentIndex(rows.isEmpty() ? 0 : 1);
    // The rows change the card's size hint, so its layout is asked to recompute.
    updateGeometry();
}

bool ListCard::showsEmptyText() const
{
    return m_stack->currentIndex() == 0;
}

QString ListCard::shownEmptyText() const
{
    return showsEmptyText() ? m_empty->text() : QString();
}

void ListCard::setEmptyHeight(int pixels)
{
    m_empty->setMinimumHeight(pixels);
}

} // namespace zelvanor
