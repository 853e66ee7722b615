// A loaded template: page settings, fonts and bands of items, as the template file states them.
// Positions and sizes are in millimetres.
#pragma once

#include "report/Expression.h"

#include <QFont>
#include <QPageSize>
#include <QString>
#include <optional>
#include <vector>

namespace report {

struct FontDesc {
    QString family = QStringLiteral("Arial");
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const FontDesc& other) const {
        return family == other.family && pointSize == other.pointSize && bold == other.bold &&
               italic == other.italic && underline == other.underline;
    }
    QFont toFont() const;
};

struct PageSettings {
    QPageSize::PageSizeId paper = QPageSize::A4;
    bool landscape = false;
    double marginLeft = 10;
    double marginTop = 10;
    double marginRight = 10;
    double marginBottom = 10;
};

enum class ItemKind : unsigned char { Text, Line };

struct Item {
    ItemKind kind = ItemKind::Text;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = -1; // text: -1 for one line of its font
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    int font = 0;         // index into Template::fonts
    bool frame = false;   // a rectangle around the text
    bool wrap = false;    // word-wrapped; the band grows with it
    double lineWidth = 0; // frame or line pen, mm
    Expression text;
};

struct Band {
    QString name;       // the section name, for messages
    QString dataSet;    // the report data set a data band walks
    double height = -1; // -1: as high as its items
    std::vector<Item> items;
};

// A master data band and the detail band printed for each of its rows.
struct DataBands {
    Band master;
    std::optional<Band> detail;
};

struct Template {
    QString fileName;
    PageSettings page;
    std::vector<FontDesc> fonts; // distinct fonts; items refer to them by index
    std::optional<Band> pageHeader;
    std::optional<Band> title;
    std::vector<DataBands> data;
    std::optional<Band> summary;
    std::optional<Band> pageFooter;
    // The fields [SUM(...)] adds up over the master rows, indexed by the SUM references.
    std::vector<FieldRef> sums;
};

} // namespace report
