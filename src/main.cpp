// The program entry: the application object, then the program's goal.
#include <QApplication>

#include "app/main_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return vp::app_goal();
}
