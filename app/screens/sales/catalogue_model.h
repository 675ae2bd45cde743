#pragma once

#include "app/models/product.h"

#include <QAbstractListModel>
#include <QList>

#include <vector>

namespace zelvanor::sales {

// The catalogue's visible products as rows: positions into the live list, so a search over a
// big shop costs a copy of integers, not of products.
class CatalogueModel : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void setRows(const QList<Product> &products, const std::vector<int> &rows);
    const Product &product(int row) const { return m_products[m_rows[static_cast<size_t>(row)]]; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<Product> m_products; // shared with the live list, not copied
    std::vector<int> m_rows;
};

} // namespace zelvanor::sales
