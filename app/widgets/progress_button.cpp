/*
 * A push button that lays out its icon, spinner and label centred in one row. setBusy switches
 * these together: it disables the button, swaps the icon for the spinner, and swaps the label text
 * for the busy text. sizeHint takes its width from the row layout and its height from Sizes.
 */
#include "app/widgets/progress_button.h"

#include "app/widgets/circular_progress.h"
#include "app/widgets/style_sheet_colour.h"
#include "app/widgets/text_label.h"

#include <QHBoxLayout>
#include <QLabel>

namespace zelvanor {

ProgressButton::ProgressButton(const QIcon &icon, const QString &label, const QString &busyLabel,
                               const QColor &foreground, Sizes sizes, QWidget *parent)
    : QPushButton(parent), m_label(label), m_busyLabel(busyLabel), m_height(sizes.height),
      m_icon(new QLabel), m_spinner(new CircularProgress(nullptr, sizes.spinner, 2)),
      m_text(makeLabel(label, sizes.font, QFont::Bold, foreground))
{
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(label);
    m_icon->setPixmap(icon.pixmap(sizes.icon, sizes.icon));
    m_icon->setFixedSize(sizes.icon, sizes.icon);
    // A style sheet on the button would otherwise give the label the sheet's default colour.
    m_text->setStyleSheet(QStringLiteral("color: %1;").arg(styleSheetColour(foreground)));
    m_spinner->setColor(foreground);
    m_spinner->setFixedSize(sizes.spinner, sizes.spinner);
    m_spinner->hide();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(8);
    // The stretches on both sides centre the parts in the button.
    row->addStretch();
    for (QWidget *part : {static_cast<QWidget *>(m_icon), static_cast<QWidget *>(m_spinner),
                          static_cast<QWidget *>(m_text)}) {
        // The parts ignore the mouse, so presses fall through to the button itself.
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(part, 0, Qt::AlignVCenter);
    }
    row->addStretch();
}

void ProgressButton::setBusy(bool busy)
{
    // Repeating the current state does nothing.
    if (busy == m_busy)
        return;
    m_busy = busy;
    setEnabled(!busy);
    m_icon->setVisible(!busy);
    m_spinner->setVisible(busy);
    m_text->setText(busy ? m_busyLabel : m_label);
    // The two labels can differ in width, so the layout must ask for the size hint again.
    updateGeometry();
}

QString ProgressButton::shownLabel() const
{
    return m_text->text();
}

bool ProgressButton::spinnerShown() const
{
    // isVisibleTo(this) reports the spinner's own shown state even while the button itself is
    // hidden.
    return m_spinner->isVisibleTo(this);
}

QSize ProgressButton::sizeHint() const
{
    // minimumSizeHint returns this same size, so the button never shrinks below its content.
    return QSize(layout()->sizeHint().width(), m_height);
}

} // namespace zelvanor
