#pragma once

#include "app/models/product.h"

#include <optional>

class QWidget;

namespace zelvanor {

class AppDialogFrame;

// The inventory screen's dialogs. `screen` is the inventory screen: the dialogs lie over its
// window and its toasts outlive them. Each returns the open dialog (it deletes itself when
// closed); writes go through a StoreDataService for `storeId`.
AppDialogFrame *showProductFormDialog(QWidget *screen, const QString &storeId,
                                      const std::optional<Product> &editing);
AppDialogFrame *showInventoryRestockDialog(QWidget *screen, const QString &storeId,
                                           const Product &product);
AppDialogFrame *showProductDetailsDialog(QWidget *screen, const Product &product);
AppDialogFrame *showStockLogDialog(QWidget *screen, const QString &storeId);

} // namespace zelvanor
