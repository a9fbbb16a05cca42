#pragma once

#include <QString>

// Pasted or dropped text as a text field takes it: line breaks of any kind as
// '\n', and without the control characters other than tabs that a field
// shows as nothing and a screen reader stops at.
QString printableText(const QString& text);
