#pragma once
// One run of a program's window in a test: the program's folders, scripted
// file dialogs and the window itself, started and ended as the user does.
//
//     struct Run : WindowRun<FontWindow> {
//         Run() : WindowRun("Korvex_fonts", {"fonts"}) {}
//     };
//     Run run;
//     FontWindow& w = run.start();   // made (settings read), shown, active
//     ...
//     run.end();                     // closed and destroyed (settings written)

#include "common/qt/dialogs.h"
#include "tests/support/programfolders.h"

#include <QTest>

#include <memory>

template <typename Window>
struct WindowRun : ProgramFolders {
    korvex::qtglue::ScriptedDialogs dialogs;
    std::unique_ptr<Window> window;

    WindowRun(const QString& programName, std::initializer_list<const char*> moreFolders)
        : ProgramFolders(programName, moreFolders)
    {
    }

    Window& start()
    {
        window = std::make_unique<Window>(platform, dialogs);
        window->show();
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("the window did not become active");
        return *window;
    }

    // Closes the window as the user does and destroys it: the settings are
    // written.
    void end()
    {
        window->close();
        window.reset();
    }
};
