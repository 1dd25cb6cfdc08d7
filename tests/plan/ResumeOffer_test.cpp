#include "plan/BatchJournal.h"
#include "plan/ResumeOffer.h"
#include "support/ScriptedDesktop.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

class ResumeOfferTest : public ::testing::Test {
  protected:
    void SetUp() override { QDir(BatchJournal::folder()).removeRecursively(); }
    void TearDown() override { QDir(BatchJournal::folder()).removeRecursively(); }

    // A batch of files files, done of them converted, left as a killed program leaves it.
    static QString interrupted(int files, int done) {
        QList<PlanLine> lines;
        for (int i = 0; i < files; ++i) {
            PlanLine line;
            line.input = QStringLiteral("/in/%1.mov").arg(i);
            line.output = QStringLiteral("/out/%1.mp4").arg(i);
            line.destination = QStringLiteral("Test Player");
            line.preset.name = QStringLiteral("Small");
            lines.append(line);
        }
        auto journal = BatchJournal::begin(lines);
        EXPECT_TRUE(journal);
        for (int i = 0; i < done; ++i)
            (*journal)->ended(i, BatchJournal::State::Done, lines.at(i).output);
        return (*journal)->id();
    }
    static bool kept(const QString& id) {
        return QFileInfo::exists(BatchJournal::folder() + u'/' + id);
    }

    ScriptedDesktop desktop;
    QStringList resumed;
    ResumeOffer offer{[this](const QString& id) { resumed.append(id); }};
};

} // namespace

TEST_F(ResumeOfferTest, AsksOncePerInterruptedBatchAndResumesDiscardsOrKeepsItAsAnswered) {
    const QString first = interrupted(3, 1);
    const QString second = interrupted(2, 0);
    const QString third = interrupted(1, 0);
    // Neither a finished batch nor one a program runs is offered.
    {
        auto finished = BatchJournal::resume(interrupted(1, 0));
        ASSERT_TRUE(finished);
        (*finished)->finish();
    }
    QList<PlanLine> running(1);
    running[0].input = QStringLiteral("/in/r.mov");
    running[0].output = QStringLiteral("/out/r.mp4");
    auto held = BatchJournal::begin(running);
    ASSERT_TRUE(held);

    desktop.holdLaterQuestions = true;
    EXPECT_EQ(offer.offer(), 3);
    // Asked without waiting: one question at a time, the oldest batch first.
    ASSERT_EQ(desktop.questions.size(), 1);
    EXPECT_TRUE(desktop.questions[0].text.contains(QStringLiteral("2 of 3 file")) &&
                desktop.questions[0].text.contains(QStringLiteral("not converted yet")))
        << desktop.questions[0].text.toStdString();
    desktop.answerHeld(true); // resume
    EXPECT_EQ(resumed, QStringList{first});

    ASSERT_EQ(desktop.questions.size(), 2);
    EXPECT_TRUE(desktop.questions[1].text.contains(QStringLiteral("2 of 2 file")));
    desktop.answerHeld(false); // not now ...
    ASSERT_EQ(desktop.questions.size(), 3);
    desktop.answerHeld(true); // ... and discard it
    EXPECT_FALSE(kept(second));

    ASSERT_EQ(desktop.questions.size(), 4);
    desktop.answerHeld(false);
    desktop.answerHeld(false); // later: kept, offered at the next start
    EXPECT_TRUE(kept(third));
    EXPECT_EQ(desktop.questions.size(), 5);
    EXPECT_EQ(resumed, QStringList{first});

    desktop.questions.clear();
    resumed.clear();
    desktop.holdLaterQuestions = false;
    desktop.yesNoAnswers.append({false, false, false, false});
    EXPECT_EQ(offer.offer(), 2); // the first (not resumed by this test) and the third
}
