// Runs the stand-in encoder as a conversion job at a starting priority level, then asks for
// each further level in turn, and prints what became of each level and the nice values the
// encoder's threads then have:
//   applied WANTED INFORCE        or   refused WANTED INFORCE WHY
//   nice MAIN,WORKER
// Levels are list indexes. The priority tests start it as a user without privileges.
// Usage: priority_helper WORK_FOLDER LEVEL...   (the stand-in encoder copied there)
#include "engine/ConversionJob.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

void print(const QString& line) {
    std::fputs(qPrintable(line + u'\n'), stdout);
    std::fflush(stdout);
}

// Tells each outcome and then lets the encoder report its nice values (it waits for a file).
class Recorder {
  public:
    Recorder(QString folder, QList<PriorityLevel> levels)
        : m_folder(std::move(folder)), m_levels(std::move(levels)) {}

    ConversionJob* job = nullptr;

    void priorityApplied(const PriorityOutcome& outcome) {
        print(QStringLiteral("%1 %2 %3 %4")
                  .arg(outcome.applied() ? QStringLiteral("applied") : QStringLiteral("refused"))
                  .arg(static_cast<int>(outcome.wanted))
                  .arg(static_cast<int>(outcome.inForce))
                  .arg(outcome.failure)
                  .trimmed());
        QFile(goFile(m_reported++)).open(QIODevice::WriteOnly);
    }

    // A nice report ends one step: the next level is asked for.
    void output(const QByteArray& chunk) {
        m_pending += chunk;
        qsizetype end;
        while ((end = m_pending.indexOf('\n')) >= 0) {
            const QByteArray line = m_pending.left(end);
            m_pending.remove(0, end + 1);
            if (!line.startsWith("nice="))
                continue;
            print(QStringLiteral("nice ") + QString::fromLatin1(line.mid(5)));
            if (++m_niceSeen < m_levels.size())
                job->setPriority(m_levels.at(m_niceSeen));
        }
    }

    QString goFile(int step) const { return m_folder + QStringLiteral("/go%1").arg(step); }

  private:
    QString m_folder;
    QList<PriorityLevel> m_levels;
    QByteArray m_pending;
    int m_reported = 0;
    int m_niceSeen = 0;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quorvane"));
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3)
        return 2;
    const QString folder = arguments.at(1);
    const QString encoder = folder + QStringLiteral("/fake_encoder");
    QList<PriorityLevel> levels;
    for (const QString& level : arguments.mid(2))
        levels.append(priorityLevelAt(level.toInt()));

    Recorder recorder(folder, levels);
    QStringList script;
    for (int step = 0; step < levels.size(); ++step)
        script << QStringLiteral("await-file") << recorder.goFile(step) << QStringLiteral("nice");
    ConversionJob::Setup setup;
    setup.program = encoder;
    setup.arguments = script;
    setup.workingFolder = folder;
    setup.priority = levels.first();
    ConversionJob job(setup);
    recorder.job = &job;
    QObject::connect(&job, &ConversionJob::priorityApplied,
                     [&recorder](const PriorityOutcome& outcome) {
                         recorder.priorityApplied(outcome);
                     });
    QObject::connect(&job, &ConversionJob::output,
                     [&recorder](const QByteArray& chunk) { recorder.output(chunk); });
    QObject::connect(&job, &ConversionJob::finished, [](const JobEnd& end) {
        QCoreApplication::exit(end.exitedNormally ? 0 : 1);
    });
    if (!job.start())
        return 1;
    job.watch();
    return QCoreApplication::exec();
}
