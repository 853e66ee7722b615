/*
 * Test doubles that play the operator. ScriptedMessages records each message box in `shown` and
 * answers confirmations and questions from its queues, or passes them to `realBoxes` when that is
 * set. ModalScript installs a modal runner that shows each modal dialog without blocking, hands it
 * to the next queued step, then hides it and returns its result. Because the runner captures the
 * ModalScript, the destructor removes the runner again. typeInto, click, clickColumnTitle and
 * typeKeys are for use inside steps: they reach widgets by object name or through the grid header.
 */
#include "WindowTest.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>
#include <memory>

namespace windowtest {

void ScriptedMessages::information(QWidget* parent, const QString& text) {
    // The box is recorded before any forwarding, so `shown` also lists boxes that a real box
    // answered.
    shown.push_back({Message::Kind::Information, text});
    if (realBoxes)
        realBoxes->information(parent, text);
}

ui::Confirm ScriptedMessages::confirm(QWidget* parent, const QString& text) {
    shown.push_back({Message::Kind::Confirm, text});
    if (realBoxes)
        return realBoxes->confirm(parent, text);
    // An empty queue answers Yes, so a test that scripts no confirmations still goes ahead.
    if (confirmAnswers.empty())
        return ui::Confirm::Yes;
    const ui::Confirm answer = confirmAnswers.front();
    confirmAnswers.pop_front();
    return answer;
}

bool ScriptedMessages::question(QWidget* parent, const QString& text) {
    shown.push_back({Message::Kind::Question, text});
    if (realBoxes)
        return realBoxes->question(parent, text);
    // An unscripted question is answered true, the same default as an unscripted confirmation.
    if (questionAnswers.empty())
        return true;
    const bool answer = questionAnswers.front();
    questionAnswers.pop_front();
    return answer;
}

void ScriptedMessages::error(QWidget* parent, const QString& text) {
    shown.push_back({Message::Kind::Error, text});
    if (realBoxes)
        realBoxes->error(parent, text);
}

QStringList ScriptedMessages::texts() const {
    QStringList out;
    for (const Message& m : shown)
        out << m.text;
    return out;
}

ScriptedMessages& installScriptedMessages() {
    // The message service takes ownership, and the returned reference points into the object it
    // now holds.
    auto service = std::make_unique<ScriptedMessages>();
    ScriptedMessages& ref = *service;
    ui::setMessageService(std::move(service));
    return ref;
}

ModalScript::ModalScript() {
    ui::setModalRunner([this](QDialog& window) {
        shownWindows << QString::fromLatin1(window.metaObject()->className());
        // The result is preset to Rejected, so the result stays Rejected unless the step accepts
        // the window.
        window.setResult(QDialog::Rejected);
        window.show();
        // Pending events are processed once, so the shown window is set up before the step acts on
        // it.
        QCoreApplication::processEvents();
        if (!m_steps.empty()) {
            ModalStep step = std::move(m_steps.front());
            m_steps.pop_front();
            step(window);
        }
        window.hide();
        return window.result();
    });
}

ModalScript::~ModalScript() {
    // Later dialogs then no longer call into this destroyed script.
    ui::setModalRunner(nullptr);
}

void typeInto(QDialog& window, const char* edit, const QString& text) {
    auto* e = window.findChild<QLineEdit*>(QString::fromLatin1(edit));
    // On a miss, QVERIFY2 fails the test and returns from this helper only; the caller's step goes
    // on.
    QVERIFY2(e, edit);
    e->clear();
    e->insert(text);
}

void click(QDialog& window, const char* button) {
    auto* b = window.findChild<QAbstractButton*>(QString::fromLatin1(button));
    QVERIFY2(b, button);
    b->click();
}

} // namespace windowtest

namespace windowtest {

void clickColumnTitle(QTableView& grid, const QString& title) {
    QAbstractItemModel* model = grid.model();
    QVERIFY2(model, "the grid has no rows to show");
    int column = -1;
    // The loop does not stop at the first match, so when titles repeat the last matching column is
    // clicked.
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == title)
            column = c;
    QVERIFY2(column >= 0, qPrintable(QStringLiteral("no column titled ") + title));
    QHeaderView* header = grid.horizontalHeader();
    QVERIFY2(grid.isVisible() && header->isVisible(), "the grid must be shown to be clicked");
    if (model->rowCount() > 0)
        grid.scrollTo(model->index(grid.rowAt(0) < 0 ? 0 : grid.rowAt(0), column));
    const int left = header->sectionViewportPosition(column);
    const int width = header->sectionSize(column);
    // The click goes to the visible part of the section. Example: left -30, width 100, viewport
    // 600 gives from 0 and to 70, so the click lands at x 35.
    const int from = std::max(left, 0);
    const int to = std::min(left + width, header->viewport()->width());
    // More than 4 visible pixels are required before the click is sent.
    QVERIFY2(to - from > 4, qPrintable(QStringLiteral("column out of sight: ") + title));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint((from + to) / 2, header->viewport()->height() / 2));
}

void typeKeys(QWidget* control, const QString& text) {
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, control, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace windowtest
