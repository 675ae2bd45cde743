/*
 * Test helpers that find the open payment dialog's amount field, error label and action bar by
 * object name or type, type into the amount field one key at a time, press the primary button, and
 * gather the text of every toast in a screen's window. A test wraps the dialog it found in the
 * driver and then calls the driver's methods in the order a cashier would act.
 */
#pragma once

#include "app/widgets/app_dialog_actions.h"
#include "app/widgets/app_dialog_field.h"
#include "app/widgets/app_dialog_frame.h"
#include "app/widgets/app_toast.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>

namespace zelvanor::testing {

// What the open payment dialog shows and how a cashier drives it.
struct PaymentDialogDriver
{
    AppDialogFrame *dialog;

    AppDialogField *amount() const
    {
        return dialog->findChild<AppDialogField *>(QStringLiteral("paymentAmount"));
    }
    QLabel *error() const { return dialog->findChild<QLabel *>(QStringLiteral("paymentError")); }
    AppDialogActions *actions() const { return dialog->findChild<AppDialogActions *>(); }
    void type(const QString &text) const
    {
        QLineEdit *edit = amount()->lineEdit();
        // Selecting all first makes the first typed character replace whatever the field already
        // holds.
        edit->selectAll();
        // Each character goes in as its own key event carrying that text, so it passes through the
        // line edit's normal input handling rather than being set directly.
        for (const QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    void confirm() const { QTest::mouseClick(actions()->primaryButton(), Qt::LeftButton); }
};

inline QStringList toastsOver(QWidget *screen)
{
    QStringList messages;
    // The search starts at the top-level window, so a toast parented anywhere in that window is
    // counted, not only one under the screen itself.
    for (AppToast *toast : screen->window()->findChildren<AppToast *>())
        messages.append(toast->message());
    return messages;
}

} // namespace zelvanor::testing
