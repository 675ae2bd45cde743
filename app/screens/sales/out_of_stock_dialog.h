#pragma once

#include "app/screens/sales/prompt_dialog.h"

namespace zelvanor::sales {

// Shown when an out-of-stock tile is tapped: offers to restock the product from here.
class OutOfStockDialog : public PromptDialog
{
    Q_OBJECT
public:
    OutOfStockDialog(QWidget *context, const QString &productName);

    QPushButton *restockButton() const { return m_restock; }
    QPushButton *cancelButton() const { return m_cancel; }

signals:
    // "إضافة كمية": the dialog has closed; open the restock dialog.
    void restockRequested();

private:
    QPushButton *m_restock;
    QPushButton *m_cancel;
};

} // namespace zelvanor::sales
