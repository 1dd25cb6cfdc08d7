/*
 * Escapes a field's text by handing it whole to VisibleText::escaped.
 */
#include "cli/RecordField.h"

#include "base/VisibleText.h"

QString recordField(const QString& text) {
    return VisibleText::escaped(text);
}
