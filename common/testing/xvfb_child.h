// A window test that needs an X server runs itself again as a child under
// xvfb-run on the X11 platform, so it needs no display of its own.  The
// child is this very program, told by an environment variable that it is
// the child, running the one test of the filter.  A test that makes Qt
// open D-Bus without an X server runs itself again the same way, without
// the server, for the leak check's full stacks.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace zv_child_detail {

// This program's environment for the child: `child_variable` set, and the
// address sanitizer's full stacks.  Qt's D-Bus thread (opened on X11 for
// the accessibility bridge, and by the network-information backend that
// asks the system's network manager) can leave blocks behind when the
// process ends while that thread ends too.  The system's libraries keep no
// frame pointers, so the address sanitizer's quick stacks stop at their
// first frame; full stacks name the D-Bus library, which the leak check's
// suppressions know.
inline QProcessEnvironment Child_Environment(const char* child_variable) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(child_variable, "1");
    if (env.contains("ASAN_OPTIONS"))
        env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":fast_unwind_on_malloc=0");
    return env;
}

// Runs `program` with `args` and expects the one test of the child to pass.
// A loaded machine may take minutes.
inline void Expect_Child_Passes(QProcess& child, const QString& program, const QStringList& args) {
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(program, args);
    ASSERT_TRUE(child.waitForFinished(300000));
    const QByteArray out = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
}

inline QString This_Program() { return QString("/proc/%1/exe").arg(QCoreApplication::applicationPid()); }

}  // namespace zv_child_detail

// Runs the test `filter` of this program again in an X server of xvfb-run,
// with the environment variable `child_variable` set, through `wrapper` (a
// program and its arguments, before this program's path; empty for none),
// and expects it to pass there.
inline void Run_Child_Under_Xvfb(const char* child_variable, const QString& filter, const QStringList& wrapper = {}) {
    const QString xvfb = QStandardPaths::findExecutable("xvfb-run");
    ASSERT_FALSE(xvfb.isEmpty()) << "xvfb-run is not installed (scripts/deps.sh)";
    QProcess child;
    QProcessEnvironment env = zv_child_detail::Child_Environment(child_variable);
    env.insert("QT_QPA_PLATFORM", "xcb");
    child.setProcessEnvironment(env);
    // Tests of several programs start X servers side by side: each looks for
    // a free display from a number of its own.
    const QString first_display = QString::number(100 + QCoreApplication::applicationPid() % 20000);
    QStringList args{"-a", "-n", first_display, "-s", "-screen 0 1280x1024x24"};
    args << wrapper << zv_child_detail::This_Program() << "--gtest_filter=" + filter;
    zv_child_detail::Expect_Child_Passes(child, xvfb, args);
}

// Runs the test `filter` of this program again, with `child_variable` set,
// on the same platform, and expects it to pass there.
inline void Run_Child_With_Full_Stacks(const char* child_variable, const QString& filter) {
    QProcess child;
    child.setProcessEnvironment(zv_child_detail::Child_Environment(child_variable));
    zv_child_detail::Expect_Child_Passes(child, zv_child_detail::This_Program(), {"--gtest_filter=" + filter});
}
