/*
 * Converts font metrics into millimetre heights by measuring on a 1x1 image set to kDpi, so
 * results do not depend on the screen; the constructor caches metrics and line heights per font,
 * indexed by the font's position.
 */
#include "report/TextMeasure.h"

namespace report {
namespace {

constexpr double measureDpi = TextMeasure::kDpi;
constexpr double mmPerInch = 25.4;

double toMm(double pixels) {
    return pixels * mmPerInch / measureDpi;
}
double toPixels(double mm) {
    return mm * measureDpi / mmPerInch;
}

} // namespace

TextMeasure::TextMeasure(const std::vector<QFont>& fonts) : device_(1, 1, QImage::Format_Mono) {
    // 1200 / 25.4 * 1000 = 47244.09, which rounds to 47244 dots per metre.
    const int dotsPerMeter = qRound(measureDpi / mmPerInch * 1000);
    device_.setDotsPerMeterX(dotsPerMeter);
    device_.setDotsPerMeterY(dotsPerMeter);
    for (const QFont& font : fonts) {
        metrics_.emplace_back(font, &device_);
        lineHeights_.push_back(toMm(metrics_.back().height()));
    }
}

double TextMeasure::wrappedHeight(int font, double width, const QString& text) const {
    if (text.isEmpty())
        return lineHeight(font);
    const QRectF box(0, 0, toPixels(width), 1e9);
    return toMm(metrics_.at(font).boundingRect(box, Qt::TextWordWrap, text).height());
}

} // namespace report
