#pragma once

#include <QString>

namespace OutputFolderName {

// Why folder cannot be used as the output folder exactly as given, for the user; empty when it
// can. Blanks around it would be dropped on the way (the output box and the output names
// both drop them), and a name decoded from bytes that are not UTF-8 holds replacement
// characters that name another folder: either would silently become a different folder.
QString problem(const QString& folder);

} // namespace OutputFolderName
