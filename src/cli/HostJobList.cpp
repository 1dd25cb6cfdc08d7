/*
 * Turns plan lines into source files and the matching GNU Parallel arguments. With shared folders,
 * one source holds the plan lines and each job gets its own in place of {}. With copying, five
 * sources run side by side: what to send, the two things to bring back, and the plan line in a
 * remote and a local form, between which the command chooses on the host.
 */
#include "cli/HostJobList.h"

#include "cli/FileList.h"
#include "cli/ReturnedOutput.h"

#include <QFileInfo>

Result<QStringList> writeHostJobs(const QString& folder, const QList<PlanLine>& lines,
                                  bool transfer) {
    QStringList arguments;
    Outcome written;
    // Writes one source; after a failure, nothing more.
    const auto source = [&](const QString& name, const QStringList& records) {
        const QString path = folder + u'/' + name;
        arguments += {QStringLiteral("-a"), path};
        written = writeFileList(path, records);
        return written.ok();
    };
    if (!transfer) {
        QStringList jobs;
        for (const PlanLine& line : lines)
            jobs.append(writePlanLine(line));
        if (!source(QStringLiteral("jobs"), jobs))
            return Failure{written.reason()};
        return arguments + QStringList{QStringLiteral("quorvane-cli --run-job {}")};
    }
    QStringList sends, returns, logs, remote, local;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const PlanLine& line = lines.at(i);
        // Job numbers count from 1, and HostsRun.cpp looks up the same place with the same number
        // when the job ends.
        const ReturnPlace place = returnPlace(line, i + 1);
        const QFileInfo input(line.input);
        // After "/./": the name in the job's work folder on the host.
        sends.append(input.absolutePath() + QStringLiteral("/./") + input.fileName());
        returns.append(place.returnSpec());
        logs.append(place.logReturnSpec());
        PlanLine there = line;
        // For "/in/a.mkv" the remote line reads "a.mkv", found in the work folder, while the local
        // line below keeps "/in/a.mkv".
        there.input = input.fileName();
        there.output = place.relative;
        there.overwrite = false; // a work folder of its own: nothing is there
        remote.append(writePlanLine(there));
        PlanLine here = there;
        here.input = input.absoluteFilePath();
        here.output = place.output();
        local.append(writePlanLine(here));
    }
    // The order of these calls fixes the numbers in the arguments below: send is {1}, return {2},
    // return-log {3}, remote {4} and local {5}. Each list got one entry per plan line, so --link
    // can join the entries at the same position into one job; without it GNU Parallel would
    // combine every entry with every other, 32 jobs for two files.
    if (!source(QStringLiteral("send"), sends) || !source(QStringLiteral("return"), returns) ||
        !source(QStringLiteral("return-log"), logs) || !source(QStringLiteral("remote"), remote) ||
        !source(QStringLiteral("local"), local))
        return Failure{written.reason()};
    // GNU Parallel copies nothing for this computer (":"): there the job reads the input where
    // it is and writes where the copy would have come back to.
    return arguments + QStringList{QStringLiteral("--link"),
                                   QStringLiteral("--wd"),
                                   QStringLiteral("..."),
                                   QStringLiteral("--transferfile"),
                                   QStringLiteral("{1}"),
                                   QStringLiteral("--return"),
                                   QStringLiteral("{2}"),
                                   QStringLiteral("--return"),
                                   QStringLiteral("{3}"),
                                   QStringLiteral("--cleanup"),
                                   QStringLiteral("if [ \"$PARALLEL_SSHLOGIN\" = : ]; then "
                                                  "quorvane-cli --run-job {5}; else quorvane-cli "
                                                  "--run-job {4}; fi")};
}
