/*
 * A modal dialog card drawn inside its window: a header with icon and title above a caller's
 * widget, all in a thin scroll area. A file-level list of open frames, pruned of destroyed ones on
 * each access, keeps the order in which frames were shown. topDialogOf and the focus rule use that
 * order. While visible, a frame filters events for the whole application. Layout requests from its
 * content queue a relayout that sizes and centres the card, and focus landing elsewhere in the
 * same window is pulled back into the topmost frame.
 */
#include "app/widgets/app_dialog_frame.h"

#include "app/theme/app_theme.h"
#include "app/widgets/thin_scroll_area.h"
#include "app/widgets/tinted_icon.h"
#include "app/widgets/ui_font.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zelvanor {

namespace {

constexpr int kTileSize = 40;
constexpr int kInsetH = 40; // the space a dialog leaves to the window's sides
constexpr int kInsetV = 24;

// The 40 x 40 violet tile with the dialog's icon.
class IconTile : public QWidget
{
public:
    // The fixed size keeps the header row from stretching the tile.
    explicit IconTile(const QIcon &icon) : m_icon(icon) { setFixedSize(kTileSize, kTileSize); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const AppPalette &palette = AppTheme::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette.accentSoft);
        painter.drawRoundedRect(rect(), 12, 12);
        // The 20 x 20 icon at (10, 10) sits centred in the 40 x 40 tile and is tinted with the
        // accent over the soft accent fill.
        paintTintedIcon(painter, m_icon, QRectF(10, 10, 20, 20), palette.accent);
    }

private:
    QIcon m_icon;
};

// The first field or button of a dialog, else the frame itself (Escape still reaches it).
void focusFirstIn(QWidget *content, QWidget *fallback)
{
    // The first widget in findChildren order that takes Tab focus, is visible relative to the
    // content and is enabled gets the focus; isVisibleTo works before the dialog is on screen.
    for (QWidget *w : content->findChildren<QWidget *>()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(content) && w->isEnabled()) {
            w->setFocus(Qt::PopupFocusReason);
            return;
        }
    }
    fallback->setFocus(Qt::PopupFocusReason);
}

QList<QPointer<AppDialogFrame>> &openFrames()
{
    static QList<QPointer<AppDialogFrame>> frames;
    // A QPointer entry turns null when its frame is destroyed; removing those on every call keeps
    // last() and the reverse scan on live frames.
    frames.removeAll(nullptr);
    return frames;
}

} // namespace

AppDialogFrame::AppDialogFrame(QWidget *context, const QIcon &icon, const QString &title,
                               QWidget *child, int width)
    : ModalLayer(context), m_title(title), m_child(child), m_maxWidth(width),
      m_scroll(new QScrollArea(card()))
{
    makeThinScrollArea(m_scroll, 6, 12);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(20);
    // The header comes first, then the caller's widget, then a stretch that keeps both at the top
    // when the card is taller than the content.
    column->addWidget(buildHeader(icon, title));
    if (m_child)
        column->addWidget(m_child);
    column->addStretch();
    // A filled content would cover the card's rounded corners with a square of the window's
    // colour.
    setScrolledContent(m_scroll, content);
    // The card follows its content (a message shown under a field makes it taller).
    content->installEventFilter(this);
}

AppDialogFrame::~AppDialogFrame()
{
    // Removes the application-wide filter in case the frame is destroyed while still visible.
    qApp->removeEventFilter(this);
}

QWidget *AppDialogFrame::buildHeader(const QIcon &icon, const QString &title)
{
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new IconTile(icon));
    auto *heading = new QLabel(title);
    heading->setFont(uiFont(heading->font(), 18, QFont::Black));
    heading->setWordWrap(true);
    QPalette colours = heading->palette();
    colours.setColor(QPalette::WindowText, AppTheme::of(this).textPrimary);
    heading->setPalette(colours);
    row->addWidget(heading, 1);
    // The row is kept so addTitleAction can append widgets after the heading.
    m_titleRow = row;
    return header;
}

void AppDialogFrame::addTitleAction(QWidget *action)
{
    m_titleRow->addWidget(action);
}

void AppDialogFrame::setVisible(bool visible)
{
    ModalLayer::setVisible(visible);
    if (visible) {
        openFrames().append(this);
        // The filter is application-wide, so a FocusIn on any widget reaches eventFilter.
        qApp->installEventFilter(this);
        // Focus moves in only when it is not already inside the dialog, so a widget the caller
        // focused keeps it.
        if (!isAncestorOf(QApplication::focusWidget()))
            focusFirstIn(m_scroll->widget(), this);
    } else {
        // A hidden frame leaves the list and stops filtering, so it neither captures focus nor
        // counts as the top dialog.
        openFrames().removeAll(this);
        qApp->removeEventFilter(this);
    }
}

void AppDialogFrame::relayout()
{
    // Example: a window 500 px wide with m_maxWidth 560 gives available = 420 and a card 420 wide.
    // A window 80 px wide or less gives available = 0, and the card then takes min(m_maxWidth, the
    // full width).
    const int available = qMax(0, width() - 2 * kInsetH);
    const int cardWidth = qMin(m_maxWidth, available > 0 ? available : width());
    QWidget *content = m_scroll->widget();
    // The content height is measured at the card's width, so wrapped labels count.
    const int contentHeight = content->hasHeightForWidth() ? content->heightForWidth(cardWidth)
                                                           : content->sizeHint().height();
    const int maxHeight = qMin(kMaxHeight, qMax(0, height() - 2 * kInsetV));
    // The 2 px matches the 1 px inset on each side of the scroll area. The cap is kMaxHeight or
    // the window height less 24 px above and below, whichever is smaller, and the full window
    // height when that leaves nothing.
    const int cardHeight = qMin(contentHeight + 2, maxHeight > 0 ? maxHeight : height());
    card()->setGeometry((width() - cardWidth) / 2, (height() - cardHeight) / 2, cardWidth,
                        cardHeight);
    m_scroll->setGeometry(card()->rect().adjusted(1, 1, -1, -1));
}

bool AppDialogFrame::eventFilter(QObject *watched, QEvent *event)
{
    // ModalLayer's filter sees every event, but its result is ignored, and this filter never
    // consumes an event.
    ModalLayer::eventFilter(watched, event);
    if (watched == m_scroll->widget() && event->type() == QEvent::LayoutRequest) {
        // The relayout is queued so it runs after the content's layout has finished recomputing
        // its size.
        QMetaObject::invokeMethod(this, &AppDialogFrame::relayout, Qt::QueuedConnection);
        return false;
    }
    // Modal inside its window: keep the keyboard focus in the topmost open dialog.
    if (event->type() == QEvent::FocusIn && isVisible() && openFrames().last() == this) {
        auto *widget = qobject_cast<QWidget *>(watched);
        // Focus in other windows, inside this dialog or on the frame itself is left alone.
        if (widget && widget->window() == window() && !isAncestorOf(widget) && widget != this) {
            // The refocus is queued so the focus change under way completes before focus is moved
            // back.
            QMetaObject::invokeMethod(
                this, [this] { focusFirstIn(m_scroll->widget(), this); }, Qt::QueuedConnection);
        }
    }
    return false;
}

AppDialogFrame *topDialogOf(QWidget *context)
{
    if (!context)
        return nullptr;
    QWidget *window = context->window();
    const auto &frames = openFrames();
    // The scan runs newest first, so the most recently shown visible frame in the same top-level
    // window wins.
    for (auto it = frames.crbegin(); it != frames.crend(); ++it) {
        if (*it && (*it)->isVisible() && (*it)->window() == window)
            return *it;
    }
    return nullptr;
}

void closeDialog(QWidget *context)
{
    // A QDialog ancestor takes precedence, so a widget inside a real QDialog closes that dialog
    // rather than a frame.
    for (QWidget *w = context; w; w = w->parentWidget()) {
        if (auto *dialog = qobject_cast<QDialog *>(w)) {
            dialog->reject();
            return;
        }
    }
    // With no QDialog above and no visible frame in the window, nothing is closed.
    if (AppDialogFrame *frame = topDialogOf(context))
        frame->reject();
}

} // namespace zelvanor
