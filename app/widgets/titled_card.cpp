/*
 * Builds the card's fixed layout once: a right-to-left, padded column holding a title row above a
 * body layout that callers fill. The title row gets the optional 20 px icon, the bold title, a
 * stretch, then the optional note. addToTitleLine appends after all of these, so added parts land
 * at the row's far end, past the note.
 */
#include "app/widgets/titled_card.h"

#include "app/theme/app_theme.h"
#include "app/widgets/ui_font.h"

#include <QBoxLayout>
#include <QLabel>

namespace zelvanor {

TitledCard::TitledCard(const QIcon &icon, const QString &title, const QString &note,
                       QWidget *parent)
    : TitledCard(icon, title, note, Look{}, parent)
{
}

TitledCard::TitledCard(const QIcon &icon, const QString &title, const QString &note,
                       const Look &look, QWidget *parent)
    : SurfaceCard(parent, look.cornerRadius), m_title(new QLabel(title)), m_head(new QHBoxLayout),
      m_body(new QVBoxLayout)
{
    // In right-to-left order, the icon and title sit at the right edge, while the note and added
    // parts sit at the left.
    setLayoutDirection(Qt::RightToLeft);
    const AppPalette &palette = AppTheme::of(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(look.titleGap);
    m_head->setSpacing(10);
    if (!icon.isNull()) {
        auto *mark = new QLabel;
        mark->setPixmap(icon.pixmap(20, 20));
        m_head->addWidget(mark);
    }
    m_title->setFont(uiFont(font(), look.titlePx, QFont::Bold));
    // Only the title's colour comes from the style sheet; its size and weight come from the font
    // set above.
    m_title->setStyleSheet(QStringLiteral("color: %1;").arg(palette.textPrimary.name()));
    m_head->addWidget(m_title);
    m_head->addStretch(1);
    if (!note.isEmpty()) {
        auto *end = new QLabel(note);
        end->setFont(uiFont(font(), 12));
        end->setStyleSheet(QStringLiteral("color: %1;").arg(palette.textSecondary.name()));
        m_head->addWidget(end);
    }
    column->addLayout(m_head);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(look.bodySpacing);
    // A stretch of 1 lets the body take any spare height below the title line.
    column->addLayout(m_body, 1);
}

QString TitledCard::title() const
{
    return m_title->text();
}

void TitledCard::addToTitleLine(QWidget *part)
{
    m_head->addWidget(part);
}

} // namespace zelvanor
