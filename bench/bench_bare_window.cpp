// The reference of the start-up benchmark: a plain Qt window of the size the demo window opens
// at on the benchmark's 1920x1080 screen (the preview size).
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.resize(1440, 930);
    window.show();
    return application.exec();
}
