/*
 * Checks the texts of the About window and what its system information button does when a tool is
 * on the PATH and when none is. The tests reach labels and buttons by object name, and read
 * messages from the scripted desktop instead of a real box. PATH belongs to the whole process, so
 * the fixture saves it before a test and restores it afterwards.
 */
#include "app/gui/AboutWindow.h"
#include "support/AppFixture.h"
#include "support/ScriptedDesktop.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class AboutWindowTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        m_path = qgetenv("PATH");
    }
    void TearDown() override {
        qputenv("PATH", m_path);
        AppFixture::TearDown();
    }
    // The label must exist: findChild gives null for an unknown name, and the result is used
    // unchecked.
    static QString labelText(const AboutWindow& window, const char* name) {
        return window.findChild<QLabel*>(QString::fromLatin1(name))->text();
    }

    ScriptedDesktop seam;
    QByteArray m_path;
};

} // namespace

TEST_F(AboutWindowTest, NamesTheProductAndVersionAtEveryShowing) {
    m_app.product.name = QStringLiteral("Quorvane");
    m_app.product.version = QStringLiteral("1.3.1");
    AboutWindow window(m_app.product);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("About Quorvane"));
    EXPECT_EQ(labelText(window, "lblTitle"), QStringLiteral("Quorvane"));
    EXPECT_EQ(labelText(window, "lblVersion"), QStringLiteral("Version 1.3.1"));
    EXPECT_EQ(window.findChild<QPushButton*>(QStringLiteral("cmdSysInfo"))->text(),
              QStringLiteral("&System Info..."));
    EXPECT_TRUE(labelText(window, "lblLicense")
                    .contains(QStringLiteral("GNU General Public License, version 3 or (at your "
                                             "option) any later version")));
    EXPECT_TRUE(labelText(window, "lblCredits").contains(QStringLiteral("FFmpeg")));

    window.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    // The same window must pick up the new version when shown, so it can't rely on texts filled in
    // at construction.
    m_app.product.version = QStringLiteral("1.4");
    window.show();
    EXPECT_EQ(labelText(window, "lblVersion"), QStringLiteral("Version 1.4"));
    window.hide();
}

TEST_F(AboutWindowTest, WithoutAnInformationToolSaysSoAndStaysOpen) {
    // Leaves no folder to search, whatever tools the machine has.
    qputenv("PATH", QByteArray());
    AboutWindow window(m_app.product);
    window.show();
    window.findChild<QPushButton*>(QStringLiteral("cmdSysInfo"))->click();
    ASSERT_EQ(seam.messages.size(), 1);
    EXPECT_EQ(seam.messages.at(0).text,
              QStringLiteral("System Information Is Unavailable At This Time"));
    EXPECT_TRUE(window.isVisible());
    window.hide();
}

TEST_F(AboutWindowTest, StartsTheFirstInformationToolFoundOnThePath) {
    const QString marker = path(QStringLiteral("started"));
    const QString tool = path(QStringLiteral("hardinfo"));
    {
        // Closed at the end of the block, so the script is complete before it is run.
        QFile script(tool);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\necho started > '" + marker.toUtf8() + "'\n");
    }
    // A file without the execute permission wouldn't be found as a program.
    QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The PATH now holds just the test's folder, so an installed tool can't be picked instead. The
    // script still runs, since it names /bin/sh in full and echo is built into the shell.
    qputenv("PATH", QFileInfo(tool).absolutePath().toUtf8());

    AboutWindow window(m_app.product);
    window.findChild<QPushButton*>(QStringLiteral("cmdSysInfo"))->click();
    EXPECT_TRUE(seam.messages.isEmpty());
    // The tool runs detached; wait for the mark it leaves.
    for (int i = 0; i < 1500 && !QFileInfo::exists(marker); ++i)
        QTest::qWait(20);
    // The wait gives up after 1500 rounds of 20 ms, about 30 seconds, and then this check fails.
    EXPECT_TRUE(QFileInfo::exists(marker));
}
