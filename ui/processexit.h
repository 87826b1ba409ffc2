// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Both main windows end the process at once, saving nothing. Tests replace the exit.
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace corvane {

using ExitFunction = std::function<void(int)>;

inline void exitImmediately(int status)
{
    std::fflush(nullptr);
    std::_Exit(status);
}

} // namespace corvane
