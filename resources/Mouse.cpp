#include "Mouse.h"

#include "OrvError.h"
#include "ResourcesLog.h"
#include "ScreenWindow.h"
#include "X11Desktop.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>
#include <optional>

namespace {

[[noreturn]] void refuse(const QString& what)
{
    throw OrvError(Mouse::ErrNotSupported, QStringLiteral("Mouse"), what);
}

bool onWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

ScreenWindow frontWindow(quintptr id)
{
    const ScreenWindow window = ScreenWindow::find(id);
    window.bringToFront();
    return window;
}

void moveTo(const ScreenWindow& window, QPoint local)
{
    if (onWayland())
        refuse(QStringLiteral("A Wayland session does not let a program move the pointer."));
    if (QWindow* own = window.own()) {
        QCursor::setPos(own->screen(), own->mapToGlobal(local));
        return;
    }
    if (!X11Desktop::movePointer(window.toScreen(local)))
        refuse(QStringLiteral("The X display offers no synthetic input (XTEST)."));
}

// This program's windows take the button directly; any other window gets it as the user's own press
// where the pointer is.
void send(const ScreenWindow& window, QEvent::Type type, QPoint local, Qt::MouseButton button)
{
    QWindow* own = window.own();
    if (!own) {
        if (!X11Desktop::button(button == Qt::RightButton ? 3 : 1, type == QEvent::MouseButtonPress))
            refuse(QStringLiteral("The X display offers no synthetic input (XTEST)."));
        return;
    }
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent event(type, local, own->mapToGlobal(local), button, held, Qt::NoModifier);
    QGuiApplication::sendEvent(own, &event);
}

void click(quintptr id, int x, int y, Qt::MouseButton button)
{
    const ScreenWindow window = frontWindow(id);
    const QPoint at(x, y);
    moveTo(window, at);
    send(window, QEvent::MouseButtonPress, at, button);
    send(window, QEvent::MouseButtonRelease, at, button);
}

// A virtual key as this program's windows and as the X display name it.
struct VirtualKey
{
    int qtKey = 0;
    quint32 keysym = 0;
};

std::optional<VirtualKey> virtualKey(quint8 Key)
{
    // A letter's key types the small letter without Shift.
    if (Key >= 'A' && Key <= 'Z')
        return VirtualKey{Key, quint32(Key - 'A' + 'a')};
    if (Key >= '0' && Key <= '9')
        return VirtualKey{Key, Key};
    switch (Key) {
    case 13:
        return VirtualKey{Qt::Key_Return, 0xff0d};
    case 27:
        return VirtualKey{Qt::Key_Escape, 0xff1b};
    case 32:
        return VirtualKey{Qt::Key_Space, 0x20};
    case 9:
        return VirtualKey{Qt::Key_Tab, 0xff09};
    case 8:
        return VirtualKey{Qt::Key_Backspace, 0xff08};
    default:
        return std::nullopt;
    }
}

} // namespace

Mouse::~Mouse()
{
    if (m_trap)
        X11Desktop::endTrap(m_trap);
    if (m_mappingBefore && m_mappingSet != *m_mappingBefore && X11Desktop::pointerMapping() == m_mappingSet) {
        const QString why = X11Desktop::setPointerMapping(*m_mappingBefore);
        if (!why.isEmpty())
            qCWarning(lcResources) << "the mouse buttons stay swapped:" << why;
    }
}

void Mouse::DisableTrap()
{
    X11Desktop::endTrap();
    m_trap = 0;
}

void Mouse::EnableTrap(quintptr lhWnd)
{
    if (!X11Desktop::available())
        refuse(QStringLiteral("The desktop does not let a program confine the pointer."));
    const ScreenWindow window = ScreenWindow::find(lhWnd);
    QString why;
    const quint64 trap = X11Desktop::trapPointer(window.frame(), why);
    if (!trap)
        refuse(why);
    m_trap = trap;
}

void Mouse::Drag(quintptr lhWnd, int X1, int Y1, int X2, int Y2)
{
    const ScreenWindow window = frontWindow(lhWnd);
    moveTo(window, QPoint(X1, Y1));
    send(window, QEvent::MouseButtonPress, QPoint(X1, Y1), Qt::LeftButton);
    moveTo(window, QPoint(X2, Y2));
    send(window, QEvent::MouseButtonRelease, QPoint(X2, Y2), Qt::LeftButton);
}

void Mouse::LeftClick(quintptr lhWnd, int x, int y)
{
    click(lhWnd, x, y, Qt::LeftButton);
}

void Mouse::RightClick(quintptr lhWnd, int x, int y)
{
    click(lhWnd, x, y, Qt::RightButton);
}

void Mouse::CursorVisible(bool TrueFalse)
{
    // One blank override at most, so repeated calls never stack up.
    const QCursor* current = QGuiApplication::overrideCursor();
    const bool hidden = current && current->shape() == Qt::BlankCursor;
    if (!TrueFalse && !hidden)
        QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    else if (TrueFalse && hidden)
        QGuiApplication::restoreOverrideCursor();
}

void Mouse::SwapButtons(bool Normal)
{
    if (!X11Desktop::available())
        refuse(QStringLiteral(
            "The desktop does not let a program swap the mouse buttons; its mouse settings do."));
    const QList<quint8> before = X11Desktop::pointerMapping();
    if (before.size() < 3)
        refuse(QStringLiteral("The pointer has no right button to swap with the left."));
    QList<quint8> map = before;
    map[0] = Normal ? 1 : 3;
    map[2] = Normal ? 3 : 1;
    if (map == before)
        return;
    const QString why = X11Desktop::setPointerMapping(map);
    if (!why.isEmpty())
        refuse(why);
    if (!m_mappingBefore)
        m_mappingBefore = before;
    m_mappingSet = map;
}

void Mouse::SendKey(quint8 Key)
{
    const std::optional<VirtualKey> key = virtualKey(Key);
    if (!key)
        refuse(QStringLiteral("The virtual key %1 has no equivalent here.").arg(Key));
    if (X11Desktop::available()) {
        switch (X11Desktop::key(key->keysym)) {
        case X11Desktop::KeyResult::Sent:
            return;
        case X11Desktop::KeyResult::NoSuchKey:
            refuse(
                QStringLiteral("The keyboard of the X display has no key for the virtual key %1.").arg(Key));
        case X11Desktop::KeyResult::NoSyntheticInput:
            break;
        }
    }
    QWindow* window = QGuiApplication::focusWindow();
    if (!window)
        refuse(QStringLiteral("No window of this program has the keyboard focus."));
    const QString text = key->qtKey < 128 && Key >= 32 ? QString(QChar(key->qtKey)) : QString();
    QKeyEvent event(QEvent::KeyPress, key->qtKey, Qt::NoModifier, text);
    QGuiApplication::sendEvent(window, &event);
}
