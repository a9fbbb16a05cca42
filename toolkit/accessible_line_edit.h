#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// The accessible interface of a LineEdit, as Qt's accessibility factories
// make them: Qt's own for its text fields, but with the whole text as one
// extent of attributes.
QAccessibleInterface* accessibleLineEdit(const QString& key, QObject* object);
