#include "app/screens/reports/report_card.h"

#include "app/theme/app_theme.h"
#include "app/widgets/card_painting.h"
#include "app/widgets/rise_in.h"
#include "app/widgets/style_sheet_colour.h"
#include "app/widgets/ui_font.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace zelvanor::reports {

ReportCard::ReportCard(int delayMs, QWidget *parent) : QWidget(parent)
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(20, 20, 20, 20);
    m_column->setSpacing(12);
    new RiseIn(this, delayMs, 400);
}

QWidget *ReportCard::addTitle(const QString &title, QLabel **label)
{
    auto *row = new QWidget(this);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    QLabel *text = reportLabel(title, AppTheme::of(this).textPrimary, 15.5, true, row);
    line->addWidget(text);
    line->addStretch(1);
    if (label)
        *label = text;
    m_column->addWidget(row);
    return row;
}

void ReportCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintCardSurface(painter, QRectF(rect()), 18, AppTheme::of(this));
}

QLabel *reportLabel(const QString &text, const QColor &color, qreal pixels, bool bold,
                    QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(uiFont(label->font(), pixels, bold ? QFont::Bold : QFont::Normal));
    label->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(styleSheetColour(color)));
    return label;
}

} // namespace zelvanor::reports
