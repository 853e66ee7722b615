#include "WindowTest.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QtTest>
#include <memory>

namespace windowtest {

void ScriptedMessages::information(QWidget* parent, const QString& text) {
    shown.push_back({Message::Kind::Information, text});
    if (realBoxes)
        realBoxes->information(parent, text);
}

ui::Confirm ScriptedMessages::confirm(QWidget* parent, const QString& text) {
    shown.push_back({Message::Kind::Confirm, text});
    if (realBoxes)
        return realBoxes->confirm(parent, text);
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

void useOffscreenScreen(int width, int height) {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && platform != "offscreen")
        return;
    const QString path = QDir::temp().filePath(QStringLiteral("tavrelo-screen-%1x%2-%3.json")
                                                   .arg(width)
                                                   .arg(height)
                                                   .arg(QCoreApplication::applicationPid()));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    file.write(QStringLiteral("{\"screens\": [{\"name\": \"screen\", \"x\": 0, \"y\": 0, "
                              "\"width\": %1, \"height\": %2, \"logicalDpi\": 96, "
                              "\"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                   .arg(width)
                   .arg(height)
                   .toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + path.toLocal8Bit());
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

namespace windowtest {

void typeKeys(QWidget* control, const QString& text) {
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, control, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace windowtest
