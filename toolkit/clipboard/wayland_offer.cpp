/*
 * Asks the compositor directly what the clipboard holds and has the text written into a pipe, of
 * which the caller gets the reading end. The first round trip binds the seat and the data device
 * manager; the second, once a data device exists, brings the offers, their forms and the
 * selection. The listeners write all of this into one Device on the stack, so they must not be
 * dispatched after receiveClipboardText() returns. The calls block for the compositor's replies,
 * but not for the clipboard's owner, whose text is read later.
 */
#include "toolkit/clipboard/wayland_offer.h"

#include "toolkit/clipboard/clipboard_reader.h"

#include <QByteArray>
#include <QByteArrayList>

#include <wayland-client.h>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <map>

namespace {

// What the compositor tells a data device of ours in two round trips: the
// seat and the data device manager, then the offers and which of them is
// the clipboard's.
struct Device {
    wl_seat* seat = nullptr;
    wl_data_device_manager* manager = nullptr;
    // Each offer announced, with the forms it lists; the keys are also the list of what must be
    // destroyed at the end.
    std::map<wl_data_offer*, QByteArrayList> offers;
    bool told = false;
    wl_data_offer* selection = nullptr;
};

const wl_registry_listener globals{
    .global = [](void* data, wl_registry* registry, std::uint32_t name, const char* interface,
       std::uint32_t version) {
        auto* device = static_cast<Device*>(data);
        // The first seat announced is kept, and later ones are passed over.
        if (!device->seat && std::strcmp(interface, wl_seat_interface.name) == 0)
            device->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
        // Version 2 brings the release of a data device.
        if (!device->manager && version >= 2 &&
            std::strcmp(interface, wl_data_device_manager_interface.name) == 0)
            device->manager = static_cast<wl_data_device_manager*>(
                wl_registry_bind(registry, name, &wl_data_device_manager_interface, 2));
    },
    .global_remove = [](void*, wl_registry*, std::uint32_t) {},
};

const wl_data_offer_listener forms{
    .offer = [](void* data, wl_data_offer* offer,
                const char* form) { static_cast<Device*>(data)->offers[offer].append(form); },
    .source_actions = [](void*, wl_data_offer*, std::uint32_t) {},
    .action = [](void*, wl_data_offer*, std::uint32_t) {},
};

const wl_data_device_listener offers{
    .data_offer =
        [](void* data, wl_data_device*, wl_data_offer* offer) {
            // Makes the entry even for an offer that lists no forms, so that it is destroyed with
            // the others.
            static_cast<Device*>(data)->offers[offer];
            wl_data_offer_add_listener(offer, &forms, data);
        },
    .enter = [](void*, wl_data_device*, std::uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t,
                wl_data_offer*) {},
    .leave = [](void*, wl_data_device*) {},
    .motion = [](void*, wl_data_device*, std::uint32_t, wl_fixed_t, wl_fixed_t) {},
    .drop = [](void*, wl_data_device*) {},
    .selection =
        [](void* data, wl_data_device*, wl_data_offer* offer) {
            auto* device = static_cast<Device*>(data);
            // Set for a null offer too: an empty clipboard is an answer, unlike a compositor that
            // sent no selection event.
            device->told = true;
            device->selection = offer;
        },
};

// Plain text as GTK, X and Qt offer it.
const std::array<QByteArray, 3> textForms{ClipboardReader::Utf8TextFormat, "UTF8_STRING",
                                          "text/plain"};

} // namespace

ClipboardOffer receiveClipboardText(wl_display* display)
{
    // Our objects get their events in a queue of their own, which only these
    // round trips dispatch; Qt's go on as they are.
    wl_event_queue* queue = wl_display_create_queue(display);
    // The registry is created through a wrapper that is already on our queue, and what is bound
    // from it inherits that queue. Moved there only after its creation, it could have its first
    // events dispatched from the default queue.
    auto* ours = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(ours), queue);
    wl_registry* registry = wl_display_get_registry(ours);
    wl_proxy_wrapper_destroy(ours);

    Device device;
    wl_registry_add_listener(registry, &globals, &device);
    wl_display_roundtrip_queue(display, queue);
    wl_data_device* dataDevice = nullptr;
    if (device.seat && device.manager) {
        dataDevice = wl_data_device_manager_get_data_device(device.manager, device.seat);
        wl_data_device_add_listener(dataDevice, &offers, &device);
        wl_display_roundtrip_queue(display, queue);
    }

    ClipboardOffer text{.told = device.told, .pipe = std::nullopt};
    if (device.selection) {
        // The order of `textForms` decides, not the owner's: an offer of "text/plain" and
        // "UTF8_STRING" is read as "UTF8_STRING".
        const QByteArrayList& offered = device.offers[device.selection];
        for (const QByteArray& form : textForms) {
            int ends[2];
            if (offered.contains(form) && pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
                wl_data_offer_receive(device.selection, form.constData(), ends[1]);
                // libwayland sends a duplicate of the descriptor. Were ours left open, the reader
                // would never see the end of the text.
                close(ends[1]);
                text.pipe = ends[0];
                break;
            }
        }
    }

    // Offers that came since, of drags meanwhile, go too.
    wl_display_dispatch_queue_pending(display, queue);
    for (const auto& [offer, forms] : device.offers)
        wl_data_offer_destroy(offer);
    if (dataDevice)
        wl_data_device_release(dataDevice);
    if (device.manager)
        wl_data_device_manager_destroy(device.manager);
    if (device.seat)
        wl_seat_destroy(device.seat);
    wl_registry_destroy(registry);
    // Sends the buffered requests now, the one to write the text among them; otherwise they would
    // wait for some later flush.
    wl_display_flush(display);
    // Comes after the proxies that use the queue are destroyed.
    wl_event_queue_destroy(queue);
    return text;
}
