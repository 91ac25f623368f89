// While it lives, turns Qt's abort on an unreachable display into one plain
// line on standard error and exit status 1. Any other abort of Qt's ends the
// same way, with Qt's own words, and what the platform said on the way.
// Inside the platform library only, and its tests (through clipsdocs_platform_internals).
#pragma once

#include <QtGlobal>

class DisplayCheck {
public:
    explicit DisplayCheck(const char* program);
    ~DisplayCheck();
    DisplayCheck(const DisplayCheck&) = delete;
    DisplayCheck& operator=(const DisplayCheck&) = delete;

private:
    QtMessageHandler previous_;
};

// For the message handlers that stand in for a while: hands the message on
// to `next`, the handler that was there before, or prints it as Qt would.
void PassOnMessage(QtMessageHandler next, QtMsgType type, const QMessageLogContext& context, const QString& message);
