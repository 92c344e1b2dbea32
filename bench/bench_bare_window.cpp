// The reference of the start-up benchmark: a plain Qt window of the demo window's size.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.resize(1440, 930);
    window.show();
    return application.exec();
}
