#include "benchmarks/startup/first_paint_quitter.h"

#include <QApplication>
#include <QWidget>

// The floor: a bare Qt window of the same size, shown and painted once.
int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.setGeometry(10, 10, 1280, 720);
    new FirstPaintQuitter(&window);
    window.show();
    return application.exec();
}
