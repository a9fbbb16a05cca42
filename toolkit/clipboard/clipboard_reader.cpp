#include "toolkit/clipboard/clipboard_reader.h"

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

template <class Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name)
{
    const Owned<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection,
                              xcb_intern_atom(connection, false,
                                              static_cast<std::uint16_t>(std::strlen(name)), name),
                              nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_connection_t* xConnection()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// UTF-8 cut anywhere, without the character it cut in two.
QString fromUtf8Start(QByteArray bytes)
{
    qsizetype start = bytes.size();
    while (start > 0 && (static_cast<unsigned char>(bytes[start - 1]) & 0xc0) == 0x80)
        --start;
    if (start > 0) {
        const auto lead = static_cast<unsigned char>(bytes[start - 1]);
        const qsizetype length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
        if (bytes.size() - (start - 1) < length)
            bytes.truncate(start - 1);
    }
    return QString::fromUtf8(bytes);
}

} // namespace

QString ClipboardReader::textOf(const QMimeData* data)
{
    if (!data)
        return {};
    if (data->hasText())
        return data->text();
    return QString::fromUtf8(data->data(Utf8TextFormat));
}

// One reading of a selection over X (ICCCM, section 2): the owner is asked
// for the forms it offers (TARGETS), then to write the text, in the first of
// those below that it offers, to a property of a window of ours; the server
// tells us in events when it has, and the property is read and deleted. A
// large text comes incrementally (INCR): each deletion asks the owner for the
// next part, and an empty part ends it.
class ClipboardReader::XTransfer : public QAbstractNativeEventFilter {
  public:
    XTransfer(xcb_connection_t* connection, Source source, qsizetype mostBytes,
              std::function<void(Text)> answer, QObject* reader)
        : connection_(connection),
          mostBytes_(mostBytes),
          answer_(std::move(answer)),
          window_(xcb_generate_id(connection)),
          property_(atomNamed(connection, "_PASTE")),
          incremental_(atomNamed(connection, "INCR")),
          targets_(atomNamed(connection, "TARGETS")),
          selection_(source == Source::Clipboard ? atomNamed(connection, "CLIPBOARD")
                                                 : xcb_atom_t{XCB_ATOM_PRIMARY}),
          forms_{atomNamed(connection, "UTF8_STRING"), atomNamed(connection, Utf8TextFormat),
                 XCB_ATOM_STRING}
    {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window_, root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &events);
        QCoreApplication::instance()->installNativeEventFilter(this);
        silence_.setSingleShot(true);
        silence_.setTimerType(Qt::PreciseTimer);
        silence_.setInterval(Patience);
        QObject::connect(&silence_, &QTimer::timeout, reader, [this] { finish(false); });
        ask(targets_);
    }

    ~XTransfer() override { finish(false, false); }

    bool nativeEventFilter(const QByteArray& /*eventType*/, void* message,
                           qintptr* /*result*/) override
    {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & ~0x80) {
        case XCB_SELECTION_NOTIFY: {
            const auto* notify = static_cast<const xcb_selection_notify_event_t*>(message);
            if (notify->requestor != window_)
                return false;
            selectionNotified(notify->property);
            return true;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
            if (notify->window != window_)
                return false;
            if (incrementally_ && notify->atom == property_ &&
                notify->state == XCB_PROPERTY_NEW_VALUE)
                readPart();
            return true;
        }
        default:
            return false;
        }
    }

  private:
    void ask(xcb_atom_t target)
    {
        silence_.start();
        asked_ = target;
        xcb_convert_selection(connection_, window_, selection_, target, property_,
                              XCB_CURRENT_TIME);
        xcb_flush(connection_);
    }

    void selectionNotified(xcb_atom_t property)
    {
        if (asked_ == targets_) {
            chooseForm(property);
            return;
        }
        if (property == XCB_ATOM_NONE) {
            // Not in this form after all, or nobody owns the selection any more.
            finish(true);
            return;
        }
        silence_.start();
        const Owned<xcb_get_property_reply_t> reply = takeProperty();
        if (reply && reply->type == incremental_) {
            // Taking the property asked for the first part.
            incrementally_ = true;
            return;
        }
        append(reply.get());
        finish(!reply || reply->bytes_after == 0);
    }

    // The first of our forms that the owner offers; the first of all where it
    // does not say which it offers.
    void chooseForm(xcb_atom_t property)
    {
        if (property == XCB_ATOM_NONE) {
            ask(forms_.front());
            return;
        }
        const Owned<xcb_get_property_reply_t> reply = takeProperty();
        if (!reply || reply->type != XCB_ATOM_ATOM) {
            ask(forms_.front());
            return;
        }
        const auto* offered = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        const auto end = offered + xcb_get_property_value_length(reply.get()) / sizeof(xcb_atom_t);
        for (const xcb_atom_t form : forms_) {
            if (std::find(offered, end, form) != end) {
                ask(form);
                return;
            }
        }
        finish(true);
    }

    void readPart()
    {
        silence_.start();
        const Owned<xcb_get_property_reply_t> reply = takeProperty();
        if (!reply || xcb_get_property_value_length(reply.get()) == 0) {
            finish(true);
            return;
        }
        append(reply.get());
        if (reply->bytes_after > 0 || bytes_.size() >= mostBytes_)
            finish(false);
    }

    // Reads and deletes the property, as far as there is room for it; what
    // lies beyond stays unread, and is deleted too.
    Owned<xcb_get_property_reply_t> takeProperty()
    {
        const auto room = static_cast<std::uint32_t>((mostBytes_ - bytes_.size() + 3) / 4);
        Owned<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(connection_,
                                   xcb_get_property(connection_, true, window_, property_,
                                                    XCB_GET_PROPERTY_TYPE_ANY, 0, room),
                                   nullptr),
            &std::free);
        if (reply && reply->bytes_after > 0)
            xcb_delete_property(connection_, window_, property_);
        xcb_flush(connection_);
        return reply;
    }

    void append(xcb_get_property_reply_t* reply)
    {
        if (!reply)
            return;
        latin1_ = reply->type == XCB_ATOM_STRING;
        bytes_.append(static_cast<const char*>(xcb_get_property_value(reply)),
                      xcb_get_property_value_length(reply));
    }

    // Ends the reading, answering where `answering`. The owner of a text
    // that is left unread is told so by the window going away.
    void finish(bool whole, bool answering = true)
    {
        if (!answer_)
            return;
        silence_.stop();
        QCoreApplication::instance()->removeNativeEventFilter(this);
        xcb_destroy_window(connection_, window_);
        xcb_flush(connection_);
        const auto answer = std::exchange(answer_, nullptr);
        if (answering)
            answer({latin1_ ? QString::fromLatin1(bytes_) : fromUtf8Start(bytes_), whole});
    }

    xcb_connection_t* connection_;
    qsizetype mostBytes_;
    std::function<void(Text)> answer_;
    xcb_window_t window_;
    xcb_atom_t property_;
    xcb_atom_t incremental_;
    xcb_atom_t targets_;
    xcb_atom_t selection_;
    std::vector<xcb_atom_t> forms_;
    xcb_atom_t asked_ = XCB_ATOM_NONE;
    bool incrementally_ = false;
    bool latin1_ = false;
    QByteArray bytes_;
    QTimer silence_;
};

ClipboardReader::ClipboardReader() = default;

ClipboardReader::~ClipboardReader() = default;

void ClipboardReader::read(Source source, qsizetype most, std::function<void(Text)> answer)
{
    transfer_.reset();
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const bool ours =
        source == Source::Clipboard ? clipboard->ownsClipboard() : clipboard->ownsSelection();
    if (xcb_connection_t* connection = xConnection(); connection && !ours) {
        // UTF-8 takes at most three bytes for each character of a QString.
        transfer_ = std::make_unique<XTransfer>(connection, source, 3 * most, std::move(answer),
                                                this);
        return;
    }
    answer({textOf(clipboard->mimeData(source == Source::Clipboard ? QClipboard::Clipboard
                                                                   : QClipboard::Selection)),
            true});
}
