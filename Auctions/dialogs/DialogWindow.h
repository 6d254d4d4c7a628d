#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

class QWidget;

// How a window of the program behaves as a dialog on the desktop: Escape closes it as its close box does
// (with the same questions), Enter or Return presses its default button or the button that has the
// focus (a box that takes Enter itself keeps it), and it opens wholly on a screen: over its owner and
// transient for it when it has one, else in the middle of the screen the pointer is on. The owner owns
// nothing: the window stays open when the owner hides, and stops being transient for it then.
class DialogWindow : public QObject
{
    Q_OBJECT
public:
    // Makes `window` behave as a dialog for as long as it lives; `owner` may be null.
    static void install(QWidget& window, QWidget* owner);
    // The window installed on `window`, if any.
    static DialogWindow* of(const QWidget& window);

    QWidget* owner() const { return m_owner; }

    // Where a window of frame `frame` opens: centred on `over`, then moved (and shrunk where it must be)
    // to lie wholly within `available`.
    static QRect placed(const QRect& frame, const QRect& over, const QRect& available);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DialogWindow(QWidget& window, QWidget* owner);
    void place();
    bool pressEnter();
    void ownerHidden();
    void setWindowType(Qt::WindowType type);

    QWidget& m_window;
    QPointer<QWidget> m_owner;
    bool m_placed = false;
};
