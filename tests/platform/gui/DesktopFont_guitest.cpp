/*
 * Sets a larger application font for the length of a test and checks that the program's windows
 * take it up. The fixture changes the font after the base fixture is set up and before the test
 * body builds a window; the test then compares family and point size window by window. Two labels
 * are checked apart: they keep the family but must be larger.
 */
#include "app/gui/AboutWindow.h"
#include "app/gui/SettingsWindow.h"
#include "engine/BatchSession.h"
#include "engine/gui/CompletionWindow.h"
#include "engine/gui/ProgressWindow.h"
#include "probe/gui/TextWindow.h"
#include "support/AppFixture.h"

#include <QApplication>
#include <QLabel>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The desktop's font, larger than usual, for the time of a test.
class DesktopFont : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        m_usual = QApplication::font();
        QFont font = m_usual;
        font.setPointSizeF(m_usual.pointSizeF() + 3);
        QApplication::setFont(font);
    }
    void TearDown() override {
        // The application font is shared by the whole process, so leaving the larger one would
        // carry over into later tests.
        QApplication::setFont(m_usual);
        AppFixture::TearDown();
    }

    QFont m_usual;
};

} // namespace

// No window forces a face or size of its own; a title or hint is larger than the rest.
TEST_F(DesktopFont, EveryWindowWritesInTheDesktopsFont) {
    const QFont desktop = QApplication::font();
    auto completion = std::make_unique<CompletionWindow>([] { return QString(); });
    BatchSession batch;
    // Declared after completion and batch, which the progress window is given, so the windows are
    // destroyed before them.
    const std::unique_ptr<QWidget> windows[] = {
        std::make_unique<AboutWindow>(m_app.product), std::make_unique<TextWindow>(),
        std::make_unique<SettingsWindow>(m_app.settings),
        std::make_unique<ProgressWindow>(m_app.settings, completion.get(), batch)};
    const QList<const QWidget*> all = {completion.get(), windows[0].get(), windows[1].get(),
                                       windows[2].get(), windows[3].get()};
    for (const QWidget* window : all) {
        EXPECT_EQ(window->font().family(), desktop.family()) << window->objectName().toStdString();
        EXPECT_EQ(window->font().pointSizeF(), desktop.pointSizeF())
            << window->objectName().toStdString();
    }
    for (const QLabel* larger : {completion->findChild<QLabel*>(QStringLiteral("lblHint")),
                                 windows[0]->findChild<QLabel*>(QStringLiteral("lblTitle"))}) {
        // The lines below dereference the label, so a renamed one has to end the test here.
        ASSERT_NE(larger, nullptr);
        EXPECT_EQ(larger->font().family(), desktop.family());
        EXPECT_GT(larger->font().pointSizeF(), desktop.pointSizeF());
    }
}
