/*
 * Builds a main window over generated preset files and gives tests short ways to fill, read and
 * select its file list. SetUp only writes the files and registers the destinations; a test or
 * derived fixture must then call openMainWindow before any helper that uses main. The window's
 * dialogs are routed through links to the scripted desktop, and video information texts are
 * collected in videoInfoShown. Row numbers passed to or returned by the helpers start at 1, while
 * the view's own start at 0.
 */
#pragma once

#include "mainwindow/FileListModel.h"
#include "mainwindow/gui/MainWindow.h"
#include "probe/VideoInfo.h"
#include "support/AppFixture.h"
#include "support/ListView.h"
#include "support/ScriptedDesktop.h"

#include "support/NamedChild.h"
#include <QDir>
#include <QFile>
#include <QTreeView>
#include <memory>

// A main window over a program folder of the test's own with three destinations: "Phone"
// (presets "Small" and "Large"), "MP3 Audio" (one preset) and "Broken" (a library file that
// lacks its extension). Dialogs and messages go to the scripted desktop.
class MainWindowFixture : public AppFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Creates and loads the main window (its load step selects the first destination).
    void openMainWindow();
    // Puts records named after paths into the file list; row 1 becomes current and selected.
    void putFiles(const QStringList& paths);
    // Paths of the file list, in order.
    QStringList listedPaths() const;
    // Rows (from 1) selected in listFiles, and the current row.
    QList<int> selectedRows() const;
    int currentRow() const;
    void selectRows(const QList<int>& rows, int current);

    ScriptedDesktop desktop;
    // Empty until openMainWindow has run; the list helpers dereference it without a check.
    std::unique_ptr<MainWindow> main;
    QStringList videoInfoShown; // texts handed to the video information window
};

// Inline because this header is included by several test sources. On a failed open, ASSERT_TRUE
// leaves this helper only, and SetUp goes on.
inline void writeFixtureFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

inline void MainWindowFixture::SetUp() {
    AppFixture::SetUp();
    // Stores the folder in the application state and keeps a reference to that same string. The
    // path ends in a slash, so names can be appended directly.
    const QString& program = m_app.folders.programFolder = path(QStringLiteral("program/"));
    QDir().mkpath(program + QStringLiteral("Profiles"));
    // Large has its own ext, m4v, beside the set's mp4, and differs from Small in each of its
    // settings, so a test can tell which preset was applied.
    writeFixtureFile(program + QStringLiteral("Profiles/phone.xml"), R"(<?xml version="1.0"?>
<ProfileSet><acodec>aac</acodec><vcodec>libx264</vcodec><ext>mp4</ext>
<Profile><Name>Small</Name><FrameWidth>320</FrameWidth><FrameHeight>240</FrameHeight>
 <FrameRate>29.97</FrameRate><VideoBitrate>400000</VideoBitrate><AudioFormat>128000</AudioFormat>
 <AudioChannels>2</AudioChannels><AudioFrequency>44100</AudioFrequency><AspRatio>4:3</AspRatio>
 <AdjustVolume>100%</AdjustVolume><DisbaleAudio>False</DisbaleAudio></Profile>
<Profile><Name>Large</Name><FrameWidth>640</FrameWidth><FrameHeight>480</FrameHeight>
 <FrameRate>30</FrameRate><VideoBitrate>2400000</VideoBitrate><AudioFormat>16000</AudioFormat>
 <AudioChannels>1</AudioChannels><AudioFrequency>22050</AudioFrequency><AspRatio>16:9</AspRatio>
 <AdjustVolume>150%</AdjustVolume><DisbaleAudio>True</DisbaleAudio><ext>m4v</ext></Profile>
</ProfileSet>
)");
    writeFixtureFile(program + QStringLiteral("Profiles/mp3.xml"), R"(<?xml version="1.0"?>
<ProfileSet><acodec>libmp3lame</acodec><vcodec>mpeg4</vcodec><ext>mp3</ext>
<Profile><Name>Good</Name><FrameWidth>320</FrameWidth><FrameHeight>240</FrameHeight>
 <FrameRate>25</FrameRate><VideoBitrate>200000</VideoBitrate><AudioFormat>192000</AudioFormat>
 <AudioChannels>2</AudioChannels><AudioFrequency>48000</AudioFrequency><AspRatio>4:3</AspRatio>
 <AdjustVolume>100%</AdjustVolume><DisbaleAudio>False</DisbaleAudio></Profile>
</ProfileSet>
)");
    writeFixtureFile(program + QStringLiteral("Profiles/broken.xml"),
                     "<ProfileSet><acodec>aac</acodec><vcodec>mpeg4</vcodec></ProfileSet>");
    // These names tie each destination to its file, and must be registered before the window is
    // loaded.
    m_app.product.destinationFiles.add(QStringLiteral("Phone"), QStringLiteral("phone.xml"));
    m_app.product.destinationFiles.add(QStringLiteral("MP3 Audio"), QStringLiteral("mp3.xml"));
    m_app.product.destinationFiles.add(QStringLiteral("Broken"), QStringLiteral("broken.xml"));
}

// By member order videoInfoShown would be destroyed before main. The reset ends the window, and
// with it the link that appends to that list, while everything it refers to still exists.
inline void MainWindowFixture::TearDown() {
    main.reset();
}

inline void MainWindowFixture::openMainWindow() {
    main = std::make_unique<MainWindow>(m_app);
    main->load();
    MainWindowLinks links;
    // The leading :: picks the free function desktop(), which the member of the same name would
    // otherwise hide.
    links.openFiles = [](const QString& title, const QList<FileDialogFilter>& filters,
                         const QString& initDir, int filterIndex) {
        return ::desktop().chooseOpenFiles(title, filters, initDir, filterIndex);
    };
    links.selectFolder = [](const QString& prompt) {
        return ::desktop().chooseFolder(prompt, QString());
    };
    // Captures the fixture, so the window must not outlive it. The second argument is ignored;
    // only the text is kept.
    links.showVideoInfo = [this](const QString& text, const QString&) {
        videoInfoShown.append(text);
    };
    main->setLinks(std::move(links));
}

// Adds to what is already listed; a caller that wants a fresh list calls removeAll first. The
// records are made by hand without a probe, and rawInfo is derived from the path: /v/b gives "info
// of /v/b", which tells tests whose information was shown.
inline void MainWindowFixture::putFiles(const QStringList& paths) {
    for (const QString& p : paths) {
        auto info = std::make_shared<VideoInfo>();
        info->filePath = p;
        info->duration = std::chrono::seconds(1);
        info->bytes = 1024;
        info->rawInfo = QStringLiteral("info of ") + p;
        main->fileList().append(info);
    }
    // One refresh after all records are in, since the rows are rebuilt from them.
    main->refreshFileList();
}

inline QStringList MainWindowFixture::listedPaths() const {
    QStringList result;
    for (const VideoInfoPtr& info : main->fileList().records())
        result.append(info->filePath);
    // The rows always show the records.
    QStringList rows;
    for (int i = 0; i < ListView::rows(named<QTreeView>(*main, "listFiles")); ++i)
        rows.append(ListView::text(named<QTreeView>(*main, "listFiles"), i));
    // EXPECT_EQ and not ASSERT_EQ: the latter returns without a value and would not compile in a
    // function with a result. Every call thus also checks the view against the records.
    EXPECT_EQ(rows, result);
    return result;
}

inline QList<int> MainWindowFixture::selectedRows() const {
    QList<int> rows;
    for (int i = 0; i < ListView::rows(named<QTreeView>(*main, "listFiles")); ++i)
        if (ListView::isSelected(named<QTreeView>(*main, "listFiles"), i))
            rows.append(i + 1);
    return rows;
}

inline int MainWindowFixture::currentRow() const {
    const QModelIndex index = named<QTreeView>(*main, "listFiles")->currentIndex();
    // The view's index 2 is reported as 3, which leaves 0 free to mean that there is no current
    // row.
    return index.isValid() ? index.row() + 1 : 0;
}

inline void MainWindowFixture::selectRows(const QList<int>& rows, int current) {
    QItemSelectionModel* selection = named<QTreeView>(*main, "listFiles")->selectionModel();
    const QAbstractItemModel* model = named<QTreeView>(*main, "listFiles")->model();
    selection->clearSelection();
    // NoUpdate moves the current row without touching the selection, so a test can make a row
    // current that is not selected. A current of 0 gives an invalid index, which clears the
    // current row.
    selection->setCurrentIndex(current > 0 ? model->index(current - 1, 0) : QModelIndex(),
                               QItemSelectionModel::NoUpdate);
    // Select adds to the rows chosen so far, and Rows extends each one over all columns. Numbers
    // must lie between 1 and the row count.
    for (int row : rows)
        selection->select(model->index(row - 1, 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
}
