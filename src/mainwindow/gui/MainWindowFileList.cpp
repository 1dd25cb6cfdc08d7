// The main window's input file list: the file list model and its view m_fileListView.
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

// Builds the input list's view, buttons and menu, and turns clicks, keys and drops into changes of
// m_files. Paths from the file dialog, a chosen folder or a drop all end in addProbedFiles, and
// rows appear only as its probes answer. Removing and moving go straight to the model, which
// returns the row that selectRow then makes current. buildFileList must run before the other
// methods, since they use the controls it creates without checking them.
QPushButton* listButton(const char* name, const QString& caption, const QString& tooltip) {
    auto* button = new QPushButton(caption);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(tooltip);
    return button;
}

// The patterns of the open dialog's types: a folder adds only what the dialog would offer.
QStringList mediaPatterns() {
    return filterPatterns(videoFileFilter());
}

} // namespace

// Needs m_files set beforehand: the view's model is fed from it, and updateListMenu reads it at
// the end. The group box gets no parent here, so the caller has to place it; its layouts adopt the
// controls inside.
void MainWindow::buildFileList() {
    m_inputFilesGroup = new QGroupBox(tr("Input Files"));
    m_inputFilesGroup->setObjectName(QStringLiteral("groupInputFiles"));
    m_fileListView = new QTreeView;
    m_fileListView->setObjectName(QStringLiteral("listFiles"));
    // The view shows m_files through this model, yet the methods below hand view row numbers
    // straight to m_files. Both must therefore keep the same rows in the same order.
    auto* shown = new FileListIcons(m_fileListView);
    shown->setSourceModel(m_files);
    m_fileListView->setModel(shown);
    m_fileListView->setRootIsDecorated(false);
    m_fileListView->setUniformRowHeights(true);
    m_fileListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_fileListView->setTextElideMode(Qt::ElideMiddle);
    m_fileListView->setMinimumSize(kListUsual);
    // With the last section not stretched, column 0 takes all the spare width and the other two
    // keep their 80 pixels.
    m_fileListView->header()->setStretchLastSection(false);
    m_fileListView->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_fileListView->header()->resizeSection(1, 80);
    m_fileListView->header()->resizeSection(2, 80);
    // Makes move events arrive with no button held; eventFilter refreshes the menu's state on
    // them.
    m_fileListView->setMouseTracking(true);
    m_fileListView->setAcceptDrops(true);
    m_fileListView->viewport()->setAcceptDrops(true);
    // Both objects need the filter: key events reach the view itself, mouse and drop events its
    // viewport.
    m_fileListView->installEventFilter(this);
    m_fileListView->viewport()->installEventFilter(this);

    m_addButton = listButton("btnAdd", tr("Add..."), tr("Add your video files"));
    m_addFolderButton = listButton("btnAddFolder", tr("Add Folder..."),
                                   tr("Add the video files of a folder and its subfolders"));
    const QString removeSelected = tr("Remove selected files");
    m_removeButton = listButton("btnRemove", tr("Remove"), removeSelected);
    m_videoInfoButton =
        listButton("btnEdit", tr("Video Info"), tr("Edit/Clip/Preview selected video file"));
    m_upButton = listButton("btnUp", QString(), tr("Move up"));
    m_downButton = listButton("btnDown", QString(), tr("Move Down"));
    for (QPushButton* arrow : {m_upButton, m_downButton}) {
        arrow->setIconSize(QSize(20, 20));
        // The arrows have no caption, so a screen reader gets the tooltip as their name.
        arrow->setAccessibleName(arrow->toolTip());
    }

    m_fileMenu = new QMenu(m_skinArea);
    m_fileMenu->setObjectName(QStringLiteral("menuFile"));
    m_addAction = m_fileMenu->addAction(tr("&Add video files ..."));
    m_addAction->setObjectName(QStringLiteral("menuAdd"));
    m_addFolderAction = m_fileMenu->addAction(tr("Add a &folder ..."));
    m_addFolderAction->setObjectName(QStringLiteral("menuAddFolder"));
    m_removeAction = m_fileMenu->addAction(removeSelected);
    m_removeAction->setObjectName(QStringLiteral("menuRemove"));
    // Shown in the menu only: the list's own key handling removes the selected files.
    m_removeAction->setShortcut(QKeySequence(Qt::Key_Delete));
    // A wider context could fire the action on the key press and the event filter on the release,
    // removing the newly selected file as well.
    m_removeAction->setShortcutContext(Qt::WidgetShortcut);
    m_removeAllAction = m_fileMenu->addAction(tr("Remove all"));
    m_removeAllAction->setObjectName(QStringLiteral("menuRemoveAll"));

    auto* buttons = new QVBoxLayout;
    m_fileListButtons = buttons;
    buttons->addWidget(m_addButton);
    buttons->addWidget(m_addFolderButton);
    buttons->addWidget(m_removeButton);
    buttons->addWidget(m_videoInfoButton);
    buttons->addStretch();
    auto* arrows = new QHBoxLayout;
    arrows->addWidget(m_upButton);
    arrows->addWidget(m_downButton);
    buttons->addLayout(arrows);
    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(m_fileListView, 1);
    listColumn->addWidget(buildCheckingBar());
    auto* layout = new QHBoxLayout(m_inputFilesGroup);
    layout->addLayout(listColumn, 1);
    layout->addLayout(buttons);

    connect(m_addButton, &QPushButton::clicked, this, &MainWindow::addVideoFiles);
    connect(m_addAction, &QAction::triggered, this, &MainWindow::addVideoFiles);
    connect(m_addFolderButton, &QPushButton::clicked, this, &MainWindow::addVideoFolder);
    connect(m_addFolderAction, &QAction::triggered, this, &MainWindow::addVideoFolder);
    connect(m_removeButton, &QPushButton::clicked, this, &MainWindow::removeSelectedFiles);
    connect(m_removeAction, &QAction::triggered, this, &MainWindow::removeSelectedFiles);
    connect(m_removeAllAction, &QAction::triggered, this, &MainWindow::removeAllFiles);
    connect(m_upButton, &QPushButton::clicked, this, &MainWindow::moveSelectedUp);
    connect(m_downButton, &QPushButton::clicked, this, &MainWindow::moveSelectedDown);
    connect(m_videoInfoButton, &QPushButton::clicked, this, &MainWindow::showVideoInfo);
    updateListMenu();
}

// Video Info sits at index 3, so the button goes in at 4, above the stretch; a later call puts its
// button above the earlier one. The width is copied once, so Video Info's minimum width must be
// set before this call.
void MainWindow::addFileListButton(QPushButton* button) {
    button->setMinimumWidth(m_videoInfoButton->minimumWidth());
    m_fileListButtons->insertWidget(m_fileListButtons->indexOf(m_videoInfoButton) + 1, button);
}

QString MainWindow::selectedFilePath() const {
    const QModelIndexList rows = m_fileListView->selectionModel()->selectedRows();
    // The first entry follows the selection model's order, which need not be the topmost row.
    const QModelIndex row = rows.isEmpty() ? m_fileListView->currentIndex() : rows.first();
    if (!row.isValid())
        return {};
    const VideoInfoPtr info = m_files->record(row.row());
    return info ? info->filePath : QString();
}

void MainWindow::addVideoFiles() {
    QStringList paths;
    if (m_links.openFiles)
        paths = m_links.openFiles(tr("Select your video files"), videoFileFilter(), QString(), 1);
    // An empty list is passed on too: unless a check is running, addProbedFiles then selects the
    // first row again.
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
    // selectedRows is read before the model changes, so the row numbers still match the files to
    // remove.
    selectRow(m_files->removeSelected(selectedRows()));
    updateListMenu();
}

// Works on the current row, not the selection: with several rows selected only one moves, and
// selectRow then leaves just that one selected.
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

// Also runs when a check ends, so a selection made during the check gives way to the first row.
void MainWindow::refreshFileList() {
    selectRow(m_files->isEmpty() ? FileListRules::kNoRow : 0);
    updateListMenu();
}

void MainWindow::selectRow(int row) {
    QItemSelectionModel* selection = m_fileListView->selectionModel();
    // Cleared before the row is tested, so a row outside the list leaves nothing selected. The
    // current index is not changed by this.
    selection->clearSelection();
    const QModelIndex index = m_fileListView->model()->index(row, 0);
    if (!index.isValid())
        return;
    // The Rows flag selects every column; without it selectedRows(), which reports only fully
    // selected rows, would miss this one.
    selection->setCurrentIndex(index,
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_fileListView->scrollTo(index);
}

QList<int> MainWindow::selectedRows() const {
    QList<int> rows;
    for (const QModelIndex& index : m_fileListView->selectionModel()->selectedRows())
        rows.append(index.row());
    // The selection model gives no row order: picking row 4 and then row 1 must still yield 1, 4.
    std::sort(rows.begin(), rows.end());
    return rows;
}

int MainWindow::currentRow() const {
    const QModelIndex index = m_fileListView->currentIndex();
    return index.isValid() ? index.row() : FileListRules::kNoRow;
}

// Depends on whether the list has files, not on the selection, so Remove can be enabled with
// nothing selected.
void MainWindow::updateListMenu() {
    const bool any = !m_files->isEmpty();
    m_removeAction->setEnabled(any);
    m_removeAllAction->setEnabled(any);
}

void MainWindow::showVideoInfo() {
    const QList<int> rows = selectedRows();
    if (rows.isEmpty()) {
        desktop().showMessage(FileListRules::noFileSelectedText());
        return;
    }
    // Rows are sorted, so with several selected the topmost one is shown. A row that is merely
    // current does not count here.
    const VideoInfoPtr info = m_files->record(rows.first());
    if (info && m_links.showVideoInfo)
        m_links.showVideoInfo(info->rawInfo, info->filePath);
}

// True means the event is used up and the view never sees it; false lets the view handle it as
// usual.
bool MainWindow::dropFiles(QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (MediaFolder::droppedPaths(drag->mimeData()).isEmpty())
            return false;
        // Forces a copy even if the source proposes a move, which could make the source delete its
        // files after the drop.
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList paths = MediaFolder::droppedPaths(drop->mimeData());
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
    // m_editor is null until the editor is first used, and then matches no watched object.
    if (watched == m_editor)
        return followEditorVisibility(event);
    if (watched == m_fileListView->viewport()) {
        if (event->type() == QEvent::MouseMove)
            updateListMenu();
        if (dropFiles(event))
            return true;
    }
    // The mouse's menu request comes to the viewport, the keyboard's to the list.
    if ((watched == m_fileListView || watched == m_fileListView->viewport()) &&
        event->type() == QEvent::ContextMenu) {
        auto* menu = static_cast<QContextMenuEvent*>(event);
        // Brought up to date before the menu opens, since a keyboard request comes without any
        // mouse move.
        updateListMenu();
        m_fileMenu->popup(menu->globalPos());
        return true;
    }
    if (watched == m_fileListView) {
        if (event->type() == QEvent::KeyRelease) {
            auto* key = static_cast<QKeyEvent*>(event);
            // A held key can send repeated releases; since a row is selected again after each
            // removal, acting on them would empty the list file by file.
            if (!key->isAutoRepeat() &&
                FileListRules::removesSelection(key->key(), key->modifiers())) {
                removeSelectedFiles();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
