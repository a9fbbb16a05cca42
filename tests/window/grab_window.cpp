// Saves a screenshot of one X window: grab_window WINDOW-ID FILE.png
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    if (argc != 3)
        return 2;
    const WId window = QByteArray(argv[1]).toULongLong();
    return QGuiApplication::primaryScreen()->grabWindow(window).save(argv[2]) ? 0 : 1;
}
