#pragma once

#include "toolkit/clipboard/transfer.h"

#include <QAbstractNativeEventFilter>

#include <xcb/xcb.h>

#include <memory>
#include <vector>

// A reading of a selection over X (ICCCM, section 2): the owner is asked for
// the forms it offers (TARGETS), then to write the text, in the first of
// those below that it offers, to a property of a window of ours; the server
// tells us in events when it has, and the property is read and deleted. A
// large text comes incrementally (INCR): each deletion asks the owner for the
// next part, and an empty part ends it.
class XTransfer : public Transfer, public QAbstractNativeEventFilter {
  public:
    XTransfer(xcb_connection_t* connection, ClipboardReader::Source source, qsizetype mostBytes,
              Answer answer);
    ~XTransfer() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  private:
    void ask(xcb_atom_t target);
    void selectionNotified(xcb_atom_t property);
    void chooseForm(xcb_atom_t property);
    void readPart();
    using Reply = std::unique_ptr<xcb_get_property_reply_t, void (*)(void*)>;
    Reply takeProperty();
    void append(const xcb_get_property_reply_t* reply);
    void letGo() override;

    xcb_connection_t* connection_;
    xcb_window_t window_;
    xcb_atom_t property_;
    xcb_atom_t incremental_;
    xcb_atom_t targets_;
    xcb_atom_t selection_;
    std::vector<xcb_atom_t> forms_;
    xcb_atom_t asked_ = XCB_ATOM_NONE;
    bool incrementally_ = false;
};
