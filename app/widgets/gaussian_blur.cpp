/*
 * Blurs an image with a separable Gaussian. A normalised one-dimensional kernel is built from
 * sigma and applied along the rows, then along the columns of that result, on premultiplied
 * pixels. The output keeps the source's size and device pixel ratio. Reads past an edge take the
 * nearest edge pixel.
 */
#include "app/widgets/gaussian_blur.h"

#include <QList>

#include <cmath>

namespace zelvanor {

namespace {

QList<float> kernelFor(qreal sigma)
{
    // The radius is three sigma rounded up and at least 1: sigma 3 gives radius 9 and 19 taps.
    const int radius = qMax(1, int(std::ceil(sigma * 3)));
    QList<float> kernel(2 * radius + 1);
    float sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        kernel[i + radius] = float(std::exp(-(i * i) / (2 * sigma * sigma)));
        sum += kernel[i + radius];
    }
    // Dividing by the sum makes the weights total 1, so flat areas keep their colour and alpha.
    for (float &k : kernel)
        k /= sum;
    return kernel;
}

// One pass along rows (horizontal) or columns, on premultiplied pixels.
QImage blurPass(const QImage &in, const QList<float> &kernel, bool horizontal)
{
    // Each pixel is read as one QRgb, so the input must be a 32-bit format; gaussianBlur converts
    // it first.
    QImage out(in.size(), in.format());
    const int radius = int(kernel.size() / 2);
    const int w = in.width();
    const int h = in.height();
    for (int y = 0; y < h; ++y) {
        auto *dst = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            float a = 0, r = 0, g = 0, b = 0;
            for (int k = -radius; k <= radius; ++k) {
                const int sx = horizontal ? qBound(0, x + k, w - 1) : x;
                const int sy = horizontal ? y : qBound(0, y + k, h - 1);
                const QRgb p = reinterpret_cast<const QRgb *>(in.constScanLine(sy))[sx];
                const float f = kernel[k + radius];
                a += f * qAlpha(p);
                r += f * qRed(p);
                g += f * qGreen(p);
                b += f * qBlue(p);
            }
            // Adding 0.5 before truncating rounds each channel to the nearest integer.
            dst[x] = qRgba(int(r + 0.5f), int(g + 0.5f), int(b + 0.5f), int(a + 0.5f));
        }
    }
    return out;
}

} // namespace

QImage gaussianBlur(const QImage &source, qreal sigma)
{
    // A null image or a sigma of zero or less returns the source as it is, without format
    // conversion.
    if (source.isNull() || sigma <= 0)
        return source;
    const QImage in = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QList<float> kernel = kernelFor(sigma);
    QImage out = blurPass(blurPass(in, kernel, true), kernel, false);
    out.setDevicePixelRatio(source.devicePixelRatio());
    return out;
}

} // namespace zelvanor
