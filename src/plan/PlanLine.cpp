/*
 * Turns a plan line into text and back, and compares two lines, all driven by one table of fields.
 * Each entry pairs a name with a getter and a setter working on text, so a field added to the
 * table is written, required on reading and compared without further code. Reading scans the text
 * once from left to right, storing values as it goes, and checks only afterwards that nothing is
 * missing and that the values can be used.
 */
#include "plan/PlanLine.h"

#include "base/Result.h"
#include "base/VisibleText.h"
#include "presets/PresetFields.h"
#include "presets/PresetValues.h"

#include <QCoreApplication>
#include <QSet>

#include <functional>
#include <span>
#include <vector>

namespace {

// A field's name and where its value lives; the preset's fields carry the preset files' names.
struct Field {
    // Only the pointer is kept, so the name must live as long as the table; literals and the
    // preset table's own names are used.
    const char* name;
    std::function<QString(const PlanLine&)> get;
    // Returns false when the text does not fit the field. Text fields take anything, so only flags
    // can refuse.
    std::function<bool(PlanLine&, const QString&)> set;
};

template <typename Member> Field textField(const char* name, Member member) {
    return {name, [member](const PlanLine& line) { return line.*member; },
            [member](PlanLine& line, const QString& value) {
                line.*member = value;
                return true;
            }};
}

// A plan writes a flag exactly as "True" or "False" and reads nothing else.
bool parseFlag(const QString& value, bool& flag) {
    // The flag is left as it was when the text is neither word, so "true" or "1" changes nothing
    // and is reported as an error.
    if (value == PresetFields::flagText(true))
        flag = true;
    else if (value == PresetFields::flagText(false))
        flag = false;
    else
        return false;
    return true;
}

// The accessors capture the member pointer by value and so do not depend on the field passed in.
// An entry without a text member is taken to have a flag member.
Field presetField(const PresetFields::Field& field) {
    const char* name = field.element;
    if (const auto member = field.text)
        return {name, [member](const PlanLine& line) { return line.preset.*member; },
                [member](PlanLine& line, const QString& value) {
                    line.preset.*member = value;
                    return true;
                }};
    const auto member = field.flag;
    return {name,
            [member](const PlanLine& line) { return PresetFields::flagText(line.preset.*member); },
            [member](PlanLine& line, const QString& value) {
                return parseFlag(value, line.preset.*member);
            }};
}

// A line names its input, output and destination, the preset, the preset's codecs and
// extension, then the rest of the preset's values in their files' order.
std::vector<Field> makeFields() {
    // This order is the order of the written line and of the search for a missing field. The
    // reader accepts fields in any order.
    std::vector<Field> fields = {
        textField("input", &PlanLine::input),
        textField("output", &PlanLine::output),
        textField("destination", &PlanLine::destination),
    };
    const std::span<const PresetFields::Field> preset = PresetFields::all();
    const auto isName = [](const PresetFields::Field& f) { return f.text == &Preset::name; };
    for (const PresetFields::Field& field : preset)
        if (isName(field))
            fields.push_back(presetField(field));
    for (const PresetFields::Field& field : preset)
        if (field.fileDefault)
            fields.push_back(presetField(field));
    // Takes what the two passes above left, so every preset field reaches the table.
    for (const PresetFields::Field& field : preset)
        if (!isName(field) && !field.fileDefault)
            fields.push_back(presetField(field));
    fields.push_back(
        {"overwrite", [](const PlanLine& line) { return PresetFields::flagText(line.overwrite); },
         [](PlanLine& line, const QString& value) { return parseFlag(value, line.overwrite); }});
    return fields;
}

// Built on first use and not changed afterwards, which keeps the pointers handed out by
// fieldNamed() valid.
const std::vector<Field>& fields() {
    static const std::vector<Field> kFields = makeFields();
    return kFields;
}

const Field* fieldNamed(QStringView name) {
    for (const Field& field : fields())
        if (name == QLatin1String(field.name))
            return &field;
    return nullptr;
}

// A character that must come escaped inside a value: what escaped() never writes as it is.
bool mustBeEscaped(QChar c) {
    // A backslash is exempt because in raw text it begins an escape, which unescaped() judges as a
    // whole.
    return c != u'\\' && VisibleText::escaped(QString(c)) != QString(c);
}

// The value's text from just after its opening quote; pos ends after the closing quote.
Result<QString> readValue(const QString& text, qsizetype& pos) {
    const qsizetype start = pos;
    // Stepping over the character after a backslash keeps an escaped quote from ending the value:
    // in a\"b" the scan goes from the backslash straight to b and stops at the last quote.
    for (; pos < text.size() && text.at(pos) != u'"'; ++pos) {
        if (text.at(pos) == u'\\')
            ++pos; // the escaped character, checked by unescaped()
    }
    // A backslash as the very last character moves pos one past the size, so the test must be "at
    // least", not "equal".
    if (pos >= text.size())
        return Failure{QCoreApplication::translate("PlanLine", "a quoted value does not end")};
    const QString raw = text.mid(start, pos - start);
    // One pass over the whole value; the character itself is looked for only when one is there.
    if (VisibleText::shown(raw) != raw) {
        for (qsizetype i = 0; i < raw.size(); ++i)
            if (mustBeEscaped(raw.at(i)))
                return Failure{QCoreApplication::translate(
                                   "PlanLine", "a control character stands unescaped at column %1")
                                   .arg(start + i + 1)};
    }
    const std::optional<QString> plain = VisibleText::unescaped(raw);
    if (!plain)
        return Failure{QCoreApplication::translate(
                           "PlanLine",
                           "a value holds an escape that is not \\\\, \\\", \\t, \\n, \\r, "
                           "\\xHH or \\uHHHH (column %1)")
                           .arg(start + 1)};
    // A lone surrogate has no UTF-8 form: no file name or option could carry it.
    if (!plain->isValidUtf16())
        return Failure{QCoreApplication::translate(
                           "PlanLine", "a value holds half of a surrogate pair (column %1)")
                           .arg(start + 1)};
    ++pos;
    return *plain;
}

// Only the space separates fields; a tab between two of them is an error.
bool isBlank(QChar c) {
    return c == u' ';
}

} // namespace

// Compares the text forms of the table's fields, so a preset member without an entry there makes
// no difference.
bool PlanLine::operator==(const PlanLine& other) const {
    for (const Field& field : fields())
        if (field.get(*this) != field.get(other))
            return false;
    return true;
}

QString writePlanLine(const PlanLine& line) {
    QStringList parts;
    for (const Field& field : fields())
        parts.append(QLatin1String(field.name) + QStringLiteral("=\"") +
                     VisibleText::escaped(field.get(line), true) + u'"');
    return parts.join(u' ');
}

Result<PlanLine> readPlanLine(const QString& text) {
    PlanLine line;
    QSet<QString> seen;
    qsizetype pos = 0;
    while (pos < text.size() && isBlank(text.at(pos)))
        ++pos;
    while (pos < text.size()) {
        // pos is at the start of a field in each round, so an equals sign inside a value is never
        // mistaken for this one.
        const qsizetype equals = text.indexOf(u'=', pos);
        if (equals < 0) {
            return Failure{QCoreApplication::translate(
                               "PlanLine", "\"name=\\\"value\\\"\" expected at column %1")
                               .arg(pos + 1)};
        }
        // The name is everything up to the equals sign, blanks included: a space before the sign
        // makes "input " an unknown field.
        const QString name = text.mid(pos, equals - pos);
        const Field* field = fieldNamed(name);
        if (!field) {
            return Failure{QCoreApplication::translate("PlanLine", "unknown field \"%1\"")
                               .arg(VisibleText::shown(name))};
        }
        if (seen.contains(name)) {
            return Failure{
                QCoreApplication::translate("PlanLine", "the field \"%1\" is given twice")
                    .arg(name)};
        }
        seen.insert(name);
        pos = equals + 1;
        if (pos >= text.size() || text.at(pos) != u'"') {
            return Failure{QCoreApplication::translate(
                               "PlanLine", "the value of \"%1\" is not in double quotes")
                               .arg(name)};
        }
        ++pos;
        // Advances pos past the closing quote, where the checks below go on.
        const Result<QString> read = readValue(text, pos);
        if (!read)
            return Failure{read.reason()};
        const QString& value = *read;
        if (!field->set(line, value)) {
            return Failure{
                QCoreApplication::translate("PlanLine", "\"%1\" is True or False, not \"%2\"")
                    .arg(name, VisibleText::shown(value))};
        }
        // The end of the text is accepted too. Fields run together, as in input="a"output="b", are
        // refused here.
        if (pos < text.size() && !isBlank(text.at(pos))) {
            return Failure{
                QCoreApplication::translate("PlanLine", "a blank must follow the value of \"%1\"")
                    .arg(name)};
        }
        while (pos < text.size() && isBlank(text.at(pos)))
            ++pos;
    }
    // Because each field must have been seen, no default of PlanLine stands in silently for a
    // forgotten value. An empty text never enters the loop above and is reported as lacking
    // "input".
    for (const Field& field : fields()) {
        if (!seen.contains(QLatin1String(field.name))) {
            return Failure{QCoreApplication::translate("PlanLine", "the field \"%1\" is missing")
                               .arg(QLatin1String(field.name))};
        }
    }
    if (line.input.isEmpty() || line.output.isEmpty()) {
        return Failure{QCoreApplication::translate("PlanLine", "the input or the output is empty")};
    }
    // Such a character can come from an escape in the value, and a system call taking a C string
    // would end the name there.
    if (line.input.contains(QChar(0)) || line.output.contains(QChar(0))) {
        return Failure{
            QCoreApplication::translate("PlanLine", "a file name holds a NUL character")};
    }
    // A value of the wrong kind would reach the encoder as something else ("-an" as a rate).
    if (const auto loose = PresetValues::firstLooseValue(line.preset)) {
        // An empty expected text means there is no kind of value to name, so the shorter message
        // is chosen.
        return Failure{
            loose->expected.isEmpty()
                ? QCoreApplication::translate("PlanLine", "\"%1\" is not one value: \"%2\"")
                      .arg(loose->element, VisibleText::shown(loose->value))
                : QCoreApplication::translate("PlanLine", "\"%1\" is not %2: \"%3\"")
                      .arg(loose->element, loose->expected, VisibleText::shown(loose->value))};
    }
    return line;
}
