#include "app/AppState.h"
#include "conversion/ProgressTarget.h"
#include "conversion/ProgressText.h"
#include "conversion/modConvert.h"
#include "conversion/modLog.h"

#include <QLocale>

namespace {
const ProgressTargetScope::Target* g_current = nullptr;
}

ProgressTargetScope::ProgressTargetScope(ProgressView& view, const QString& outputFolderText)
    : m_target{&view, outputFolderText}, m_previous(g_current) {
    g_current = &m_target;
}

ProgressTargetScope::~ProgressTargetScope() {
    g_current = m_previous;
}

const ProgressTargetScope::Target* ProgressTargetScope::current() {
    return g_current;
}

namespace modConvert {

void parseProgress(const QByteArray& chunk) {
    if (const auto* target = ProgressTargetScope::current())
        parseProgress(chunk, *target->view, target->outputFolderText);
}

void parseProgress(const QByteArray& chunk, ProgressView& view, const QString& outputFolderText) {
    // Called between two reads of the encoder's output: a failing step drops only itself.
    try {
        modLog::writeLog(outputFolderText, chunk);
    } catch (...) {
    }
    if (!chunk.contains("time="))
        return;
    if (const std::optional<QByteArray> line = statusLineIn(chunk))
        view.setDetail(QString::fromUtf8(*line));
    const std::optional<float> time = progressTimeIn(chunk);
    if (!time)
        return;
    const AppState& s = appState();
    float elapsed = *time;
    try {
        if (!s.CurrentVideo)
            return;
        const qint32 duration = s.CurrentVideo->getSeconds();
        if (elapsed > static_cast<float>(duration))
            elapsed = static_cast<float>(duration);
    } catch (...) {
        return; // no readable duration: no progress to show
    }
    if (!(elapsed > 0.0f))
        return;
    view.setBarValue(static_cast<double>(elapsed) + static_cast<double>(s.DoneSeconds));
    const int maximum = view.barMaximum();
    if (maximum <= 0)
        return;
    const double ratio = static_cast<double>(view.barValue()) / static_cast<double>(maximum);
    view.setBarTooltip(QLocale::system().toString(ratio * 100.0, 'f', 1) + u'%');
    view.setProgressCaption(QStringLiteral("Progress - ") + view.barTooltip());
    view.repaintNow();
}

} // namespace modConvert
