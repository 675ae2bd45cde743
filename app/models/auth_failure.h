#pragma once

#include <QString>

#include <exception>
#include <string>

namespace zelvanor {

// An account failure with its ready-to-show Arabic message; screens show it unchanged.
class AuthFailure : public std::exception
{
public:
    explicit AuthFailure(QString message)
        : m_message(std::move(message)), m_what(m_message.toStdString())
    {
    }

    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_message;
    std::string m_what;
};

} // namespace zelvanor
