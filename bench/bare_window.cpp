// The least a Qt Widgets program does to open a window of the main form's
// size: the baseline for the start-up measurement.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(688, 446);
    window.show();
    return QApplication::exec();
}
