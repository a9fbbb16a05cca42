#pragma once

#include <QString>

#include <ostream>

// A QString in a test's failure message: its text, in quotes.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
