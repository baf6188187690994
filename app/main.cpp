// quorbel: the desktop program. Creating the main window shows the about
// window first; the main window shows once that is closed.
#include "uQuorbelMainForm.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    TfrmQuorbelMainForm window;
    window.show();
    window.activateWindow();
    return application.exec();
}
