#include "Application.h"

#include "ui/Dialogs.h"

#include <exception>

namespace app {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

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
