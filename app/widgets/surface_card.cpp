#include "app/widgets/surface_card.h"

#include "app/theme/app_theme.h"
#include "app/widgets/card_painting.h"

#include <QPainter>

namespace zelvanor {

SurfaceCard::SurfaceCard(QWidget *parent) : QWidget(parent) {}

SurfaceCard::SurfaceCard(qreal radius, QWidget *parent) : QWidget(parent), m_radius(radius) {}

void SurfaceCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintCardSurface(painter, QRectF(rect()), m_radius, AppTheme::of(this));
}

} // namespace zelvanor
