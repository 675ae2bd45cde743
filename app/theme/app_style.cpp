/*
 * Application style on top of Fusion. polish right-aligns every line edit and installs one shared
 * event filter on every push button. On each paint event, the filter calls
 * paintIconAndLabelTogether, which draws the button panel and then the icon and label centred as
 * one group, ordered by layout direction. Buttons without an icon or text, or with a menu, keep
 * their normal painting. unpolish removes the filter again.
 */
#include "app/theme/app_style.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace zelvanor {

namespace {

constexpr int kIconGap = 6;

// Paints icon-and-label buttons on their behalf; one for the whole application.
class IconLabelPainter : public QObject
{
public:
    // Returning true only after painting suppresses the button's own paintEvent. Every other
    // event, and every button the helper declines, passes through.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        auto *button = qobject_cast<QPushButton *>(watched);
        return button && paintIconAndLabelTogether(button);
    }
};

IconLabelPainter &iconLabelPainter()
{
    // A function-local static: created on first use and shared by every button until the program
    // exits.
    static IconLabelPainter painter;
    return painter;
}

QStyleOptionButton buttonOption(const QPushButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    // Features start empty and only flat, default and auto-default are added, matching the
    // button's own states.
    option.features = QStyleOptionButton::None;
    if (button->isFlat())
        option.features |= QStyleOptionButton::Flat;
    if (button->isDefault())
        option.features |= QStyleOptionButton::DefaultButton;
    if (button->autoDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    // A pressed button draws sunken; a raised look applies only when it is neither pressed nor
    // flat.
    if (button->isDown())
        option.state |= QStyle::State_Sunken;
    else if (!button->isFlat())
        option.state |= QStyle::State_Raised;
    if (button->isChecked())
        option.state |= QStyle::State_On;
    option.iconSize = button->iconSize();
    return option;
}

} // namespace

AppStyle::AppStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void AppStyle::polish(QWidget *widget)
{
    // The base style polishes first, then the extra handling is added.
    QProxyStyle::polish(widget);
    if (auto *field = qobject_cast<QLineEdit *>(widget))
        alignToReadingStart(field);
    else if (qobject_cast<QPushButton *>(widget))
        widget->installEventFilter(&iconLabelPainter());
}

void AppStyle::unpolish(QWidget *widget)
{
    if (qobject_cast<QPushButton *>(widget))
        widget->removeEventFilter(&iconLabelPainter());
    QProxyStyle::unpolish(widget);
}

void alignToReadingStart(QLineEdit *field)
{
    // Any vertical alignment already set is kept, defaulting to centred. AlignAbsolute makes
    // AlignRight mean the physical right edge in either layout direction.
    const Qt::Alignment vertical = field->alignment() & Qt::AlignVertical_Mask;
    field->setAlignment(Qt::AlignAbsolute | Qt::AlignRight |
                        (vertical ? vertical : Qt::AlignVCenter));
}

bool paintIconAndLabelTogether(QPushButton *button)
{
    // False leaves these buttons to their normal painting.
    if (button->icon().isNull() || button->text().isEmpty() || button->menu())
        return false;
    QStylePainter painter(button);
    QStyleOptionButton option = buttonOption(button);
    painter.drawControl(QStyle::CE_PushButton, option); // the panel alone: no icon, no text

    // The pair is centred on the whole button: the style's padding is room to spare, so a
    // label is cut only when the button itself is too narrow for it.
    const QRect contents = button->rect().adjusted(kIconGap, 0, -kIconGap, 0);
    const QFontMetrics metrics = button->fontMetrics();
    // The label may use the contents width minus the icon and the gap, never less than 0. A
    // 120-pixel button with a 16-pixel icon gives 108 − 16 − 6 = 86 pixels.
    const QString text =
        metrics.elidedText(button->text(), Qt::ElideRight,
                           qMax(0, contents.width() - option.iconSize.width() - kIconGap));
    const int textWidth = metrics.horizontalAdvance(text);
    const int groupWidth = option.iconSize.width() + kIconGap + textWidth;
    // The group is centred, but a group wider than the contents starts at the left edge. Contents
    // of 108 and a group of 16 + 6 + 50 = 72 give left = 6 + 18 = 24.
    const int left = contents.left() + qMax(0, (contents.width() - groupWidth) / 2);
    const bool rightToLeft = button->layoutDirection() == Qt::RightToLeft;
    // Reading order: the icon comes first, on the right in a right-to-left button.
    const int iconX = rightToLeft ? left + textWidth + kIconGap : left;
    const int textX = rightToLeft ? left : left + option.iconSize.width() + kIconGap;
    const QRect iconRect(iconX, contents.center().y() - option.iconSize.height() / 2 + 1,
                         option.iconSize.width(), option.iconSize.height());
    const QIcon::Mode mode = button->isEnabled() ? QIcon::Normal : QIcon::Disabled;
    painter.drawPixmap(iconRect, button->icon().pixmap(option.iconSize, button->devicePixelRatio(),
                                                       mode, QIcon::Off));
    // The text rect spans the full contents height so AlignVCenter centres it. AlignAbsolute with
    // AlignLeft starts it at textX in both directions.
    const QRect textRect(textX, contents.top(), textWidth + 1, contents.height());
    // Disabled buttons take their text colour from the palette's Disabled group.
    painter.setPen(button->palette().color(
        button->isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(textRect, Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter, text);
    return true;
}

} // namespace zelvanor
