// Small helpers the QtTest programs share.
#pragma once

#include "platform/qt/FormWindow.h"
#include "ui/Unit1.h"

#include <QAction>
#include <fstream>
#include <unistd.h>

// The main window's menu action for the item named `name` ("Load", "Help"...).
inline QAction* MenuAction(const char* name) { return WindowFromHandle(Form1->Handle())->findChild<QAction*>(name); }

// This process's resident memory, in KiB.
inline long ResidentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}
