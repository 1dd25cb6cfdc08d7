#pragma once

#include <QString>

// The name as the encoder prints it: control characters other than \b, \t, \n, \v, \f and \r
// become "?".
QString asEncoderPrintsIt(QString name);
