// quorbel [QT-OPTION...] [--] [FILE...]: the desktop program. Creating the
// main window shows the about window first; the main window shows once that
// is closed, and then loads the files named, as if they were chosen in the
// open dialog. The window opens where the user left it last.
#include "desktop/ProgramSettings.h"
#include "desktop/ProgramStart.h"
#include "windows/uQuorbelMainForm.h"

#include <QApplication>

int main(int argc, char** argv)
{
    return StartProgram(argc, argv, [](std::vector<std::string> files) {
        TfrmQuorbelMainForm window;
        RestoreWindowGeometry(window);
        window.show();
        window.activateWindow();
        if (!files.empty())
            window.LoadFilesLater(std::move(files));
        const int status = QApplication::exec();
        RememberWindowGeometry(window);
        return status;
    });
}
