#pragma once

#include <QPoint>

class QWidget;

// Tells the user at `at`, on the screen, in a tip that goes by itself, that a
// paste into `field` took only its first `taken` characters, or nothing where
// the clipboard's owner never answered.
void showPasteTip(QWidget* field, QPoint at, qsizetype taken);
