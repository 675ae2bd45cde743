/*
 * Builds the widget row for one sale. buildLine fills m_texts and lays out the time, tile, name
 * and subline, pill, total and a RotatingChevron, and the constructor prepares the detail texts.
 * The lines box is created by toggle the first time it is called. Each toggle turns the chevron
 * and runs one shared fade from the current opacity: the box is shown before fading in and hidden
 * only when a fade ends while closed. Clicks on the line reach toggle through eventFilter.
 */
#include "app/screens/dashboard/invoice_expand_row.h"

#include "app/screens/dashboard/dashboard_icons.h"
#include "app/screens/dashboard/dashboard_row_parts.h"
#include "app/screens/dashboard/dashboard_time_text.h"
#include "app/theme/app_theme.h"
#include "app/widgets/letter_tile.h"
#include "app/widgets/name_initial.h"
#include "app/widgets/number_text.h"
#include "app/widgets/text_label.h"
#include "app/widgets/ui_font.h"

#include <QBoxLayout>
#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace zelvanor {

// The arrow at the line's end: half a turn over 250 ms while the row is open.
class RotatingChevron : public QWidget
{
public:
    // The animation is a child of the widget, so it goes away with it.
    explicit RotatingChevron(const QColor &color)
        : m_icon(dashboardIcon(DashboardIcon::chevronDown, color, 18)),
          m_turn(new QVariantAnimation(this))
    {
        setFixedSize(22, 22);
        m_turn->setDuration(250);
        m_turn->setEasingCurve(QEasingCurve::OutCubic);
        connect(m_turn, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    }
    // Starting from the current angle lets a reversal part-way through turn back without a jump.
    void turn(bool open)
    {
        m_turn->stop();
        m_turn->setStartValue(angle());
        m_turn->setEndValue(open ? 180.0 : 0.0);
        m_turn->start();
    }
    qreal angle() const
    {
        // Before the first turn the animation has no current value, so the angle is 0 (closed).
        const QVariant v = m_turn->currentValue();
        return v.isValid() ? v.toReal() : 0.0;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Rotation is about the widget's centre; the icon fills an 18 px square around it.
        p.translate(width() / 2.0, height() / 2.0);
        p.rotate(angle());
        m_icon.paint(&p, QRect(-9, -9, 18, 18));
    }

private:
    QIcon m_icon;
    QVariantAnimation *m_turn;
};

namespace {

// An absent name or phone and an empty one are treated alike.
bool missing(const std::optional<QString> &text)
{
    return !text || text->isEmpty();
}

} // namespace

InvoiceExpandRow::InvoiceExpandRow(const Invoice &invoice, QWidget *parent)
    : QWidget(parent), m_fadeAnimation(new QVariantAnimation(this))
{
    setLayoutDirection(Qt::RightToLeft);
    m_line = buildLine(invoice);
    for (const InvoiceItem &item : invoice.items) {
        // E.g. 3 at 2.5 gives "name × 3" with moneyText(7.5).
        m_details.append({item.name + QStringLiteral(" × ") + QString::number(item.qty),
                          moneyText(item.price * double(item.qty))});
    }
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(m_line);
    m_fadeAnimation->setDuration(280);
    // m_fade exists only after buildDetails, which toggle runs before it ever starts this
    // animation.
    connect(m_fadeAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &v) { m_fade->setOpacity(v.toReal()); });
    // If the row is reopened during a fade-out, m_expanded is true again when the fade ends, so
    // the box stays shown.
    connect(m_fadeAnimation, &QVariantAnimation::finished, this, [this] {
        if (!m_expanded)
            m_detailsBox->hide();
    });
}

QStringList InvoiceExpandRow::detailLines() const
{
    QStringList lines;
    for (const DetailLine &line : m_details)
        lines.append(line.what + QLatin1Char(' ') + line.amount);
    return lines;
}

QWidget *InvoiceExpandRow::buildLine(const Invoice &invoice)
{
    const AppPalette &palette = AppTheme::of(this);
    // Any non-zero debt amount gives the "دين" pill.
    const bool owes = invoice.debtAmount() != 0;
    m_texts.time = dashboardTimeText(invoice.createdAt);
    m_texts.tile = missing(invoice.customerName) ? QStringLiteral("ن")
                                                 : nameInitial(*invoice.customerName, {});
    m_texts.name =
        missing(invoice.customerName) ? QStringLiteral("زبون كاش") : *invoice.customerName;
    m_texts.subline =
        (missing(invoice.customerPhone) ? QStringLiteral("-") : *invoice.customerPhone) +
        QStringLiteral(" · ") + QString::number(invoice.items.size()) + QStringLiteral(" صنف");
    m_texts.pill = owes ? QStringLiteral("دين") : QStringLiteral("نقد");
    m_texts.total = moneyText(invoice.total);

    auto *line = new QWidget;
    line->setCursor(Qt::PointingHandCursor);
    // The row watches its line's events in eventFilter to turn clicks into toggles.
    line->installEventFilter(this);
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 8, 0, 8);
    row->setSpacing(12);
    QLabel *time = makeLabel(m_texts.time, 12, QFont::Normal, palette.textSecondary);
    // 62, 34, 8 and 12 match FeedRowDelegate's kTimeWidth, kTile, kLinePadding and kGap, so the
    // painted feed rows line up with these.
    time->setFixedWidth(62);
    row->addWidget(time);
    auto *tile = new LetterTile(m_texts.tile, 34, 10, 14);
    tile->setColours(palette.accentSoft, palette.accent);
    row->addWidget(tile);
    auto *who = new QVBoxLayout;
    who->setSpacing(2);
    who->addWidget(makeLabel(m_texts.name, 13.5, QFont::Bold, palette.textPrimary));
    who->addWidget(makeLabel(m_texts.subline, 11.5, QFont::Normal, palette.textSecondary));
    row->addLayout(who, 1);
    const QColor pillColor = owes ? palette.danger : palette.success;
    row->addWidget(pillLabel(m_texts.pill, pillColor,
                             owes ? palette.dangerSoft : palette.successSoft, font()));
    row->addWidget(makeLabel(m_texts.total, 13.5, QFont::Bold, palette.textPrimary));
    m_chevron = new RotatingChevron(palette.textSecondary);
    row->addWidget(m_chevron);
    return line;
}

// Built at the first opening: most rows of a day's feed are never opened.
void InvoiceExpandRow::buildDetails()
{
    const AppPalette &palette = AppTheme::of(this);
    m_detailsBox = new QWidget;
    m_detailsBox->setObjectName(QStringLiteral("invoiceLines"));
    m_detailsBox->setAttribute(Qt::WA_StyledBackground);
    // The style sheet is scoped by object name, so the child labels keep their own look.
    m_detailsBox->setStyleSheet(
        QStringLiteral("#invoiceLines { background: %1; border-radius: 12px; }")
            .arg(palette.surfaceHigh.name()));
    auto *lines = new QVBoxLayout(m_detailsBox);
    lines->setContentsMargins(14, 10, 14, 10);
    lines->setSpacing(6);
    for (const DetailLine &detail : std::as_const(m_details)) {
        auto *line = new QHBoxLayout;
        line->addWidget(makeLabel(detail.what, 12.5, QFont::Normal, palette.textPrimary));
        line->addStretch(1);
        line->addWidget(makeLabel(detail.amount, 12.5, QFont::Normal, palette.textSecondary));
        lines->addLayout(line);
    }
    m_fade = new QGraphicsOpacityEffect(m_detailsBox);
    // The box starts transparent and hidden; the first toggle fades it in.
    m_fade->setOpacity(0);
    m_detailsBox->setGraphicsEffect(m_fade);
    m_detailsBox->hide();
    // Appended to the column below the line, with the column's 6 px spacing between them.
    layout()->addWidget(m_detailsBox);
}

void InvoiceExpandRow::toggle()
{
    if (!m_detailsBox)
        buildDetails();
    m_expanded = !m_expanded;
    m_chevron->turn(m_expanded);
    m_fadeAnimation->stop();
    // Starts from the current opacity, so reversing during a fade does not jump.
    m_fadeAnimation->setStartValue(m_fade->opacity());
    m_fadeAnimation->setEndValue(m_expanded ? 1.0 : 0.0);
    // Shown before fading in; hiding waits for the end of a fade-out.
    if (m_expanded)
        m_detailsBox->show();
    m_fadeAnimation->start();
}

bool InvoiceExpandRow::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left-button release inside the line toggles, so releasing after dragging off it does
    // nothing.
    if (watched == m_line && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton &&
            m_line->rect().contains(mouse->position().toPoint()))
            toggle();
    }
    // The event is passed on and not consumed.
    return QWidget::eventFilter(watched, event);
}

} // namespace zelvanor
