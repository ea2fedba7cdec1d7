// Korvex_fonts: makes the application and the font converter's window, and
// runs until the window is closed.

#include "common/qt/dialogs.h"
#include "fontconv/fontwindow.h"
#include "common/qt/qtglue.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The name also names the user's configuration folder. No display name is
    // set: the platform would append it to the window's caption.
    QApplication::setApplicationName("Korvex_fonts");

    // The desktop entry's name: a Wayland desktop finds the window's icon
    // through it, and the settings file its installed place.
    QGuiApplication::setDesktopFileName(KORVEX_APP_ID);
    QApplication::setWindowIcon(korvex::qtglue::applicationIcon(KORVEX_APP_ICON));

    korvex::qtglue::SystemDialogs dialogs;
    korvex::fontwindow::FontWindow window(korvex::qtglue::settingsPlatform(), dialogs);
    window.show();
    return app.exec();
}
