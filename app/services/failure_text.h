#pragma once

#include <QString>

#include <exception>

namespace zelvanor {

// A failure of the database, the identity service or the app's own checks as a short Arabic
// reason the user can act on (no connection, refused, gone...), never the library's words.
// An account failure keeps its own ready-made text. notFoundText names what a missing
// document means where the caller knows it (a product removed meanwhile, say).
QString failureReason(const std::exception_ptr &error, const QString &notFoundText = {});
QString failureReason(const std::exception &error, const QString &notFoundText = {});

} // namespace zelvanor
