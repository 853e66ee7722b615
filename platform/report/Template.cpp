/*
 * Turns a font description into a QFont with its family, point size and style flags.
 */
#include "report/Template.h"

namespace report {

QFont FontDesc::toFont() const {
    QFont font(family);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}

} // namespace report
