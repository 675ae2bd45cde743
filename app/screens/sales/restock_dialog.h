#pragma once

#include "app/models/product.h"

class QWidget;

namespace zelvanor {

class AppDialogFrame;
class SalesScreenState;

namespace sales {

// "تعبئة <name>": the added quantity and the new purchase and sale prices; "حفظ" restocks the
// product through the service, closes the dialog and confirms with a toast on `screen`.
AppDialogFrame *openRestockDialog(QWidget *screen, SalesScreenState &state, const Product &product);

} // namespace sales
} // namespace zelvanor
