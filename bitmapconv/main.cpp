// Picto2Hex [FILE]: makes the application and the bitmap converter's window,
// loads the picture named, and runs until the window is closed.

#include "common/qt/dialogs.h"
#include "bitmapconv/bitmapwindow.h"
#include "common/qt/qtglue.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The name the desktop shows for the program; the window's caption is
    // its own.
    QApplication::setApplicationName("Picto2Hex");

    // The desktop entry's name: a Wayland desktop finds the window's icon
    // through it, and the settings file its installed place.
    QGuiApplication::setDesktopFileName(KORVEX_APP_ID);
    QApplication::setWindowIcon(korvex::qtglue::applicationIcon(KORVEX_APP_ICON));

    korvex::qtglue::SystemDialogs dialogs;
    korvex::bitmapwindow::BitmapWindow window(korvex::qtglue::settingsPlatform(), dialogs);
    window.show();
    // "Picto2Hex FILE" (the desktop's "Open with") loads the file as a screen,
    // as Load screen would.
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1)
        window.openPicture(arguments.at(1), korvex::LoadKind::Screen);
    return app.exec();
}
