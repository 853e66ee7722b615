// Key filters of numeric edits, as validators: typed and pasted text obey them alike.
#pragma once

#include "sql/RowStore.h"

#include <QValidator>

class QLineEdit;

namespace app {

// Accepts characters from a fixed set only; anything else leaves the edit unchanged.
class CharacterFilter : public QValidator {
    Q_OBJECT
public:
    CharacterFilter(QString allowed, QObject* parent);
    State validate(QString& input, int& pos) const override;

private:
    QString m_allowed;
};

// Digits only (year of birth, postcode, tax identifier, share numerator and denominator).
void setWholeNumberFilter(QLineEdit* edit);
// Digits and the decimal comma (areas, AK).
void setDecimalFilter(QLineEdit* edit);
// The filter a column of that kind needs: whole-number, decimal, or none for other kinds.
void setKeyFilter(QLineEdit* edit, sql::Kind kind);

} // namespace app
