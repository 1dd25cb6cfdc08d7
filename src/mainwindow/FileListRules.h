#pragma once

#include "probe/VideoInfo.h"

#include <QList>
#include <QString>
#include <Qt>

// The input file list's operations on its records. Rows count from 0; kNoRow means "no row".
// Each operation returns the row that the list marks as its current, selected row after the
// rows have been rebuilt (kNoRow when the list is empty).
namespace FileListRules {

inline constexpr int kNoRow = -1;

// Removes every selected row; the row above the topmost removed one becomes current.
int removeSelected(QList<VideoInfoPtr>& list, const QList<int>& selectedRows);
// Swaps the current row with the one above it.
int moveUp(QList<VideoInfoPtr>& list, int currentRow);
// Swaps the current row with the one below it; without a current row the last row is chosen.
int moveDown(QList<VideoInfoPtr>& list, int currentRow);
// Empties the list.
int removeAll(QList<VideoInfoPtr>& list);

// Whether a released key removes the selected rows: Delete with no Shift, Ctrl or Alt.
bool removesSelection(int key, Qt::KeyboardModifiers modifiers);

// The output folder box's rule: no blanks around it and no trailing '/', the root "/" whole.
QString outputFolderText(const QString& text);

// Makes sure the output folder named by the box exists before a batch. Returns an empty
// text when it does, else the message for the user.
QString prepareOutputFolder(const QString& boxText);

// "No video file selected.": what an action on the selected file says when there is none.
QString noFileSelectedText();

} // namespace FileListRules
