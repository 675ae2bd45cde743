/*
 * Draws the success toast and places it. showAppToast parents an AppToast to the window and
 * attaches a ToastPlacer, which re-centres the toast on every window resize. It also starts a
 * single-shot timer that deletes the toast after kToastLifetimeMs. The toast sizes itself from its
 * message's width in the bold 14 font, then paints a bordered card, a filled tick circle at the
 * right and the text to its left.
 */
#include "app/widgets/app_toast.h"

#include "app/theme/app_theme.h"
#include "app/widgets/ui_font.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>

namespace zelvanor {

namespace {

constexpr int kPaddingH = 16;
constexpr int kPaddingV = 12;
constexpr int kTickDiameter = 22;
constexpr int kGap = 10;
constexpr qreal kRadius = 14;

// Keeps a toast at the bottom centre of its window when the window is resized.
class ToastPlacer : public QObject
{
public:
    // The placer is parented to the toast, so it and its filter on the window go away when the
    // toast is deleted.
    ToastPlacer(AppToast *toast, QWidget *overlay) : QObject(toast), m_toast(toast)
    {
        overlay->installEventFilter(this);
        place(overlay);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            place(static_cast<QWidget *>(watched));
        // Returns false so the window still handles its own resize.
        return false;
    }

private:
    void place(QWidget *overlay)
    {
        // Bounded so a long message never gets wider than the window: a 300x46 toast in an 800x600
        // window lands at x 250, y 600 - 26 - 46 = 528.
        const QSize size = m_toast->sizeHint().boundedTo(overlay->size());
        m_toast->setGeometry((overlay->width() - size.width()) / 2,
                             overlay->height() - kToastBottomGap - size.height(), size.width(),
                             size.height());
    }

    AppToast *m_toast;
};

} // namespace

AppToast::AppToast(const QString &message, QWidget *parent) : QWidget(parent), m_message(message)
{
    setLayoutDirection(Qt::RightToLeft);
    // Clicks pass through to the widgets under the toast.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
}

QFont AppToast::messageFont() const
{
    return uiFont(font(), 14, QFont::Bold);
}

QSize AppToast::sizeHint() const
{
    const QFontMetrics metrics(messageFont());
    const int textWidth = metrics.horizontalAdvance(m_message);
    const int height = qMax(kTickDiameter, metrics.height()) + 2 * kPaddingV;
    // The width is the padding on both sides, the tick, the gap and the text, plus 2 px. A 100 px
    // message gives 16*2 + 22 + 10 + 100 + 2 = 166 px.
    return {kPaddingH * 2 + kTickDiameter + kGap + textWidth + 2, height};
}

void AppToast::paintEvent(QPaintEvent *)
{
    const AppPalette &palette = AppTheme::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so the 1 px border lies on whole pixels and is not clipped at the
    // edges.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(palette.success, 1));
    painter.setBrush(palette.surface);
    painter.drawRoundedRect(card, kRadius, kRadius);

    // Right to left: the tick at the right edge, the message to its left.
    const QRectF tick(width() - kPaddingH - kTickDiameter, (height() - kTickDiameter) / 2.0,
                      kTickDiameter, kTickDiameter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette.success);
    painter.drawEllipse(tick);
    QPainterPath mark;
    mark.moveTo(tick.left() + tick.width() * 0.27, tick.top() + tick.height() * 0.52);
    mark.lineTo(tick.left() + tick.width() * 0.44, tick.top() + tick.height() * 0.68);
    mark.lineTo(tick.left() + tick.width() * 0.74, tick.top() + tick.height() * 0.36);
    painter.setPen(QPen(palette.surface, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(mark);

    painter.setPen(palette.textPrimary);
    painter.setFont(messageFont());
    // The text box runs from the left padding to the gap before the tick. AlignAbsolute keeps the
    // text right-aligned whatever the layout direction.
    const QRectF text(kPaddingH, 0, tick.left() - kGap - kPaddingH, height());
    painter.drawText(text, Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter, m_message);
}

AppToast *showAppToast(QWidget *context, const QString &message)
{
    // With no context or no window, nothing is shown and nullptr comes back.
    QWidget *overlay = context ? context->window() : nullptr;
    if (!overlay)
        return nullptr;
    auto *toast = new AppToast(message, overlay);
    new ToastPlacer(toast, overlay);
    toast->show();
    toast->raise();
    // Each toast owns its timer: no queue, no merging.
    auto *timer = new QTimer(toast);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, toast, &QObject::deleteLater);
    timer->start(kToastLifetimeMs);
    return toast;
}

} // namespace zelvanor
