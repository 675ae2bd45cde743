/*
 * Reads a new password from the terminal, with echo off and asked twice, or as a single line from
 * standard input when that is not a terminal. EchoOff saves the terminal settings and restores
 * them when it goes out of scope, so echo comes back on every return path of askOnTerminal.
 * readNewPassword chooses the source with isatty and rejects an empty result.
 */
#include "tools/zelvanor-admin/password_input.h"

#include <cstdio>
#include <string>

#include <termios.h>
#include <unistd.h>

namespace zelvanor::admintool {

namespace {

// Reads one line of standard input, without its line ending.
std::optional<std::string> readLine()
{
    std::string line;
    int c = 0;
    // Stops at a newline or at end of input. End of input with nothing read gives nothing, but a
    // last line without its newline is still returned, and a trailing carriage return is removed.
    while ((c = std::getchar()) != EOF && c != '\n')
        line.push_back(char(c));
    if (c == EOF && line.empty())
        return std::nullopt;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

// Switches the terminal's echo off until destroyed.
class EchoOff
{
public:
    EchoOff()
    {
        if (tcgetattr(STDIN_FILENO, &m_saved) != 0)
            return;
        termios quiet = m_saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        // ECHONL keeps echoing the newline so the cursor moves on after each hidden entry.
        // TCSAFLUSH discards input typed before the change.
        quiet.c_lflag |= ECHONL;
        m_active = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    }
    ~EchoOff()
    {
        if (m_active)
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_saved);
    }
    bool active() const { return m_active; }

private:
    termios m_saved{};
    bool m_active = false;
};

std::optional<QString> askOnTerminal(const QString &prompt, QString *error)
{
    EchoOff echoOff;
    if (!echoOff.active()) {
        *error = QStringLiteral("cannot switch the terminal's echo off");
        return std::nullopt;
    }
    std::fprintf(stderr, "%s: ", qPrintable(prompt));
    std::fflush(stderr);
    // Both lines are read before either is checked, so a missing second line reports that no
    // password was typed rather than a mismatch.
    const auto first = readLine();
    std::fprintf(stderr, "Repeat it: ");
    std::fflush(stderr);
    const auto second = readLine();
    if (!first || !second) {
        *error = QStringLiteral("no password was typed");
        return std::nullopt;
    }
    if (*first != *second) {
        *error = QStringLiteral("the two passwords differ");
        return std::nullopt;
    }
    return QString::fromStdString(*first);
}

} // namespace

std::optional<QString> readNewPassword(const QString &prompt, QString *error)
{
    std::optional<QString> password;
    if (isatty(STDIN_FILENO)) {
        password = askOnTerminal(prompt, error);
    } else if (const auto line = readLine()) {
        password = QString::fromStdString(*line);
    } else {
        *error = QStringLiteral("standard input holds no password line");
    }
    // An empty line counts as a failure from either source.
    if (password && password->isEmpty()) {
        *error = QStringLiteral("the password is empty");
        return std::nullopt;
    }
    return password;
}

} // namespace zelvanor::admintool
