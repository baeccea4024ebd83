// The program entry: the process set-up, the application object, then the
// program's goal.
#include <QApplication>

#include "app/main_window.h"
#include "app/process_setup.h"

int main(int argc, char** argv) {
    vp::app_ignore_file_size_signal();
    QApplication app(argc, argv);
    return vp::app_goal();
}
