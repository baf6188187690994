// quorbel [FILE...]: the desktop program. Creating the main window shows the
// about window first; the main window shows once that is closed, and then
// loads the files named, as if they were chosen in the open dialog.
#include "FileArguments.h"
#include "uQuorbelMainForm.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    TfrmQuorbelMainForm window;
    window.show();
    window.activateWindow();
    const QStringList files = FileArguments(QApplication::arguments());
    if (!files.isEmpty())
        window.LoadFilesLater(files);
    return application.exec();
}
