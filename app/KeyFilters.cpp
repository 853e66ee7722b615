#include "KeyFilters.h"

#include <QLineEdit>

namespace app {

CharacterFilter::CharacterFilter(QString allowed, QObject* parent)
    : QValidator(parent), m_allowed(std::move(allowed)) {}

QValidator::State CharacterFilter::validate(QString& input, int&) const {
    for (const QChar c : input)
        if (!m_allowed.contains(c))
            return Invalid;
    return Acceptable;
}

void setWholeNumberFilter(QLineEdit* edit) {
    edit->setValidator(new CharacterFilter(QStringLiteral("0123456789"), edit));
}

void setDecimalFilter(QLineEdit* edit) {
    edit->setValidator(new CharacterFilter(QStringLiteral("0123456789,"), edit));
}

void setKeyFilter(QLineEdit* edit, sql::Kind kind) {
    switch (kind) {
    case sql::Kind::Integer:
        setWholeNumberFilter(edit);
        break;
    case sql::Kind::Float:
    case sql::Kind::Decimal:
        setDecimalFilter(edit);
        break;
    default:
        break;
    }
}

} // namespace app
