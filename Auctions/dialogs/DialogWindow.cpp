#include "DialogWindow.h"

#include <QCursor>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QWidget>
#include <QWindow>

DialogWindow::DialogWindow(QWidget& window, QWidget* owner)
    : QObject(&window), m_window(window), m_owner(owner)
{
    setObjectName(QStringLiteral("DialogWindow"));
    window.installEventFilter(this);
    if (owner) {
        owner->installEventFilter(this);
        // The desktop keeps a window over the one it belongs to only when it is a dialog.
        setWindowType(Qt::Dialog);
    }
}

void DialogWindow::setWindowType(Qt::WindowType type)
{
    if (m_window.windowType() != type)
        m_window.setWindowFlags((m_window.windowFlags() & ~Qt::WindowType_Mask) | type);
}

void DialogWindow::install(QWidget& window, QWidget* owner)
{
    if (!of(window))
        new DialogWindow(window, owner);
}

DialogWindow* DialogWindow::of(const QWidget& window)
{
    return window.findChild<DialogWindow*>(QStringLiteral("DialogWindow"), Qt::FindDirectChildrenOnly);
}

QRect DialogWindow::placed(const QRect& frame, const QRect& over, const QRect& available)
{
    QRect rect(QPoint(), frame.size().boundedTo(available.size()));
    rect.moveCenter(over.center());
    rect.moveLeft(qBound(available.left(), rect.left(), available.right() - rect.width() + 1));
    rect.moveTop(qBound(available.top(), rect.top(), available.bottom() - rect.height() + 1));
    return rect;
}

bool DialogWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Hidden by the program (to the notification area), not minimised by the user.
    if (watched == m_owner && event->type() == QEvent::Hide && !event->spontaneous()) {
        ownerHidden();
        return false;
    }
    if (watched != &m_window)
        return false;
    // The placement is made before the window reaches the screen: the show event comes first.
    if (event->type() == QEvent::Show && !m_placed) {
        m_placed = true;
        place();
        return false;
    }
    // A dialog of Qt's own answers these keys itself; only what reaches the window is looked at, so a
    // box that uses a key (a list's Enter, an open drop-down's Escape) keeps it.
    if (event->type() != QEvent::KeyPress || qobject_cast<QDialog*>(&m_window))
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier)
        return false;
    if (key->key() == Qt::Key_Escape) {
        m_window.close();
        return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        return pressEnter();
    return false;
}

bool DialogWindow::pressEnter()
{
    QPushButton* pressed = qobject_cast<QPushButton*>(m_window.focusWidget());
    if (!pressed) {
        const QList<QPushButton*> buttons = m_window.findChildren<QPushButton*>();
        for (QPushButton* button : buttons) {
            if (button->isDefault() && button->window() == &m_window) {
                pressed = button;
                break;
            }
        }
    }
    if (!pressed || !pressed->isEnabled() || !pressed->isVisibleTo(&m_window))
        return false;
    pressed->click();
    return true;
}

void DialogWindow::place()
{
    const QWidget* owner =
        m_owner && m_owner->isVisible() && !m_owner->isMinimized() ? m_owner.data() : nullptr;
    QWindow* handle = m_window.windowHandle();
    if (handle)
        handle->setTransientParent(owner ? owner->windowHandle() : nullptr);

    // The window has no frame before it is shown: it is taken to get one as wide as its owner's.
    QMargins frame;
    QRect over;
    const QScreen* screen = nullptr;
    if (owner) {
        over = owner->frameGeometry();
        const QRect inner = owner->geometry();
        frame = QMargins(inner.left() - over.left(), inner.top() - over.top(), over.right() - inner.right(),
                         over.bottom() - inner.bottom());
        screen = QGuiApplication::screenAt(over.center());
        if (!screen)
            screen = owner->screen();
    } else if (m_window.testAttribute(Qt::WA_Moved)) {
        // A window that has a place of its own keeps it, as far as the screen allows.
        over = QRect(m_window.pos(), m_window.size());
        screen = QGuiApplication::screenAt(over.center());
    } else {
        screen = QGuiApplication::screenAt(QCursor::pos());
    }
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    if (!over.isValid())
        over = available;

    const QRect outer(QPoint(), m_window.size().grownBy(frame));
    const QRect rect = placed(outer, over, available);
    if (rect.size() != outer.size())
        m_window.resize(rect.size().shrunkBy(frame));
    m_window.move(rect.topLeft());
}

void DialogWindow::ownerHidden()
{
    QWindow* handle = m_window.windowHandle();
    if (!handle || !m_owner || handle->transientParent() != m_owner->windowHandle())
        return;
    handle->setTransientParent(nullptr);
    // The desktop reads whose the window is when it is mapped: shown again as a window of its own, it
    // stands alone where it was, and is found by itself while its owner is in the notification area.
    const bool shown = m_window.isVisible();
    const QPoint at = m_window.pos();
    m_window.hide();
    setWindowType(Qt::Window);
    if (shown) {
        m_window.move(at);
        m_window.show();
    }
}
