/*
 * Parses the line-based template text into a Template, one line at a time, stopping at the first
 * bad line. Parser::run feeds each line to line, which skips blanks and comments and opens a
 * section on a bracketed header. Any other line goes to pageSetting inside [Page] or to item
 * inside a band. section_ and current_ carry that state between lines, current_ pointing at the
 * band later item lines append to. Helpers throw LineError with just the reason, and run turns it
 * into an Error carrying the file name and the one-based line number.
 */
#include "report/TemplateParser.h"

#include "report/Error.h"

#include <QFile>
#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <map>

namespace report {

namespace {

// A problem on the current line; the parser adds the file name and the line number.
struct LineError {
    QString reason;
};

// Case-insensitive comparison with an ASCII literal; section names, item kinds and option values
// go through it, so LANDSCAPE matches landscape.
bool same(const QString& a, const char* b) {
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

double parseLength(const QString& key, const QString& value) {
    bool ok = false;
    // Read with the C locale, so the decimal separator is '.' whatever the system locale; negative
    // lengths fail and 0 is allowed.
    const double v = QLocale::c().toDouble(value, &ok);
    if (!ok || v < 0)
        throw LineError{QStringLiteral("hibás méret: %1=%2").arg(key, value)};
    return v;
}

// key=value pairs and bare flags of a section header or an item line.
class Attributes {
public:
    // Tokens are split on spaces, so no value can hold a space, which is why font families use
    // '_'. Keys are lower-cased and values kept as written: W=40 Frame gives w with value 40 and a
    // bare frame flag.
    explicit Attributes(const QString& text) {
        const QStringList tokens = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString& token : tokens) {
            const int eq = token.indexOf(QLatin1Char('='));
            const QString key = (eq < 0 ? token : token.left(eq)).toLower();
            // A key repeated in any case, such as x=1 X=2, is rejected.
            if (values_.count(key))
                throw LineError{QStringLiteral("a(z) %1 kétszer szerepel").arg(key)};
            values_[key] = eq < 0 ? std::optional<QString>() : token.mid(eq + 1);
        }
    }
    // Keys are stored lower-cased, so callers must ask with lower-case literals.
    bool has(const char* key) const { return values_.count(QLatin1String(key)) > 0; }
    // The value of key=value; a bare flag or a missing key gives nullopt.
    std::optional<QString> value(const char* key) const {
        const auto it = values_.find(QLatin1String(key));
        return it == values_.end() ? std::nullopt : it->second;
    }
    // An absent key gives nullopt, a bare flag is an error, and any other value must be a
    // non-negative number.
    std::optional<double> length(const char* key) const {
        if (!has(key))
            return std::nullopt;
        const std::optional<QString> v = value(key);
        if (!v)
            throw LineError{QStringLiteral("hiányzik az érték: %1=").arg(QLatin1String(key))};
        return parseLength(QLatin1String(key), *v);
    }
    // Rejects any key that is not in allowed.
    void expectOnly(std::initializer_list<const char*> allowed) const {
        // With an empty list every present key fails, which is how [Page] refuses attributes.
        for (const auto& [key, value] : values_) {
            const bool known = std::any_of(allowed.begin(), allowed.end(),
                                           [&](const char* a) { return key == QLatin1String(a); });
            if (!known)
                throw LineError{QStringLiteral("ismeretlen beállítás: %1").arg(key)};
        }
    }

private:
    std::map<QString, std::optional<QString>> values_;
};

// A font value is family,size followed by optional styles: Times_New_Roman,12,bold gives Times New
// Roman at 12 points in bold; a size of 0 or an unknown style fails.
FontDesc parseFont(const QString& value) {
    const QStringList parts = value.split(QLatin1Char(','));
    FontDesc font;
    font.family = parts.value(0).replace(QLatin1Char('_'), QLatin1Char(' ')).trimmed();
    if (font.family.isEmpty() || parts.size() < 2)
        throw LineError{QStringLiteral("hibás betűtípus: %1").arg(value)};
    bool ok = false;
    font.pointSize = QLocale::c().toDouble(parts.at(1), &ok);
    if (!ok || font.pointSize <= 0)
        throw LineError{QStringLiteral("hibás betűméret: %1").arg(value)};
    for (int i = 2; i < parts.size(); ++i) {
        const QString style = parts.at(i).trimmed();
        if (same(style, "bold"))
            font.bold = true;
        else if (same(style, "italic"))
            font.italic = true;
        else if (same(style, "underline"))
            font.underline = true;
        else
            throw LineError{QStringLiteral("ismeretlen betűstílus: %1").arg(style)};
    }
    return font;
}

// Maps align= to a horizontal flag; vertical does the same for valign=, and textItem ORs the two.
Qt::Alignment horizontal(const QString& value) {
    if (same(value, "left"))
        return Qt::AlignLeft;
    if (same(value, "center"))
        return Qt::AlignHCenter;
    if (same(value, "right"))
        return Qt::AlignRight;
    throw LineError{QStringLiteral("hibás igazítás: align=%1").arg(value)};
}

Qt::Alignment vertical(const QString& value) {
    if (same(value, "top"))
        return Qt::AlignTop;
    if (same(value, "center"))
        return Qt::AlignVCenter;
    if (same(value, "bottom"))
        return Qt::AlignBottom;
    throw LineError{QStringLiteral("hibás igazítás: valign=%1").arg(value)};
}

class Parser {
public:
    explicit Parser(QString fileName) { result_.fileName = std::move(fileName); }

    Template run(const QString& text) {
        // Split on '\n' only; line strips a trailing '\r', so CRLF files parse as well.
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            try {
                line(lines.at(i));
            } catch (const LineError& e) {
                throw Error(QStringLiteral("A(z) %1 sablon hibás (%2. sor): %3")
                                .arg(result_.fileName)
                                .arg(i + 1)
                                .arg(e.reason));
            }
        }
        return std::move(result_);
    }

private:
    enum class Section { None, Page, Band };

    void line(QString raw) {
        if (raw.endsWith(QLatin1Char('\r')))
            raw.chop(1);
        // A leading byte-order mark is dropped so the first line still reads as a header or
        // setting.
        if (raw.startsWith(QChar(0xFEFF)))
            raw.remove(0, 1);
        const QString trimmed = raw.trimmed();
        // Lines starting with # or ; are comments, checked after surrounding spaces are trimmed.
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')) ||
            trimmed.startsWith(QLatin1Char(';')))
            return;
        if (trimmed.startsWith(QLatin1Char('['))) {
            if (!trimmed.endsWith(QLatin1Char(']')))
                throw LineError{QStringLiteral("a szakasz fejléce nincs lezárva ]-lel")};
            // The brackets are cut off and the inside trimmed: [ Title height=20 ] gives Title
            // height=20.
            section(trimmed.mid(1, trimmed.size() - 2).trimmed());
        } else if (section_ == Section::Page) {
            pageSetting(trimmed);
        } else if (section_ == Section::Band) {
            item(trimmed);
        } else {
            // Reached only for a non-header line before the first section, while section_ is still
            // None.
            throw LineError{QStringLiteral("sor szakaszon kívül: %1").arg(trimmed)};
        }
    }

    void section(const QString& header) {
        // The first word is the section name and the rest its attributes: MasterData
        // dataset=Orders gives MasterData with dataset Orders.
        const int space = header.indexOf(QLatin1Char(' '));
        const QString name = space < 0 ? header : header.left(space);
        const Attributes attrs(space < 0 ? QString() : header.mid(space + 1));
        if (same(name, "Page")) {
            attrs.expectOnly({});
            // [Page] may appear once, anywhere in the file.
            if (pageSeen_)
                throw LineError{QStringLiteral("a(z) [Page] szakasz kétszer szerepel")};
            pageSeen_ = true;
            section_ = Section::Page;
            return;
        }
        Band band;
        band.name = name;
        // height= applies to every band kind; without it the band keeps -1 and is as high as its
        // items.
        if (const std::optional<double> h = attrs.length("height"))
            band.height = *h;
        section_ = Section::Band;
        if (same(name, "MasterData") || same(name, "DetailData")) {
            attrs.expectOnly({"height", "dataset"});
            const std::optional<QString> dataSet = attrs.value("dataset");
            if (!dataSet || dataSet->isEmpty())
                throw LineError{QStringLiteral("a(z) [%1] szakaszhoz dataset= kell").arg(name)};
            band.dataSet = *dataSet;
            if (same(name, "MasterData")) {
                result_.data.push_back(DataBands{std::move(band), std::nullopt});
                // current_ is taken after push_back, since the push may move earlier DataBands.
                current_ = &result_.data.back().master;
            } else {
                // A detail must come right after its master: any band in between moves current_
                // away, and a second detail for the same master is refused.
                if (result_.data.empty() || result_.data.back().detail ||
                    current_ != &result_.data.back().master)
                    throw LineError{
                        QStringLiteral("a(z) [DetailData] csak egy [MasterData] után állhat")};
                result_.data.back().detail = std::move(band);
                current_ = &*result_.data.back().detail;
            }
            return;
        }
        attrs.expectOnly({"height"});
        // The other four bands each fill one optional slot of the Template; a second band of the
        // same name is refused.
        std::optional<Band>* slot = nullptr;
        if (same(name, "PageHeader"))
            slot = &result_.pageHeader;
        else if (same(name, "Title"))
            slot = &result_.title;
        else if (same(name, "Summary"))
            slot = &result_.summary;
        else if (same(name, "PageFooter"))
            slot = &result_.pageFooter;
        else
            throw LineError{QStringLiteral("ismeretlen szakasz: [%1]").arg(name)};
        if (*slot)
            throw LineError{QStringLiteral("a(z) [%1] szakasz kétszer szerepel").arg(name)};
        *slot = std::move(band);
        current_ = &**slot;
    }

    void pageSetting(const QString& line) {
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            throw LineError{QStringLiteral("kulcs=érték sor kell: %1").arg(line)};
        // Key and value are trimmed, so paper = A4 works; only orientation, paper, margins and
        // font are accepted.
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        PageSettings& page = result_.page;
        if (same(key, "orientation")) {
            if (same(value, "portrait"))
                page.landscape = false;
            else if (same(value, "landscape"))
                page.landscape = true;
            else
                throw LineError{QStringLiteral("hibás tájolás: %1").arg(value)};
        } else if (same(key, "paper")) {
            if (same(value, "A4"))
                page.paper = QPageSize::A4;
            else if (same(value, "A5"))
                page.paper = QPageSize::A5;
            else if (same(value, "A3"))
                page.paper = QPageSize::A3;
            else
                throw LineError{QStringLiteral("ismeretlen papírméret: %1").arg(value)};
        } else if (same(key, "margins")) {
            const QStringList parts = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // One number sets all four margins; four set left, top, right and bottom in that
            // order, so 5 8 5 12 gives top 8 and bottom 12.
            if (parts.size() != 1 && parts.size() != 4)
                throw LineError{QStringLiteral("a margó egy vagy négy szám: %1").arg(value)};
            std::vector<double> m;
            for (const QString& part : parts)
                m.push_back(parseLength(key, part));
            page.marginLeft = m.at(0);
            page.marginTop = m.at(m.size() == 4 ? 1 : 0);
            page.marginRight = m.at(m.size() == 4 ? 2 : 0);
            page.marginBottom = m.at(m.size() == 4 ? 3 : 0);
        } else if (same(key, "font")) {
            // The page font is the default only for text items parsed after this line; items
            // earlier in the file keep the built-in Arial 10.
            defaultFont_ = parseFont(value);
        } else {
            throw LineError{QStringLiteral("ismeretlen beállítás: %1").arg(key)};
        }
    }

    // Equal descriptions share one index, so the font list holds each font once and the renderer
    // switches fonts less often.
    int fontIndex(const FontDesc& font) {
        const auto found = std::find(result_.fonts.begin(), result_.fonts.end(), font);
        if (found != result_.fonts.end())
            return static_cast<int>(found - result_.fonts.begin());
        result_.fonts.push_back(font);
        return static_cast<int>(result_.fonts.size() - 1);
    }

    void item(const QString& line) {
        // The first word picks the item kind; the rest holds its attributes.
        const int space = line.indexOf(QLatin1Char(' '));
        const QString kind = space < 0 ? line : line.left(space);
        const QString rest = space < 0 ? QString() : line.mid(space + 1);
        if (same(kind, "text"))
            textItem(rest);
        else if (same(kind, "line"))
            lineItem(rest);
        else
            throw LineError{QStringLiteral("ismeretlen elem: %1").arg(kind)};
    }

    void textItem(const QString& rest) {
        // The text runs from the first to the last double quote, so it may hold quotes itself.
        const int open = rest.indexOf(QLatin1Char('"'));
        // Attributes are read only from before the first quote, and nothing but spaces may follow
        // the last: text w=40 "a "b" c" yields the text a "b" c.
        const int close = rest.lastIndexOf(QLatin1Char('"'));
        // A single quote gives close equal to open and is refused; two adjacent quotes give an
        // empty text.
        if (open < 0 || close == open)
            throw LineError{QStringLiteral("hiányzik az idézőjelek közötti szöveg")};
        if (!rest.mid(close + 1).trimmed().isEmpty())
            throw LineError{QStringLiteral("a szöveg után nem állhat más")};
        const Attributes attrs(rest.left(open));
        attrs.expectOnly({"x", "y", "w", "h", "align", "valign", "font", "frame", "wrap"});
        Item item;
        item.x = attrs.length("x").value_or(0);
        item.y = attrs.length("y").value_or(0);
        const std::optional<double> w = attrs.length("w");
        // A text item needs a positive width; x and y default to 0.
        if (!w || *w <= 0)
            throw LineError{QStringLiteral("a szöveghez szélesség (w=) kell")};
        item.width = *w;
        // No h, h=auto or a bare h flag all keep -1, one line of the item's font.
        if (const std::optional<QString> h = attrs.value("h"); h && !same(*h, "auto"))
            item.height = parseLength(QStringLiteral("h"), *h);
        Qt::Alignment h = Qt::AlignLeft;
        Qt::Alignment v = Qt::AlignTop;
        if (const std::optional<QString> a = attrs.value("align"))
            h = horizontal(*a);
        if (const std::optional<QString> a = attrs.value("valign"))
            v = vertical(*a);
        item.alignment = h | v;
        const std::optional<QString> font = attrs.value("font");
        item.font = fontIndex(font ? parseFont(*font) : defaultFont_);
        if (attrs.has("frame")) {
            item.frame = true;
            // A bare frame flag draws a 0.2 mm frame; frame=0.5 sets the pen to 0.5 mm.
            item.lineWidth = attrs.value("frame") ? *attrs.length("frame") : 0.2;
        }
        item.wrap = attrs.has("wrap");
        try {
            // The text between the quotes is parsed with the template's sums list, which SUM
            // references index into; its Error becomes a LineError so the line number is added.
            item.text = Expression::parse(rest.mid(open + 1, close - open - 1), result_.sums);
        } catch (const Error& e) {
            throw LineError{e.text()};
        }
        current_->items.push_back(std::move(item));
    }

    void lineItem(const QString& rest) {
        const Attributes attrs(rest);
        attrs.expectOnly({"x", "y", "w", "h", "width"});
        Item item;
        item.kind = ItemKind::Line;
        item.x = attrs.length("x").value_or(0);
        item.y = attrs.length("y").value_or(0);
        // w and h default to 0, so w=50 alone gives a horizontal line and h=30 alone a vertical
        // one; the pen width defaults to 0.2 mm.
        item.width = attrs.length("w").value_or(0);
        item.height = attrs.length("h").value_or(0);
        item.lineWidth = attrs.length("width").value_or(0.2);
        // Both lengths zero or absent is refused; negative lengths have already failed in
        // parseLength.
        if (item.width <= 0 && item.height <= 0)
            throw LineError{QStringLiteral("a vonalhoz hossz (w= vagy h=) kell")};
        current_->items.push_back(std::move(item));
    }

    Template result_;
    Section section_ = Section::None;
    // The band that item lines append to, pointing into result_.
    Band* current_ = nullptr;
    FontDesc defaultFont_;
    bool pageSeen_ = false;
};

} // namespace

Template TemplateParser::parse(const QString& text, const QString& fileName) {
    return Parser(fileName).run(text);
}

Template TemplateParser::load(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("A(z) %1 sablon nem nyitható meg.").arg(fileName));
    // The whole file is decoded as UTF-8 before parsing.
    return parse(QString::fromUtf8(file.readAll()), fileName);
}

} // namespace report
