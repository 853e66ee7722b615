// What the operator types into the fee windows: a rate per hectare and a year.
#pragma once

#include <QString>
#include <optional>

namespace fee {

// A rate of forints per hectare: digits with at most one decimal comma or full stop, surrounding
// blanks ignored ("12,5", "12.5", " 1500 "). Returns it as a number text of the process's
// conventions, ready to be bound as a number; nothing when the text is not such a number.
std::optional<QString> rateText(const QString& typed);

// A prescription year: four digits from 1900 to 2100, surrounding blanks ignored. Returns the
// digits alone; nothing for any other text.
std::optional<QString> yearText(const QString& typed);

} // namespace fee
