// Program entry: the application, the main window with the windows its menu opens, the loop.
#include "Application.h"
#include "MenuWindows.h"
#include "Unit1.h"

int main(int argc, char** argv) {
    app::Application application(argc, argv);
    TForm1 form1(registerMenuWindows());
    if (form1.exitRequested())
        return 0;
    form1.show();
    return application.exec();
}
