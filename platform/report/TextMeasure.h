// Heights of text in millimetres, measured at a fixed printer resolution so that layout does not
// depend on the screen.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QString>
#include <vector>

namespace report {

class TextMeasure {
public:
    explicit TextMeasure(const std::vector<QFont>& fonts);

    // The resolution text is measured at; a page drawn at another one may break lines elsewhere.
    static constexpr int kDpi = 1200;

    // The height of one line of the font.
    double lineHeight(int font) const { return lineHeights_.at(font); }
    // The height of the text word-wrapped to the width.
    double wrappedHeight(int font, double width, const QString& text) const;

private:
    QImage device_; // only its resolution matters
    std::vector<QFontMetricsF> metrics_;
    std::vector<double> lineHeights_;
};

} // namespace report
