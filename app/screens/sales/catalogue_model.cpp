/*
 * Holds the catalogue's visible rows as positions into a product list and serves each row's
 * product name to the view, both as display text and as accessible text.
 */
#include "app/screens/sales/catalogue_model.h"

namespace zelvanor::sales {

void CatalogueModel::setRows(const QList<Product> &products, const std::vector<int> &rows)
{
    // Resetting the whole model tells the view that every row may now point at a different
    // product.
    beginResetModel();
    m_products = products;
    m_rows = rows;
    endResetModel();
}

int CatalogueModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant CatalogueModel::data(const QModelIndex &index, int role) const
{
    // Rejects rows past the end, because product() indexes its lists without checking.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return product(index.row()).name;
    return {};
}

} // namespace zelvanor::sales
