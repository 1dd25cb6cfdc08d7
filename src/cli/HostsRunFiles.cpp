/*
 * Probes the input and output of each pair in one ordered pass, then judges each output against
 * its own input.
 */
#include "cli/HostsRunFiles.h"

#include "cli/OrderedProbe.h"
#include "plan/PlanLineDone.h"

std::optional<QList<bool>> wholeOutputs(const ProbeSettings& probe,
                                        const QList<QPair<QString, QString>>& pairs,
                                        InterruptWatcher& interrupt) {
    QStringList paths;
    for (const auto& pair : pairs)
        paths += {pair.first, pair.second};
    QList<VideoInfoPtr> infos(paths.size());
    if (!probeInOrder(probe, paths, interrupt,
                      [&infos](qsizetype index, const VideoInfoPtr& info) { infos[index] = info; }))
        return std::nullopt;
    QList<bool> whole;
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        // Pair i lies at slots 2i and 2i+1, so pair 3 reads infos 6 and 7. A null info on either
        // side makes the output count as not whole.
        const VideoInfoPtr& source = infos.at(2 * i);
        const VideoInfoPtr& output = infos.at(2 * i + 1);
        whole.append(source && output && PlanLineDone::isWhole(*source, *output));
    }
    return whole;
}
