#pragma once

#include "app/theme/app_palette.h"

#include <QIcon>
#include <QStyledItemDelegate>

namespace zelvanor::sales {

class CatalogueGridView;
class CatalogueModel;

// Paints one catalogue tile: the product's icon, its name on at most two lines and, below,
// its price in teal, or "نافذ" in red with the whole tile faded when it is out of stock.
class ProductTileDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    ProductTileDelegate(CatalogueGridView *view, const CatalogueModel *model,
                        const AppPalette &palette);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    static constexpr double kOutOfStockOpacity = 0.55;
    static constexpr double kHoverScale = 1.03;

private:
    void paintContent(QPainter *painter, const QRectF &tile, const QModelIndex &index,
                      const QFont &base) const;

    CatalogueGridView *m_view;
    const CatalogueModel *m_model;
    AppPalette m_palette;
    QIcon m_productIcon;
    QIcon m_stockIcon;
    QIcon m_outIcon;
};

} // namespace zelvanor::sales
