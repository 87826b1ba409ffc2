// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The offscreen screen is 800 pixels wide unless told otherwise, too small for the
// viewer's designed layout, which would then scroll: tests and benchmarks run the
// windows on a common desktop screen (screen tests choose their own). It is given to
// this process alone as "-platform", so programs a test starts keep the plain platform.
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

namespace corvane::test {

class DesktopScreenArgs
{
public:
    DesktopScreenArgs(int argc, char **argv) : m_args(argv, argv + argc)
    {
        if (qgetenv("QT_QPA_PLATFORM") == "offscreen") {
            QFile config(m_dir.filePath(QStringLiteral("screen.json")));
            if (config.open(QIODevice::WriteOnly)) {
                config.write(R"({"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1920, "height": 1080}]})");
                config.close();
                m_platform = "offscreen:configfile=" + config.fileName().toLocal8Bit();
                m_args.insert(m_args.begin() + 1, {m_option.data(), m_platform.data()});
            }
        }
        m_count = int(m_args.size());
        m_args.push_back(nullptr);
    }
    int &argc() { return m_count; }
    char **argv() { return m_args.data(); }

private:
    QTemporaryDir m_dir;
    std::vector<char *> m_args;
    QByteArray m_option = "-platform";
    QByteArray m_platform;
    int m_count = 0;
};

} // namespace corvane::test
