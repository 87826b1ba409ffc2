// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// --help and --version, answered before any window or display is touched.
#include "corvane/version.h"

#include <cstdio>
#include <cstring>

namespace corvane {

// The exit status when argv asks for help or the version (printed on standard output),
// else -1. `help` is the whole help text, ending in a new line.
inline int answerInfoOption(const char *program, const char *help, int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(help, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s (%s) %s\n", program, kProgramName, kProgramVersion);
            return 0;
        }
    }
    return -1;
}

} // namespace corvane
