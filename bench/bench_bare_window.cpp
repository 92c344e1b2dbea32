// The reference of the start-up benchmark: a plain Qt window of the size the demo window opens
// at (its minimum).
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.resize(1080, 740);
    window.show();
    return application.exec();
}
