#pragma once

#include "toolkit/clipboard/clipboard_reader.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <functional>

// One reading of the text that the owner of a clipboard sends, in as many
// parts as it takes it, up to a number of bytes. An owner that falls silent
// for `ClipboardReader::Patience` ends the reading with what it sent.
class Transfer : public QObject {
  public:
    using Answer = std::function<void(ClipboardReader::Text)>;

  protected:
    Transfer(qsizetype mostBytes, Answer answer);

    // Another part came: the wait starts anew.
    void heard();
    // How many more bytes are taken.
    qsizetype room() const { return mostBytes_ - bytes_.size(); }
    // Takes as much of a part as there is room for.
    void take(QByteArrayView part);
    void takeAsLatin1() { latin1_ = true; }
    bool reading() const { return static_cast<bool>(answer_); }
    // Ends the reading, letting the owner go, and answers with what came;
    // `whole` says whether that was all of it.
    void finish(bool whole);

  private:
    // Ends the exchange with the owner; called once.
    virtual void letGo() = 0;

    qsizetype mostBytes_;
    Answer answer_;
    QByteArray bytes_;
    bool latin1_ = false;
    QTimer silence_;
};
