#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

class PreviewRun;
class PreviewSource;
class PreviewWindow;
class QPushButton;
class QWidget;
struct AppContext;

// The "Preview" button of a window: opens the preview of the selected file with the chosen
// preset, as the advanced editor's lists show it while the editor is open, and makes it again
// whenever the file, the preset or a list of the editor changes while the preview is open. The
// window places the button and calls changed() when its file or preset changes.
class PreviewLauncher : public QObject {
    Q_OBJECT
  public:
    PreviewLauncher(QWidget& window, PreviewSource& source, AppContext& app);
    ~PreviewLauncher() override;

    QPushButton* button() const { return m_button; }
    PreviewWindow* window() const;
    // Opens the preview window and makes the preview (Preview button).
    void open();
    // The file, the preset or a list of the editor changed: the open preview is made again.
    void changed();

  private:
    // Follows the editor's lists once the editor exists.
    void followEditor();
    void makePreview();

    QWidget& m_parent;
    PreviewSource& m_source;
    AppContext& m_app;
    QPushButton* m_button = nullptr;
    QPointer<PreviewWindow> m_window;
    std::unique_ptr<PreviewRun> m_run;
    QTimer m_settle; // one preview for a burst of changes
    bool m_followsEditor = false;
};
