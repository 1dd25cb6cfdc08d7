#include "app/gui/GuiLifecycle.h"
#include "support/MarkingTranslator.h"
#include "support/ScriptedDesktop.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QSet>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// Every window of the program, by object name.
const char* const kWindows[] = {"MainWindow",  "AdvancedEditor", "CompletionWindow", "ProgressWindow",
                                "AboutWindow", "TextWindow",         "SettingsWindow"};

// Texts that are data, not ours: the product's name from its information file, destination and
// preset names from the preset files, and the editor's values, which it reads back into the
// preset as they are written ("Keep Original", "2 (Stereo)", "True").
const QSet<QString> kData = {
    QStringLiteral("MainWindow/MainWindow/title"),
    QStringLiteral("AboutWindow/lblTitle/text"),
    QStringLiteral("MainWindow/cmbDestination/item"),
    QStringLiteral("MainWindow/cmbPresets/item"),
    QStringLiteral("AdvancedEditor/cmbVideoSize/item"),
    QStringLiteral("AdvancedEditor/cmbVideoBitrate/item"),
    QStringLiteral("AdvancedEditor/cmbFrameRate/item"),
    QStringLiteral("AdvancedEditor/cmbAspRatio/item"),
    QStringLiteral("AdvancedEditor/cmbAudioBitrate/item"),
    QStringLiteral("AdvancedEditor/cmbSampleRate/item"),
    QStringLiteral("AdvancedEditor/cmbChannels/item"),
    QStringLiteral("AdvancedEditor/cmbVolume/item"),
    QStringLiteral("AdvancedEditor/cmbDisableAudio/item"),
};

QWidget* windowNamed(const char* name) {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String(name))
            return window;
    return nullptr;
}

bool ownWindow(const QWidget* window) {
    for (const char* name : kWindows)
        if (window->objectName() == QLatin1String(name))
            return true;
    return false;
}

// Collects each shown text of a window's widgets and actions: what is marked and what is not.
class TextWalk {
  public:
    explicit TextWalk(const QString& window) : m_window(window) {}

    void widget(QWidget* w) {
        const QString name = w->objectName();
        if (w->isWindow())
            text(name, QStringLiteral("title"), w->windowTitle());
        text(name, QStringLiteral("toolTip"), w->toolTip());
        text(name, QStringLiteral("accessibleName"), w->accessibleName());
        if (auto* label = qobject_cast<QLabel*>(w))
            text(name, QStringLiteral("text"), label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            text(name, QStringLiteral("text"), button->text());
        if (auto* group = qobject_cast<QGroupBox*>(w))
            text(name, QStringLiteral("title"), group->title());
        if (auto* list = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < list->count(); ++i)
                text(name, QStringLiteral("item"), list->itemText(i));
        if (auto* tree = qobject_cast<QTreeView*>(w))
            for (int i = 0; tree->model() && i < tree->model()->columnCount(); ++i)
                text(name, QStringLiteral("header"),
                     tree->model()->headerData(i, Qt::Horizontal).toString());
        if (auto* list = qobject_cast<QListWidget*>(w))
            for (int i = 0; i < list->count(); ++i)
                text(name, QStringLiteral("item"), list->item(i)->text());
        for (QAction* action : w->actions()) {
            text(action->objectName(), QStringLiteral("text"), action->text());
            text(action->objectName(), QStringLiteral("toolTip"), action->toolTip());
        }
    }

    QStringList marked;
    QStringList unmarked;

  private:
    void text(const QString& object, const QString& property, const QString& value) {
        if (value.isEmpty() || kData.contains(m_window + u'/' + object + u'/' + property))
            return;
        if (MarkingTranslator::marks(value))
            marked.append(value);
        else
            unmarked.append(m_window + u'/' + object + u'/' + property + QStringLiteral(": ") +
                            value);
    }

    QString m_window;
};

class TranslatedWindows : public ::testing::Test {
  protected:
    void SetUp() override { QCoreApplication::installTranslator(&m_translator); }
    void TearDown() override {
        m_lifecycle.releaseMainWindow();
        QCoreApplication::removeTranslator(&m_translator);
    }

    MarkingTranslator m_translator;
    ScriptedDesktop m_desktop;
    GuiLifecycle m_lifecycle;
};

} // namespace

// With a translation installed, every text that the program's windows show comes from it:
// titles, labels, buttons, group titles, menu and toolbar entries, tooltips, accessible names,
// list headers and our own list entries.
TEST_F(TranslatedWindows, EveryTextOfEveryWindowAsksForItsTranslation) {
    ASSERT_TRUE(m_lifecycle.startApplication(QStringLiteral(QUORVANE_PROGRAM_DIR)));
    QStringList marked;
    for (const char* name : kWindows) {
        QWidget* window = windowNamed(name);
        ASSERT_TRUE(window) << name;
        TextWalk walk(QString::fromLatin1(name));
        walk.widget(window);
        // A dialog owned by this window is walked as a window of its own; its menus are not.
        for (QWidget* child : window->findChildren<QWidget*>())
            if (child->window() == window || !ownWindow(child->window()))
                walk.widget(child);
        EXPECT_TRUE(walk.unmarked.isEmpty()) << walk.unmarked.join(u'\n').toStdString();
        marked += walk.marked;
    }
    // The walk reached each kind of text: a menu entry, an action's tooltip, a list header, an
    // entry of our own list, an accessible name and a title taking a value.
    for (const char* text : {"Remove all", "Visit our home site.", "Video File", "Below normal",
                             "Current file", "Version %1"}) {
        const QString expected = QString::fromUtf8(text);
        const bool seen = std::any_of(marked.begin(), marked.end(), [&](const QString& shown) {
            return shown.startsWith(u'\u2039' + expected.section(u'%', 0, 0));
        });
        EXPECT_TRUE(seen) << text;
    }
}
