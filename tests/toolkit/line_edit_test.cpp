#include "toolkit/line_edit.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

#include <vector>

namespace {

// A field after another control, as a screen reader meets it. Qt reports to
// screen readers only where one can listen: on a display with an
// accessibility bus (see tests/CMakeLists.txt).
class LineEditTest : public ::testing::Test {
  protected:
    LineEditTest()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(edit);
        previous = QAccessible::installUpdateHandler(&hear);
        heard.clear();
    }
    ~LineEditTest() override { QAccessible::installUpdateHandler(previous); }

    struct Heard {
        QAccessible::Event type;
        QObject* object;
    };
    static void hear(QAccessibleEvent* event) { heard.push_back({event->type(), event->object()}); }

    // Where in what was heard of the field the first event of the type is.
    std::ptrdiff_t first(QAccessible::Event type) const
    {
        for (std::size_t i = 0; i < heard.size(); ++i) {
            if (heard[i].type == type && heard[i].object == edit)
                return static_cast<std::ptrdiff_t>(i);
        }
        return -1;
    }

    int argc = 1;
    char name[14] = "toolkit_tests";
    char* argv[2] = {name, nullptr};
    QApplication application{argc, argv};
    QWidget window;
    QLineEdit* before = new QLineEdit("before", &window);
    LineEdit* edit = new LineEdit("1,29", &window);
    QAccessible::UpdateHandler previous = nullptr;
    static inline std::vector<Heard> heard;
};

// Tab selects the text, as in Qt's own field, but only after the focus is
// reported: a screen reader then says the field's name before its text.
TEST_F(LineEditTest, TabReportsTheFocusBeforeTheSelection)
{
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Qt learns over the session bus, in its own time, that a screen reader
    // listens; until then it reports nothing.
    ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }));
    before->setFocus();
    heard.clear();
    QTest::keyClick(&window, Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([this] { return edit->hasSelectedText(); }));
    EXPECT_EQ(edit->selectedText().toStdString(), "1,29");
    ASSERT_NE(first(QAccessible::Focus), -1);
    ASSERT_NE(first(QAccessible::TextSelectionChanged), -1);
    EXPECT_LT(first(QAccessible::Focus), first(QAccessible::TextSelectionChanged));

    // A click leaves the text as it was, unselected.
    before->setFocus();
    edit->deselect();
    QTest::mouseClick(edit, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(edit->hasSelectedText());
}

// The text is one extent for a screen reader, which reads it by extents.
TEST_F(LineEditTest, ScreenReadersReadTheWholeText)
{
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(edit)->textInterface();
    ASSERT_NE(text, nullptr);
    for (int offset = 0; offset <= 4; ++offset) {
        int start = -1;
        int end = -1;
        text->attributes(offset, &start, &end);
        EXPECT_EQ(start, 0) << offset;
        EXPECT_EQ(end, 4) << offset;
    }
    EXPECT_EQ(text->text(0, text->characterCount()).toStdString(), "1,29");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(edit)->text(QAccessible::Value).toStdString(),
              "1,29");
}

// A paste by key or from the menu puts the text in on one line, without the
// control characters that a screen reader stops at.
TEST_F(LineEditTest, PasteIsOneLineOfPrintableText)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto byKey = [](LineEdit* field) { QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier); };
    const auto fromMenu = [](LineEdit* field) {
        QContextMenuEvent request(QContextMenuEvent::Keyboard, {}, field->mapToGlobal(QPoint()));
        QApplication::sendEvent(field, &request);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        for (QAction* entry : menu->actions()) {
            if (entry->objectName() == "edit-paste")
                entry->trigger();
        }
        menu->close();
    };
    const struct {
        const char* name;
        void (*paste)(LineEdit*);
    } ways[] = {{"by key", byKey}, {"from the menu", fromMenu}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        edit->setText("1,29");
        edit->setFocus();
        edit->end(false);
        QApplication::clipboard()->setText(QStringLiteral("a\0b\r\nc\x1b"));
        way.paste(edit);
        EXPECT_TRUE(QTest::qWaitFor([this] { return edit->text() != "1,29"; }));
        EXPECT_EQ(edit->text().toStdString(), "1,29ab c");
    }
}

} // namespace
