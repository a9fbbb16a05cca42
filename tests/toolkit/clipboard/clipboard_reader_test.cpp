#include "toolkit/clipboard/clipboard_reader.h"

#include "tests/qstring_print.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <xcb/xcb.h>

#include <optional>
#include <string>

namespace {

// On X, with other programs owning the clipboard.
class ClipboardReaderTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "reads the clipboard over X";
    }

    // xclip owns the clipboard with `text` in the form `target`, and serves it.
    static void offer(const QByteArray& text, const char* target)
    {
        QSignalSpy owned(QGuiApplication::clipboard(), &QClipboard::changed);
        QProcess xclip;
        xclip.start("xclip", {"-selection", "clipboard", "-t", target, "-i"});
        xclip.write(text);
        xclip.closeWriteChannel();
        // xclip goes on in the background once it owns the clipboard.
        ASSERT_TRUE(xclip.waitForFinished(5000));
        ASSERT_TRUE(owned.wait(5000));
    }

    std::optional<ClipboardReader::Text> read(qsizetype most)
    {
        std::optional<ClipboardReader::Text> answer;
        reader.read(ClipboardReader::Source::Clipboard, most,
                    [&](const ClipboardReader::Text& text) { answer = text; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 10'000));
        return answer;
    }

    int argc = 1;
    char name[14] = "toolkit_tests";
    char* argv[2] = {name, nullptr};
    QApplication application{argc, argv};
    ClipboardReader reader;
};

// The text as its owner offers it, or its start: at least as much as asked
// for, no half character; a small text comes in one step, a large in many.
TEST_F(ClipboardReaderTest, ReadsTheTextOrItsStart)
{
    const QString large = QString::fromUtf8("Straße ä\n").repeated(200'000); // INCR from xclip
    const struct {
        const char* name;
        QByteArray offered;
        const char* target;
        qsizetype most;
        QString text;
        bool whole;
    } cases[] = {
        {"UTF-8", "Abstand: 0,63 s\nä€😀", "UTF8_STRING", 100, "Abstand: 0,63 s\nä€😀", true},
        {"GTK's form", "ä", "text/plain;charset=utf-8", 100, "ä", true},
        {"Latin-1", "\xe4", "STRING", 100, "ä", true},
        {"no text", "x", "image/png", 100, "", true},
        {"the start, no half character", QByteArray("\xc3\xa4").repeated(50), "UTF8_STRING", 5,
         QString("ä").repeated(50), false},
        {"large", large.toUtf8(), "UTF8_STRING", 3 * large.size(), large, true},
        {"the start of a large one", large.toUtf8(), "UTF8_STRING", 100'000, large, false},
    };
    for (const auto& owned : cases) {
        SCOPED_TRACE(owned.name);
        offer(owned.offered, owned.target);
        const auto answer = read(owned.most);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->whole, owned.whole);
        if (owned.whole) {
            EXPECT_EQ(answer->text, owned.text);
        } else {
            EXPECT_GE(answer->text.size(), owned.most);
            EXPECT_TRUE(owned.text.startsWith(answer->text));
        }
    }
}

// An owner that never answers ends the reading after the patience, with
// nothing; the event loop runs meanwhile.
TEST_F(ClipboardReaderTest, AnOwnerThatNeverAnswers)
{
    xcb_connection_t* silent = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(silent), 0);
    const xcb_window_t owner = xcb_generate_id(silent);
    xcb_create_window(silent, XCB_COPY_FROM_PARENT, owner,
                      xcb_setup_roots_iterator(xcb_get_setup(silent)).data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const char clipboard[] = "CLIPBOARD";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        silent, xcb_intern_atom(silent, false, sizeof clipboard - 1, clipboard), nullptr);
    xcb_set_selection_owner(silent, owner, atom->atom, XCB_CURRENT_TIME);
    free(atom);
    free(xcb_get_input_focus_reply(silent, xcb_get_input_focus(silent), nullptr));

    int turns = 0;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] { ++turns; });
    ticks.start(10);
    QElapsedTimer waited;
    waited.start();
    const auto answer = read(100);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->text, "");
    EXPECT_FALSE(answer->whole);
    EXPECT_GE(waited.elapsed(), ClipboardReader::Patience.count());
    EXPECT_GT(turns, 50);
    xcb_disconnect(silent);
}

} // namespace
