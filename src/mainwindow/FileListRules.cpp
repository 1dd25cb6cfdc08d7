/*
 * Edits the list of records in place and works out which row is current afterwards, and readies
 * the output folder for a batch. The operations that can leave rows behind pass their wanted row
 * through chosenRow. prepareOutputFolder cleans the box's text with outputFolderText before it
 * looks at the disk. No state is kept between calls.
 */
#include "mainwindow/FileListRules.h"

#include "base/OutputFolderName.h"
#include "base/VisibleText.h"
#include "base/FileHelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace FileListRules {

namespace {

// After every rebuild the first row is the current one; a rule may pick another.
int chosenRow(const QList<VideoInfoPtr>& list, int wanted) {
    if (list.isEmpty())
        return kNoRow;
    // The empty list has to return first: with no rows the upper bound would be -1, below the
    // lower one, which std::clamp does not allow.
    return std::clamp(wanted, 0, static_cast<int>(list.size()) - 1);
}

} // namespace

int removeSelected(QList<VideoInfoPtr>& list, const QList<int>& selectedRows) {
    int rowToSelect = 0;
    // Goes from the bottom up, so a removal never shifts a row still to be tested. With rows 2 and
    // 4 selected, 4 goes first, then 2, and rowToSelect ends at 1. If row 0 goes, it ends at -1,
    // which chosenRow raises to 0.
    for (int row = static_cast<int>(list.size()) - 1; row >= 0; --row) {
        if (!selectedRows.contains(row))
            continue;
        list.removeAt(row);
        rowToSelect = row - 1;
    }
    return chosenRow(list, rowToSelect);
}

int moveUp(QList<VideoInfoPtr>& list, int currentRow) {
    int moved = 0;
    if (currentRow > 0 && currentRow < list.size()) {
        list.swapItemsAt(currentRow - 1, currentRow);
        moved = currentRow - 1;
    }
    return chosenRow(list, moved);
}

int moveDown(QList<VideoInfoPtr>& list, int currentRow) {
    // Stays the answer when nothing is swapped: the current row is already the last, or lies
    // outside the list.
    int target = static_cast<int>(list.size()) - 1;
    if (currentRow >= 0 && currentRow < list.size() - 1) {
        list.swapItemsAt(currentRow, currentRow + 1);
        target = currentRow + 1;
    }
    return chosenRow(list, target);
}

int removeAll(QList<VideoInfoPtr>& list) {
    list.clear();
    return kNoRow;
}

bool removesSelection(int key, Qt::KeyboardModifiers modifiers) {
    const Qt::KeyboardModifiers held =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    return key == Qt::Key_Delete && held == Qt::NoModifier;
}

QString outputFolderText(const QString& text) {
    QString result = text;
    // Repeats until nothing changes, since each step can uncover work for the other: "/home/ /"
    // loses its slash, then the blank, then the next slash, and ends as "/home".
    for (;;) {
        const QString next = FileHelpers::withoutTrailingSlash(result.trimmed());
        if (next == result)
            return result;
        result = next;
    }
}

QString prepareOutputFolder(const QString& boxText) {
    const QString folder = outputFolderText(boxText);
    if (folder.isEmpty())
        return QCoreApplication::translate("FileListRules",
                                           "Please select an output folder first.");
    if (!QDir::isAbsolutePath(folder))
        return QCoreApplication::translate("FileListRules",
                                           "Please give the output folder as a full path, such as "
                                           "%1.")
            .arg(FileHelpers::getDocumentsOrHomeFolder() + QStringLiteral("/Videos"));
    // A folder that already exists is accepted before the name check, which therefore judges only
    // folders still to be created.
    if (QFileInfo(folder).isDir())
        return {};
    if (const QString problem = OutputFolderName::problem(folder); !problem.isEmpty())
        return problem;
    return FileHelpers::createOutputFolder(folder).reason();
}

QString noFileSelectedText() {
    return QCoreApplication::translate("FileListRules", "No video file selected.");
}

} // namespace FileListRules
