#pragma once

#include <QApplication>
#include <QPointer>
#include <QString>
#include <QTest>
#include <QWidget>

namespace rx_test {

// Keys typed as a doctor types them, each to whatever has the focus at that moment (the
// release to whatever has it after the press), and counted: a key with its modifiers is one
// key, and so is each character of a text, a Chinese character included (as an input
// method commits it).
class KeyCounter {
public:
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QPointer<QWidget> pressed = target();
        QTest::keyPress(pressed, key, modifiers);
        // A key that closed its window is released where it was pressed.
        QWidget* released = target() ? target() : pressed.data();
        if (released) QTest::keyRelease(released, key, modifiers);
        ++m_count;
    }

    void type(const QString& text) {
        for (const QChar c : text) {
            if (c.unicode() < 0x80) {
                QTest::keyPress(target(), char(c.unicode()));
                QTest::keyRelease(target(), char(c.unicode()));
            } else {
                QTest::sendKeyEvent(QTest::Click, target(), Qt::Key_unknown, QString(c), Qt::NoModifier);
            }
            ++m_count;
        }
    }

    // A text typed, then Enter.
    void enter(const QString& text) {
        type(text);
        press(Qt::Key_Return);
    }

    int count() const { return m_count; }

private:
    static QWidget* target() {
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus : QApplication::activeWindow();
    }

    int m_count = 0;
};

}  // namespace rx_test
