#include "app/main_window.h"

namespace vp {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle("Vornpad");
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(900, 640);
}

}  // namespace vp
