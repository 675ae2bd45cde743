#pragma once

#include <QString>

#include <exception>

namespace zelvanor {

// "صار خطأ: " and the failure's reason in words the user can act on.
QString errorText(const std::exception_ptr &error);
// An account failure's message as it is; any other error as errorText.
QString failureText(const std::exception_ptr &error);

} // namespace zelvanor
