#pragma once

#include "StoreHarness.h"
#include "design/PlainButton.h"
#include "design/VeskButton.h"
#include "design/VeskLink.h"
#include "pages/library/ProductFilterControl.h"
#include "shell/CorvexaRootView.h"
#include "shell/SidebarRow.h"
#include "shell/VeskWindowBar.h"
#include "store/CorvexaStore.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QWindow>

// Whether `widget` draws its keyboard focus ring now; false for widgets that draw none.
inline bool showsRing(const QWidget* widget) {
    if (const auto* button = qobject_cast<const VeskButton*>(widget))
        return button->showsFocusRing();
    if (const auto* link = qobject_cast<const VeskLink*>(widget))
        return link->showsFocusRing();
    if (const auto* plain = qobject_cast<const PlainButton*>(widget))
        return plain->showsFocusRing();
    if (const auto* row = qobject_cast<const SidebarRow*>(widget))
        return row->showsFocusRing();
    if (const auto* segment = qobject_cast<const ProductFilterSegment*>(widget))
        return segment->showsFocusRing();
    return false;
}

// The root view as the window's whole content, active as the user's window would be; with
// `WindowMenu::studio`, carrying the menu the program adds to the window bar once it is built.
struct ActiveRoot {
    enum class WindowMenu { none, studio };

    explicit ActiveRoot(CorvexaStore& store, WindowMenu menu = WindowMenu::none)
        : root(store) {
        if (menu == WindowMenu::studio)
            root.windowBar()
                ->addMenu(QStringLiteral("Studio"), new QMenu(&root))
                ->setAccessibleName(QStringLiteral("Studio menu"));
        root.resize(1440, 930);
        root.show();
        root.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&root));
        runPendingTasks();
    }

    // Clicks through the window, as the pointer does.
    void click(QWidget* target) {
        QTest::mouseClick(root.windowHandle(), Qt::LeftButton, {},
                          target->mapTo(&root, target->rect().center()));
        runPendingTasks();
    }
    // Presses `key` where focus is, as the keyboard does.
    void key(Qt::Key key) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &root, key);
        runPendingTasks();
    }
    template <typename Page>
    [[nodiscard]] Page* page() const {
        return qobject_cast<Page*>(root.currentPage());
    }

    CorvexaRootView root;
};
