// The least a Qt Widgets program does to open a window of the main form's
// size: the baseline for the start-up measurement. With an argument, the
// window also shows that text, so that the baseline pays for the fonts too.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(688, 446);
    if (argc > 1)
        (new QLabel(QString::fromLocal8Bit(argv[1]), &window))->move(40, 120);
    window.show();
    return QApplication::exec();
}
