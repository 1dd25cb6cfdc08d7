#include "cli/HostsRunFiles.h"

#include "cli/OrderedProbe.h"
#include "conversion/EncoderReport.h"
#include "conversion/FailureReason.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

qint64 nanoseconds(const struct statx_timestamp& time) {
    return time.tv_sec * 1000000000LL + time.tv_nsec;
}

std::optional<struct statx> statOf(const QString& path) {
    struct statx info {};
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW,
                STATX_BASIC_STATS | STATX_BTIME, &info) != 0)
        return std::nullopt;
    return info;
}

} // namespace

std::optional<qint64> changedAt(const QString& path) {
    const std::optional<struct statx> info = statOf(path);
    if (!info)
        return std::nullopt;
    return nanoseconds(info->stx_mtime);
}

bool mayBeOurOutput(const QString& output, qint64 planChanged) {
    const std::optional<struct statx> info = statOf(output);
    if (!info || !S_ISREG(info->stx_mode) || info->stx_uid != ::geteuid())
        return false;
    // Where the file system keeps no birth time, the last change is the nearest to it.
    const qint64 born = (info->stx_mask & STATX_BTIME) != 0 ? nanoseconds(info->stx_btime)
                                                            : nanoseconds(info->stx_mtime);
    return born >= planChanged;
}

std::optional<QList<bool>> wholeOutputs(const QList<QPair<QString, QString>>& pairs,
                                        InterruptWatcher& interrupt) {
    QStringList paths;
    for (const auto& pair : pairs)
        paths += {pair.first, pair.second};
    QList<VideoInfoPtr> infos(paths.size());
    if (!probeInOrder(paths, interrupt,
                      [&infos](qsizetype index, const VideoInfoPtr& info) { infos[index] = info; }))
        return std::nullopt;
    QList<bool> whole;
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        const VideoInfoPtr& source = infos.at(2 * i);
        const VideoInfoPtr& output = infos.at(2 * i + 1);
        whole.append(source && output && output->isValid &&
                     FailureReason::outputRejected(*source, *output, EncoderReport()).isEmpty());
    }
    return whole;
}
