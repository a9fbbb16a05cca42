#pragma once

#include <QApplication>
#include <QString>
#include <QWidget>

// The window of the form with this title, found as a person finds it: among
// the program's windows, by its title.
inline QWidget* formWindow(const QString& title)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->windowTitle() == title)
            return window;
    }
    return nullptr;
}
