/*
 * Builds the page header: a title and a wrapping subtitle that take the row's spare width, and an
 * outlined export button that calls onExport. While setExporting(true) holds, the button is
 * disabled and greyed by its disabled style. A CircularProgress placed on the button stands in for
 * the icon.
 */
#include "app/screens/reports/reports_header.h"

#include "app/screens/reports/report_card.h"
#include "app/screens/reports/reports_icons.h"
#include "app/theme/app_theme.h"
#include "app/widgets/circular_progress.h"
#include "app/widgets/style_sheet_colour.h"
#include "app/widgets/ui_font.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelvanor::reports {

namespace {
constexpr int kIconSide = 18;
}

ReportsHeader::ReportsHeader(std::function<void()> onExport, QWidget *parent) : QWidget(parent)
{
    const AppPalette &p = AppTheme::of(this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(reportLabel(QStringLiteral("التقارير"), p.textPrimary, 26, true, this));
    QLabel *line = reportLabel(QStringLiteral("نظرة شاملة على أداء محلك خلال الفترة المحددة"),
                               p.textSecondary, 13.5, false, this);
    line->setWordWrap(true);
    texts->addWidget(line);
    row->addLayout(texts, 1);

    // The icon is drawn at kIconSide and shown at the same icon size, so it is not rescaled.
    m_export = new QPushButton(reportsIcon(ReportsIcon::pdf, p.accent, kIconSide),
                               QStringLiteral("تصدير PDF"), this);
    m_export->setIconSize(QSize(kIconSide, kIconSide));
    m_export->setCursor(Qt::PointingHandCursor);
    m_export->setMinimumHeight(44);
    m_export->setFont(uiFont(m_export->font(), 13.5, QFont::Bold));
    m_export->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; color: %1; "
                       "border: 1px solid %1; border-radius: 12px; "
                       "padding: 0 18px; }"
                       "QPushButton:disabled { color: %2; border-color: %2; }")
            .arg(styleSheetColour(p.accent), styleSheetColour(p.textSecondary)));
    connect(m_export, &QPushButton::clicked, this,
            [onExport = std::move(onExport)] { onExport(); });
    row->addWidget(m_export, 0, Qt::AlignVCenter);

    // Parented to the button outside any layout, so setExporting positions it by hand. Hidden
    // until an export starts.
    m_spinner = new CircularProgress(m_export, 14, 2);
    m_spinner->hide();
}

void ReportsHeader::setExporting(bool exporting)
{
    m_export->setEnabled(!exporting);
    const AppPalette &p = AppTheme::of(this);
    // The spinner takes the icon's place, at the button's leading side.
    m_export->setIcon(exporting ? QIcon() : reportsIcon(ReportsIcon::pdf, p.accent, kIconSide));
    if (exporting) {
        // 18 is the button's side padding and 14 the spinner's side, so the spinner sits just
        // inside the padding at the right edge. A 160 × 44 button gives x = 128 and y = 15.
        const int x = m_export->width() - 18 - 14;
        m_spinner->move(x, (m_export->height() - 14) / 2);
    }
    // The position is computed only when the spinner appears, from the button's size at that
    // moment.
    m_spinner->setVisible(exporting);
}

} // namespace zelvanor::reports
