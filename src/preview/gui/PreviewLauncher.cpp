/*
 * Turns a click on the button, or a change of the choices behind it, into a run that fills the
 * preview window. Clicks reach makePreview() at once, while changed() only starts a timer whose
 * timeout calls it; either way the file, preset and destination are read afresh from the source.
 * The window and the run are made when first needed. Closing deletes the window, but the run stays
 * for the next one.
 */
#include "preview/gui/PreviewLauncher.h"

#include "app/AppContext.h"
#include "mainwindow/FileListRules.h"
#include "presets/gui/AdvancedEditor.h"
#include "preview/PreviewRun.h"
#include "preview/gui/PreviewSource.h"
#include "preview/gui/PreviewWindow.h"
#include "probe/VideoProbe.h"

#include <QFileInfo>
#include <QPushButton>

namespace {

// The largest width and height of the pictures the worker sends for a preview.
constexpr int kPictureSide = 640;
// Each change starts this wait again: changes at 0, 100 and 200 ms give one preview, at about 450
// ms.
constexpr int kSettleMs = 250;

} // namespace

PreviewLauncher::PreviewLauncher(QWidget& window, PreviewSource& source, AppContext& app)
    : QObject(&window), m_parent(window), m_source(source), m_app(app) {
    m_button = new QPushButton(PreviewWindow::caption());
    m_button->setObjectName(QStringLiteral("btnPreview"));
    m_button->setToolTip(tr("See what the chosen preset makes of the selected file"));
    m_button->setAccessibleName(PreviewWindow::caption());
    m_button->setAccessibleDescription(
        tr("Shows the selected file's picture beside the picture the chosen preset makes"));
    m_button->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(m_button, &QPushButton::clicked, this, &PreviewLauncher::open);

    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, &PreviewLauncher::makePreview);
}

// Defined here because the unique_ptr needs the whole PreviewRun type, which the header only
// declares.
PreviewLauncher::~PreviewLauncher() = default;

// Null before the first open() and again once a closed window is deleted.
PreviewWindow* PreviewLauncher::window() const {
    return m_window;
}

void PreviewLauncher::open() {
    if (!m_window) {
        m_window = new PreviewWindow(&m_parent);
        m_window->setAttribute(Qt::WA_DeleteOnClose);
    }
    followEditor();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    makePreview();
}

void PreviewLauncher::followEditor() {
    // open() comes here each time; a second connection would call changed() twice for one choice.
    if (m_followsEditor)
        return;
    m_followsEditor = true;
    connect(m_source.advancedEditor(), &AdvancedEditor::choicesChanged, this,
            &PreviewLauncher::changed);
}

void PreviewLauncher::changed() {
    if (m_window && m_window->isVisible())
        m_settle.start();
}

void PreviewLauncher::makePreview() {
    // The window may have been closed while the timer was still waiting.
    if (!m_window)
        return;
    const QString path = m_source.selectedFilePath();
    PresetPtr preset = m_source.currentPreset();
    // While the editor is open its lists are the preset, saved or not.
    const AdvancedEditor* editor = m_source.advancedEditor();
    if (editor->isVisible())
        preset = editor->presetFromLists();
    if (path.isEmpty() || !preset) {
        m_window->showNothing(path.isEmpty() ? FileListRules::noFileSelectedText()
                                             : PreviewWindow::tr("No preset is chosen."));
        return;
    }
    if (!m_run) {
        const QString& encoder = m_app.folders.encoderPath;
        m_run = std::make_unique<PreviewRun>(m_app.probes, encoder, Probe::probeWorkerPath(encoder),
                                             m_app.folders.tempFolder, kPictureSide);
        // Connected once for the life of the run, so the window is looked up when the answer
        // comes: it may be gone by then, or be a newer one.
        connect(m_run.get(), &PreviewRun::finished, this, [this](const Preview& preview) {
            if (m_window)
                m_window->showPreview(preview);
        });
    }
    // Comes before start(), so that this text cannot replace a result.
    m_window->showMaking(QFileInfo(path).fileName());
    m_run->start(path, *preset, m_source.destinationText());
}
