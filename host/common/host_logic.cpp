#include "host/common/host_logic.h"

#include <QStringDecoder>

#include <cmath>

namespace zelvanor::host {

QString utf8ArgumentToText(const QByteArray &argument)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(argument);
    return decoder.hasError() ? QString() : text;
}

QStringList forwardedArguments(const QList<QByteArray> &argv)
{
    QStringList arguments;
    for (qsizetype i = 1; i < argv.size(); ++i)
        arguments.append(utf8ArgumentToText(argv[i]));
    return arguments;
}

WindowGeometry scaleWindowGeometry(QPoint origin, QSize size, double dpi)
{
    const double scale = dpi / 96.0;
    auto cut = [scale](int value) { return int(std::trunc(value * scale)); };
    return {QPoint(cut(origin.x()), cut(origin.y())), QSize(cut(size.width()), cut(size.height()))};
}

} // namespace zelvanor::host
