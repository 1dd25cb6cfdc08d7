#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSize>

// What a PNG says about itself (its size, and the texts that name what it shows), through Qt's
// PNG reader and writer.
namespace PngTexts {

// The picture's width and height, read from its header alone; invalid when bytes are no PNG.
QSize sizeOf(const QByteArray& png);
// The keywords and Latin-1 texts of its text chunks; empty when bytes are no PNG.
QHash<QByteArray, QByteArray> textsOf(const QByteArray& png);
// The same picture as a PNG that also holds texts (Latin-1 keywords and texts); empty when png
// is no picture or cannot be written again.
QByteArray withTexts(const QByteArray& png, const QList<QPair<QByteArray, QByteArray>>& texts);

} // namespace PngTexts
