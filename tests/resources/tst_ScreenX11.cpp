// The screen utilities on an X11 display with windows of another program: captured by their window id
// as they show, their caption and place read, clicked and dragged as the user would, keys typed to
// whichever has the focus; the pointer trapped in a window and the buttons swapped, as other programs
// see them.
#include "CaughtError.h"
#include "Client.h"
#include "MemoryDC.h"
#include "Mouse.h"
#include "OrvError.h"

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTest>
#include <QWindow>
#include <functional>
#include <memory>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace {

template <typename T> using Reply = std::unique_ptr<T, decltype(&free)>;

// Another program's view of the display: its own connection, which reads the pointer and its mapping,
// moves the pointer, presses buttons and grabs the pointer as any program may.
class OtherClient
{
public:
    OtherClient() : m_c(xcb_connect(nullptr, nullptr)) {}
    ~OtherClient() { xcb_disconnect(m_c); }

    xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root; }
    QPoint pointer() const
    {
        const Reply<xcb_query_pointer_reply_t> reply(
            xcb_query_pointer_reply(m_c, xcb_query_pointer(m_c, root()), nullptr), &free);
        return reply ? QPoint(reply->root_x, reply->root_y) : QPoint(-1, -1);
    }
    void warp(const QPoint& to) const
    {
        xcb_warp_pointer(m_c, XCB_NONE, root(), 0, 0, 0, 0, int16_t(to.x()), int16_t(to.y()));
        xcb_flush(m_c);
    }
    // As the user's own hand would: motion, a button pressed or released.
    void move(const QPoint& to) const
    {
        xcb_test_fake_input(m_c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root(), int16_t(to.x()),
                            int16_t(to.y()), 0);
        xcb_flush(m_c);
    }
    void button(uint8_t number, bool press) const
    {
        xcb_test_fake_input(m_c, press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, number, XCB_CURRENT_TIME,
                            XCB_NONE, 0, 0, 0);
        sync();
    }
    QList<quint8> mapping() const
    {
        const Reply<xcb_get_pointer_mapping_reply_t> reply(
            xcb_get_pointer_mapping_reply(m_c, xcb_get_pointer_mapping(m_c), nullptr), &free);
        const uint8_t* map = xcb_get_pointer_mapping_map(reply.get());
        return QList<quint8>(map, map + xcb_get_pointer_mapping_map_length(reply.get()));
    }
    bool setMapping(const QList<quint8>& map) const
    {
        const Reply<xcb_set_pointer_mapping_reply_t> reply(
            xcb_set_pointer_mapping_reply(
                m_c, xcb_set_pointer_mapping(m_c, uint8_t(map.size()), map.constData()), nullptr),
            &free);
        return reply && reply->status == XCB_MAPPING_STATUS_SUCCESS;
    }
    bool grabPointer() const
    {
        const Reply<xcb_grab_pointer_reply_t> reply(
            xcb_grab_pointer_reply(m_c,
                                   xcb_grab_pointer(m_c, 0, root(), 0, XCB_GRAB_MODE_ASYNC,
                                                    XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE,
                                                    XCB_CURRENT_TIME),
                                   nullptr),
            &free);
        return reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
    }
    void ungrabPointer() const
    {
        xcb_ungrab_pointer(m_c, XCB_CURRENT_TIME);
        xcb_flush(m_c);
    }
    // The key that types the keysym without a modifier; 0 when the keyboard has none.
    int keycodeOf(quint32 keysym) const
    {
        const xcb_setup_t* setup = xcb_get_setup(m_c);
        const Reply<xcb_get_keyboard_mapping_reply_t> map(
            xcb_get_keyboard_mapping_reply(
                m_c,
                xcb_get_keyboard_mapping(m_c, setup->min_keycode,
                                         uint8_t(setup->max_keycode - setup->min_keycode + 1)),
                nullptr),
            &free);
        const int perKey = map->keysyms_per_keycode;
        const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(map.get());
        for (int i = 0; i * perKey < xcb_get_keyboard_mapping_keysyms_length(map.get()); ++i)
            if (keysyms[i * perKey] == keysym)
                return setup->min_keycode + i;
        return 0;
    }

private:
    // Waits until the server has done what was asked so far, before another connection asks anything.
    void sync() const { free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr)); }

    xcb_connection_t* m_c;
};

// A window of this program, which records the buttons it gets.
class OwnWindow : public QWindow
{
public:
    QStringList presses;

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        presses << QStringLiteral("%1,%2").arg(e->position().toPoint().x()).arg(e->position().toPoint().y());
    }
};

// Another program's window: a plain X window of its own connection, filled with one colour, titled, and
// listening for the pointer buttons and exposures.
class ForeignWindow
{
public:
    ForeignWindow(const QRect& place, quint32 rgb, const QByteArray& title)
    {
        m_c = xcb_connect(nullptr, nullptr);
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        m_window = xcb_generate_id(m_c);
        const uint32_t values[] = {rgb, XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                            XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
                                            XCB_EVENT_MASK_EXPOSURE};
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, screen->root, int16_t(place.x()),
                          int16_t(place.y()), uint16_t(place.width()), uint16_t(place.height()), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            uint32_t(title.size()), title.constData());
        xcb_map_window(m_c, m_window);
        xcb_flush(m_c);
    }
    ~ForeignWindow() { xcb_disconnect(m_c); }

    quintptr id() const { return m_window; }
    // Takes the keyboard focus, as when the user clicks into it.
    void focus()
    {
        xcb_set_input_focus(m_c, XCB_INPUT_FOCUS_POINTER_ROOT, m_window, XCB_CURRENT_TIME);
        free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
    }
    bool viewable() const
    {
        xcb_get_window_attributes_reply_t* reply =
            xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, m_window), nullptr);
        const bool shown = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        free(reply);
        return shown;
    }
    // The events received so far: "press 1 10,20", "release 1 10,20", "key press 38", "key release 38",
    // "expose".
    QStringList events()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_c)) {
            switch (event->response_type & 0x7f) {
            case XCB_BUTTON_PRESS:
            case XCB_BUTTON_RELEASE: {
                const auto* button = reinterpret_cast<xcb_button_press_event_t*>(event);
                m_events << QStringLiteral("%1 %2 %3,%4")
                                .arg((event->response_type & 0x7f) == XCB_BUTTON_PRESS ? "press" : "release")
                                .arg(button->detail)
                                .arg(button->event_x)
                                .arg(button->event_y);
                break;
            }
            case XCB_KEY_PRESS:
            case XCB_KEY_RELEASE:
                m_events << QStringLiteral("key %1 %2")
                                .arg((event->response_type & 0x7f) == XCB_KEY_PRESS ? "press" : "release")
                                .arg(reinterpret_cast<xcb_key_press_event_t*>(event)->detail);
                break;
            case XCB_EXPOSE:
                m_events << QStringLiteral("expose");
                break;
            default:
                break;
            }
            free(event);
        }
        return m_events;
    }
    void clear()
    {
        events();
        m_events.clear();
    }

private:
    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_window = 0;
    QStringList m_events;
};

} // namespace

class tst_ScreenX11 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("Needs an X11 display: CTest runs this test under xvfb-run when xvfb is installed.");
    }

    void anotherProgramsWindowIsCapturedByItsId()
    {
        ForeignWindow red(QRect(100, 120, 60, 40), 0xff0000, "Foreign target");
        QTRY_VERIFY(red.viewable());
        // A window of another program in front of part of it shows in the capture, as on the screen.
        ForeignWindow blue(QRect(140, 150, 40, 40), 0x0000ff, "In front");
        QTRY_VERIFY(blue.viewable());

        MemoryDC dc;
        dc.CaptureWindow(red.id());
        QCOMPARE(QRect(dc.WindowLeft(), dc.WindowTop(), dc.WindowWidth(), dc.WindowHeight()),
                 QRect(100, 120, 60, 40));
        QCOMPARE(QRect(dc.ClientLeft(), dc.ClientTop(), dc.ClientWidth(), dc.ClientHeight()),
                 QRect(100, 120, 60, 40));
        QCOMPARE(QSize(dc.Width(), dc.Height()), QSize(60, 40));
        QCOMPARE(dc.image().pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(dc.image().pixelColor(59, 39), QColor(Qt::blue));

        dc.CaptureClient(red.id(), 10, 5, -1, 20);
        QCOMPARE(QRect(dc.Left(), dc.Top(), dc.Width(), dc.Height()), QRect(110, 125, 50, 20));
        QCOMPARE(dc.image().pixelColor(49, 19), QColor(Qt::red));

        int x = 5, y = 7;
        MemoryDC::ClientPoint(red.id(), x, y);
        QCOMPARE(QPoint(x, y), QPoint(105, 127));

        Client client;
        client.Init(red.id());
        QCOMPARE(client.Caption, QStringLiteral("Foreign target"));
        QCOMPARE(client.ColorDepth(), 24);
        client.Capture(0, 0, 10, 10);
        QCOMPARE(client.MemDC().image().pixelColor(5, 5), QColor(Qt::red));

        // Refreshed, it is raised over the other and asked to paint.
        red.clear();
        client.Refresh();
        QTRY_VERIFY(red.events().contains(QStringLiteral("expose")));
        dc.CaptureWindow(red.id());
        QCOMPARE(dc.image().pixelColor(59, 39), QColor(Qt::red));
    }

    void anotherProgramsWindowIsClickedAsTheUserWould()
    {
        ForeignWindow target(QRect(200, 100, 80, 60), 0x00ff00, "Click target");
        QTRY_VERIFY(target.viewable());
        Mouse mouse;
        mouse.LeftClick(target.id(), 10, 20);
        mouse.RightClick(target.id(), 3, 4);
        mouse.Drag(target.id(), 1, 2, 70, 50);
        const QStringList expected{"press 1 10,20", "release 1 10,20", "press 3 3,4",
                                   "release 3 3,4", "press 1 1,2",     "release 1 70,50"};
        const auto buttons = [&target] {
            return target.events().filter(QRegularExpression(QStringLiteral("^(press|release) ")));
        };
        QTRY_COMPARE(buttons(), expected);
        QCOMPARE(QCursor::pos(), QPoint(270, 150));
    }

    void unknownWindows()
    {
        Mouse mouse;
        MemoryDC dc;
        QCOMPARE(errorOf([&] { dc.CaptureWindow(quintptr(0x7ffffff0)); }), OrvError::InvalidArgument);
        QCOMPARE(errorOf([&] { mouse.LeftClick(quintptr(0x7ffffff0)); }), OrvError::InvalidArgument);
        QCOMPARE(errorOf([&] { mouse.EnableTrap(quintptr(0x7ffffff0)); }), OrvError::InvalidArgument);
        Client client;
        QCOMPARE(errorOf([&] { client.Init(quintptr(0x7ffffff0)); }), OrvError::InvalidArgument);
    }

    void keysReachTheWindowWithTheFocus_data()
    {
        QTest::addColumn<quint8>("key");
        QTest::addColumn<quint32>("keysym");
        // A letter's key types the small letter, as without Shift.
        QTest::newRow("letter") << quint8('A') << quint32('a');
        QTest::newRow("digit") << quint8('7') << quint32('7');
        QTest::newRow("return") << quint8(13) << quint32(0xff0d);
        QTest::newRow("escape") << quint8(27) << quint32(0xff1b);
        QTest::newRow("space") << quint8(32) << quint32(' ');
        QTest::newRow("tab") << quint8(9) << quint32(0xff09);
        QTest::newRow("backspace") << quint8(8) << quint32(0xff08);
    }

    void keysReachTheWindowWithTheFocus()
    {
        QFETCH(quint8, key);
        QFETCH(quint32, keysym);
        ForeignWindow target(QRect(300, 200, 60, 40), 0x808080, "Key target");
        QTRY_VERIFY(target.viewable());
        target.focus();
        const int keycode = OtherClient().keycodeOf(keysym);
        QVERIFY(keycode != 0);
        Mouse mouse;
        mouse.SendKey(key);
        // Released again, so that no key stays held for whatever the user types next.
        QTRY_COMPARE(target.events().filter(QStringLiteral("key ")),
                     (QStringList{QStringLiteral("key press %1").arg(keycode),
                                  QStringLiteral("key release %1").arg(keycode)}));
    }

    void trapKeepsThePointerInTheWindow()
    {
        ForeignWindow first(QRect(100, 100, 80, 60), 0x00ffff, "Trap");
        ForeignWindow second(QRect(400, 300, 50, 40), 0xff00ff, "Another trap");
        QTRY_VERIFY(first.viewable() && second.viewable());
        const OtherClient display;
        {
            Mouse mouse;
            display.warp(QPoint(10, 10));
            mouse.EnableTrap(first.id());
            // Taken into the window at once, then kept at its edge however it is moved.
            QVERIFY(QRect(100, 100, 80, 60).contains(display.pointer()));
            display.warp(QPoint(600, 130));
            QCOMPARE(display.pointer(), QPoint(179, 130));
            display.move(QPoint(0, 0));
            QCOMPARE(display.pointer(), QPoint(100, 100));
            display.move(QPoint(150, 120));
            QCOMPARE(display.pointer(), QPoint(150, 120));

            // A later trap takes the place of the first.
            mouse.EnableTrap(second.id());
            display.warp(QPoint(10, 10));
            QCOMPARE(display.pointer(), QPoint(400, 300));

            mouse.DisableTrap();
            display.warp(QPoint(10, 10));
            QCOMPARE(display.pointer(), QPoint(10, 10));

            mouse.EnableTrap(first.id());
            display.warp(QPoint(10, 10));
            QCOMPARE(display.pointer(), QPoint(100, 100));
        }
        // The object that set the trap is gone, and the trap with it.
        display.warp(QPoint(10, 10));
        QCOMPARE(display.pointer(), QPoint(10, 10));
    }

    void trappedPointerStillClicksThisProgramsWindows()
    {
        OwnWindow own;
        own.setFlag(Qt::X11BypassWindowManagerHint);
        own.setGeometry(QRect(200, 200, 100, 80));
        own.show();
        QVERIFY(QTest::qWaitForWindowExposed(&own));
        const OtherClient display;
        Mouse mouse;
        mouse.EnableTrap(own.winId());
        display.move(QPoint(230, 250));
        display.button(1, true);
        display.button(1, false);
        QTRY_COMPARE(own.presses, QStringList{QStringLiteral("30,50")});
        mouse.DisableTrap();
    }

    void trapRefusals()
    {
        const OtherClient display;
        Mouse mouse;
        ForeignWindow outside(QRect(700, 500, 40, 40), 0x000000, "Off the screen");
        QTRY_VERIFY(outside.viewable());
        QCOMPARE(descriptionOf([&] { mouse.EnableTrap(outside.id()); }),
                 QStringLiteral("The window lies wholly outside the screen."));

        ForeignWindow target(QRect(100, 100, 40, 40), 0x000000, "Trap");
        QTRY_VERIFY(target.viewable());
        QVERIFY(display.grabPointer());
        QCOMPARE(errorOf([&] { mouse.EnableTrap(target.id()); }), Mouse::ErrNotSupported);
        display.ungrabPointer();
        // The refused trap left nothing behind.
        display.warp(QPoint(10, 10));
        QCOMPARE(display.pointer(), QPoint(10, 10));
    }

    void buttonSwapAsOtherProgramsSeeIt_data()
    {
        // The first five entries of the mapping: before, after the calls, and once the object is gone.
        QTest::addColumn<QList<quint8>>("before");
        QTest::addColumn<QList<bool>>("calls");
        QTest::addColumn<QList<quint8>>("during");
        QTest::addColumn<QList<quint8>>("after");
        const QList<quint8> normal{1, 2, 3, 4, 5};
        const QList<quint8> swapped{3, 2, 1, 4, 5};
        QTest::newRow("swapped") << normal << QList<bool>{false} << swapped << normal;
        QTest::newRow("swapped twice") << normal << QList<bool>{false, false} << swapped << normal;
        QTest::newRow("swapped and put back") << normal << QList<bool>{false, true} << normal << normal;
        QTest::newRow("normal already") << normal << QList<bool>{true} << normal << normal;
        // The wheel's buttons of a user who turned them round stay as they are.
        QTest::newRow("other buttons kept") << QList<quint8>{1, 2, 3, 5, 4} << QList<bool>{false}
                                            << QList<quint8>{3, 2, 1, 5, 4} << QList<quint8>{1, 2, 3, 5, 4};
        QTest::newRow("left-handed user") << swapped << QList<bool>{true} << normal << swapped;
    }

    void buttonSwapAsOtherProgramsSeeIt()
    {
        QFETCH(QList<quint8>, before);
        QFETCH(QList<bool>, calls);
        QFETCH(QList<quint8>, during);
        QFETCH(QList<quint8>, after);
        const OtherClient display;
        const QList<quint8> rest = display.mapping().mid(before.size());
        QVERIFY(display.setMapping(before + rest));
        {
            Mouse mouse;
            for (const bool normal : calls)
                mouse.SwapButtons(normal);
            QCOMPARE(display.mapping(), during + rest);
        }
        QCOMPARE(display.mapping(), after + rest);
    }

    void buttonSwapLeavesOthersChanges()
    {
        const OtherClient display;
        const QList<quint8> rest = display.mapping().mid(3);
        {
            Mouse mouse;
            mouse.SwapButtons(false);
            // The user's own setting, made meanwhile, is not undone when the object goes.
            QVERIFY(display.setMapping(QList<quint8>{2, 1, 3} + rest));
        }
        QCOMPARE(display.mapping(), (QList<quint8>{2, 1, 3} + rest));

        QVERIFY(display.setMapping(QList<quint8>{1, 2, 3} + rest));
        Mouse mouse;
        display.button(1, true);
        QCOMPARE(
            descriptionOf([&] { mouse.SwapButtons(false); }),
            QStringLiteral("A mouse button is held down; the X display changes the buttons only once it is "
                           "released."));
        display.button(1, false);
        QCOMPARE(display.mapping(), (QList<quint8>{1, 2, 3} + rest));
    }

    void cleanup()
    {
        // Whatever a failed check left: the normal buttons and no trap.
        const OtherClient display;
        QList<quint8> map = display.mapping();
        for (int i = 0; i < map.size(); ++i)
            map[i] = quint8(i + 1);
        display.setMapping(map);
        Mouse().DisableTrap();
    }
};

QTEST_MAIN(tst_ScreenX11)
#include "tst_ScreenX11.moc"
