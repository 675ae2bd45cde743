#include "app/session_routes.h"

#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace zelvanor {

namespace {

QWidget *emptyPage(const char *name)
{
    auto *page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    return page;
}

} // namespace

QWidget *makeLoginPage()
{
    return emptyPage("loginPage");
}

QWidget *makeWelcomePage(const QString &, const QString &, std::function<void()> onStart)
{
    QWidget *page = emptyPage("welcomePage");
    auto *layout = new QVBoxLayout(page);
    auto *start = new QPushButton(QStringLiteral("يلا نبدأ"), page);
    start->setObjectName(QStringLiteral("startButton"));
    layout->addWidget(start, 0, Qt::AlignCenter);
    QObject::connect(start, &QPushButton::clicked, page, [onStart] { onStart(); });
    return page;
}

QWidget *makeShell(const AppUser &, const Store &)
{
    return emptyPage("shell");
}

QWidget *makeAdminHome(const AppUser &)
{
    return emptyPage("adminHome");
}

} // namespace zelvanor
