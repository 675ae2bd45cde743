#pragma once

#include "app/screens/sales/prompt_dialog.h"

namespace zelvanor::sales {

// "إتمام البيع": send the receipt by WhatsApp, only save, or cancel. A choice closes the
// dialog first and then reports itself; cancelling or closing it otherwise stores nothing.
class CheckoutOptionsDialog : public PromptDialog
{
    Q_OBJECT
public:
    explicit CheckoutOptionsDialog(QWidget *context);

    QPushButton *whatsappButton() const { return m_whatsapp; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }

signals:
    void chosen(bool sendWhatsapp);

private:
    QPushButton *m_whatsapp;
    QPushButton *m_save;
    QPushButton *m_cancel;
};

} // namespace zelvanor::sales
