/*
 * Checks that a preset's text values have the form their kind requires. firstLooseValue walks the
 * field table, tests each checked value with isOneValue and then against its kind's pattern, and
 * stops at the first that fails.
 */
#include "presets/PresetValues.h"

#include "presets/PresetFields.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace PresetValues {

namespace {

using PresetFields::Kind;

// Examples that pass are "30000/1001" as a rate, "10.2k" as a bit rate and "2.35:1" as an aspect
// ratio. Free and Flag fields never get here, so the fallback serves Identifier alone.
const QRegularExpression& patternOf(Kind kind) {
    static const QRegularExpression whole(QStringLiteral("^[0-9]+$"));
    static const QRegularExpression rate(QStringLiteral("^[0-9]+(\\.[0-9]+)?(/[0-9]+)?$"));
    static const QRegularExpression bitRate(QStringLiteral("^[0-9]+(\\.[0-9]+)?[kKM]?$"));
    static const QRegularExpression aspect(
        QStringLiteral("^[0-9]+(\\.[0-9]+)?([:/][0-9]+(\\.[0-9]+)?)?$"));
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.-]*$"));
    switch (kind) {
    case Kind::WholeNumber:
        return whole;
    case Kind::Rate:
        return rate;
    case Kind::BitRate:
        return bitRate;
    case Kind::AspectRatio:
        return aspect;
    default:
        break;
    }
    return identifier;
}

// Each text completes the library reader's sentence "which is not ...", so it carries no full
// stop, and it must agree with patternOf for the same kind.
QString expectedText(Kind kind) {
    switch (kind) {
    case Kind::WholeNumber:
        return QCoreApplication::translate("PresetValues", "a whole number");
    case Kind::Rate:
        return QCoreApplication::translate("PresetValues", "a number of frames a second");
    case Kind::BitRate:
        return QCoreApplication::translate("PresetValues", "a bit rate");
    case Kind::AspectRatio:
        return QCoreApplication::translate("PresetValues", "an aspect ratio such as 16:9");
    default:
        break;
    }
    return QCoreApplication::translate("PresetValues",
                                       "a name of letters, digits, '_', '-' and '.'");
}

} // namespace

// An empty text passes. A leading '-' is refused because a command line could take it for an
// option, which also rules out negative numbers.
bool isOneValue(const QString& text) {
    const QString value = text.trimmed();
    if (value.startsWith(u'-'))
        return false;
    for (const QChar c : value)
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return false;
    return true;
}

std::optional<LooseValue> firstLooseValue(const Preset& preset) {
    for (const PresetFields::Field& field : PresetFields::all()) {
        if (!field.text || field.kind == Kind::Free)
            continue;
        const QString& text = preset.*field.text;
        // "Keep Original" contains a space and would otherwise fail isOneValue.
        if (field.mayKeep && text.contains(QStringLiteral("Keep")))
            continue;
        // The empty third member tells readProfileSet to word its message as "not one value"
        // rather than name an expected form.
        if (!isOneValue(text))
            return LooseValue{QString::fromLatin1(field.element), text, {}};
        const QString value = text.trimmed();
        if (!value.isEmpty() && !patternOf(field.kind).match(value).hasMatch())
            return LooseValue{QString::fromLatin1(field.element), text, expectedText(field.kind)};
    }
    return std::nullopt;
}

} // namespace PresetValues
