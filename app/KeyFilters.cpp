#include "KeyFilters.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>

namespace app {

CharacterFilter::CharacterFilter(QString allowed, QLineEdit* edit)
    : QValidator(edit), m_allowed(std::move(allowed)), m_edit(edit), m_before(edit->text()) {
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { m_before = text; });
    edit->installEventFilter(this);
}

bool CharacterFilter::refuses(QChar c) const {
    return !m_allowed.contains(c);
}

bool CharacterFilter::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_edit || event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Shortcuts (Ctrl+V, Ctrl+Z) and control keys (Backspace, Enter, arrows) are the edit's own.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key->text();
    return std::any_of(text.begin(), text.end(),
                       [this](QChar c) { return c.isPrint() && refuses(c); });
}

// The edit validates every change, its own and the program's. The program's text (the edit is not
// marked modified then) is taken as it is. Otherwise the inserted stretch is what differs from the
// text before the change; its refused characters are dropped, the rest of the text is kept.
QValidator::State CharacterFilter::validate(QString& input, int& pos) const {
    if (!m_edit->isModified())
        return Acceptable;
    const qsizetype shorter = std::min(input.size(), m_before.size());
    qsizetype head = 0;
    while (head < shorter && input.at(head) == m_before.at(head))
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head &&
           input.at(input.size() - 1 - tail) == m_before.at(m_before.size() - 1 - tail))
        ++tail;
    QString kept;
    int newPos = pos;
    for (qsizetype i = head; i < input.size() - tail; ++i) {
        if (refuses(input.at(i))) {
            if (i < pos)
                --newPos;
            continue;
        }
        kept += input.at(i);
    }
    if (kept.size() == input.size() - head - tail)
        return Acceptable;
    input = input.left(head) + kept + input.right(tail);
    pos = newPos;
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
