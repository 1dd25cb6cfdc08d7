#include "engine/gui/ProgressWindow.h"

#include "base/VisibleText.h"
#include "engine/BatchControl.h"
#include "engine/BatchModel.h"
#include "engine/BatchNotice.h"
#include "engine/BatchRequest.h"
#include "engine/BatchSession.h"
#include "engine/Conversion.h"
#include "engine/gui/CompletionWindow.h"
#include "mainwindow/FilterList.h"
#include "mainwindow/MediaFolder.h"
#include "platform/DesktopSeam.h"
#include "platform/gui/BringForward.h"
#include "platform/gui/ReturnPressesButtons.h"
#include "platform/gui/WindowLook.h"
#include "settings/Settings.h"
#include "settings/SettingsChoices.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Each of the batch's files on one line: its name and how far it is.
class FilesShown : public QIdentityProxyModel {
  public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole)
            return QIdentityProxyModel::data(index, role);
        return QIdentityProxyModel::data(index, Qt::DisplayRole).toString() +
               QStringLiteral("  -  ") +
               QIdentityProxyModel::data(index, BatchModel::StatusRole).toString();
    }
};

QPushButton* fileButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// The patterns of the open dialog's types: a folder adds only what the dialog would offer.
QStringList mediaPatterns() {
    return filterPatterns(videoFileFilter());
}

} // namespace

ProgressWindow::ProgressWindow(const Settings& settings, CompletionWindow* completion,
                               BatchSession& session, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                         Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_completion(completion), m_session(session), m_settings(settings) {
    setObjectName(QStringLiteral("ProgressWindow"));
    buildControls();
    letReturnPressButtons(*this);
    load();
    follow();
}

void ProgressWindow::buildControls() {
    buildDetails();
    buildProgress();
    buildControlGroup();
    buildTiming();
    auto* timing = new QHBoxLayout;
    timing->addWidget(lblTiming, 1);
    timing->addWidget(prgFile);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(groupDetails);
    layout->addWidget(buildFiles());
    layout->addWidget(grpProgress);
    layout->addWidget(groupControl);
    layout->addLayout(timing);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnAbort, &QPushButton::clicked, this, &ProgressWindow::btnAbortClicked);
    connect(btnPause, &QPushButton::clicked, this, &ProgressWindow::btnPauseClicked);
    connect(cmbPriority, &QComboBox::currentIndexChanged, this,
            &ProgressWindow::cmbPriorityChanged);
    connect(cmbDone, &QComboBox::currentIndexChanged, this, &ProgressWindow::cmbDoneChanged);
}

void ProgressWindow::buildDetails() {
    groupDetails = new QGroupBox(tr("Details"), this);
    groupDetails->setObjectName(QStringLiteral("groupDetails"));
    listDetails = new QListWidget(groupDetails);
    listDetails->setObjectName(QStringLiteral("listDetails"));
    listDetails->setMinimumSize(440, 150);
    // A long file name gives up its middle, so the status at the end stays in view.
    listDetails->setTextElideMode(Qt::ElideMiddle);
    listDetails->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lblDetail = new QLabel(groupDetails);
    lblDetail->setObjectName(QStringLiteral("lblDetail"));
    // An encoder status line is long: it wraps onto a second line instead of widening the window.
    lblDetail->setTextFormat(Qt::PlainText);
    lblDetail->setWordWrap(true);
    lblDetail->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblDetail->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    lblDetail->setFixedHeight(lblDetail->fontMetrics().lineSpacing() * 2 + 2);
    auto* details = new QVBoxLayout(groupDetails);
    details->addWidget(listDetails);
    details->addWidget(lblDetail);
}

void ProgressWindow::buildProgress() {
    grpProgress = new QGroupBox(this);
    grpProgress->setObjectName(QStringLiteral("grpProgress"));
    prgOverall = new QProgressBar(grpProgress);
    prgOverall->setObjectName(QStringLiteral("prgOverall"));
    prgOverall->setTextVisible(false); // the group's caption carries the percentage
    auto* progress = new QVBoxLayout(grpProgress);
    progress->addWidget(prgOverall);
}

void ProgressWindow::buildControlGroup() {
    groupControl = new QGroupBox(tr("Control"), this);
    groupControl->setObjectName(QStringLiteral("groupControl"));
    lblPriority = new QLabel(tr("Process priority:"), groupControl);
    lblPriority->setObjectName(QStringLiteral("lblPriority"));
    lblWhenDone = new QLabel(tr("When done:"), groupControl);
    lblWhenDone->setObjectName(QStringLiteral("lblWhenDone"));
    cmbPriority = new QComboBox(groupControl);
    cmbPriority->setObjectName(QStringLiteral("cmbPriority"));
    cmbPriority->addItems(SettingsChoices::priorityNames());
    cmbDone = new QComboBox(groupControl);
    cmbDone->setObjectName(QStringLiteral("cmbDone"));
    cmbDone->addItems(SettingsChoices::whenDoneNames());
    btnAbort = new QPushButton(groupControl);
    btnAbort->setObjectName(QStringLiteral("btnAbort"));
    btnAbort->setMinimumWidth(90);
    btnPause = new QPushButton(groupControl);
    btnPause->setObjectName(QStringLiteral("btnPause"));
    btnPause->setMinimumWidth(90);
    lblPriority->setBuddy(cmbPriority);
    lblWhenDone->setBuddy(cmbDone);
    auto* control = new QGridLayout(groupControl);
    control->addWidget(lblPriority, 0, 0);
    control->addWidget(lblWhenDone, 0, 1);
    control->addWidget(cmbPriority, 1, 0);
    control->addWidget(cmbDone, 1, 1);
    control->addWidget(btnPause, 1, 2, Qt::AlignRight);
    control->addWidget(btnAbort, 1, 3);
    control->setColumnStretch(2, 1);
    control->setColumnMinimumWidth(0, 140);
    control->setColumnMinimumWidth(1, 140);
}

QWidget* ProgressWindow::buildFiles() {
    auto* files = new QWidget(this);
    files->setObjectName(QStringLiteral("filesOfBatch"));
    listFiles = new QListView(files);
    listFiles->setObjectName(QStringLiteral("listFiles"));
    auto* shown = new FilesShown(listFiles);
    shown->setSourceModel(&m_session.model());
    listFiles->setModel(shown);
    listFiles->setMinimumSize(340, 110);
    listFiles->setTextElideMode(Qt::ElideMiddle);
    listFiles->setUniformItemSizes(true);
    listFiles->setSelectionMode(QAbstractItemView::SingleSelection);
    listFiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The main window's words for the same acts on its own list.
    btnAddFiles =
        fileButton(files, "btnAddFiles", QCoreApplication::translate("MainWindow", "Add..."));
    btnAddFolder = fileButton(files, "btnAddFolder",
                              QCoreApplication::translate("MainWindow", "Add Folder..."));
    btnRemoveFile =
        fileButton(files, "btnRemoveFile", QCoreApplication::translate("MainWindow", "Remove"));
    btnFileUp =
        fileButton(files, "btnFileUp", QCoreApplication::translate("MainWindow", "Move up"));
    btnFileDown =
        fileButton(files, "btnFileDown", QCoreApplication::translate("MainWindow", "Move Down"));
    btnSkipFile = fileButton(files, "btnSkipFile", tr("Skip"));
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button :
         {btnAddFiles, btnAddFolder, btnRemoveFile, btnFileUp, btnFileDown, btnSkipFile})
        buttons->addWidget(button);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(files);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(listFiles, 1);
    layout->addLayout(buttons);

    connect(btnAddFiles, &QPushButton::clicked, this, &ProgressWindow::addFiles);
    connect(btnAddFolder, &QPushButton::clicked, this, &ProgressWindow::addFolder);
    connect(btnRemoveFile, &QPushButton::clicked, this, &ProgressWindow::removeFile);
    connect(btnFileUp, &QPushButton::clicked, this, [this] { moveFile(-1); });
    connect(btnFileDown, &QPushButton::clicked, this, [this] { moveFile(1); });
    connect(btnSkipFile, &QPushButton::clicked, this, &ProgressWindow::skipFile);
    connect(listFiles->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &ProgressWindow::updateFileButtons);
    // A row's state or place changes under the selection as the batch goes on.
    QAbstractItemModel* model = listFiles->model();
    connect(model, &QAbstractItemModel::dataChanged, this, &ProgressWindow::updateFileButtons);
    connect(model, &QAbstractItemModel::rowsInserted, this, &ProgressWindow::updateFileButtons);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &ProgressWindow::updateFileButtons);
    connect(model, &QAbstractItemModel::rowsMoved, this, &ProgressWindow::updateFileButtons);
    connect(model, &QAbstractItemModel::modelReset, this, &ProgressWindow::updateFileButtons);
    setAcceptDrops(true);
    return files;
}

int ProgressWindow::selectedFileRow() const {
    const QModelIndex current = listFiles->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void ProgressWindow::updateFileButtons() {
    const int row = selectedFileRow();
    btnAddFiles->setEnabled(m_converting);
    btnAddFolder->setEnabled(m_converting);
    const bool waiting = m_converting && row >= 0 && m_session.isWaiting(row);
    btnRemoveFile->setEnabled(waiting);
    btnFileUp->setEnabled(waiting && m_session.isWaiting(row - 1));
    btnFileDown->setEnabled(waiting && m_session.isWaiting(row + 1));
    btnSkipFile->setEnabled(m_converting && row >= 0 &&
                            m_session.model().state(row) == BatchModel::State::Converting);
}

void ProgressWindow::addFiles() {
    if (!m_converting || !m_choosers.openFiles)
        return;
    const QStringList paths = m_choosers.openFiles(
        QCoreApplication::translate("MainWindow", "Select your video files"), videoFileFilter());
    if (!paths.isEmpty())
        m_session.appendFiles(paths);
}

void ProgressWindow::addFolder() {
    if (!m_converting || !m_choosers.selectFolder)
        return;
    const QString folder = m_choosers.selectFolder(
        QCoreApplication::translate("MainWindow", "Select a folder with your video files"));
    if (folder.isEmpty())
        return;
    const QStringList files = MediaFolder::mediaFilesIn(folder, mediaPatterns());
    if (files.isEmpty()) {
        desktop().showMessageLater(
            QCoreApplication::translate("MainWindow", "No video files found in \"%1\".")
                .arg(VisibleText::shown(folder)),
            {}, this, {});
        return;
    }
    m_session.appendFiles(files);
}

void ProgressWindow::removeFile() {
    m_session.removeWaiting(selectedFileRow());
}

void ProgressWindow::moveFile(int by) {
    const int row = selectedFileRow();
    // The selection follows the row moved.
    if (row >= 0)
        m_session.moveWaiting(row, row + by);
}

void ProgressWindow::skipFile() {
    m_session.skipRunning(selectedFileRow());
}

void ProgressWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (m_converting && !MediaFolder::droppedPaths(event->mimeData()).isEmpty()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void ProgressWindow::dropEvent(QDropEvent* event) {
    const QStringList paths = MediaFolder::droppedPaths(event->mimeData());
    if (!m_converting || paths.isEmpty())
        return;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    m_session.appendFiles(MediaFolder::expandDropped(paths, mediaPatterns()));
}

void ProgressWindow::btnPauseClicked() {
    if (m_batch)
        m_batch->setPaused(!m_paused);
}

void ProgressWindow::showPaused(bool paused) {
    m_paused = paused;
    btnPause->setText(paused ? tr("&Resume") : tr("&Pause"));
    btnPause->setAccessibleName(paused ? tr("Resume") : tr("Pause"));
}

void ProgressWindow::buildTiming() {
    lblTiming = new QLabel(this);
    lblTiming->setObjectName(QStringLiteral("lblTiming"));
    lblTiming->setTextFormat(Qt::PlainText);
    prgFile = new QProgressBar(this);
    prgFile->setObjectName(QStringLiteral("prgFile"));
    prgFile->setRange(0, 100);
    prgFile->setMaximumHeight(lblTiming->fontMetrics().height());
    prgFile->setAccessibleName(tr("Current file"));
}

void ProgressWindow::load() {
    takeOwnerIcon(this, parentWidget());
    m_closed = false;
    m_placed = false;
    m_converting = false;
    listDetails->clear();
    lblDetail->setText(tr("Initializing ..."));
    grpProgress->setTitle(tr("Progress - 0.0%"));
    m_barMaximum = 100;
    m_barValue = 0;
    showBar();
    prgOverall->setToolTip(QString());
    lblTiming->clear();
    prgFile->setValue(0);
    btnAbort->setText(tr("Abort"));
    showPaused(false);
    btnPause->setEnabled(false);
    updateFileButtons();
    // The lists show the settings; a batch takes their choices when it starts.
    const int priorityIndex = SettingsChoices::priorityListIndex(m_settings.priorityIndex());
    m_chosenPriority = priorityLevelAt(priorityIndex);
    cmbPriority->setCurrentIndex(priorityIndex);
    cmbDone->setCurrentIndex(SettingsChoices::whenDoneListIndex(m_settings.whenDoneIndex()));
    reloadCaptions();
}

void ProgressWindow::loadIfClosed() {
    if (m_closed)
        load();
}

void ProgressWindow::reloadCaptions() {
    setWindowTitle(tr("Conversion Progress"));
}

void ProgressWindow::cmbPriorityChanged(int index) {
    if (index < 0)
        return;
    m_chosenPriority = priorityLevelAt(index);
    // Idle, the choice waits for the next batch, which takes it with its request.
    if (m_batch)
        m_batch->setPriority(m_chosenPriority);
}

void ProgressWindow::cmbDoneChanged(int index) {
    if (m_batch)
        m_batch->setWhenDone(whenDoneAt(index));
}

void ProgressWindow::confirmAbort(std::function<void()> afterYes) {
    if (m_askingAbort)
        return; // the question is already open
    m_askingAbort = true;
    // The batch goes on while the question waits for its answer; a yes for a batch that has
    // ended meanwhile aborts nothing, and never the next batch.
    desktop().askYesNoLater(
        tr("Are your sure to abort the converting now?"), tr("Abort Converting Process"), this,
        [this, asked = m_batchNumber, afterYes = std::move(afterYes)](bool yes) {
            m_askingAbort = false;
            if (!yes || !m_converting || asked != m_batchNumber)
                return;
            if (m_batch)
                m_batch->requestAbort();
            if (afterYes)
                afterYes();
        });
}

void ProgressWindow::btnAbortClicked() {
    if (m_converting)
        confirmAbort({});
    else
        endProgress();
}

void ProgressWindow::closeEvent(QCloseEvent* event) {
    if (!m_converting) {
        endProgress();
        m_closed = true;
        event->accept();
        return;
    }
    // Closed only after a yes: the window then goes at once, the batch ending behind it.
    event->ignore();
    confirmAbort([this] {
        endProgress();
        m_closed = true;
    });
}

void ProgressWindow::endProgress() {
    hide();
    Q_EMIT dismissed();
}

void ProgressWindow::putChoicesInto(BatchRequest& request) {
    loadIfClosed();
    request.priority = m_chosenPriority;
    request.whenDone = whenDoneAt(cmbDone->currentIndex());
}

void ProgressWindow::markConverting(BatchControl& batch) {
    loadIfClosed();
    m_batch = &batch;
    ++m_batchNumber;
    m_converting = true;
    btnAbort->setText(tr("Abort"));
    showPaused(false);
    btnPause->setEnabled(true);
    updateFileButtons();
    setBarValue(0);
    lblTiming->clear();
    prgFile->setValue(0);
    lblDetail->setText(tr("Initializing ..."));
    listDetails->clear();
}

void ProgressWindow::markNotConverting() {
    m_batch = nullptr;
    m_converting = false;
    btnAbort->setText(tr("Close"));
    showPaused(false);
    btnPause->setEnabled(false);
    updateFileButtons();
    // No encoder runs: the list shows again the level the next one starts at.
    setPriorityShown(m_chosenPriority);
}

void ProgressWindow::showProgress() {
    loadIfClosed();
    if (!m_placed) {
        centreOver(this, nullptr);
        m_placed = true;
    }
    show();
    raise();
    activateWindow();
}

void ProgressWindow::follow() {
    connect(&m_session, &BatchSession::started, this, &ProgressWindow::batchStarted);
    connect(&m_session, &BatchSession::noticed, this, &ProgressWindow::appendStatus);
    connect(&m_session, &BatchSession::totalChanged, this, &ProgressWindow::setBarMaximum);
    connect(&m_session, &BatchSession::fileStarted, this, &ProgressWindow::fileStarted);
    connect(&m_session, &BatchSession::fileEnded, this, &ProgressWindow::fileEnded);
    connect(&m_session, &BatchSession::statusLine, this, &ProgressWindow::setDetail);
    connect(&m_session, &BatchSession::priorityInForce, this, &ProgressWindow::setPriorityShown);
    connect(&m_session, &BatchSession::progressed, this, &ProgressWindow::progressed);
    // Told without waiting: a box that waited would run a modal loop inside the batch.
    connect(&m_session, &BatchSession::pausedChanged, this, &ProgressWindow::showPaused);
    // A file added while the batch runs that cannot be converted.
    connect(&m_session, &BatchSession::fileRejected, this,
            [this](const VideoInfoPtr& video) { appendStatus(video->rejection()); });
    connect(&m_session, &BatchSession::convertError, this,
            [](const QString& message) { desktop().showMessageLater(message, {}, nullptr, {}); });
    connect(&m_session, &BatchSession::ended, this, &ProgressWindow::ended);
}

void ProgressWindow::batchStarted() {
    m_fileRows.clear();
    markConverting(m_session);
    showProgress();
}

void ProgressWindow::fileStarted(qsizetype index, const VideoInfoPtr& video) {
    appendStatus(Conversion::convertingLine(*video));
    m_fileRows.insert(index, listDetails->count() - 1);
}

void ProgressWindow::fileEnded(qsizetype index, const FileOutcome& outcome) {
    replaceStatus(m_fileRows.value(index, listDetails->count() - 1),
                  Conversion::convertingLine(*outcome.video) +
                      Conversion::statusWord(outcome.kind));
    // The reason may quote names (the output's, the encoder's last line).
    if (outcome.kind == FileOutcome::Kind::Failed && !outcome.reason.isEmpty())
        appendStatus(QStringLiteral("  ") + VisibleText::shown(outcome.reason));
}

void ProgressWindow::progressed(const ProgressShown& progress) {
    setTiming(progress.timing);
    setFileBar(progress.filePercent);
    if (progress.barValue)
        setBarValue(*progress.barValue);
    if (progress.percent)
        showPercent(*progress.percent);
}

void ProgressWindow::ended(const BatchResult& result) {
    const QString summary = batchSummary(result, result.rejected);
    if (result.aborted)
        appendStatus(
            QCoreApplication::translate("Conversion", "The convert process aborted by user."));
    appendStatus(summary);
    batchEnded(batchNotice(result));
    const WhenDone whenDone = m_session.whenDone();
    // The when-done action runs once the batch's own work has returned to the event loop.
    QTimer::singleShot(0, this, [this, result, whenDone] {
        markNotConverting();
        if (!result.aborted && whenDone == WhenDone::ShowCompletion && m_completion) {
            // The completion window is modal but does not hold this call: the batch counts
            // as finished once the user has closed it and the main window is back.
            connect(
                m_completion, &QDialog::finished, this,
                [this, result] {
                    endProgress();
                    Q_EMIT batchFinished(result);
                },
                Qt::SingleShotConnection);
            const bool complete = result.allDone() && result.rejected == 0;
            showCompletion(complete ? QString() : batchSummary(result, result.rejected));
            return;
        }
        if (!result.aborted)
            runWhenDone(whenDone);
        Q_EMIT batchFinished(result);
    });
}

void ProgressWindow::runWhenDone(WhenDone choice) {
    if (choice == WhenDone::ShowCompletion)
        endProgress();
    else if (const auto action = powerActionFor(choice))
        desktop().runPowerAction(*action);
}

void ProgressWindow::appendStatus(const QString& line) {
    listDetails->addItem(line);
    listDetails->setCurrentRow(listDetails->count() - 1);
    listDetails->scrollToBottom();
}

void ProgressWindow::replaceStatus(int row, const QString& line) {
    if (row < 0 || row >= listDetails->count()) {
        appendStatus(line);
        return;
    }
    listDetails->item(row)->setText(line);
    listDetails->setCurrentRow(row);
    listDetails->scrollToBottom();
}

void ProgressWindow::setDetail(const QString& text) {
    lblDetail->setText(text);
}

void ProgressWindow::setPriorityShown(PriorityLevel level) {
    // The level in force, not a new choice: the batch is not asked for it again.
    const QSignalBlocker quiet(cmbPriority);
    cmbPriority->setCurrentIndex(static_cast<int>(level));
}

void ProgressWindow::setBarMaximum(int maximum) {
    m_barMaximum = maximum;
    m_barValue = std::clamp(m_barValue, 0, std::max(m_barMaximum, 0));
    showBar();
}

void ProgressWindow::setBarValue(int value) {
    m_barValue = std::clamp(value, 0, std::max(m_barMaximum, 0));
    showBar();
}

void ProgressWindow::showBar() {
    // A range of 0..0 would turn the bar into a busy indicator: show it empty instead.
    prgOverall->setRange(0, std::max(m_barMaximum, 1));
    prgOverall->setValue(m_barMaximum > 0 ? m_barValue : 0);
}

void ProgressWindow::showPercent(const QString& percent) {
    prgOverall->setToolTip(percent);
    grpProgress->setTitle(QCoreApplication::translate("Conversion", "Progress - %1").arg(percent));
}

void ProgressWindow::setTiming(const QString& line) {
    lblTiming->setText(line);
}

void ProgressWindow::setFileBar(int percent) {
    prgFile->setValue(std::clamp(percent, 0, 100));
}

void ProgressWindow::showCompletion(const QString& note) {
    if (m_completion)
        m_completion->showOver(this, note);
}

void ProgressWindow::batchEnded(const BatchNotice& notice) {
    // The user watching this window sees the end here.
    if (isActiveWindow())
        return;
    desktop().notify(notice.summary, notice.body,
                     [window = QPointer<ProgressWindow>(this)] { bringProgramForward(window); });
}
