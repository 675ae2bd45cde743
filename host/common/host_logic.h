#pragma once

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QStringList>

// The hosts' platform-free rules, shared by the Linux and the Win32 host.
namespace zelvanor::host {

// One argument's bytes as UTF-8 text; bytes that are not valid UTF-8 give the empty text.
QString utf8ArgumentToText(const QByteArray &argument);

// The arguments after the program path, in order.
QStringList forwardedArguments(const QList<QByteArray> &argv);

struct WindowGeometry
{
    QPoint origin;
    QSize size;
    bool operator==(const WindowGeometry &) const = default;
};

// Origin and size times dpi / 96, each with the fraction cut off.
WindowGeometry scaleWindowGeometry(QPoint origin, QSize size, double dpi);

inline constexpr int kWindowX = 10;
inline constexpr int kWindowY = 10;
inline constexpr int kWindowWidth = 1280;
inline constexpr int kWindowHeight = 720;
inline constexpr const char *kWindowTitle = "zelvanor";

} // namespace zelvanor::host
