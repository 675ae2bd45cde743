#pragma once

#include <QWidget>

#include <functional>
#include <optional>

namespace zelvanor {

// The one-time greeting of a new shop account, shown by the session routing before the
// shell; its button hands over to the shell.
class NewAccountWelcomeScreen : public QWidget
{
    Q_OBJECT
public:
    NewAccountWelcomeScreen(const QString &fullName, const std::optional<QString> &storeName,
                            std::function<void()> onStart, QWidget *parent = nullptr);

    static QString greeting(const QString &fullName);
    // The line under the greeting, with the shop's name in double quotes when there is one.
    static QString accountLine(const std::optional<QString> &storeName);

private:
    QWidget *buildFeatures();
};

} // namespace zelvanor
