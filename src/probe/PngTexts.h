#pragma once

#include <QByteArray>
#include <QHash>
#include <QSize>

// What a PNG says about itself, read without decoding it: its size and its text chunks.
namespace PngTexts {

// The picture's width and height; invalid when bytes are no PNG.
QSize sizeOf(const QByteArray& png);
// The keywords and texts of its tEXt chunks; empty when bytes are no PNG.
QHash<QByteArray, QByteArray> textsOf(const QByteArray& png);

} // namespace PngTexts
