// Korvex_fonts: makes the application and the font converter's window, and
// runs until the window is closed.

#include "common/qt/dialogs.h"
#include "fontconv/fontwindow.h"
#include "common/qt/qtglue.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The name also names the user's configuration folder. No display name is
    // set: the platform would append it to the window's caption.
    QApplication::setApplicationName("Korvex_fonts");

    korvex::qtglue::SystemDialogs dialogs;
    korvex::fontwindow::FontWindow window(korvex::qtglue::settingsPlatform(), dialogs);
    window.show();
    return app.exec();
}
