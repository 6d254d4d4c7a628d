#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QtGlobal>
#include <optional>

// The windows of any program on an X11 desktop, named by their window id: where they are, their
// caption and depth, bringing one to the front and having it repaint; pointer and key input as the
// user's own (the X server's XTEST extension), so that it reaches whatever window is under the pointer
// or has the focus; the pointer's button mapping; and a trap that keeps the pointer in a rectangle.
// Everything here needs the program to run on the X11 platform (available()).
class X11Desktop
{
public:
    struct Window
    {
        // The outer rectangle (the window manager's frame and the border included) and the window's own
        // area, both in screen pixels.
        QRect frame;
        QRect client;
        int depth = 0;
    };

    // Whether this program runs on an X11 display.
    static bool available();
    // The window of that id; none when the display has no such window.
    static std::optional<Window> window(quintptr id);
    // The window's title (_NET_WM_NAME, else WM_NAME); empty without one.
    static QString caption(quintptr id);
    // Maps the window when it is iconified, raises it and asks the window manager to activate it.
    static void bringToFront(quintptr id);
    // Clears the whole window to its background, which has it repaint.
    static void repaint(quintptr id);
    // Moves the pointer to the screen point. False when the display offers no synthetic input.
    static bool movePointer(const QPoint& screen);
    // Presses or releases a pointer button (1 left, 3 right) where the pointer is.
    static bool button(int number, bool press);

    enum class KeyResult
    {
        Sent,
        NoSyntheticInput,
        NoSuchKey,
    };
    // Presses and releases the key that types the keysym without a modifier, as the user would: the
    // window with the keyboard focus gets it, whoever owns it.
    static KeyResult key(quint32 keysym);

    // The pointer's button mapping: entry i is the button that the physical button i + 1 reports.
    // Empty off X11.
    static QList<quint8> pointerMapping();
    // Sets the mapping, which stays in the X server for every program until it is set again. An empty
    // text when it was set, otherwise the reason (a button concerned held down, the server refusing).
    static QString setPointerMapping(const QList<quint8>& map);

    // Keeps the pointer inside the screen rectangle (clipped to the screen), replacing any earlier
    // trap: a pointer grab of this program confined to a window of that rectangle, so it ends by
    // itself when the program goes. While it holds, only this program's windows get the pointer's
    // buttons. Returns the trap's number, or 0 with the reason in why.
    static quint64 trapPointer(const QRect& screen, QString& why);
    // Ends the trap with that number (any trap for 0); nothing when it is no longer the one in force.
    static void endTrap(quint64 trap = 0);
};
