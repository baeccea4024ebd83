// app_goal: starts the program.
#include <QApplication>

#include "app/main_window.h"
#include "app/program.h"
#include "app/program_dir.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Vornpad");
    vp::ProgramScope scope;
    scope.get().program_dir = vp::app_resolve_program_dir();
    vp::MainWindow window;
    window.show();
    return app.exec();
}
