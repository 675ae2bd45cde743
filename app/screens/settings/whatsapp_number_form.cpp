/*
 * Runs one WhatsApp number submission at a time. It checks the required-field rule, calls the
 * injected save and turns the outcome into a Result. It keeps busy, fieldError and failure for the
 * dialog and emits changed after each of them changes.
 */
#include "app/screens/settings/whatsapp_number_form.h"

#include "app/widgets/validators.h"

#include <QPointer>

#include <exception>

namespace zelvanor {

WhatsappNumberForm::WhatsappNumberForm(Save save, QObject *parent)
    : QObject(parent), m_save(std::move(save))
{
}

QCoro::Task<WhatsappNumberForm::Result> WhatsappNumberForm::submit(QString number)
{
    if (m_busy)
        co_return Result::ignored;
    // A new submit clears both the earlier failure and the earlier field error, so only this
    // attempt's reason shows.
    m_fieldError = requiredFieldValidator(number).value_or(QString());
    m_failure.clear();
    if (!m_fieldError.isEmpty()) {
        emit changed();
        co_return Result::invalid;
    }
    QPointer<WhatsappNumberForm> self(this);
    m_busy = true;
    emit changed();
    // The save is held here: a dialog closed meanwhile does not stop the write.
    const Save save = m_save;
    Result result = Result::saved;
    try {
        co_await save(number);
    } catch (const std::exception &) {
        result = Result::failed;
    }
    // If the form was destroyed during the save, it still returns the result but touches no member
    // and emits nothing.
    if (!self)
        co_return result;
    m_busy = false;
    if (result == Result::failed)
        m_failure = kSaveFailed;
    emit changed();
    co_return result;
}

} // namespace zelvanor
