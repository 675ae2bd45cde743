/*
 * Tracks the create-store form: begin sets busy and clears the old error, fail clears busy and
 * sets the error while staying on the form, and succeed records the phone and code and switches to
 * success for good.
 */
#include "app/screens/admin/create_store_form_state.h"

#include "app/screens/admin/admin_failure_text.h"

namespace zelvanor {

bool CreateStoreFormState::begin()
{
    if (m_busy || m_view == View::success)
        return false;
    m_busy = true;
    m_errorText.clear();
    return true;
}

void CreateStoreFormState::succeed(const CreateStoreInput &input)
{
    m_busy = false;
    m_createdPhone = input.ownerPhone;
    m_createdCode = input.password;
    m_view = View::success;
}

void CreateStoreFormState::fail(const std::exception_ptr &error)
{
    m_busy = false;
    m_errorText = failureText(error);
}

} // namespace zelvanor
