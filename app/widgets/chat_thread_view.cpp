/*
 * Builds one side's thread screen: a stacked area that shows loading, an error, an empty line or
 * the message list, and under it an input bar whose send button turns into a spinner while a send
 * runs. The constructor starts three calls to the chat service: a one-off read of the newest
 * messages, a read mark, and a stream that delivers whole lists. Each result goes into the state
 * object first, and then the model and the stacked area are refreshed from it, so the widgets only
 * mirror the state. Sending works the same way: the state decides whether a send starts and what
 * the field holds after a failure.
 */
#include "app/widgets/chat_thread_view.h"

#include "app/services/failure_text.h"
#include "app/theme/app_theme.h"
#include "app/widgets/app_loading.h"
#include "app/widgets/chat_list_view.h"
#include "app/widgets/chat_thread_model.h"
#include "app/widgets/circular_progress.h"
#include "app/widgets/hairline_bar.h"
#include "app/widgets/line_icons.h"
#include "app/widgets/settled_task.h"
#include "app/widgets/style_sheet_colour.h"
#include "app/widgets/ui_font.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zelvanor {

namespace {

// The send button is a square of this side; the field's minimum height and the spinner's centring
// use the same value, so the row lines up.
constexpr int kSendSide = 44;
// More than the tallest window shows, so the thread's end fills it before the rest comes.
constexpr int kNewestFirst = 60;

// A paper plane pointing along the right-to-left line.
void paintSendFigure(QPainter &p)
{
    p.drawPolygon(QPolygonF({{3, 12}, {21, 4}, {17.5, 20}, {12, 14}}));
    p.drawLine(QPointF(12, 14), QPointF(21, 4));
}

// A centred, word-wrapped label in the given size and colour, used for the error page and the
// empty page of the area.
QLabel *centredLine(qreal pixels, const QColor &colour)
{
    auto *line = new QLabel;
    line->setFont(uiFont(line->font(), pixels));
    line->setAlignment(Qt::AlignCenter);
    line->setWordWrap(true);
    line->setContentsMargins(20, 20, 20, 20);
    line->setStyleSheet(QStringLiteral("color: %1;").arg(styleSheetColour(colour)));
    return line;
}

} // namespace

ChatThreadView::ChatThreadView(QString storeId, bool asAdmin, QString senderName, QWidget *parent)
    : QWidget(parent), m_service(std::move(storeId)), m_senderName(std::move(senderName)),
      m_state(asAdmin), m_model(new ChatThreadModel(m_state, this))
{
    // In right-to-left direction the input row places the field first on the right and the send
    // button to its left.
    setLayoutDirection(Qt::RightToLeft);
    const AppPalette &p = AppTheme::of(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Pages go in as loading, error, empty, list; which one shows is chosen only in refreshArea.
    m_area = new QStackedLayout;
    m_loading = new AppLoading;
    m_error = centredLine(12.5, p.danger);
    m_empty = centredLine(13, p.textSecondary);
    m_empty->setText(QStringLiteral("ماكو رسائل بعد — اكتب أول رسالة بالأسفل"));
    m_list = new ChatListView;
    m_list->setModel(m_model);
    for (QWidget *page : {m_loading, static_cast<QWidget *>(m_error),
                          static_cast<QWidget *>(m_empty), static_cast<QWidget *>(m_list)})
        m_area->addWidget(page);
    column->addLayout(m_area, 1);
    column->addWidget(buildInputBar());

    // The end of a long thread, read without the rest of it, shows before the whole list is in.
    whenSettled(m_service.newestMessages(kNewestFirst), this,
                [this](const Settled<QList<ChatMessage>> &newest) {
                    // Shown only when the state accepts the list, that is while the stream has
                    // neither delivered nor failed and the list is not empty; otherwise the
                    // stream's list is kept.
                    if (newest.value && m_state.setNewest(*newest.value))
                        showMessages();
                });
    // Started, never awaited: the view neither waits for it nor looks at how it ended.
    whenSettled(asAdmin ? m_service.markReadByAdmin() : m_service.markReadByStore(), this,
                [](const Settled<void> &) {});
    // The stream's callbacks check this pointer, so a delivery or failure that comes after the
    // view is destroyed does nothing.
    QPointer<ChatThreadView> self(this);
    m_messages = m_service.watchMessages(
        [self](const QList<ChatMessage> &messages) {
            if (self)
                self->messagesArrived(messages);
        },
        [self](const std::exception &error) {
            if (self)
                self->streamFailed(failureReason(error));
        });
    // Nothing has arrived yet (no stream list, no error, no newest messages), so the state picks
    // the loading page.
    refreshArea();
}

QWidget *ChatThreadView::shownArea() const
{
    return m_area->currentWidget();
}

QWidget *ChatThreadView::buildInputBar()
{
    const AppPalette &p = AppTheme::of(this);
    auto *bar = new HairlineBar(HairlineBar::Edge::top);
    auto *column = new QVBoxLayout(bar);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(6);
    auto *row = new QHBoxLayout;
    row->setSpacing(10);

    m_field = new QLineEdit;
    m_field->setPlaceholderText(QStringLiteral("اكتب رسالتك..."));
    m_field->setFont(uiFont(m_field->font(), 13.5));
    // AlignAbsolute makes AlignRight mean the right edge even in right-to-left direction.
    m_field->setAlignment(Qt::AlignAbsolute | Qt::AlignRight);
    m_field->setMinimumHeight(kSendSide);
    // The placeholder colour is set through the palette, because the style sheet below sets only
    // the colour of typed text.
    QPalette colours = m_field->palette();
    colours.setColor(QPalette::PlaceholderText, p.textSecondary);
    m_field->setPalette(colours);
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px "
                                          "solid %3; border-radius: 12px; padding: 0 12px; }"
                                          "QLineEdit:focus { border-color: %4; }")
                               .arg(styleSheetColour(p.surfaceHigh),
                                    styleSheetColour(p.textPrimary), styleSheetColour(p.border),
                                    styleSheetColour(p.accent)));
    // Return and a click both go to send, and the state ignores a second send while one is under
    // way.
    connect(m_field, &QLineEdit::returnPressed, this, [this] { send(); });
    row->addWidget(m_field, 1);

    m_sendButton = new QToolButton;
    m_sendButton->setFixedSize(kSendSide, kSendSide);
    m_sendButton->setCursor(Qt::PointingHandCursor);
    m_sendButton->setToolTip(QStringLiteral("إرسال"));
    m_sendButton->setIcon(lineFigureIcon(paintSendFigure, Qt::white, 18));
    m_sendButton->setIconSize(QSize(18, 18));
    m_sendButton->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; "
                                               "border-radius: 12px; }")
                                    .arg(styleSheetColour(p.accent)));
    connect(m_sendButton, &QToolButton::clicked, this, [this] { send(); });
    // The spinner is a child of the button, centred on it: (44 - 18) / 2 = 13 pixels from each
    // edge.
    m_spinner = new CircularProgress(m_sendButton, 18, 2);
    m_spinner->setColor(Qt::white);
    m_spinner->move((kSendSide - 18) / 2, (kSendSide - 18) / 2);
    m_spinner->hide();
    row->addWidget(m_sendButton);
    column->addLayout(row);

    m_sendError = new QLabel;
    m_sendError->setFont(uiFont(m_sendError->font(), 12));
    m_sendError->setWordWrap(true);
    m_sendError->setAlignment(Qt::AlignAbsolute | Qt::AlignRight);
    m_sendError->setStyleSheet(QStringLiteral("color: %1;").arg(styleSheetColour(p.danger)));
    m_sendError->hide();
    column->addWidget(m_sendError);
    return bar;
}

void ChatThreadView::messagesArrived(const QList<ChatMessage> &messages)
{
    // Each delivery replaces the whole list in the state and clears any stream error before the
    // list is shown.
    m_state.setMessages(messages);
    showMessages();
}

void ChatThreadView::showMessages()
{
    // A list already in place stays at its end without showing its top for a frame.
    const bool shownBefore = m_list->isVisible();
    // The model works out from the new list whether to insert rows, reset, or change nothing.
    m_model->setMessages(m_state.messages());
    refreshArea();
    if (shownBefore)
        m_list->jumpToEnd();
    // The jump runs again after this frame's layout; this also covers a list whose page became
    // visible only during refreshArea.
    scrollToBottomSoon();
}

void ChatThreadView::streamFailed(const QString &reason)
{
    // The state drops its list, and the model is emptied too, so no old rows remain behind the
    // error page.
    m_state.setStreamError(reason);
    m_model->setMessages({});
    refreshArea();
}

void ChatThreadView::refreshArea()
{
    // Each area has one page. The error text is set again each time, because the reason may differ
    // from the last failure.
    switch (m_state.area()) {
    case ChatThreadViewState::Area::loading:
        m_area->setCurrentWidget(m_loading);
        break;
    case ChatThreadViewState::Area::error:
        m_error->setText(m_state.streamErrorText());
        m_area->setCurrentWidget(m_error);
        break;
    case ChatThreadViewState::Area::empty:
        m_area->setCurrentWidget(m_empty);
        break;
    case ChatThreadViewState::Area::list:
        m_area->setCurrentWidget(m_list);
        break;
    }
}

// After the layout of the current frame: the newest message at the bottom, whether the user
// had scrolled up or not.
void ChatThreadView::scrollToBottomSoon()
{
    // m_list is the timer's context, so the call is dropped if the list is gone before it runs; if
    // another page is shown, the list does not move.
    QTimer::singleShot(0, m_list, [list = m_list] {
        if (list->isVisible())
            list->jumpToEnd();
    });
}

void ChatThreadView::showEvent(QShowEvent *event)
{
    // Each time the view is shown again, its list goes back to its newest message.
    QWidget::showEvent(event);
    scrollToBottomSoon();
}

void ChatThreadView::send()
{
    // Nothing is returned for a blank field or while a send runs; the field then keeps its text.
    const std::optional<QString> text = m_state.startSend(m_field->text());
    if (!text)
        return;
    // The field is emptied at once, so the user can type the next message while this one is sent.
    m_field->clear();
    refreshSending();
    // The sent text is captured by value because the field may hold new typing when the send
    // settles. On failure the field gets the unsent text and then that typing: "hi" unsent and
    // "there" typed give "hi there".
    whenSettled(m_service.sendMessage(m_state.asAdmin(), m_senderName, *text), this,
                [this, unsent = *text](const Settled<void> &outcome) {
                    if (outcome.error)
                        m_field->setText(m_state.sendFailed(unsent, m_field->text(),
                                                            failureReason(outcome.error)));
                    else
                        m_state.sendSucceeded();
                    refreshSending();
                });
}

void ChatThreadView::refreshSending()
{
    const bool sending = m_state.isSending();
    // The icon is removed while sending, so only the spinner shows on the button; the error line
    // shows only when there is error text.
    m_sendButton->setIcon(sending ? QIcon() : lineFigureIcon(paintSendFigure, Qt::white, 18));
    m_spinner->setVisible(sending);
    m_sendError->setText(m_state.sendError());
    m_sendError->setVisible(!m_state.sendError().isEmpty());
}

} // namespace zelvanor
