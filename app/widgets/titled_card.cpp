#include "app/widgets/titled_card.h"

#include "app/theme/app_theme.h"
#include "app/widgets/ui_font.h"

#include <QBoxLayout>
#include <QLabel>

namespace zelvanor {

TitledCard::TitledCard(const QIcon &icon, const QString &title, const QString &note,
                       QWidget *parent)
    : SurfaceCard(parent), m_title(new QLabel(title)), m_body(new QVBoxLayout)
{
    setLayoutDirection(Qt::RightToLeft);
    const AppPalette &palette = AppTheme::of(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(16);
    auto *head = new QHBoxLayout;
    head->setSpacing(10);
    if (!icon.isNull()) {
        auto *mark = new QLabel;
        mark->setPixmap(icon.pixmap(20, 20));
        head->addWidget(mark);
    }
    m_title->setFont(uiFont(font(), 15, QFont::Bold));
    m_title->setStyleSheet(QStringLiteral("color: %1;").arg(palette.textPrimary.name()));
    head->addWidget(m_title);
    head->addStretch(1);
    if (!note.isEmpty()) {
        auto *end = new QLabel(note);
        end->setFont(uiFont(font(), 12));
        end->setStyleSheet(QStringLiteral("color: %1;").arg(palette.textSecondary.name()));
        head->addWidget(end);
    }
    column->addLayout(head);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(0);
    column->addLayout(m_body, 1);
}

QString TitledCard::title() const
{
    return m_title->text();
}

} // namespace zelvanor
