#pragma once
// The gestures a user makes on a window, named once for every window test. Typing comes in two
// gestures that differ in one step: typeInto leaves the cursor in the box, so the screen has not
// yet checked or stored the text; enter then leaves the box with Tab, so it has.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <utility>
#include <vector>

#include "screens/form.h"
#include "screens/window_registry.h"
#include "support/waits.h"

namespace kvtest {

struct Gestures {
    // Boxes by name and the text typed into each, in order.
    using Entries = std::vector<std::pair<const char*, QString>>;

    // The text box of that name on the form, the edit line of an editable combo box; nullptr
    // when the form has no such box.
    static QLineEdit* textBoxOf(kv::screens::Form* form, const char* name) {
        if (!form) return nullptr;
        QWidget* w = form->controlByName(name);
        if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->lineEdit();
        return qobject_cast<QLineEdit*>(w);
    }

    // Clicks into the control: a window in the MDI area comes to the front first, then the
    // cursor lands in the control.
    static void clickInto(QWidget* control) {
        ASSERT_NE(control, nullptr);
        for (QWidget* w = control; w; w = w->parentWidget()) {
            auto* form = qobject_cast<kv::screens::Form*>(w);
            if (form && form->subWindow()) {
                kv::screens::WindowRegistry::instance().activate(form);
                break;
            }
        }
        QApplication::processEvents();
        control->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        // The focus lands in the control, or on the combo box whose edit line it is.
        QWidget* focused = QApplication::focusWidget();
        const bool comboOfLine =
            qobject_cast<QComboBox*>(control->parentWidget()) && focused == control->parentWidget();
        ASSERT_TRUE(focused &&
                    (focused == control || control->isAncestorOf(focused) || comboOfLine))
            << control->objectName().toStdString();
    }
    static void clickInto(kv::screens::Form* form, const char* name) {
        ASSERT_NE(form, nullptr) << name;
        QWidget* control = form->controlByName(name);
        ASSERT_NE(control, nullptr) << name;
        clickInto(control);
    }

    // Clicks into the box and types the text over what it held; the cursor stays in the box.
    static void typeInto(QLineEdit* box, const QString& text) {
        ASSERT_NO_FATAL_FAILURE(clickInto(box));
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
        QApplication::processEvents();
    }
    static void typeInto(kv::screens::Form* form, const char* name, const QString& text) {
        QLineEdit* box = textBoxOf(form, name);
        ASSERT_NE(box, nullptr) << name;
        typeInto(box, text);
    }

    // Types into the box as typeInto does, then leaves it with Tab.
    static void enter(QLineEdit* box, const QString& text) {
        ASSERT_NO_FATAL_FAILURE(typeInto(box, text));
        QTest::keyClick(box, Qt::Key_Tab);
        QApplication::processEvents();
    }
    static void enter(kv::screens::Form* form, const char* name, const QString& text) {
        QLineEdit* box = textBoxOf(form, name);
        ASSERT_NE(box, nullptr) << name;
        enter(box, text);
    }
    // Enters each text into its box in turn.
    static void enterAll(kv::screens::Form* form, const Entries& entries) {
        for (const auto& [name, text] : entries) {
            ASSERT_NO_FATAL_FAILURE(enter(form, name, text)) << name;
        }
    }

    // Clicks the grid cell and opens it with F2; the cursor is then in the cell's editor.
    static void openCellEditor(QTableView* grid, const QModelIndex& cell) {
        ASSERT_NE(grid, nullptr);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
        QTest::keyClick(grid, Qt::Key_F2);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                QWidget* focus = QApplication::focusWidget();
                return focus && grid->isAncestorOf(focus) && focus != grid->viewport();
            },
            kEventTimeoutMs))
            << "no editor opened";
    }

    // Clicks the grid cell (row from 1) unless it is current (a refused cell stays current),
    // opens it with F2, types over its text and leaves it with Tab.
    static void enterCell(QTableView* grid, int row, int column, const QString& text) {
        ASSERT_NE(grid, nullptr);
        const QModelIndex index = grid->model()->index(row - 1, column);
        if (grid->currentIndex() != index) {
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              grid->visualRect(index).center());
            QApplication::processEvents();
        }
        QTest::keyClick(grid, Qt::Key_F2);
        QApplication::processEvents();
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, grid) << "no cell editor at " << row << ", " << column;
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Tab);
        QApplication::processEvents();
    }

    // Opens the combo box's list by a click on its arrow, moves the pointer onto the word and
    // clicks it; the cursor stays in the box.
    static void chooseFromList(QComboBox* combo, const QString& word) {
        ASSERT_NE(combo, nullptr);
        QTest::mouseClick(combo, Qt::LeftButton, {},
                          QPoint(combo->width() - 6, combo->height() / 2));
        QAbstractItemView* list = combo->view();
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, kEventTimeoutMs))
            << "the list never opened";
        const QModelIndex item = list->model()->index(combo->findText(word), 0);
        ASSERT_TRUE(item.isValid()) << word.toStdString();
        const QPoint at = list->visualRect(item).center();
        QTest::mouseMove(list->viewport(), at);
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->currentIndex() == item; }, kEventTimeoutMs));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !list->isVisible(); }, kEventTimeoutMs))
            << "the list never closed";
        ASSERT_EQ(combo->currentText(), word);
    }

    // A key pressed where the cursor is.
    static void key(Qt::Key k) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, k);
        QApplication::processEvents();
    }
};

}  // namespace kvtest
