// Reads the line-based template format described in templates/README.md.
#pragma once

#include "report/Template.h"

#include <QString>

namespace report {

class TemplateParser {
public:
    // Parses template text; fileName only names the template in messages.
    // Throws Error naming the file and the line when the text is not a valid template.
    static Template parse(const QString& text, const QString& fileName);
    // Opens a file (a bare name is looked up in the current working directory) and parses it.
    // Throws Error naming the file when it cannot be opened or parsed.
    static Template load(const QString& fileName);
};

} // namespace report
