/*
 * Shows this month's stock movements in a dialog that keeps following the shop's inventory log.
 * StockLogView stacks three pages: a loading indicator, a message label and a scrolling list. It
 * subscribes to the log when constructed. Each update filters the entries to the month fixed at
 * opening, then either shows a message or rebuilds the list with one row per entry, each built
 * from stocklog::row. A subscription error switches to the message page.
 */
#include "app/screens/inventory/inventory_dialogs.h"
#include "app/screens/inventory/stock_log_state.h"
#include "app/services/store_data_service.h"
#include "app/theme/app_theme.h"
#include "app/widgets/app_dialog_frame.h"
#include "app/widgets/app_loading.h"
#include "app/widgets/bidi_text.h"
#include "app/widgets/line_icons.h"
#include "app/widgets/thin_scroll_area.h"
#include "app/widgets/ui_font.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zelvanor {

namespace {

// The return after the switch covers a value outside the four tones.
QColor toneColour(StockLogRow::Tone tone, const AppPalette &palette)
{
    switch (tone) {
    case StockLogRow::Tone::teal:
        return palette.success;
    case StockLogRow::Tone::violet:
        return palette.accent;
    case StockLogRow::Tone::grey:
        return palette.textSecondary;
    case StockLogRow::Tone::rose:
        return palette.danger;
    }
    return palette.textSecondary;
}

LineIcon toneIcon(InventoryLogType type)
{
    switch (type) {
    case InventoryLogType::added:
        return LineIcon::addCircle;
    case InventoryLogType::restocked:
        return LineIcon::addBox;
    case InventoryLogType::edited:
        return LineIcon::edit;
    case InventoryLogType::deleted:
        return LineIcon::removeCircle;
    }
    return LineIcon::edit;
}

QLabel *label(const QString &text, qreal size, const QColor &colour, bool bold = false)
{
    auto *l = new QLabel(text);
    l->setFont(uiFont(l->font(), size, bold ? QFont::Bold : QFont::Normal));
    l->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    l->setAlignment(Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// The icon is chosen by the entry type and coloured by the row's tone. The second line joins the
// type label and the date text. The difference label is added only when the entry has a
// difference; it is red when negative and green otherwise.
QWidget *logRow(const InventoryLogEntry &entry, const AppPalette &palette)
{
    const StockLogRow row = stocklog::row(entry);
    auto *line = new QWidget;
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(4, 10, 4, 10);
    layout->setSpacing(12);
    auto *icon = new QLabel;
    icon->setPixmap(
        lineIcon(toneIcon(entry.type), toneColour(row.typeTone, palette), 22).pixmap(22, 22));
    layout->addWidget(icon);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(label(row.productName, 14, palette.textPrimary, true));
    texts->addWidget(label(row.typeLabel + QStringLiteral(" — ") + leftToRightRun(row.dateText), 12,
                           palette.textSecondary));
    layout->addLayout(texts, 1);
    if (!row.deltaText.isEmpty())
        layout->addWidget(
            label(row.deltaText, 14, row.deltaNegative ? palette.danger : palette.success, true));
    return line;
}

QLabel *centredText(const QString &text, const AppPalette &palette)
{
    auto *l = label(text, 13.5, palette.textSecondary);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    return l;
}

// Follows the shop's log while the dialog is open; the month is fixed when it opens.
class StockLogView : public QStackedWidget
{
public:
    // m_monthStart is computed once, so a dialog left open across a month boundary keeps filtering
    // by the month in which it opened.
    explicit StockLogView(const QString &storeId)
        : m_monthStart(stocklog::monthStart(QDateTime::currentDateTime()))
    {
        const AppPalette &palette = AppTheme::of(this);
        setFixedHeight(440);
        // The page order fixes the indexes used by setCurrentIndex below: 0 loading (shown first),
        // 1 message, 2 list.
        addWidget(new AppLoading);
        addWidget(m_message = centredText({}, palette));
        auto *scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->viewport()->setAutoFillBackground(false);
        setScrolledContent(scroll, m_list = new QWidget);
        addWidget(scroll);
        // Both callbacks capture this. The subscription is kept as a member for the view's
        // lifetime.
        m_subscription = StoreDataService(storeId).watchInventoryLog(
            [this](const QList<InventoryLogEntry> &entries) { showEntries(entries); },
            [this](const std::exception &) {
                m_message->setText(
                    QStringLiteral("تعذر تحميل السجل، تأكد من الاتصال وحاول مرة ثانية"));
                setCurrentIndex(1);
            });
    }

private:
    void showEntries(const QList<InventoryLogEntry> &entries)
    {
        const AppPalette &palette = AppTheme::of(this);
        const QList<InventoryLogEntry> month = stocklog::thisMonth(entries, m_monthStart);
        if (month.isEmpty()) {
            m_message->setText(QStringLiteral("ماكو أي حركة بالمخزون هذا الشهر"));
            setCurrentIndex(1);
            return;
        }
        // The old layout must be deleted before a new QVBoxLayout can be installed on m_list.
        // Deleting the direct child widgets as well makes each update replace the rows rather than
        // add to them.
        delete m_list->layout();
        qDeleteAll(m_list->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
        auto *column = new QVBoxLayout(m_list);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        for (qsizetype i = 0; i < month.size(); ++i) {
            // Dividers go only between rows, so n entries get n − 1 dividers.
            if (i > 0) {
                auto *divider = new QWidget;
                divider->setFixedHeight(1);
                divider->setStyleSheet(QStringLiteral("background: rgba(255,255,255,0.08);"));
                column->addWidget(divider);
            }
            column->addWidget(logRow(month[i], palette));
        }
        // The stretch keeps a short list packed at the top of the scroll area.
        column->addStretch(1);
        setCurrentIndex(2);
    }

    QDateTime m_monthStart;
    QLabel *m_message;
    QWidget *m_list;
    Subscription m_subscription;
};

} // namespace

AppDialogFrame *showStockLogDialog(QWidget *screen, const QString &storeId)
{
    auto *dialog =
        new AppDialogFrame(screen, lineIcon(LineIcon::history, Qt::white),
                           QStringLiteral("سجل إضافات المخزون — هذا الشهر"),
                           new StockLogView(storeId), 440 + 2 * AppDialogFrame::kPadding);
    dialog->open();
    return dialog;
}

} // namespace zelvanor
