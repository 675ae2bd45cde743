/*
 * Shows the month's expenses as a list: a flat model holds the records, a delegate paints each row
 * by hand, and the view sizes itself to fit every row. The delegate turns a left-button release on
 * a row's delete icon into deleteRequested, and the view forwards that signal. Row geometry is
 * worked out left to right and mirrored by placed for right-to-left rows. Painting and hit testing
 * both use deleteRect, so the drawn icon and the clickable area always match. The view turns off
 * its own scroll bars and sets its height from the row count on each update.
 */
#include "app/screens/expenses/expense_list.h"

#include "app/screens/expenses/expenses_screen_state.h"
#include "app/theme/app_theme.h"
#include "app/widgets/card_painting.h"
#include "app/widgets/expense_categories.h"
#include "app/widgets/line_icons.h"
#include "app/widgets/ui_font.h"

#include <QMouseEvent>
#include <QPainter>

namespace zelvanor {

namespace {

// Inner margin at each end of a row.
constexpr int kSidePadding = 20;
// Side of the square category tile.
constexpr int kTile = 40;
// Space between the tile and the texts.
constexpr int kGap = 14;
// Side of the square delete area, used both as the hit area and as the icon's frame.
constexpr int kDeleteSide = 34;

// A rectangle laid out from the left edge, mirrored for a right-to-left row.
QRect placed(Qt::LayoutDirection direction, const QRect &row, const QRect &leftToRight)
{
    if (direction == Qt::LeftToRight)
        return leftToRight;
    // Reflects the rectangle about the row's centre: x' = left + right - r.right. For a row
    // spanning x 0 to 399, a box at x 20 to 59 moves to x 340 to 379, keeping its 20 px distance
    // from the nearer edge.
    return QRect(row.left() + row.right() - leftToRight.right(), leftToRight.top(),
                 leftToRight.width(), leftToRight.height());
}

} // namespace

void ExpenseListModel::setExpenses(QList<Expense> expenses)
{
    // Each update replaces the whole list, so a full reset is used rather than row inserts or
    // removals.
    beginResetModel();
    m_expenses = std::move(expenses);
    endResetModel();
}

int ExpenseListModel::rowCount(const QModelIndex &parent) const
{
    // The model is flat: only the invisible root has children.
    return parent.isValid() ? 0 : int(m_expenses.size());
}

QVariant ExpenseListModel::data(const QModelIndex &index, int role) const
{
    // Returns nothing for indexes past the end of the list.
    if (!index.isValid() || index.row() >= m_expenses.size())
        return {};
    const Expense &expense = m_expenses[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return ExpensesScreenState::rowTitle(expense);
    case record:
        // Gives the row number, not the Expense itself; the record is read from expenses() at that
        // position.
        return QVariant::fromValue(index.row());
    default:
        return {};
    }
}

QRect ExpenseRowDelegate::deleteRect(const QRect &row, Qt::LayoutDirection direction)
{
    // For a row ending at x 399, the area starts at 399 - 20 + 8 - 34 = 353 and spans x 353 to
    // 386, one pixel below the vertical centre line.
    const QRect ltr(row.right() - kSidePadding + 8 - kDeleteSide,
                    row.center().y() - kDeleteSide / 2 + 1, kDeleteSide, kDeleteSide);
    return placed(direction, row, ltr);
}

void ExpenseRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    const auto *model = qobject_cast<const ExpenseListModel *>(index.model());
    // Paints nothing when the index belongs to any other model.
    if (!model)
        return;
    const Expense &expense = model->expenses().at(index.row());
    const AppPalette &p = AppTheme::of(option.widget);
    const QRect row = option.rect;
    const Qt::LayoutDirection dir = option.direction;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // A 1 px border line above each row except the first acts as the separator.
    if (index.row() > 0)
        painter->fillRect(QRect(row.left(), row.top(), row.width(), 1), p.border);

    // Leading side: the tile and the texts; trailing side: the amount and the delete icon.
    const QRect tile = placed(
        dir, row, QRect(row.left() + kSidePadding, row.center().y() - kTile / 2 + 1, kTile, kTile));
    paintIconTile(*painter, tile, tintOf(p.danger),
                  ledgerIcon(expenseCategoryIcon(expense.category), p.danger, 20), p.danger, 20);

    const QRect bin = deleteRect(row, dir);
    // The 8 px inset draws an 18 px glyph inside the 34 px hit area.
    paintLineIcon(*painter, LineIcon::remove, QRectF(bin).adjusted(8, 8, -8, -8), p.textSecondary);

    QFont amountFont = uiFont(option.font, 14.5, QFont::Bold);
    const QString amount = ExpensesScreenState::rowAmount(expense);
    // The 4 px slack stops the measured text from being clipped. The amount ends 6 px before the
    // delete area.
    const int amountWidth = QFontMetrics(amountFont).horizontalAdvance(amount) + 4;
    const int amountRight = row.right() - kSidePadding - kDeleteSide - 6;
    const QRect amountBox =
        placed(dir, row, QRect(amountRight - amountWidth, row.top(), amountWidth, row.height()));
    painter->setFont(amountFont);
    painter->setPen(p.danger);
    painter->drawText(amountBox, Qt::AlignVCenter | Qt::AlignHCenter, amount);

    const int textLeft = row.left() + kSidePadding + kTile + kGap;
    // Example for a row spanning x 0 to 399 with an 80 px amount: the text starts at 74,
    // amountRight is 339, and the width is 339 - 80 - 12 - 74 = 173. The width is clamped at 0 for
    // very narrow rows.
    const int textWidth = std::max(0, amountRight - amountWidth - 12 - textLeft);
    const QRect titleBox = placed(dir, row, QRect(textLeft, row.center().y() - 20, textWidth, 22));
    const QRect detailBox = placed(dir, row, QRect(textLeft, row.center().y() + 3, textWidth, 18));
    // AlignAbsolute keeps Qt from flipping the alignment again, because the boxes are already
    // mirrored by placed.
    const Qt::Alignment leading =
        Qt::AlignVCenter | (dir == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    const QFont titleFont = uiFont(option.font, 14, QFont::Bold);
    painter->setFont(titleFont);
    painter->setPen(p.textPrimary);
    painter->drawText(titleBox, leading | Qt::AlignAbsolute,
                      QFontMetrics(titleFont).elidedText(ExpensesScreenState::rowTitle(expense),
                                                         Qt::ElideRight, textWidth));
    const QFont detailFont = uiFont(option.font, 12);
    painter->setFont(detailFont);
    painter->setPen(p.textSecondary);
    painter->drawText(
        detailBox, leading | Qt::AlignAbsolute,
        QFontMetrics(detailFont)
            .elidedText(ExpensesScreenState::rowDetail(expense), Qt::ElideRight, textWidth));
    painter->restore();
}

QSize ExpenseRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // Every row has the same fixed height; the width is only nominal.
    return QSize(200, kRowHeight);
}

bool ExpenseRowDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                     const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // Only releases are acted on. Presses and every other event go to the default handling.
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto *release = static_cast<QMouseEvent *>(event);
    const auto *expenses = qobject_cast<const ExpenseListModel *>(model);
    if (!expenses || release->button() != Qt::LeftButton ||
        !deleteRect(option.rect, option.direction).contains(release->position().toPoint()))
        return false;
    // Returning true consumes the release, so the view does nothing else with that click.
    emit deleteRequested(expenses->expenses().at(index.row()));
    return true;
}

ExpenseListView::ExpenseListView(QWidget *parent) : QListView(parent)
{
    m_model = new ExpenseListModel(this);
    auto *delegate = new ExpenseRowDelegate(this);
    setModel(m_model);
    setItemDelegate(delegate);
    // With uniform sizes the view need not ask the delegate for each row's size.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    connect(delegate, &ExpenseRowDelegate::deleteRequested, this,
            &ExpenseListView::deleteRequested);
    // Zero height until the first setExpenses, so an empty view takes no space.
    setFixedHeight(0);
}

void ExpenseListView::setExpenses(QList<Expense> expenses)
{
    // The count is read before the list is moved into the model.
    const int rows = int(expenses.size());
    m_model->setExpenses(std::move(expenses));
    // The view is as tall as all its rows, e.g. 5 rows give 330 px, so the enclosing page does the
    // scrolling.
    setFixedHeight(rows * ExpenseRowDelegate::kRowHeight);
}

} // namespace zelvanor
