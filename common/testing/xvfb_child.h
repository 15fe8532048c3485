// A window test that needs an X server runs itself again as a child under
// xvfb-run on the X11 platform, so it needs no display of its own.  The
// child is this very program, told by an environment variable that it is
// the child, running the one test of the filter.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

// Runs the test `filter` of this program again in an X server of xvfb-run,
// with the environment variable `child_variable` set, through `wrapper` (a
// program and its arguments, before this program's path; empty for none),
// and expects it to pass there.  A loaded machine may take minutes.
inline void Run_Child_Under_Xvfb(const char* child_variable, const QString& filter, const QStringList& wrapper = {}) {
    const QString xvfb = QStandardPaths::findExecutable("xvfb-run");
    ASSERT_FALSE(xvfb.isEmpty()) << "xvfb-run is not installed (scripts/deps.sh)";
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(child_variable, "1");
    env.insert("QT_QPA_PLATFORM", "xcb");
    // On X11 Qt opens D-Bus for its accessibility bridge, and its D-Bus
    // thread can leave blocks behind when the process ends while that thread
    // ends too.  The system's libraries keep no frame pointers, so the
    // address sanitizer's quick stacks stop at their first frame; full stacks
    // name the D-Bus library, which the leak check's suppressions know.
    if (env.contains("ASAN_OPTIONS"))
        env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":fast_unwind_on_malloc=0");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Tests of several programs start X servers side by side: each looks for
    // a free display from a number of its own.
    const QString first_display = QString::number(100 + QCoreApplication::applicationPid() % 20000);
    QStringList args{"-a", "-n", first_display, "-s", "-screen 0 1280x1024x24"};
    args << wrapper << QString("/proc/%1/exe").arg(QCoreApplication::applicationPid()) << "--gtest_filter=" + filter;
    child.start(xvfb, args);
    ASSERT_TRUE(child.waitForFinished(300000));
    const QByteArray out = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
}
