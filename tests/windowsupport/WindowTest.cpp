#include "WindowTest.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QtTest>
#include <memory>

namespace windowtest {

void ScriptedMessages::information(QWidget*, const QString& text) {
    shown.push_back({Message::Kind::Information, text});
}

ui::Confirm ScriptedMessages::confirm(QWidget*, const QString& text) {
    shown.push_back({Message::Kind::Confirm, text});
    if (confirmAnswers.empty())
        return ui::Confirm::Yes;
    const ui::Confirm answer = confirmAnswers.front();
    confirmAnswers.pop_front();
    return answer;
}

bool ScriptedMessages::question(QWidget*, const QString& text) {
    shown.push_back({Message::Kind::Question, text});
    if (questionAnswers.empty())
        return true;
    const bool answer = questionAnswers.front();
    questionAnswers.pop_front();
    return answer;
}

void ScriptedMessages::error(QWidget*, const QString& text) {
    shown.push_back({Message::Kind::Error, text});
}

QStringList ScriptedMessages::texts() const {
    QStringList out;
    for (const Message& m : shown)
        out << m.text;
    return out;
}

ScriptedMessages& installScriptedMessages() {
    auto service = std::make_unique<ScriptedMessages>();
    ScriptedMessages& ref = *service;
    ui::setMessageService(std::move(service));
    return ref;
}

ModalScript::ModalScript() {
    ui::setModalRunner([this](QDialog& window) {
        shownWindows << QString::fromLatin1(window.metaObject()->className());
        window.setResult(QDialog::Rejected);
        window.show();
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
    ui::setModalRunner(nullptr);
}

void typeInto(QDialog& window, const char* edit, const QString& text) {
    auto* e = window.findChild<QLineEdit*>(QString::fromLatin1(edit));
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
