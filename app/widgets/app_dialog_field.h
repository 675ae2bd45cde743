#pragma once

#include "app/widgets/validators.h"

#include <QWidget>

#include <initializer_list>

class QLabel;
class QLineEdit;

namespace zelvanor {

struct AppDialogFieldOptions
{
    bool numeric = false; // numeric keyboard hint only: nothing is filtered
    bool obscure = false; // dots instead of the typed characters
};

// A labelled text field of a dialog form: the caption, the filled field (right-aligned text,
// violet outline with the focus, rose while it shows a message) and the validator's message
// under it, then 14 px of space.
//
//   auto *code = new AppDialogField(QStringLiteral("كلمة المرور"), minSixCharsValidator,
//                                   {.obscure = true});
//   if (code->validate()) use(code->text());
//
// The QLineEdit (lineEdit()) is the field's text holder; the dialog reads and sets it.
class AppDialogField : public QWidget
{
    Q_OBJECT
public:
    using Options = AppDialogFieldOptions;

    explicit AppDialogField(const QString &label, Validator validator = {}, Options options = {},
                            QWidget *parent = nullptr);

    QLineEdit *lineEdit() const { return m_edit; }
    QString text() const;
    void setText(const QString &text);
    QString label() const;

    // Runs the validator and shows its message (or clears it); true when the text is valid.
    bool validate();
    // Shows a message of the dialog's own under the field (an empty text clears it).
    void setErrorText(const QString &message);
    QString errorText() const;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void restyle();

    Validator m_validator;
    QLabel *m_label;
    QLineEdit *m_edit;
    QLabel *m_error;
};

// Validates every field (so each shows its message) and tells whether all are valid.
bool validateFields(std::initializer_list<AppDialogField *> fields);

} // namespace zelvanor
