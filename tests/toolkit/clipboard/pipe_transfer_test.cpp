#include "toolkit/clipboard/pipe_transfer.h"

#include "tests/qstring_print.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <optional>
#include <thread>

namespace {

// An owner that writes the text into a pipe, as a Wayland clipboard's does,
// and the reading of it.
class PipeTransferTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // As for the owner, the end of the reading shows as a failed write.
        std::signal(SIGPIPE, SIG_IGN);
        int ends[2];
        ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
        ASSERT_EQ(fcntl(ends[0], F_SETFL, O_NONBLOCK), 0);
        reading = ends[0];
        writing = ends[1];
    }
    void TearDown() override { closeOwnersEnd(); }

    void start(qsizetype mostBytes)
    {
        transfer.emplace(reading, mostBytes, [this](ClipboardReader::Text text) {
            answer = std::move(text);
        });
    }
    void write(QByteArrayView bytes) const
    {
        ASSERT_EQ(::write(writing, bytes.data(), static_cast<std::size_t>(bytes.size())),
                  bytes.size());
    }
    void closeOwnersEnd()
    {
        if (writing >= 0)
            close(writing);
        writing = -1;
    }
    bool answered(int milliseconds = 10'000)
    {
        return QTest::qWaitFor([this] { return answer.has_value(); }, milliseconds);
    }

    int argc = 1;
    char name[14] = "toolkit_tests";
    char* argv[2] = {name, nullptr};
    QCoreApplication application{argc, argv};
    int reading = -1;
    int writing = -1;
    std::optional<PipeTransfer> transfer;
    std::optional<ClipboardReader::Text> answer;
};

// The text in the parts the owner writes, whole once the owner closes its end.
TEST_F(PipeTransferTest, TakesThePartsUntilTheOwnerIsDone)
{
    start(1000);
    write("Abstand: 0,63 s\nGr\xc3");
    EXPECT_FALSE(answered(100));
    write("\xbc\xc3\x9f\x65");
    closeOwnersEnd();
    ASSERT_TRUE(answered());
    EXPECT_EQ(answer->text, "Abstand: 0,63 s\nGrüße");
    EXPECT_TRUE(answer->whole);
}

// No more than asked for, nor half a character; the owner learns that the
// rest is not wanted as its writing fails.
TEST_F(PipeTransferTest, TakesNoMoreThanAskedFor)
{
    start(100'001);
    int failure = 0;
    std::thread owner([this, &failure] {
        const QByteArray part = QByteArray("\xc3\xa4").repeated(4096);
        while (::write(writing, part.data(), static_cast<std::size_t>(part.size())) > 0) {
        }
        failure = errno;
    });
    const bool done = answered();
    owner.join();
    ASSERT_TRUE(done);
    EXPECT_EQ(answer->text, QString(50'000, u'ä'));
    EXPECT_FALSE(answer->whole);
    EXPECT_EQ(failure, EPIPE);
}

// An owner that falls silent ends the reading after the patience, with what
// it sent; the event loop runs meanwhile.
TEST_F(PipeTransferTest, AnOwnerFallenSilentEndsItAfterThePatience)
{
    int ticks = 0;
    QTimer ticking;
    QObject::connect(&ticking, &QTimer::timeout, [&ticks] { ++ticks; });
    ticking.start(10);
    QElapsedTimer waited;
    waited.start();
    start(1000);
    write("Abstand");
    ASSERT_TRUE(answered());
    EXPECT_GE(waited.elapsed(), ClipboardReader::Patience.count());
    EXPECT_EQ(answer->text, "Abstand");
    EXPECT_FALSE(answer->whole);
    EXPECT_GT(ticks, 100);
}

} // namespace
