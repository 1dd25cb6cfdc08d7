/*
 * Fills a BatchResult by hand, one outcome per listed kind, and compares the wording that
 * batchNotice derives from it with the expected texts, without running an encoder.
 */
#include "engine/BatchNotice.h"

#include <gtest/gtest.h>

TEST(BatchNotice, SaysHowTheBatchEndedWithItsCounts) {
    using Kind = FileOutcome::Kind;
    // Aborted and skipped files enter neither count: the last case holds three files, yet its body
    // reads 1 converted and 0 failed. Its summary comes from the aborted flag. A count of one
    // takes the singular "file", a count of zero the plural.
    const struct {
        QList<Kind> files;
        bool aborted;
        const char* summary;
        const char* body;
    } cases[] = {
        {{Kind::Done, Kind::Done},
         false,
         "Conversion finished",
         "2 files converted, 0 files failed."},
        {{Kind::Done, Kind::Failed},
         false,
         "Conversion finished with errors",
         "1 file converted, 1 file failed."},
        {{Kind::Failed, Kind::Failed, Kind::Failed},
         false,
         "Conversion finished with errors",
         "0 files converted, 3 files failed."},
        {{Kind::Done, Kind::Aborted, Kind::Skipped},
         true,
         "Conversion aborted",
         "1 file converted, 0 files failed."},
    };
    for (const auto& c : cases) {
        BatchResult result;
        result.started = true;
        result.aborted = c.aborted;
        for (const Kind kind : c.files) {
            FileOutcome outcome;
            outcome.kind = kind;
            result.files.append(outcome);
        }
        const BatchNotice notice = batchNotice(result);
        EXPECT_EQ(notice.summary, QString::fromLatin1(c.summary)) << c.body;
        EXPECT_EQ(notice.body, QString::fromLatin1(c.body));
    }
}
