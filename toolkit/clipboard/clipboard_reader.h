#pragma once

#include <QObject>
#include <QString>

class QMimeData;
class Transfer;

#include <chrono>
#include <functional>
#include <memory>

// Reads the text of the clipboard, or of the selection that the middle mouse
// button pastes, without waiting for its owner: the answer comes from the
// event loop once the owner has sent the text, or the start of it. On X the
// text comes over the display connection, and on Wayland the clipboard's
// through a pipe from its owner where the compositor tells a new data device
// what the clipboard holds, in as many steps as the owner takes, and no more
// of it than asked for; an owner that falls silent for `Patience` ends the
// reading with what it sent. Elsewhere, and where the program owns the
// clipboard, the platform's clipboard answers, once it has read the text.
class ClipboardReader : public QObject {
  public:
    enum class Source { Clipboard, Selection };
    struct Text {
        QString text;
        // Whether it is all that the owner offered.
        bool whole = true;
    };
    static constexpr std::chrono::milliseconds Patience{2000};
    // Plain text as GTK offers it.
    static constexpr char Utf8TextFormat[] = "text/plain;charset=utf-8";

    // The text that `data` offers, as plain text or in GTK's form.
    static QString textOf(const QMimeData* data);

    ClipboardReader();
    ~ClipboardReader() override;

    // Reads at least the first `most` characters, where there are as many. A
    // new read ends the one before it, which then never answers.
    void read(Source source, qsizetype most, std::function<void(Text)> answer);

  private:
    std::unique_ptr<Transfer> transfer_;
};
