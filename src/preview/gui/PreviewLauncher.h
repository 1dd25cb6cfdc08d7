#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

class PreviewRun;
class PreviewWindow;
class QPushButton;
class MainWindow;

// The main window's "Preview" button: opens the preview of the selected file with the chosen
// preset, as the advanced editor's lists show it while the editor is open, and makes it again
// whenever the file, the preset or a list of the editor changes while the preview is open.
class PreviewLauncher : public QObject {
    Q_OBJECT
  public:
    explicit PreviewLauncher(MainWindow& window);
    ~PreviewLauncher() override;

    QPushButton* button() const { return m_button; }
    PreviewWindow* window() const;
    // Opens the preview window and makes the preview (Preview button).
    void open();

  private:
    // Follows the editor's lists once the editor exists.
    void followEditor();
    void changed();
    void makePreview();

    MainWindow& m_main;
    QPushButton* m_button = nullptr;
    QPointer<PreviewWindow> m_window;
    std::unique_ptr<PreviewRun> m_run;
    QTimer m_settle; // one preview for a burst of changes
    bool m_followsEditor = false;
};
