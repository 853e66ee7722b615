// Key filters of numeric edits: a typed or pasted character outside the filter's set is dropped,
// whatever the edit already holds; what it holds (older data included) stays untouched.
#pragma once

#include "sql/RowStore.h"
#include <QString>

#include <QValidator>

class QLineEdit;

namespace app {

// Accepts characters from a fixed set only. Typed keys are checked before they reach the edit, so
// a refused key leaves the text and its selection as they were. Text that arrives otherwise
// (paste, drop, input method) loses its refused characters; text the program sets is kept whole.
class CharacterFilter : public QValidator {
    Q_OBJECT
public:
    CharacterFilter(QString allowed, QLineEdit* edit);
    State validate(QString& input, int& pos) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool refuses(QChar c) const;

    QString m_allowed;
    QLineEdit* m_edit;
    QString m_before; // the edit's text before the change being validated
};

// Digits only (year of birth, postcode, tax identifier, share numerator and denominator).
void setWholeNumberFilter(QLineEdit* edit);
// Digits and the decimal comma (areas, AK).
void setDecimalFilter(QLineEdit* edit);
// The filter a column of that kind needs: whole-number, decimal, or none for other kinds.
void setKeyFilter(QLineEdit* edit, sql::Kind kind);

} // namespace app
