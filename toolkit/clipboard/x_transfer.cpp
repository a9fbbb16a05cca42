/*
 * Reads an X selection as a chain of events. The constructor asks for the owner's targets,
 * chooseForm() picks one and asks again, and selectionNotified() either takes the text at once or
 * leaves it to readPart(), which runs for each new value of the property. nativeEventFilter()
 * drives these steps, so the Qt event loop must run; `asked_` and `incrementally_` say which step
 * comes next. Each request and each part restarts the silence timer of the base class.
 */
#include "toolkit/clipboard/x_transfer.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Waits for a reply from the X server, not from the selection's owner. The atom is created if it
// does not exist yet; a failed request gives XCB_ATOM_NONE.
xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, void (*)(void*)> reply(
        xcb_intern_atom_reply(connection,
                              xcb_intern_atom(connection, false,
                                              static_cast<std::uint16_t>(std::strlen(name)), name),
                              nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

} // namespace

XTransfer::XTransfer(xcb_connection_t* connection, ClipboardReader::Source source,
                     qsizetype mostBytes, Answer answer)
    : Transfer(mostBytes, std::move(answer)),
      connection_(connection),
      window_(xcb_generate_id(connection)),
      property_(atomNamed(connection, "_PASTE")),
      incremental_(atomNamed(connection, "INCR")),
      targets_(atomNamed(connection, "TARGETS")),
      selection_(source == ClipboardReader::Source::Clipboard ? atomNamed(connection, "CLIPBOARD")
                                                              : xcb_atom_t{XCB_ATOM_PRIMARY}),
      forms_{atomNamed(connection, "UTF8_STRING"),
             atomNamed(connection, ClipboardReader::Utf8TextFormat), XCB_ATOM_STRING}
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // Without this mask the server would not report the property changes that announce the parts
    // of an incremental text.
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window_, root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);
    // Installed before the first request, so that its answer cannot be missed.
    QCoreApplication::instance()->installNativeEventFilter(this);
    ask(targets_);
}

XTransfer::~XTransfer()
{
    if (reading())
        letGo();
}

bool XTransfer::nativeEventFilter(const QByteArray& /*eventType*/, void* message,
                                  qintptr* /*result*/)
{
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks events sent by another client, as the owner's SelectionNotify is: 159
    // becomes 31, which is XCB_SELECTION_NOTIFY.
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
        // Our own deletions are reported here too, with another state, and are passed over. So is
        // the writing of a text that comes in one piece, which selectionNotified() reads.
        if (incrementally_ && notify->atom == property_ && notify->state == XCB_PROPERTY_NEW_VALUE)
            readPart();
        return true;
    }
    default:
        return false;
    }
}

void XTransfer::ask(xcb_atom_t target)
{
    heard();
    asked_ = target;
    xcb_convert_selection(connection_, window_, selection_, target, property_, XCB_CURRENT_TIME);
    xcb_flush(connection_);
}

void XTransfer::selectionNotified(xcb_atom_t property)
{
    // Both requests are answered by the same kind of event; `asked_` tells the list of targets
    // from the text.
    if (asked_ == targets_) {
        chooseForm(property);
        return;
    }
    if (property == XCB_ATOM_NONE) {
        // Not in this form after all, or nobody owns the selection any more.
        finish(true);
        return;
    }
    heard();
    const Reply reply = takeProperty();
    if (reply && reply->type == incremental_) {
        // Taking the property asked for the first part.
        incrementally_ = true;
        return;
    }
    append(reply.get());
    // Bytes left over mean that the text was longer than the room for it.
    finish(!reply || reply->bytes_after == 0);
}

// The first of our forms that the owner offers; the first of all where it
// does not say which it offers.
void XTransfer::chooseForm(xcb_atom_t property)
{
    if (property == XCB_ATOM_NONE) {
        ask(forms_.front());
        return;
    }
    const Reply reply = takeProperty();
    if (!reply || reply->type != XCB_ATOM_ATOM) {
        ask(forms_.front());
        return;
    }
    const auto* offered = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes and an atom takes four: 12 bytes are 3 atoms.
    const auto end = offered + xcb_get_property_value_length(reply.get()) / sizeof(xcb_atom_t);
    for (const xcb_atom_t form : forms_) {
        if (std::find(offered, end, form) != end) {
            ask(form);
            return;
        }
    }
    // The owner listed its forms and none is ours, so the answer is an empty text, with nothing
    // more to come.
    finish(true);
}

void XTransfer::readPart()
{
    heard();
    const Reply reply = takeProperty();
    if (!reply || xcb_get_property_value_length(reply.get()) == 0) {
        finish(true);
        return;
    }
    append(reply.get());
    // A part that just fills the room ends the reading as not whole, since whether another would
    // follow is not known.
    if (reply->bytes_after > 0 || room() == 0)
        finish(false);
}

// Reads and deletes the property, as far as there is room for it; what lies
// beyond stays unread, and is deleted too.
XTransfer::Reply XTransfer::takeProperty()
{
    // The server counts in units of four bytes, rounded up here: room for 10 bytes asks for 3
    // units, up to 12 bytes, and take() drops what is over.
    const auto words = static_cast<std::uint32_t>((room() + 3) / 4);
    Reply reply(xcb_get_property_reply(connection_,
                                       xcb_get_property(connection_, true, window_, property_,
                                                        XCB_GET_PROPERTY_TYPE_ANY, 0, words),
                                       nullptr),
                &std::free);
    // The server deletes a property as it is read only when nothing of it remains, so a partly
    // read one needs its own request.
    if (reply && reply->bytes_after > 0)
        xcb_delete_property(connection_, window_, property_);
    xcb_flush(connection_);
    return reply;
}

void XTransfer::append(const xcb_get_property_reply_t* reply)
{
    if (!reply)
        return;
    // STRING is Latin-1 by convention, so finish() must not decode it as UTF-8.
    if (reply->type == XCB_ATOM_STRING)
        takeAsLatin1();
    take({static_cast<const char*>(xcb_get_property_value(reply)),
          xcb_get_property_value_length(reply)});
}

// The owner of a text that is left unread is told so by the window going away.
void XTransfer::letGo()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
    xcb_destroy_window(connection_, window_);
    xcb_flush(connection_);
}
