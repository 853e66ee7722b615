#include "Application.h"

#include "ui/Dialogs.h"

#include <QFont>
#include <exception>

namespace app {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    // The windows are laid out for a compact sans-serif face of Arial's metrics.
    QFont font(QStringLiteral("Arial"), 9);
    setFont(font);
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ui::messages().error(activeWindow(), QString::fromUtf8(e.what()));
    } catch (...) {
        ui::messages().error(activeWindow(), QStringLiteral("Ismeretlen hiba."));
    }
    return false;
}

} // namespace app
