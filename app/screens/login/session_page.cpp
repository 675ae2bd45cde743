/*
 * Helpers that give the pre-shell pages their shared look: a page background from the app palette,
 * one centred column, labels with an explicit pixel font and colour, and a main button styled by a
 * style sheet.
 */
#include "app/screens/login/session_page.h"

#include "app/theme/app_theme.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace zelvanor {

void setUpSessionPage(QWidget *page, const QString &objectName)
{
    page->setObjectName(objectName);
    // Without auto-fill the Window colour set below would not be painted behind the page.
    page->setAutoFillBackground(true);
    QPalette background = page->palette();
    background.setColor(QPalette::Window, AppTheme::of(page).background);
    page->setPalette(background);
}

void centreSessionColumn(QWidget *page, QWidget *column, int margin)
{
    auto *outer = new QGridLayout(page);
    outer->setContentsMargins(margin, margin, margin, margin);
    // A single cell with AlignCenter keeps the column at its own size instead of stretching it
    // over the page.
    outer->addWidget(column, 0, 0, Qt::AlignCenter);
}

QLabel *sessionText(const QString &text, qreal pixels, QFont::Weight weight, const QColor &colour,
                    QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont f = label->font();
    // The size is rounded to whole pixels, so 13.5 becomes 14.
    f.setPixelSize(qRound(pixels));
    f.setWeight(weight);
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
    return label;
}

void styleSessionButton(QPushButton *button, int fontPixels, int minimumHeight)
{
    const AppPalette &palette = AppTheme::of(button);
    button->setMinimumHeight(minimumHeight);
    button->setCursor(Qt::PointingHandCursor);
    // The first arg fills %1 to %4 with colours, then the second arg fills the lowest placeholder
    // left, %5, with the font size.
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none;"
                                         " border-radius: 14px; font-size: %5px; font-weight: 800; }"
                                         "QPushButton:hover { background: %3; }"
                                         "QPushButton:disabled { background: %4; color: %2; }")
                              .arg(palette.accent.name(), palette.onAccent.name(),
                                   palette.accent.lighter(110).name(),
                                   palette.accent.darker(125).name())
                              .arg(fontPixels));
}

} // namespace zelvanor
