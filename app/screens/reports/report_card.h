#pragma once

#include "app/widgets/titled_card.h"

class QLabel;

namespace zelvanor::reports {

// The look of every card on the reports page: corners of 18 px, a 15.5 px title and 12 px
// between the title and each part under it.
inline constexpr TitledCard::Look kReportCardLook{18, 15.5, 12, 12};

// A plain label in a palette colour, at a size in pixels.
QLabel *reportLabel(const QString &text, const QColor &color, qreal pixels, bool bold = false,
                    QWidget *parent = nullptr);

} // namespace zelvanor::reports
