#include "mainwindow/gui/MainWindow.h"

#include "app/AppContext.h"
#include "app/Configuration.h"
#include "base/NumberedError.h"
#include "base/OutputFolderName.h"
#include "base/RegularFile.h"
#include "base/StringHelpers.h"
#include "base/VisibleText.h"
#include "engine/BatchRequest.h"
#include "engine/Conversion.h"
#include "engine/gui/ProgressWindow.h"
#include "mainwindow/FileListModel.h"
#include "mainwindow/FileListRules.h"
#include "mainwindow/ShellOpen.h"
#include "mainwindow/gui/FileListThumbnails.h"
#include "platform/DesktopSeam.h"
#include "platform/gui/ContentSizedScrollArea.h"
#include "platform/gui/ProgramIcon.h"
#include "platform/gui/ScreenFit.h"
#include "presets/gui/AdvancedEditor.h"
#include "preview/gui/PreviewLauncher.h"
#include "probe/ProbeQueue.h"
#include "probe/VideoProbe.h"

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
    skinArea = new QWidget(this);
    skinArea->setObjectName(QStringLiteral("skinArea"));
    skinArea->setAttribute(Qt::WA_StyledBackground);
    // The icon installed in the hicolor theme under the desktop entry's name.
    setWindowIcon(programIcon(QStringLiteral("org.quorvane.Quorvane"),
                              shippedIcon(QStringLiteral("quorvane.png")), QStyle::SP_MediaPlay,
                              style()));
    buildToolbar();
    buildFileList();
    buildOutputSettings();
    showControlIcons();

    btnConvert = pushButton("btnConvert", tr("Convert"), tr("Start converting videos now"));
    btnConvert->setMinimumSize(150, 40);
    // A size above the desktop's font, whatever that is.
    QFont larger = btnConvert->font();
    if (larger.pointSizeF() > 0)
        larger.setPointSizeF(larger.pointSizeF() * 1.2);
    else
        larger.setPixelSize(larger.pixelSize() * 6 / 5);
    btnConvert->setFont(larger);
    connect(btnConvert, &QPushButton::clicked, this, &MainWindow::convert);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnConvert);
    auto* whole = new QVBoxLayout(this);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->addWidget(skinArea);
    auto* layout = new QVBoxLayout(skinArea);
    layout->setContentsMargins(0, 0, 0, 10);
    // The frames scroll only on a screen too small for them; the toolbar and Convert stay in view.
    auto* frames = new QWidget;
    frames->setObjectName(QStringLiteral("frames"));
    auto* body = new QVBoxLayout(frames);
    body->setContentsMargins(10, 4, 10, 0);
    body->addWidget(groupInputFiles, 1);
    body->addWidget(groupOutputSettings);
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
    layout->addWidget(mainToolbar);
    layout->addWidget(scroller, 1);
    layout->addLayout(bottom);
    // Pictures of the files, and of what the chosen preset makes of them.
    new FileListThumbnails(
        listFiles,
        [this](int row) {
            const VideoInfoPtr info = m_files->record(row);
            return info ? info->filePath : QString();
        },
        m_app.probes, [this] { return Conversion::probeWorkerPath(m_app.folders.encoderPath); });
    new PreviewLauncher(*this);

    assignShortcuts();
}

MainWindow::~MainWindow() = default;

void MainWindow::showControlIcons() {
    const auto icon = [this](const char* theme, const char* file, QStyle::StandardPixmap standard) {
        return controlIcon(QString::fromLatin1(theme), shippedIcon(QString::fromLatin1(file)),
                           standard, style(), palette());
    };
    actHome->setIcon(icon("go-home", "home.png", QStyle::SP_DirHomeIcon));
    actSettings->setIcon(
        icon("preferences-system", "settings.png", QStyle::SP_FileDialogDetailedView));
    actHelp->setIcon(icon("help-contents", "help.png", QStyle::SP_DialogHelpButton));
    actAbout->setIcon(icon("help-about", "about.png", QStyle::SP_MessageBoxInformation));
    btnUp->setIcon(icon("go-up", "up.png", QStyle::SP_ArrowUp));
    btnDown->setIcon(icon("go-down", "down.png", QStyle::SP_ArrowDown));
}

void MainWindow::changeEvent(QEvent* event) {
    // A colour scheme switched while the program runs.
    if (event->type() == QEvent::PaletteChange && btnDown) {
        showControlIcons();
        if (!skinArea->styleSheet().isEmpty())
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
    mainToolbar = new QToolBar(skinArea);
    mainToolbar->setObjectName(QStringLiteral("mainToolbar"));
    mainToolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    mainToolbar->setIconSize(QSize(32, 32));
    mainToolbar->setMovable(false);
    auto add = [&](const char* name, const QString& text, const QString& tooltip) {
        QAction* action = mainToolbar->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setToolTip(tooltip);
        return action;
    };
    actHome = add("Home", tr("Home"), tr("Visit our home site."));
    mainToolbar->addSeparator();
    actSettings = add("Settings", tr("Settings"), tr("Custom your settings."));
    mainToolbar->addSeparator();
    actHelp = add("Help", tr("Help"), tr("Read help document or get help from support."));
    actAbout = add("About", tr("About"), tr("About our company."));

    // Tool buttons leave the tab chain by default; keyboard users need them too.
    for (QAction* action : {actHome, actSettings, actHelp, actAbout})
        mainToolbar->widgetForAction(action)->setFocusPolicy(Qt::TabFocus);
    actHelp->setShortcut(QKeySequence::HelpContents);
    addAction(actHelp);

    connect(actHome, &QAction::triggered, this,
            [this] { ShellOpen::shellOpen(m_app.product.homeUrl, m_app.folders.programFolder); });
    connect(actHelp, &QAction::triggered, this,
            [this] { ShellOpen::shellOpen(m_app.product.helpUrl, m_app.folders.programFolder); });
    connect(actSettings, &QAction::triggered, this, [this] {
        if (m_links.showSettings)
            m_links.showSettings();
    });
    connect(actAbout, &QAction::triggered, this, [this] {
        if (m_links.showAbout)
            m_links.showAbout();
    });
}

void MainWindow::buildOutputSettings() {
    groupOutputSettings = new QGroupBox(tr("Output Settings"));
    groupOutputSettings->setObjectName(QStringLiteral("groupOutputSettings"));
    auto label = [](const char* name, const QString& caption) {
        auto* l = new QLabel(caption);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    lblDestination = label("lblDestination", tr("Destination:"));
    lblPresets = label("lblPresets", tr("Presets:"));
    lblOutputFolder = label("lblOutputFolder", tr("Output Folder:"));
    cmbDestination = new QComboBox;
    cmbDestination->setObjectName(QStringLiteral("cmbDestination"));
    cmbPresets = new QComboBox;
    cmbPresets->setObjectName(QStringLiteral("cmbPresets"));
    for (QComboBox* list : {cmbDestination, cmbPresets}) {
        list->setMinimumContentsLength(kUsualLists);
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    lblDestination->setBuddy(cmbDestination);
    lblPresets->setBuddy(cmbPresets);
    lblPresetChanged = label("lblPresetChanged", tr("Changed, not saved as a preset"));
    lblPresetChanged->setToolTip(tr("Changed in the advanced settings"));
    // It never widens the window; the list above gives its width.
    lblPresetChanged->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lblPresetChanged->hide();
    btnAdvanced =
        pushButton("btnAdvanced", tr("Advanced >>"), tr("Show/Hide advanced preset settins."));
    btnAdvanced->setCheckable(true);
    txtOutput = new QLineEdit;
    txtOutput->setObjectName(QStringLiteral("txtOutput"));
    lblOutputFolder->setBuddy(txtOutput);
    btnBrowser = pushButton("btnBrowser", tr("Browse..."), tr("Set/Config output files"));
    menuBrowse = new QMenu(skinArea);
    menuBrowse->setObjectName(QStringLiteral("menuBrowse"));
    menuSelectFolder = menuBrowse->addAction(tr("Select output folder"));
    menuSelectFolder->setObjectName(QStringLiteral("menuSelectFolder"));
    menuOpenFolder = menuBrowse->addAction(tr("Open output folder"));
    menuOpenFolder->setObjectName(QStringLiteral("menuOpenFolder"));

    auto* grid = new QGridLayout(groupOutputSettings);
    grid->addWidget(lblDestination, 0, 0);
    grid->addWidget(cmbDestination, 0, 1);
    grid->addWidget(lblPresets, 1, 0);
    grid->addWidget(cmbPresets, 1, 1);
    grid->addWidget(btnAdvanced, 1, 2);
    // Under the preset's name, which keeps its whole width.
    grid->addWidget(lblPresetChanged, 2, 1);
    grid->addWidget(lblOutputFolder, 3, 0);
    grid->addWidget(txtOutput, 3, 1);
    grid->addWidget(btnBrowser, 3, 2);
    grid->setColumnStretch(1, 1);

    connect(cmbDestination, &QComboBox::currentIndexChanged, this, &MainWindow::destinationSelected);
    connect(cmbPresets, &QComboBox::currentIndexChanged, this, &MainWindow::presetSelected);
    buildPresetMenu();
    connect(btnAdvanced, &QPushButton::clicked, this, &MainWindow::toggleAdvanced);
    connect(btnBrowser, &QPushButton::clicked, this, &MainWindow::showBrowseMenu);
    connect(menuSelectFolder, &QAction::triggered, this, &MainWindow::selectOutputFolder);
    connect(menuOpenFolder, &QAction::triggered, this, &MainWindow::openOutputFolder);
    // Typing is checked when it is done, so that "/home/" or "My " can be typed on the way.
    connect(txtOutput, &QLineEdit::editingFinished, this, &MainWindow::outputTextEdited);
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
    listFiles->setMinimumSize(kListSmallest);
    // (A list keeps the least width of its first contents length, so it is given as a width.)
    for (QComboBox* list : {cmbDestination, cmbPresets})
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
    const std::optional<QByteArray> skin = RegularFile::read(
        m_app.folders.programFolder + QStringLiteral("style.qss"), RegularFile::kSmallFileLimit);
    if (!skin)
        return;
    // Images named in the skin lie in the program folder, wherever the program was started.
    QString sheet = QString::fromUtf8(*skin);
    sheet.replace(QStringLiteral("url(icons/"),
                  QStringLiteral("url(") + m_app.folders.programFolder + QStringLiteral("icons/"));
    // Images the palette's colours cannot reach come in a dark and a light kind.
    skinArea->setProperty("darkPalette", isDarkPalette(palette()));
    skinArea->setStyleSheet(sheet);
}

// --- Destination and preset selection ---

void MainWindow::fillDestinations() {
    const QSignalBlocker quiet(cmbDestination);
    cmbDestination->clear();
    cmbDestination->addItems(m_selection.destinationNames());
    m_selection.lastDestIndex = -1;
    if (cmbDestination->count() == 0)
        return;
    cmbDestination->setCurrentIndex(m_selection.initialDestination());
    destinationSelected(cmbDestination->currentIndex());
}

void MainWindow::destinationSelected(int position) {
    if (position < 0)
        return;
    if (!m_selection.selectDestination(position, cmbDestination->itemText(position)))
        return;
    {
        const QSignalBlocker quiet(cmbPresets);
        cmbPresets->clear();
        cmbPresets->addItems(m_selection.presetNames());
    }
    if (cmbPresets->count() > 0) {
        cmbPresets->setCurrentIndex(0);
        presetSelected(0);
    } else {
        m_selection.selectPreset(QString());
        customPreset()->updateGUI(nullptr);
        showPresetChanged();
    }
}

void MainWindow::presetSelected(int position) {
    if (position < 0)
        return;
    m_selection.selectPreset(cmbPresets->itemText(position));
    // The editor's first use creates it, and it shows the current preset from then on.
    customPreset()->updateGUI(m_selection.curPreset);
    updatePresetMenu();
    showPresetChanged();
}

void MainWindow::showPresetChanged() {
    const bool changed = m_selection.isChanged(m_selection.curPreset);
    lblPresetChanged->setVisible(changed);
    cmbPresets->setAccessibleDescription(changed ? lblPresetChanged->text() : QString());
}

AdvancedEditor* MainWindow::customPreset() {
    if (!m_editor) {
        m_editor = new AdvancedEditor(*this, this);
        // Its own buttons, Escape and the close box hide it too; the Advanced button follows.
        m_editor->installEventFilter(this);
    }
    return m_editor;
}

void MainWindow::unloadCustomPreset() {
    delete m_editor;
    m_editor = nullptr;
}

PresetPtr MainWindow::currentPreset() const {
    return m_selection.curPreset;
}

void MainWindow::updateCurrentPreset(const PresetPtr& preset, bool settingsChanged) {
    m_selection.updateCurrentPreset(cmbPresets->currentText(), preset, settingsChanged);
    showPresetChanged();
}

// --- Advanced editor docking ---

void MainWindow::placeEditor() {
    customPreset()->move(x() + frameGeometry().width(), y());
}

void MainWindow::toggleAdvanced() {
    if (m_advancedShown) {
        customPreset()->hide();
        return;
    }
    placeEditor();
    customPreset()->show();
    // Keyboard users go on in the editor; Escape leaves it.
    customPreset()->activateWindow();
}

void MainWindow::showAdvancedState(bool shown) {
    m_advancedShown = shown;
    btnAdvanced->setText(shown ? tr("Advanced <<") : tr("Advanced >>"));
    btnAdvanced->setChecked(shown);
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

void MainWindow::syncDocking() {
    if (m_editor)
        placeEditor();
    showAdvancedState(m_editor && m_editor->isVisible());
    updateConvertAvailability();
}

void MainWindow::updateConvertAvailability() {
    // No batch may start inside a wait that lets window events through, inside a running one,
    // nor before the files being checked are in the list.
    btnConvert->setEnabled(!converting() && !m_busy);
}

// --- Output folder ---

void MainWindow::setOutputText(const QString& text) {
    txtOutput->setText(FileListRules::outputFolderText(text));
}

void MainWindow::outputTextEdited() {
    const QString ruled = FileListRules::outputFolderText(txtOutput->text());
    if (ruled != txtOutput->text())
        txtOutput->setText(ruled);
}

void MainWindow::showBrowseMenu() {
    menuBrowse->popup(btnBrowser->mapToGlobal(QPoint(0, 0)));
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
    const QString folder = txtOutput->text();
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
    const QString problem = FileListRules::prepareOutputFolder(txtOutput->text());
    if (!problem.isEmpty()) {
        desktop().showMessage(problem);
        return;
    }
    if (!m_files->isEmpty() && !m_selection.curPreset) {
        desktop().showMessage(tr("Please select a preset first."));
        return;
    }
    if (!m_links.progress)
        return;
    // The batch's values, taken once: it never reads this window while it runs.
    BatchRequest request =
        BatchRequest::fromSettings(m_app.settings, m_app.probeSettings(), m_app.product.name);
    request.presetName = StringHelpers::trimBlanks(cmbPresets->currentText());
    if (const PresetPtr preset = presetNamed(request.presetName))
        request.preset = *preset;
    request.destination = destinationText();
    request.outputFolder = txtOutput->text();
    request.filesAtOnce = m_app.settings.filesAtOnce();
    request.files = m_files->records();
    if (request.files.isEmpty()) {
        desktop().showMessage(
            QCoreApplication::translate("Conversion", "Please add video files first."));
        return;
    }
    hide();
    const bool editorHidden = m_advancedShown && m_editor;
    if (editorHidden)
        m_editor->hide();
    if (m_links.progress->runBatch(std::move(request), editorHidden))
        Configuration::saveSettings(m_app.settings); // the batch has counted itself
}

void MainWindow::batchFinished(const BatchResult& result) {
    m_files->keepOutcomes(result);
    updateConvertAvailability();
}

QString MainWindow::outputFolderText() const {
    return txtOutput->text();
}

QString MainWindow::destinationText() const {
    return cmbDestination->currentText();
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
