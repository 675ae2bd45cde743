#pragma once

#include <QWidget>

namespace zelvanor {

// The root's home page: follows the sign-in state and routes a signed-in user by role.
class AuthGate : public QWidget
{
    Q_OBJECT
public:
    explicit AuthGate(QWidget *parent = nullptr);
};

} // namespace zelvanor
