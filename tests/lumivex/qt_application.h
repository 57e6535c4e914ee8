// SPDX-License-Identifier: MIT
// What the Lumivex window tests share: one QApplication for the suite on the platform
// the tests run with (offscreen), the lookup of a numbered control inside a window, and
// the person who acts on a modal dialog once it is up, and the check that a dialog's
// controls carry their numbers and names.
#pragma once

#include "ui/color_swatch.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QSlider>
#include <QString>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <type_traits>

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

/// Runs `act` on the next modal dialog of type Dialog as soon as it is up; a test whose
/// dialog never comes fails instead of waiting for ever.
template <class Dialog = QDialog> void whenModal(std::type_identity_t<std::function<void(Dialog&)>> act) {
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, act] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog && ++*tries < 400) return;
        timer->stop();
        timer->deleteLater();
        if (!dialog) {
            ADD_FAILURE() << "the dialog did not open";
            if (auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget())) other->reject();
            return;
        }
        act(*dialog);
    });
    timer->start(5);
}

/// Every control of `dialog` carries its number ("ctl<id>") and a name a screen reader
/// says; the dialog has its number ("dlg<id>"), a title and at least `atLeast` controls.
inline void expectControlsNamed(QDialog& dialog, int atLeast = 3) {
    SCOPED_TRACE(dialog.objectName().toStdString());
    EXPECT_TRUE(dialog.objectName().startsWith("dlg"));
    EXPECT_FALSE(dialog.windowTitle().isEmpty());
    int named = 0;
    for (QWidget* widget : dialog.findChildren<QWidget*>()) {
        const bool isControl = qobject_cast<QAbstractButton*>(widget) || qobject_cast<QComboBox*>(widget) ||
                               qobject_cast<QAbstractSpinBox*>(widget) || qobject_cast<QSlider*>(widget) ||
                               qobject_cast<QLineEdit*>(widget) || qobject_cast<ColorSwatch*>(widget);
        if (!isControl || widget->objectName().startsWith("qt_")) continue;
        EXPECT_TRUE(widget->objectName().startsWith("ctl")) << widget->metaObject()->className();
        EXPECT_FALSE(widget->accessibleName().isEmpty()) << widget->objectName().toStdString();
        ++named;
    }
    EXPECT_GE(named, atLeast);
}

} // namespace lumivex::testing
