#pragma once

#include "base/OrderedMap.h"

#include <QString>

// What the product information file of the program folder says (Configuration::loadProductInfo):
// the product's name and addresses, and the destinations with their preset library files.
struct ProductInfo {
    QString name = QStringLiteral("Quorvane");
    QString version = QStringLiteral("1.3.1");
    QString homeUrl = QStringLiteral("https://www.quorvane.org/");
    QString productUrl = QStringLiteral("https://www.quorvane.org/converter/");
    QString helpUrl = QStringLiteral("help.html");
    QString filePath; // the file read; empty: none was found
    // Destination name to its library file name in the program folder's Profiles/.
    OrderedMap<QString, QString> destinationFiles;
};
