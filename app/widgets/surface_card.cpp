/*
 * A widget that only paints a rounded, themed surface behind whatever its layout holds, with the
 * corner radius fixed at construction.
 */
#include "app/widgets/surface_card.h"

#include "app/theme/app_theme.h"
#include "app/widgets/card_painting.h"

#include <QPainter>

namespace zelvanor {

SurfaceCard::SurfaceCard(QWidget *parent, qreal cornerRadius)
    : QWidget(parent), m_cornerRadius(cornerRadius)
{
}

void SurfaceCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The palette is looked up on every paint rather than stored.
    paintCardSurface(p, QRectF(rect()), m_cornerRadius, AppTheme::of(this));
}

} // namespace zelvanor
