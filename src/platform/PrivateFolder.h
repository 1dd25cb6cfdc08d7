#pragma once

#include <QString>

// Whether folder is this user's and nobody else may write into it, so what lies there can be
// trusted; a symbolic link is not. With create, a missing folder is made (0700) first.
bool isPrivateFolder(const QString& folder, bool create);
