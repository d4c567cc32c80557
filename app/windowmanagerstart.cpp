#include "windowmanagerstart.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#ifdef PHOTOMETER_HAVE_XCB
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#endif

namespace photometer::app {

#ifdef PHOTOMETER_HAVE_XCB

namespace {

template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
ReplyPointer<Reply> owned(Reply* reply)
{
    return {reply, &std::free};
}

class MapUntilManaged final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    MapUntilManaged(QWindow& window, xcb_connection_t* connection)
        : QObject(&window)
        , window_(window)
        , connection_(connection)
        , id_(static_cast<xcb_window_t>(window.winId()))
    {
        const auto tree =
            owned(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, id_), nullptr));
        constexpr char name[] = "WM_STATE";
        const auto atom = owned(xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, sizeof name - 1, name), nullptr));
        if (!tree || !atom) {
            deleteLater();
            return;
        }
        root_ = tree->root;
        retry_.setSingleShot(true);
        connect(&retry_, &QTimer::timeout, this, &MapUntilManaged::askAgainIfLost);
        wmState_ = atom->atom;
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    ~MapUntilManaged() override
    {
        if (QCoreApplication* application = QCoreApplication::instance())
            application->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY ||
            reinterpret_cast<const xcb_property_notify_event_t*>(event)->window != root_)
            return false;
        if (!retry_.isActive())
            askAgainIfLost();
        return false;
    }

private:
    // A window manager loses what is asked of it until it has started: the
    // request is repeated, less and less often, until it is taken.
    void askAgainIfLost()
    {
        if (!window_.isVisible() || window_.isExposed() || !lost()) {
            retryDelay_ = firstRetryDelay;
            return;
        }
        xcb_map_window(connection_, id_);
        xcb_flush(connection_);
        retry_.start(retryDelay_);
        retryDelay_ = std::min(2 * retryDelay_, lastRetryDelay);
    }

    // Unmapped, and not in the Normal or Iconic state a window manager gives.
    bool lost() const
    {
        const auto attributes = owned(xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, id_), nullptr));
        if (!attributes || attributes->map_state != XCB_MAP_STATE_UNMAPPED)
            return false;
        const auto state = owned(xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, id_, wmState_, wmState_, 0, 1), nullptr));
        if (!state || state->type == XCB_NONE || xcb_get_property_value_length(state.get()) < 4)
            return true;
        constexpr quint32 withdrawn = 0;
        return *static_cast<const quint32*>(xcb_get_property_value(state.get())) == withdrawn;
    }

    QWindow& window_;
    xcb_connection_t* connection_;
    xcb_window_t id_;
    xcb_window_t root_ = XCB_NONE;
    xcb_atom_t wmState_ = XCB_NONE;
    static constexpr int firstRetryDelay = 50; // ms
    static constexpr int lastRetryDelay = 3200;
    int retryDelay_ = firstRetryDelay;
    QTimer retry_;
};

} // namespace

void mapUntilManaged(QWidget& window)
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    QWindow* handle = window.windowHandle();
    if (!x11 || !handle || !x11->connection())
        return;
    new MapUntilManaged(*handle, x11->connection());
}

#else

void mapUntilManaged(QWidget&) {}

#endif

} // namespace photometer::app

#include "windowmanagerstart.moc"
