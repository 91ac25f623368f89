// The start and the run of a QtTest program that makes the application.
#pragma once

#include <QObject>
#include <QTest>
#include <cstdio>
#include <cstdlib>

extern char** environ;

// Once the application is made, its threads read the environment: the
// session bus's connection, on a thread of Qt's, reads it as it connects.
// A variable added meanwhile can make the C library move the whole table
// and free the old one under that reader. QTest::qExec adds two, so they
// are set here first, before anything else is running; a test's own
// variables are set before the application too.
inline void SetQtTestEnvironment()
{
    setenv("QT_LOGGING_TO_CONSOLE", "1", 1);
    setenv("QT_QTESTLIB_RUNNING", "1", 1);
}

// QTest::qExec, failing the run when the environment's table moved while
// the tests ran: a variable added while the application's threads may read.
inline int ExecTests(QObject* test, int argc, char** argv)
{
    char** const table = environ;
    const int status = QTest::qExec(test, argc, argv);
    if (environ == table)
        return status;
    std::fprintf(stderr,
                 "FAIL: the environment's table moved while the tests ran (expected it to stay where it was once the "
                 "application was made, saw it moved): a variable was added while the application's threads could "
                 "be reading; set it before the application is made\n");
    return status ? status : 1;
}
