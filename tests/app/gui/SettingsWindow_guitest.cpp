/*
 * Drives the settings dialog through its named widgets and compares three places: what the dialog
 * shows, what the settings object holds and what the file on disk contains. The helpers find
 * widgets by object name or button id and read the file without going through the settings object.
 * The tests cover the first opening, storing on OK, discarding on Cancel while the dialog keeps
 * its selection, and stored values that the lists do not offer.
 */
#include "app/Configuration.h"
#include "app/gui/SettingsWindow.h"
#include "settings/IniValue.h"
#include "support/AppFixture.h"
#include "support/ModalClick.h"
#include "support/ScriptedDesktop.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

class SettingsDialogTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        QDir().mkpath(m_app.folders.userFolder);
    }

    // Reads from the file, so a value held only in memory does not satisfy a check. The fallback
    // is a text that none of the expectations uses.
    QString stored(const char* section, const char* key) const {
        return IniValue::readProfileString(QString::fromLatin1(section), QString::fromLatin1(key),
                                           QStringLiteral("<none>"), m_app.settings.filePath());
    }
    static QComboBox* combo(const SettingsWindow& dialog, const char* name) {
        return dialog.findChild<QComboBox*>(QString::fromLatin1(name));
    }
    // The index is the button's id in the group and matches the stored setting: 0 renames, 1
    // overwrites.
    static QAbstractButton* option(const SettingsWindow& dialog, int index) {
        return dialog.findChild<QButtonGroup*>(QStringLiteral("opRename"))->button(index);
    }
    static void click(const SettingsWindow& dialog, const char* name) {
        dialog.findChild<QPushButton*>(QString::fromLatin1(name))->click();
    }

    ScriptedDesktop seam;
};

} // namespace

TEST_F(SettingsDialogTest, FirstRunOpensWithRenameNormalAndDoNothing) {
    Configuration::loadSettings(m_app.settings);
    SettingsWindow dialog(m_app.settings);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Progrom Settings"));
    EXPECT_TRUE(option(dialog, 0)->isChecked());
    EXPECT_FALSE(option(dialog, 1)->isChecked());
    EXPECT_EQ(combo(dialog, "cmbPriority")->currentText(), QStringLiteral("Normal"));
    EXPECT_EQ(combo(dialog, "cmbDone")->currentText(), QStringLiteral("Do nothing"));
}

TEST_F(SettingsDialogTest, OkStoresTheChoicesAndWritesAllSixKeys) {
    // The rows store 1, 4, 3 and then 0, 0, 1. No column repeats its value, so a choice left over
    // from the first pass fails the second.
    const struct {
        int option;
        const char* rename;
        int priority;
        int done;
    } cases[] = {{1, "1", 4, 3}, {0, "0", 0, 1}};
    for (const auto& c : cases) {
        // A file from the earlier pass could satisfy the checks below, so it is removed first.
        QFile::remove(m_app.settings.filePath());
        // The test touches no widget for these three; OK must write them along with the dialog's
        // own choices.
        m_app.settings.setOutputFolder(QStringLiteral("/srv/videos"));
        m_app.settings.setDestinationIndex(3);
        m_app.settings.setRunCount(7);
        // Starts from the opposite of the wanted option, 1 - 1 = 0 or 1 - 0 = 1, so the click has
        // to change the setting.
        m_app.settings.setOverwriteExisting(static_cast<qint16>(1 - c.option));
        SettingsWindow dialog(m_app.settings);
        option(dialog, c.option)->click();
        combo(dialog, "cmbPriority")->setCurrentIndex(c.priority);
        combo(dialog, "cmbDone")->setCurrentIndex(c.done);
        // Shown first, because a dialog that was never shown would pass the visibility check too.
        dialog.show();
        click(dialog, "btnOK");
        SCOPED_TRACE(c.rename);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(m_app.settings.overwriteExisting(), c.option);
        EXPECT_EQ(m_app.settings.priorityIndex(), c.priority);
        EXPECT_EQ(m_app.settings.whenDoneIndex(), c.done);
        EXPECT_EQ(stored("Settings", "Rename"), QString::fromLatin1(c.rename));
        EXPECT_EQ(stored("Settings", "Process"), QString::number(c.priority));
        EXPECT_EQ(stored("Settings", "Done"), QString::number(c.done));
        EXPECT_EQ(stored("GUI", "Output"), QStringLiteral("/srv/videos"));
        EXPECT_EQ(stored("GUI", "DestIndex"), QStringLiteral("3"));
        EXPECT_EQ(stored("GUI", "RunCount"), QStringLiteral("7"));
    }
}

TEST_F(SettingsDialogTest, CancelKeepsSettingsAndFileButTheDialogKeepsTheSelection) {
    Configuration::loadSettings(m_app.settings);
    QFile file(m_app.settings.filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    SettingsWindow dialog(m_app.settings);
    // Arranged before exec(), which blocks until the dialog ends.
    clickWhenShown(&dialog, QStringLiteral("btnCancel"),
                   [&] { combo(dialog, "cmbPriority")->setCurrentIndex(4); });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(m_app.settings.priorityIndex(), 2);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    file.close();

    // Opened again: the changed selection is there, and OK stores it.
    QString shownAgain;
    // Uses the same dialog object, since the changed selection lives in its widgets while the
    // settings still hold 2.
    clickWhenShown(&dialog, QStringLiteral("btnOK"),
                   [&] { shownAgain = combo(dialog, "cmbPriority")->currentText(); });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(shownAgain, QStringLiteral("Idle"));
    EXPECT_EQ(m_app.settings.priorityIndex(), 4);
    EXPECT_EQ(stored("Settings", "Process"), QStringLiteral("4"));
}

TEST_F(SettingsDialogTest, HandEditedValuesOutsideTheListsOpenOnTheDefaults) {
    m_app.settings.setOverwriteExisting(5); // any nonzero value means overwrite
    m_app.settings.setPriorityIndex(7);
    m_app.settings.setWhenDoneIndex(12);
    SettingsWindow dialog(m_app.settings);
    EXPECT_TRUE(option(dialog, 1)->isChecked());
    EXPECT_EQ(combo(dialog, "cmbPriority")->currentText(), QStringLiteral("Normal"));
    EXPECT_EQ(combo(dialog, "cmbDone")->currentText(), QStringLiteral("Do nothing"));
}
