#pragma once

#include "toolkit/startup/startup_failure.h"

#include <QString>
#include <QtGlobal>

#include <vector>

// Something Qt said.
struct QtMessage {
    QtMsgType type;
    QString text;
};

// Why no window could open, from what Qt said, in order, while it tried its
// platform plugins and gave up.
TStartupFailure startupFailureFrom(const std::vector<QtMessage>& messages);
