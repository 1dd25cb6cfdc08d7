#include "engine/WrittenFileCheck.h"

#include "base/TestStopPoint.h"
#include "probe/VideoProbe.h"

WrittenFileCheck::WrittenFileCheck(QObject* parent) : QObject(parent) {
    m_pool.setMaxThreadCount(1);
}

WrittenFileCheck::~WrittenFileCheck() {
    m_stop->store(true);
    m_pool.waitForDone();
}

void WrittenFileCheck::restart(const ProbeSettings& settings) {
    m_settings = settings;
    m_stop = std::make_shared<std::atomic_bool>(false);
}

void WrittenFileCheck::check(qsizetype file, const QString& path) {
    testStopPoint(QStringLiteral("check"));
    m_pool.start([this, file, path, settings = m_settings, stop = m_stop] {
        const VideoInfoPtr written = Probe::probeWrittenFile(path, settings, stop.get());
        QMetaObject::invokeMethod(
            this, [this, file, written] { Q_EMIT checked(file, written); }, Qt::QueuedConnection);
    });
}

void WrittenFileCheck::stop() {
    m_stop->store(true);
}
