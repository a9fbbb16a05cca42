/*
 * Picks a way to get the text for each read: an XTransfer where Qt runs on X, a PipeTransfer where
 * the Wayland compositor told what the clipboard holds, otherwise Qt's clipboard. The two
 * transfers answer later, from the event loop, while `transfer_` keeps them alive; Qt's way, and
 * an offer without a pipe, answer before read() returns.
 */
#include "toolkit/clipboard/clipboard_reader.h"

#include "toolkit/clipboard/pipe_transfer.h"
#include "toolkit/clipboard/wayland_offer.h"
#include "toolkit/clipboard/x_transfer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <qpa/qplatformnativeinterface.h>

namespace {

xcb_connection_t* xConnection()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

wl_display* waylandDisplay()
{
    if (!QGuiApplication::platformName().startsWith("wayland"))
        return nullptr;
    return static_cast<wl_display*>(
        QGuiApplication::platformNativeInterface()->nativeResourceForIntegration("wl_display"));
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

ClipboardReader::ClipboardReader() = default;

// Defined here, where Transfer is a complete type, since the unique_ptr must be able to delete it.
ClipboardReader::~ClipboardReader() = default;

void ClipboardReader::read(Source source, qsizetype most, std::function<void(Text)> answer)
{
    // Goes first, so that the old transfer's answer is dropped uncalled even where the new read
    // answers at once.
    transfer_.reset();
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const bool ours =
        source == Source::Clipboard ? clipboard->ownsClipboard() : clipboard->ownsSelection();
    // UTF-8 takes at most three bytes for each character of a QString.
    const qsizetype mostBytes = 3 * most;
    if (xcb_connection_t* connection = xConnection(); connection && !ours) {
        transfer_ = std::make_unique<XTransfer>(connection, source, mostBytes, std::move(answer));
        return;
    }
    if (wl_display* display = waylandDisplay(); display && !ours && source == Source::Clipboard) {
        // Where nothing was told, `answer` has not been moved from and Qt's clipboard below can
        // still use it.
        if (const ClipboardOffer offer = receiveClipboardText(display); offer.told) {
            if (offer.pipe)
                transfer_ = std::make_unique<PipeTransfer>(*offer.pipe, mostBytes, std::move(answer));
            else
                answer({});
            return;
        }
    }
    answer({textOf(clipboard->mimeData(source == Source::Clipboard ? QClipboard::Clipboard
                                                                   : QClipboard::Selection)),
            true});
}
