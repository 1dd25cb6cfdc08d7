#include "app/gui/GuiLifecycle.h"

#include "app/Configuration.h"
#include "app/SingleInstance.h"
#include "app/gui/AboutWindow.h"
#include "app/gui/SettingsWindow.h"
#include "engine/BatchSession.h"
#include "engine/gui/CompletionWindow.h"
#include "engine/gui/ProgressWindow.h"
#include "mainwindow/gui/FileListThumbnails.h"
#include "mainwindow/gui/MainWindow.h"
#include "plan/ResumeOffer.h"
#include "platform/gui/BringForward.h"
#include "platform/gui/FileDialogs.h"
#include "platform/gui/ScreenFit.h"
#include "presets/gui/AdvancedEditor.h"
#include "probe/VideoProbe.h"
#include "probe/gui/TextWindow.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>

#include <memory>

GuiLifecycle::~GuiLifecycle() {
    releaseMainWindow();
}

MainWindow* GuiLifecycle::mainWindow() const {
    return m_main;
}

// The main window and the editor give way to the progress window while a batch runs; both come
// back when it goes, the editor only when the batch hid it.
void GuiLifecycle::wireBatchWindows(MainWindow& main, BatchSession& batch) {
    auto editorHidden = std::make_shared<bool>(false);
    QObject::connect(&batch, &BatchSession::started, &main, [&main, editorHidden] {
        main.hide();
        *editorHidden = main.advancedShown();
        if (*editorHidden)
            main.advancedEditor()->hide();
    });
    // Made after the connection above: the main window goes before the progress window shows.
    m_progress = new ProgressWindow(m_app.settings, m_complete, batch, nullptr);
    // Files added to a running batch come from the dialogs the main window's come from.
    m_progress->setFileChoosers(
        {[this](const QString& title, const QList<FileDialogFilter>& filters) {
             return m_commonDialog.openFiles(title, filters, QString(), 1);
         },
         [this](const QString& prompt) { return m_commonDialog.selectFolder(prompt); }});
    QObject::connect(m_progress, &ProgressWindow::dismissed, &main, [&main, editorHidden] {
        main.show();
        if (*editorHidden)
            main.advancedEditor()->show();
    });
}

MainWindowLinks GuiLifecycle::linksOfMainWindow() {
    MainWindowLinks links;
    links.openFiles = [this](const QString& title, const QList<FileDialogFilter>& filters,
                             const QString& initDir, int filterIndex) {
        return m_commonDialog.openFiles(title, filters, initDir, filterIndex);
    };
    links.selectFolder = [this](const QString& prompt) {
        return m_commonDialog.selectFolder(prompt);
    };
    links.showSettings = [this] {
        if (m_settings)
            m_settings->exec();
    };
    links.showAbout = [this] {
        if (m_about)
            m_about->exec();
    };
    links.showVideoInfo = [this](const QString& rawInfo, const QString& filePath) {
        if (!m_edit)
            return;
        m_edit->setInfo(rawInfo);
        const FileListThumbnails* thumbnails =
            m_main ? m_main->findChild<FileListThumbnails*>() : nullptr;
        m_edit->setPicture(thumbnails ? thumbnails->pictureOf(filePath) : QPixmap(),
                           QFileInfo(filePath).fileName());
        m_edit->exec();
    };
    links.batch = m_batch;
    links.progress = m_progress;
    links.exitSequence = [this] { exitApplication(); };
    return links;
}

bool GuiLifecycle::startApplication(const QString& executableFolder, const QStringList& files) {
    if (!Configuration::initApplication(m_app, executableFolder))
        return false;
    // Loaded while the window builds, so files added at once are probed without its start-up.
    Probe::startProbeWorker(m_app.probeSettings());
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopFileName));
    // The main window first: every other window takes its icon. Its load step makes the first
    // destination and preset selection, which creates the advanced settings editor.
    m_main = new MainWindow(m_app);
    MainWindow* main = m_main;
    main->load();

    m_complete = new CompletionWindow(
        [this] { return m_main ? m_main->outputFolderText() : QString(); }, main);
    m_batch = new BatchSession;
    // The progress window stands in for the hidden main window: a window of its own.
    wireBatchWindows(*main, *m_batch);
    m_progress->setWindowIcon(main->windowIcon());
    m_about = new AboutWindow(m_app.product, main);
    m_edit = new TextWindow(main);
    m_settings = new SettingsWindow(m_app.settings, main);
    main->advancedEditor();

    main->setLinks(linksOfMainWindow());
    centreOnScreen(*main);
    main->show();
    if (!files.isEmpty()) {
        QStringList paths;
        for (const QString& file : files)
            paths.append(QFileInfo(file).absoluteFilePath());
        main->addProbedFiles(paths);
    }
    offerInterruptedBatches(*main);
    return true;
}

// A batch a kill, crash or power cut ended is offered once the window is there; one resumed
// runs as quorvane-cli --resume, on its own, whether this window stays or goes.
void GuiLifecycle::offerInterruptedBatches(MainWindow& main) {
    auto* offer = new ResumeOffer(
        [](const QString& id) {
            QProcess::startDetached(QCoreApplication::applicationDirPath() +
                                        QStringLiteral("/quorvane-cli"),
                                    {QStringLiteral("--resume"), id});
        },
        &main);
    offer->offer();
}

void GuiLifecycle::exitApplication() {
    if (m_instance)
        m_instance->release(); // a start from now on opens a window of its own
    Configuration::saveSettings(m_app.settings);
    unloadWindows();
    QCoreApplication::quit();
}

void GuiLifecycle::unloadWindows() {
    delete m_complete.data();
    delete m_progress.data();
    delete m_batch.data();
    delete m_about.data();
    delete m_edit.data();
    delete m_settings.data();
    if (m_main)
        m_main->destroyAdvancedEditor();
}

void GuiLifecycle::releaseMainWindow() {
    unloadWindows();
    delete m_main.data();
}

void GuiLifecycle::takeFilesFrom(SingleInstance& instance) {
    m_instance = &instance;
    if (m_main)
        QObject::connect(&instance, &SingleInstance::filesReceived, m_main,
                         [this](const QStringList& paths) { openHandedFiles(paths); });
}

void GuiLifecycle::openHandedFiles(const QStringList& paths) {
    if (!m_main)
        return;
    const bool batchRuns = m_batch && m_batch->isRunning();
    // The one place handed files go: to the running batch's end, else (no batch, or one that
    // takes no more files) to the main window's list.
    if (!batchRuns || !m_batch->appendFiles(paths))
        m_main->addProbedFiles(paths);
    bringProgramForward(batchRuns ? static_cast<QWidget*>(m_progress.data()) : m_main.data());
}
