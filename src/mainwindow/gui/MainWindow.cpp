#include "mainwindow/gui/MainWindow.h"

#include "app/AppContext.h"
#include "app/Configuration.h"
#include "base/OutputFolderName.h"
#include "base/RegularFile.h"
#include "base/StringHelpers.h"
#include "base/VisibleText.h"
#include "engine/BatchRequest.h"
#include "engine/BatchSession.h"
#include "engine/Conversion.h"
#include "engine/gui/ProgressWindow.h"
#include "mainwindow/FileListModel.h"
#include "mainwindow/FileListRules.h"
#include "mainwindow/ShellOpen.h"
#include "mainwindow/gui/FileListThumbnails.h"
#include "plan/JournaledBatch.h"
#include "platform/DesktopSeam.h"
#include "platform/gui/ContentSizedScrollArea.h"
#include "platform/gui/ProgramIcon.h"
#include "platform/gui/ScreenFit.h"
#include "presets/gui/AdvancedEditor.h"
#include "preview/gui/PreviewLauncher.h"
#include "probe/ProbeQueue.h"
#include "probe/VideoProbe.h"
#include "settings/RunCount.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QPushButton* pushButton(const char* name, const QString& caption, const QString& tooltip) {
    auto* button = new QPushButton(caption);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(tooltip);
    return button;
}

} // namespace

MainWindow::MainWindow(AppContext& app, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      m_app(app), m_files(new FileListModel(this)), m_selection(app.presets, app.settings) {
    setObjectName(QStringLiteral("MainWindow"));
    // The skin reaches every widget below the one that carries it, windows owned by this one
    // too; so it goes on this area, which holds the controls, menus and nothing else.
    m_skinArea = new QWidget(this);
    m_skinArea->setObjectName(QStringLiteral("skinArea"));
    m_skinArea->setAttribute(Qt::WA_StyledBackground);
    // The icon installed in the hicolor theme under the desktop entry's name.
    setWindowIcon(programIcon(QStringLiteral("org.quorvane.Quorvane"),
                              shippedIcon(QStringLiteral("quorvane.png")), QStyle::SP_MediaPlay,
                              style()));
    buildToolbar();
    buildFileList();
    buildOutputSettings();
    showControlIcons();

    m_convertButton = pushButton("btnConvert", tr("Convert"), tr("Start converting videos now"));
    m_convertButton->setMinimumSize(150, 40);
    // A size above the desktop's font, whatever that is.
    QFont larger = m_convertButton->font();
    if (larger.pointSizeF() > 0)
        larger.setPointSizeF(larger.pointSizeF() * 1.2);
    else
        larger.setPixelSize(larger.pixelSize() * 6 / 5);
    m_convertButton->setFont(larger);
    connect(m_convertButton, &QPushButton::clicked, this, &MainWindow::convert);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_convertButton);
    auto* whole = new QVBoxLayout(this);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->addWidget(m_skinArea);
    auto* layout = new QVBoxLayout(m_skinArea);
    layout->setContentsMargins(0, 0, 0, 10);
    // The frames scroll only on a screen too small for them; the toolbar and Convert stay in view.
    auto* frames = new QWidget;
    frames->setObjectName(QStringLiteral("frames"));
    auto* body = new QVBoxLayout(frames);
    body->setContentsMargins(10, 4, 10, 0);
    body->addWidget(m_inputFilesGroup, 1);
    body->addWidget(m_outputSettingsGroup);
    auto* scroller = new ContentSizedScrollArea;
    scroller->setObjectName(QStringLiteral("framesScroller"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setFocusPolicy(Qt::NoFocus); // Tab goes through to the controls, shown as it goes
    scroller->setWidgetResizable(true);
    scroller->setWidget(frames);
    // The skin's background shows through.
    scroller->viewport()->setAutoFillBackground(false);
    frames->setAutoFillBackground(false);
    bottom->setContentsMargins(10, 0, 10, 0);
    layout->addWidget(m_toolbar);
    layout->addWidget(scroller, 1);
    layout->addLayout(bottom);
    // Pictures of the files, and of what the chosen preset makes of them.
    new FileListThumbnails(
        m_fileListView,
        [this](int row) {
            const VideoInfoPtr info = m_files->record(row);
            return info ? info->filePath : QString();
        },
        m_app.probes, [this] { return Probe::probeWorkerPath(m_app.folders.encoderPath); });
    for (QComboBox* list : {m_destinationList, m_presetList})
        connect(list, &QComboBox::currentIndexChanged, this,
                &MainWindow::chosenFileOrPresetChanged);
    connect(m_fileListView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &MainWindow::chosenFileOrPresetChanged);
    auto* preview = new PreviewLauncher(*this, *this, m_app);
    addFileListButton(preview->button());
    connect(this, &MainWindow::chosenFileOrPresetChanged, preview, &PreviewLauncher::changed);

    assignShortcuts();
}

MainWindow::~MainWindow() = default;

void MainWindow::showControlIcons() {
    const auto icon = [this](const char* theme, const char* file, QStyle::StandardPixmap standard) {
        return controlIcon(QString::fromLatin1(theme), shippedIcon(QString::fromLatin1(file)),
                           standard, style(), palette());
    };
    m_homeAction->setIcon(icon("go-home", "home.png", QStyle::SP_DirHomeIcon));
    m_settingsAction->setIcon(
        icon("preferences-system", "settings.png", QStyle::SP_FileDialogDetailedView));
    m_helpAction->setIcon(icon("help-contents", "help.png", QStyle::SP_DialogHelpButton));
    m_aboutAction->setIcon(icon("help-about", "about.png", QStyle::SP_MessageBoxInformation));
    m_upButton->setIcon(icon("go-up", "up.png", QStyle::SP_ArrowUp));
    m_downButton->setIcon(icon("go-down", "down.png", QStyle::SP_ArrowDown));
}

void MainWindow::changeEvent(QEvent* event) {
    // A colour scheme switched while the program runs.
    if (event->type() == QEvent::PaletteChange && m_downButton) {
        showControlIcons();
        if (!m_skinArea->styleSheet().isEmpty())
            applySkin();
    }
    QWidget::changeEvent(event);
}

QString MainWindow::shippedIcon(const QString& fileName) const {
    return m_app.folders.programFolder + QStringLiteral("icons/") + fileName;
}

void MainWindow::setLinks(MainWindowLinks links) {
    m_links = std::move(links);
    if (m_links.progress)
        connect(m_links.progress, &ProgressWindow::batchFinished, this, &MainWindow::batchFinished,
                Qt::UniqueConnection);
}

void MainWindow::buildToolbar() {
    m_toolbar = new QToolBar(m_skinArea);
    m_toolbar->setObjectName(QStringLiteral("mainToolbar"));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolbar->setIconSize(QSize(32, 32));
    m_toolbar->setMovable(false);
    auto add = [&](const char* name, const QString& text, const QString& tooltip) {
        QAction* action = m_toolbar->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setToolTip(tooltip);
        return action;
    };
    m_homeAction = add("Home", tr("Home"), tr("Visit our home site."));
    m_toolbar->addSeparator();
    m_settingsAction = add("Settings", tr("Settings"), tr("Custom your settings."));
    m_toolbar->addSeparator();
    m_helpAction = add("Help", tr("Help"), tr("Read help document or get help from support."));
    m_aboutAction = add("About", tr("About"), tr("About our company."));

    // Tool buttons leave the tab chain by default; keyboard users need them too.
    for (QAction* action : {m_homeAction, m_settingsAction, m_helpAction, m_aboutAction})
        m_toolbar->widgetForAction(action)->setFocusPolicy(Qt::TabFocus);
    m_helpAction->setShortcut(QKeySequence::HelpContents);
    addAction(m_helpAction);

    connect(m_homeAction, &QAction::triggered, this,
            [this] { ShellOpen::shellOpen(m_app.product.homeUrl, m_app.folders.programFolder); });
    connect(m_helpAction, &QAction::triggered, this,
            [this] { ShellOpen::shellOpen(m_app.product.helpUrl, m_app.folders.programFolder); });
    connect(m_settingsAction, &QAction::triggered, this, [this] {
        if (m_links.showSettings)
            m_links.showSettings();
    });
    connect(m_aboutAction, &QAction::triggered, this, [this] {
        if (m_links.showAbout)
            m_links.showAbout();
    });
}

void MainWindow::buildOutputSettings() {
    m_outputSettingsGroup = new QGroupBox(tr("Output Settings"));
    m_outputSettingsGroup->setObjectName(QStringLiteral("groupOutputSettings"));
    auto label = [](const char* name, const QString& caption) {
        auto* l = new QLabel(caption);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    m_destinationLabel = label("lblDestination", tr("Destination:"));
    m_presetLabel = label("lblPresets", tr("Presets:"));
    m_outputFolderLabel = label("lblOutputFolder", tr("Output Folder:"));
    m_destinationList = new QComboBox;
    m_destinationList->setObjectName(QStringLiteral("cmbDestination"));
    m_presetList = new QComboBox;
    m_presetList->setObjectName(QStringLiteral("cmbPresets"));
    for (QComboBox* list : {m_destinationList, m_presetList}) {
        list->setMinimumContentsLength(kUsualLists);
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    m_destinationLabel->setBuddy(m_destinationList);
    m_presetLabel->setBuddy(m_presetList);
    m_presetChangedLabel = label("lblPresetChanged", tr("Changed, not saved as a preset"));
    m_presetChangedLabel->setToolTip(tr("Changed in the advanced settings"));
    // It never widens the window; the list above gives its width.
    m_presetChangedLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_presetChangedLabel->hide();
    m_advancedButton = pushButton("btnAdvanced", advancedButtonText(false),
                                  tr("Show/Hide advanced preset settins."));
    m_advancedButton->setCheckable(true);
    m_outputFolderBox = new QLineEdit;
    m_outputFolderBox->setObjectName(QStringLiteral("txtOutput"));
    m_outputFolderLabel->setBuddy(m_outputFolderBox);
    m_browseButton = pushButton("btnBrowser", tr("Browse..."), tr("Set/Config output files"));
    m_browseMenu = new QMenu(m_skinArea);
    m_browseMenu->setObjectName(QStringLiteral("menuBrowse"));
    m_selectFolderAction = m_browseMenu->addAction(tr("Select output folder"));
    m_selectFolderAction->setObjectName(QStringLiteral("menuSelectFolder"));
    m_openFolderAction = m_browseMenu->addAction(tr("Open output folder"));
    m_openFolderAction->setObjectName(QStringLiteral("menuOpenFolder"));

    auto* grid = new QGridLayout(m_outputSettingsGroup);
    grid->addWidget(m_destinationLabel, 0, 0);
    grid->addWidget(m_destinationList, 0, 1);
    grid->addWidget(m_presetLabel, 1, 0);
    grid->addWidget(m_presetList, 1, 1);
    grid->addWidget(m_advancedButton, 1, 2);
    // Under the preset's name, which keeps its whole width.
    grid->addWidget(m_presetChangedLabel, 2, 1);
    grid->addWidget(m_outputFolderLabel, 3, 0);
    grid->addWidget(m_outputFolderBox, 3, 1);
    grid->addWidget(m_browseButton, 3, 2);
    grid->setColumnStretch(1, 1);

    connect(m_destinationList, &QComboBox::currentIndexChanged, this,
            &MainWindow::destinationSelected);
    connect(m_presetList, &QComboBox::currentIndexChanged, this, &MainWindow::presetSelected);
    buildPresetMenu();
    connect(m_advancedButton, &QPushButton::clicked, this, &MainWindow::toggleAdvanced);
    connect(m_browseButton, &QPushButton::clicked, this, &MainWindow::showBrowseMenu);
    connect(m_selectFolderAction, &QAction::triggered, this, &MainWindow::selectOutputFolder);
    connect(m_openFolderAction, &QAction::triggered, this, &MainWindow::openOutputFolder);
    // Typing is checked when it is done, so that "/home/" or "My " can be typed on the way.
    connect(m_outputFolderBox, &QLineEdit::editingFinished, this, &MainWindow::outputTextEdited);
}

void MainWindow::load() {
    setWindowTitle(m_app.product.name);
    m_advancedShown = false;
    applySkin();
    fillDestinations();
    setOutputText(m_app.settings.outputFolder());
    reloadCaptions();
    // The usual size fits a list of a few files; a smaller screen (or a large scale factor)
    // gets a window that fits it, with a shorter list.
    const QSize usual = sizeHint();
    m_fileListView->setMinimumSize(kListSmallest);
    // (A list keeps the least width of its first contents length, so it is given as a width.)
    for (QComboBox* list : {m_destinationList, m_presetList})
        list->setMinimumWidth(list->minimumSizeHint().width() -
                              (kUsualLists - kShortestLists) *
                                  list->fontMetrics().horizontalAdvance(u'x'));
    resize(usual);
    fitOnScreen(*this);
}

void MainWindow::reloadCaptions() {
    setWindowTitle(m_app.product.name);
}

void MainWindow::applySkin() {
    // Missing, unreadable or no regular file (a FIFO would hold the start): the default look.
    const Result<QByteArray> skin = RegularFile::read(
        m_app.folders.programFolder + QStringLiteral("style.qss"), RegularFile::kSmallFileLimit);
    if (!skin)
        return;
    // Images named in the skin lie in the program folder, wherever the program was started.
    QString sheet = QString::fromUtf8(*skin);
    sheet.replace(QStringLiteral("url(icons/"),
                  QStringLiteral("url(") + m_app.folders.programFolder + QStringLiteral("icons/"));
    // Images the palette's colours cannot reach come in a dark and a light kind.
    m_skinArea->setProperty("darkPalette", isDarkPalette(palette()));
    m_skinArea->setStyleSheet(sheet);
}

// --- Destination and preset selection ---

void MainWindow::fillDestinations() {
    const QSignalBlocker quiet(m_destinationList);
    m_destinationList->clear();
    m_destinationList->addItems(m_selection.destinationNames());
    m_selection.lastDestIndex = -1;
    if (m_destinationList->count() == 0)
        return;
    m_destinationList->setCurrentIndex(m_selection.initialDestination());
    destinationSelected(m_destinationList->currentIndex());
}

void MainWindow::destinationSelected(int position) {
    if (position < 0)
        return;
    if (!m_selection.selectDestination(position, m_destinationList->itemText(position)))
        return;
    {
        const QSignalBlocker quiet(m_presetList);
        m_presetList->clear();
        m_presetList->addItems(m_selection.presetNames());
    }
    if (m_presetList->count() > 0) {
        m_presetList->setCurrentIndex(0);
        presetSelected(0);
    } else {
        m_selection.selectPreset(QString());
        advancedEditor()->showPreset(nullptr);
        showPresetChanged();
    }
}

void MainWindow::presetSelected(int position) {
    if (position < 0)
        return;
    m_selection.selectPreset(m_presetList->itemText(position));
    // The editor's first use creates it, and it shows the current preset from then on.
    advancedEditor()->showPreset(m_selection.curPreset);
    updatePresetMenu();
    showPresetChanged();
}

void MainWindow::showPresetChanged() {
    const bool changed = m_selection.isChanged(m_selection.curPreset);
    m_presetChangedLabel->setVisible(changed);
    m_presetList->setAccessibleDescription(changed ? m_presetChangedLabel->text() : QString());
}

AdvancedEditor* MainWindow::advancedEditor() {
    if (!m_editor) {
        m_editor = new AdvancedEditor(*this, this);
        // Its own buttons, Escape and the close box hide it too; the Advanced button follows.
        m_editor->installEventFilter(this);
    }
    return m_editor;
}

void MainWindow::destroyAdvancedEditor() {
    delete m_editor;
    m_editor = nullptr;
}

PresetPtr MainWindow::currentPreset() const {
    return m_selection.curPreset;
}

void MainWindow::updateCurrentPreset(const PresetPtr& preset, bool settingsChanged) {
    m_selection.updateCurrentPreset(m_presetList->currentText(), preset, settingsChanged);
    showPresetChanged();
}

// --- Advanced editor docking ---

void MainWindow::placeEditor() {
    advancedEditor()->move(x() + frameGeometry().width(), y());
}

void MainWindow::toggleAdvanced() {
    if (m_advancedShown) {
        advancedEditor()->hide();
        return;
    }
    placeEditor();
    advancedEditor()->show();
    // Keyboard users go on in the editor; Escape leaves it.
    advancedEditor()->activateWindow();
}

QString MainWindow::advancedButtonText(bool shown) {
    return shown ? tr("Advanced <<") : tr("Advanced >>");
}

void MainWindow::showAdvancedState(bool shown) {
    m_advancedShown = shown;
    m_advancedButton->setText(advancedButtonText(shown));
    m_advancedButton->setChecked(shown);
}

bool MainWindow::followEditorVisibility(const QEvent* event) {
    // A minimized or restored window's own show and hide leave it as shown as it was.
    if (event->spontaneous())
        return false;
    if (event->type() == QEvent::Show)
        showAdvancedState(true);
    else if (event->type() == QEvent::Hide)
        showAdvancedState(false);
    return false;
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (m_editor)
        placeEditor();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A wider window moves its right edge, which the editor sits against.
    if (m_editor)
        placeEditor();
}

void MainWindow::updateConvertAvailability() {
    // No batch may start inside a wait that lets window events through, inside a running one,
    // nor before the files being checked are in the list.
    m_convertButton->setEnabled(!converting() && !m_busy);
}

// --- Output folder ---

void MainWindow::setOutputText(const QString& text) {
    m_outputFolderBox->setText(FileListRules::outputFolderText(text));
}

void MainWindow::outputTextEdited() {
    const QString ruled = FileListRules::outputFolderText(m_outputFolderBox->text());
    if (ruled != m_outputFolderBox->text())
        m_outputFolderBox->setText(ruled);
}

void MainWindow::showBrowseMenu() {
    m_browseMenu->popup(m_browseButton->mapToGlobal(QPoint(0, 0)));
}

void MainWindow::selectOutputFolder() {
    if (!m_links.selectFolder)
        return;
    const QString folder = m_links.selectFolder(tr("Please select the destination folder"));
    if (folder.isEmpty())
        return;
    // The box would drop blanks around the name: the chosen folder is used as it is or not.
    if (const QString problem = OutputFolderName::problem(folder); !problem.isEmpty()) {
        desktop().showMessage(problem);
        return;
    }
    setOutputText(folder);
    m_app.settings.setOutputFolder(folder);
}

void MainWindow::openOutputFolder() {
    outputTextEdited();
    const QString folder = m_outputFolderBox->text();
    if (folder.isEmpty())
        return;
    if (!desktop().openUrl(QUrl::fromLocalFile(folder)))
        desktop().showMessage(tr("Can't open the folder \"%1\".").arg(VisibleText::shown(folder)));
}

bool MainWindow::converting() const {
    return m_links.progress && m_links.progress->isConverting();
}

void MainWindow::convert() {
    if (converting() || m_busy)
        return;
    outputTextEdited();
    const QString problem = FileListRules::prepareOutputFolder(m_outputFolderBox->text());
    if (!problem.isEmpty()) {
        desktop().showMessage(problem);
        return;
    }
    if (!m_files->isEmpty() && !m_selection.curPreset) {
        desktop().showMessage(tr("Please select a preset first."));
        return;
    }
    if (!m_links.progress || !m_links.batch)
        return;
    // The batch's values, taken once: it never reads this window while it runs.
    BatchRequest request =
        BatchRequest::fromSettings(m_app.settings, m_app.probeSettings(), m_app.product.name);
    request.presetName = StringHelpers::trimBlanks(m_presetList->currentText());
    if (const PresetPtr preset = presetNamed(request.presetName))
        request.preset = *preset;
    request.destination = destinationText();
    request.outputFolder = m_outputFolderBox->text();
    request.filesAtOnce = m_app.settings.filesAtOnce();
    request.files = m_files->records();
    if (request.files.isEmpty()) {
        desktop().showMessage(
            QCoreApplication::translate("Conversion", "Please add video files first."));
        return;
    }
    m_links.progress->putChoicesInto(request);
    request.clearLog = RunCount::countBatch(m_app.settings);
    // Written down before its first encoder starts, to be resumed if the program dies.
    const Result<JournaledBatch*> journal = JournaledBatch::follow(*m_links.batch, request);
    if (m_links.batch->start(std::move(request)))
        Configuration::saveSettings(m_app.settings); // the batch has counted itself
    else if (journal)
        (*journal)->drop();
}

void MainWindow::batchFinished(const BatchResult& result) {
    m_files->keepOutcomes(result);
    updateConvertAvailability();
}

QString MainWindow::outputFolderText() const {
    return m_outputFolderBox->text();
}

QString MainWindow::destinationText() const {
    return m_destinationList->currentText();
}

PresetPtr MainWindow::presetNamed(const QString& name) const {
    return m_selection.presetNamed(name);
}

// --- Close ---

void MainWindow::closeEvent(QCloseEvent* event) {
    // Closing while an encoder run ends would pull the windows away from under the running
    // work; a check of added files is simply stopped.
    if (converting()) {
        event->ignore();
        return;
    }
    stopChecking();
    event->accept();
    if (m_links.exitSequence)
        m_links.exitSequence();
}
