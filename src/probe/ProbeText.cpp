/*
 * Swaps low control characters for "?" one for one, keeping the length.
 */
#include "probe/ProbeText.h"

QString asEncoderPrintsIt(QString name) {
    for (QChar& c : name) {
        const char16_t u = c.unicode();
        if (u < 0x08 || (u > 0x0d && u < 0x20))
            c = u'?';
    }
    return name;
}
