#pragma once

#include "engine/Conversion.h"
#include "probe/VideoInfo.h"

#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <memory>

// Checks written outputs by the probe on a thread of its own, one at a time: a check takes a
// millisecond or two of the probe worker, while a second worker for checks ending together would
// cost tens of milliseconds to start, and the next encoders start meanwhile anyway. Each answer
// comes back by checked() on the owner's thread.
class WrittenFileCheck : public QObject {
    Q_OBJECT

  public:
    explicit WrittenFileCheck(QObject* parent = nullptr);
    // Stops the checks under way and waits for them.
    ~WrittenFileCheck() override;

    // A new batch's checks, with its probe settings.
    void restart(const ProbeSettings& settings);
    void check(qsizetype file, const QString& path);
    // The checks under way end at once; their answers say so.
    void stop();

  Q_SIGNALS:
    void checked(qsizetype file, const VideoInfoPtr& written);

  private:
    ProbeSettings m_settings;
    QThreadPool m_pool;
    std::shared_ptr<std::atomic_bool> m_stop = std::make_shared<std::atomic_bool>(false);
};
