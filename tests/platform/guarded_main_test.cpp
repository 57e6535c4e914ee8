// SPDX-License-Identifier: MIT
#include "platform/guarded_main.h"

#include <gtest/gtest.h>

#include <functional>
#include <ios>
#include <new>
#include <stdexcept>

// What used to end a program in std::terminate (an exhausted allocation, a library's
// exception) ends it with a message and exit code 1; a normal end keeps its code.
TEST(GuardedMainTest, EscapingExceptionsBecomeAMessageAndExitCodeOne) {
    struct Case {
        std::function<int()> body;
        int code;
        std::string message;
    };
    const Case cases[] = {
        {[] { return 0; }, 0, ""},
        {[] { return 2; }, 2, ""},
        {[]() -> int { throw std::bad_alloc(); }, 1, "lumivex: out of memory\n"},
        {[]() -> int { throw std::ios_base::failure("basic_filebuf::underflow error reading the file"); }, 1,
         "lumivex: basic_filebuf::underflow error reading the file"},
        {[]() -> int { throw 42; }, 1, "lumivex: stopped by an unknown error\n"},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(platform::runGuarded("lumivex", c.body), c.code);
        const std::string errors = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(errors.rfind(c.message, 0), 0u) << errors;
        if (c.message.empty()) {
            EXPECT_EQ(errors, "");
        }
    }
}
