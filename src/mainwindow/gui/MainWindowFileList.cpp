// The main window's input file list: the file list model and its view listFiles.
#include "mainwindow/gui/MainWindow.h"

#include "base/VisibleText.h"
#include "engine/Conversion.h"
#include "mainwindow/FileListModel.h"
#include "mainwindow/FileListRules.h"
#include "mainwindow/FilterList.h"
#include "mainwindow/LastOutcome.h"
#include "mainwindow/MediaFolder.h"
#include "mainwindow/gui/FileListIcons.h"
#include "platform/DesktopSeam.h"
#include "presets/gui/AdvancedEditor.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

QPushButton* listButton(const char* name, const QString& caption, const QString& tooltip) {
    auto* button = new QPushButton(caption);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(tooltip);
    return button;
}

// Local files and folders among dropped addresses, in drop order; remote addresses are left out.
QStringList droppedPaths(const QMimeData* data) {
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo info(url.toLocalFile());
        if (info.isFile() || info.isDir())
            paths.append(url.toLocalFile());
    }
    return paths;
}

// The patterns of the open dialog's types: a folder adds only what the dialog would offer.
QStringList mediaPatterns() {
    return filterPatterns(videoFileFilter());
}

} // namespace

void MainWindow::buildFileList() {
    groupInputFiles = new QGroupBox(tr("Input Files"));
    groupInputFiles->setObjectName(QStringLiteral("groupInputFiles"));
    listFiles = new QTreeView;
    listFiles->setObjectName(QStringLiteral("listFiles"));
    auto* shown = new FileListIcons(listFiles);
    shown->setSourceModel(m_files);
    listFiles->setModel(shown);
    listFiles->setRootIsDecorated(false);
    listFiles->setUniformRowHeights(true);
    listFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    listFiles->setTextElideMode(Qt::ElideMiddle);
    listFiles->setMinimumSize(kListUsual);
    listFiles->header()->setStretchLastSection(false);
    listFiles->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    listFiles->header()->resizeSection(1, 80);
    listFiles->header()->resizeSection(2, 80);
    listFiles->setMouseTracking(true);
    listFiles->setAcceptDrops(true);
    listFiles->viewport()->setAcceptDrops(true);
    listFiles->installEventFilter(this);
    listFiles->viewport()->installEventFilter(this);

    btnAdd = listButton("btnAdd", tr("Add..."), tr("Add your video files"));
    btnAddFolder = listButton("btnAddFolder", tr("Add Folder..."),
                              tr("Add the video files of a folder and its subfolders"));
    btnRemove = listButton("btnRemove", tr("Remove"), tr("Remove selected files"));
    btnEdit = listButton("btnEdit", tr("Video Info"), tr("Edit/Clip/Preview selected video file"));
    btnUp = listButton("btnUp", QString(), tr("Move up"));
    btnDown = listButton("btnDown", QString(), tr("Move Down"));
    for (QPushButton* arrow : {btnUp, btnDown}) {
        arrow->setIconSize(QSize(20, 20));
        arrow->setAccessibleName(arrow->toolTip());
    }

    menuFile = new QMenu(skinArea);
    menuFile->setObjectName(QStringLiteral("menuFile"));
    menuAdd = menuFile->addAction(tr("&Add video files ..."));
    menuAdd->setObjectName(QStringLiteral("menuAdd"));
    menuAddFolder = menuFile->addAction(tr("Add a &folder ..."));
    menuAddFolder->setObjectName(QStringLiteral("menuAddFolder"));
    menuRemove = menuFile->addAction(tr("Remove selected files"));
    menuRemove->setObjectName(QStringLiteral("menuRemove"));
    // Shown in the menu only: the list's own key handling removes the selected files.
    menuRemove->setShortcut(QKeySequence(Qt::Key_Delete));
    menuRemove->setShortcutContext(Qt::WidgetShortcut);
    menuRemoveAll = menuFile->addAction(tr("Remove all"));
    menuRemoveAll->setObjectName(QStringLiteral("menuRemoveAll"));

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnAdd);
    buttons->addWidget(btnAddFolder);
    buttons->addWidget(btnRemove);
    buttons->addWidget(btnEdit);
    buttons->addStretch();
    auto* arrows = new QHBoxLayout;
    arrows->addWidget(btnUp);
    arrows->addWidget(btnDown);
    buttons->addLayout(arrows);
    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(listFiles, 1);
    listColumn->addWidget(buildCheckingBar());
    auto* layout = new QHBoxLayout(groupInputFiles);
    layout->addLayout(listColumn, 1);
    layout->addLayout(buttons);

    connect(btnAdd, &QPushButton::clicked, this, &MainWindow::addVideoFiles);
    connect(menuAdd, &QAction::triggered, this, &MainWindow::addVideoFiles);
    connect(btnAddFolder, &QPushButton::clicked, this, &MainWindow::addVideoFolder);
    connect(menuAddFolder, &QAction::triggered, this, &MainWindow::addVideoFolder);
    connect(btnRemove, &QPushButton::clicked, this, &MainWindow::removeSelectedFiles);
    connect(menuRemove, &QAction::triggered, this, &MainWindow::removeSelectedFiles);
    connect(menuRemoveAll, &QAction::triggered, this, &MainWindow::removeAllFiles);
    connect(btnUp, &QPushButton::clicked, this, &MainWindow::moveSelectedUp);
    connect(btnDown, &QPushButton::clicked, this, &MainWindow::moveSelectedDown);
    connect(btnEdit, &QPushButton::clicked, this, &MainWindow::showVideoInfo);
    updateListMenu();
}

void MainWindow::addVideoFiles() {
    QStringList paths;
    if (m_links.openFile) {
        const OrderedMap<qint32, QString> chosen =
            m_links.openFile(tr("Select your video files"), videoFileFilter(), QString(), 1);
        for (qint32 i = 0; i < chosen.count(); ++i)
            if (const std::optional<QString> path = chosen.value(i))
                paths.append(*path);
    }
    addProbedFiles(paths);
}

void MainWindow::addVideoFolder() {
    if (!m_links.selectFolder)
        return;
    const QString folder = m_links.selectFolder(tr("Select a folder with your video files"));
    if (folder.isEmpty())
        return;
    const QStringList files = MediaFolder::mediaFilesIn(folder, mediaPatterns());
    if (files.isEmpty())
        desktop().showMessage(
            tr("No video files found in \"%1\".").arg(VisibleText::shown(folder)));
    addProbedFiles(files);
}

void MainWindow::removeSelectedFiles() {
    selectRow(m_files->removeSelected(selectedRows()));
    updateListMenu();
}

void MainWindow::moveSelectedUp() {
    selectRow(m_files->moveUp(currentRow()));
}

void MainWindow::moveSelectedDown() {
    selectRow(m_files->moveDown(currentRow()));
}

void MainWindow::removeAllFiles() {
    m_files->removeAll();
    updateListMenu();
}

void MainWindow::refreshFileList() {
    selectRow(m_files->isEmpty() ? FileListRules::kNoRow : 0);
    updateListMenu();
}

void MainWindow::selectRow(int row) {
    QItemSelectionModel* selection = listFiles->selectionModel();
    selection->clearSelection();
    const QModelIndex index = listFiles->model()->index(row, 0);
    if (!index.isValid())
        return;
    selection->setCurrentIndex(index,
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    listFiles->scrollTo(index);
}

QList<int> MainWindow::selectedRows() const {
    QList<int> rows;
    for (const QModelIndex& index : listFiles->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

int MainWindow::currentRow() const {
    const QModelIndex index = listFiles->currentIndex();
    return index.isValid() ? index.row() : FileListRules::kNoRow;
}

void MainWindow::updateListMenu() {
    const bool any = !m_files->isEmpty();
    menuRemove->setEnabled(any);
    menuRemoveAll->setEnabled(any);
}

void MainWindow::showVideoInfo() {
    const QList<int> rows = selectedRows();
    if (rows.isEmpty()) {
        desktop().showMessage(tr("No video file selected."));
        return;
    }
    const VideoInfoPtr info = m_files->record(rows.first());
    if (info && m_links.showVideoInfo)
        m_links.showVideoInfo(info->rawInfo, info->filePath);
}

bool MainWindow::dropFiles(QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (droppedPaths(drag->mimeData()).isEmpty())
            return false;
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList paths = droppedPaths(drop->mimeData());
        if (paths.isEmpty())
            return false;
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        addProbedFiles(MediaFolder::expandDropped(paths, mediaPatterns()));
        return true;
    }
    default:
        return false;
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_editor)
        return followEditorVisibility(event);
    if (watched == listFiles->viewport()) {
        if (event->type() == QEvent::MouseMove)
            updateListMenu();
        if (dropFiles(event))
            return true;
    }
    // The mouse's menu request comes to the viewport, the keyboard's to the list.
    if ((watched == listFiles || watched == listFiles->viewport()) &&
        event->type() == QEvent::ContextMenu) {
        auto* menu = static_cast<QContextMenuEvent*>(event);
        updateListMenu();
        menuFile->popup(menu->globalPos());
        return true;
    }
    if (watched == listFiles) {
        if (event->type() == QEvent::KeyRelease) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (!key->isAutoRepeat() &&
                FileListRules::removesSelection(key->key(), key->modifiers())) {
                removeSelectedFiles();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
