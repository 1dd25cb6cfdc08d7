#include "base/NumberedError.h"
#include "conversion/BatchHost.h"
#include "conversion/BatchRun.h"
#include "conversion/ProgressText.h"
#include "conversion/ProgressView.h"
#include "conversion/Conversion.h"
#include "conversion/ConversionLog.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace Conversion {

void parseProgress(const QByteArray& chunk, BatchRun& run) {
    ProgressView& view = run.view;
    // Called between two reads of the encoder's output: a failing step drops only itself.
    try {
        run.log.writeSoon(run.host.outputFolderText(), chunk);
    } catch (const NumberedError&) {
    }
    if (!chunk.contains("time="))
        return;
    if (const std::optional<QByteArray> line = statusLineIn(chunk);
        line && run.detailHeldUntil.hasExpired())
        view.setDetail(QString::fromUtf8(*line));
    const std::optional<float> time = progressTimeIn(chunk);
    if (!time || !run.CurrentVideo)
        return;
    float elapsed = *time;
    try {
        const qint32 duration = run.CurrentVideo->durationSeconds();
        if (elapsed > static_cast<float>(duration))
            elapsed = static_cast<float>(duration);
    } catch (const NumberedError&) {
        return; // no readable duration: no progress to show
    }
    if (!(elapsed > 0.0f))
        return;
    run.showTiming(elapsed);
    // The bar holds whole seconds (halves round to the even neighbour) within its range.
    const int maximum = std::max(run.TotalSeconds, 0);
    const double exact = static_cast<double>(elapsed) + static_cast<double>(run.DoneSeconds);
    const int value = static_cast<int>(std::clamp(std::nearbyint(exact), 0.0, double(maximum)));
    view.setBarValue(value);
    // A part of the total would give a percentage that runs ahead.
    if (maximum <= 0 || !run.TotalComplete)
        return;
    const double ratio = static_cast<double>(value) / static_cast<double>(maximum);
    const QString percent = QLocale::system().toString(ratio * 100.0, 'f', 1) + u'%';
    view.setBarTooltip(percent);
    view.setProgressCaption(
        QCoreApplication::translate("Conversion", "Progress - %1").arg(percent));
    view.repaintNow();
}

} // namespace Conversion
