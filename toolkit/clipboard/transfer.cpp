/*
 * Gathers the bytes that a subclass hands to take() and answers once, when the subclass or the
 * silence timer calls finish().
 */
#include "toolkit/clipboard/transfer.h"

#include <algorithm>
#include <utility>

namespace {

// UTF-8 cut anywhere, without the character it cut in two.
QString fromUtf8Start(QByteArray bytes)
{
    // Steps back over the trailing continuation bytes to the last lead byte. For 61 E2 82, `start`
    // goes from 3 to 2, the lead E2 wants 3 bytes but only 2 are there, and the text is cut to 61.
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

Transfer::Transfer(qsizetype mostBytes, Answer answer)
    : mostBytes_(mostBytes),
      answer_(std::move(answer))
{
    silence_.setSingleShot(true);
    silence_.setTimerType(Qt::PreciseTimer);
    silence_.setInterval(ClipboardReader::Patience);
    connect(&silence_, &QTimer::timeout, this, [this] { finish(false); });
    silence_.start();
}

void Transfer::heard()
{
    silence_.start();
}

void Transfer::take(QByteArrayView part)
{
    bytes_.append(part.first(std::min(part.size(), room())));
}

void Transfer::finish(bool whole)
{
    if (!reading())
        return;
    silence_.stop();
    letGo();
    // Emptied before the call, so that reading() is false if the answer destroys this transfer,
    // and letGo() does not run twice.
    const Answer answer = std::exchange(answer_, nullptr);
    answer({latin1_ ? QString::fromLatin1(bytes_) : fromUtf8Start(bytes_), whole});
}
