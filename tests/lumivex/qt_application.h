// SPDX-License-Identifier: MIT
// What the Lumivex window tests share: one QApplication for the suite on the platform
// the tests run with (offscreen), and the lookup of a numbered control inside a window.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

namespace lumivex::testing {

/// A test suite whose tests make widgets: the application lives while the suite runs.
class QtApplicationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!QApplication::instance()) application_ = std::make_unique<QApplication>(argc_, argv_);
    }
    // Qt must go before the program's static objects do.
    static void TearDownTestSuite() { application_.reset(); }

private:
    static inline int argc_ = 1;
    static inline char name_[] = "lumivex_window_test";
    static inline char* argv_[] = {name_, nullptr};
    static inline std::unique_ptr<QApplication> application_;
};

/// The control numbered `id` ("ctl<id>") inside `window`; a failure when it is missing.
template <class Widget = QAbstractButton> Widget* control(QWidget& window, int id) {
    auto* found = window.findChild<Widget*>(QStringLiteral("ctl%1").arg(id));
    EXPECT_NE(found, nullptr) << "control " << id;
    return found;
}

} // namespace lumivex::testing
