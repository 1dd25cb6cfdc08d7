/*
 * Checks how a file chooser's text becomes an ordered set of paths: splitNulList cuts it at the
 * NUL characters and builds full paths, then sortedPathMap sorts and numbers them. The values
 * helper turns the map back into a list for comparison.
 */
#include "dialogs/ChosenFiles.h"

#include <gtest/gtest.h>

namespace {

QStringList values(const OrderedMap<qint32, QString>& map) {
    QStringList result;
    // The keys must count up from 0 without gaps in the order of iteration.
    qint32 expectedKey = 0;
    for (const auto& [key, value] : map) {
        EXPECT_EQ(key, expectedKey++);
        result.append(value);
    }
    return result;
}

} // namespace

TEST(ChosenFiles, ParentFolderKeepsTheRootWhole) {
    EXPECT_EQ(chosenFiles::parentFolder(QStringLiteral("/v/clip.avi")), QStringLiteral("/v"));
    // Cutting before the last slash would leave nothing here, so the root keeps its slash; a bare
    // name has no folder at all.
    EXPECT_EQ(chosenFiles::parentFolder(QStringLiteral("/clip.avi")), QStringLiteral("/"));
    EXPECT_EQ(chosenFiles::parentFolder(QStringLiteral("clip.avi")), QString());
}

TEST(ChosenFiles, NulSeparatedTextBecomesSortedPaths) {
    const QChar nul(u'\0');
    // A single item is a full path. With several, the first is the folder and the rest are names
    // in it: "/v" and "b.avi" give "/v/b.avi".
    struct Case {
        const char* what;
        QString text;
        QStringList paths;
    } cases[] = {
        {"one file", QStringLiteral("/v/clip.avi"), {QStringLiteral("/v/clip.avi")}},
        {"three files in a folder, sorted without regard to case",
         QStringLiteral("/v") + nul + QStringLiteral("b.avi") + nul + QStringLiteral("C.avi") +
             nul + QStringLiteral("a.avi"),
         {QStringLiteral("/v/a.avi"), QStringLiteral("/v/b.avi"), QStringLiteral("/v/C.avi")}},
        {"files in the root get a single slash",
         QStringLiteral("/") + nul + QStringLiteral("y.avi") + nul + QStringLiteral("x.avi"),
         {QStringLiteral("/x.avi"), QStringLiteral("/y.avi")}},
        {"cancelled: nothing", QString(), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(values(chosenFiles::sortedPathMap(chosenFiles::splitNulList(c.text))), c.paths)
            << c.what;
}

TEST(ChosenFiles, NamesEqualButForCaseKeepTheirOrder) {
    const QStringList paths{QStringLiteral("/v/b.avi"), QStringLiteral("/v/A.avi"),
                            QStringLiteral("/v/a.avi")};
    // A.avi and a.avi compare as equal, so they stay in the order in which they were given.
    EXPECT_EQ(values(chosenFiles::sortedPathMap(paths)),
              (QStringList{QStringLiteral("/v/A.avi"), QStringLiteral("/v/a.avi"),
                           QStringLiteral("/v/b.avi")}));
}
