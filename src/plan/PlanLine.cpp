#include "plan/PlanLine.h"

#include "base/VisibleText.h"
#include "presets/PresetValues.h"

#include <QCoreApplication>
#include <QSet>

#include <functional>

namespace {

constexpr char16_t kTrue[] = u"True";
constexpr char16_t kFalse[] = u"False";

// A field's name and where its value lives; the preset's fields carry the preset files' names.
struct Field {
    const char* name;
    std::function<QString(const PlanLine&)> get;
    std::function<bool(PlanLine&, const QString&)> set;
};

template <typename Member> Field textField(const char* name, Member member) {
    return {name, [member](const PlanLine& line) { return line.*member; },
            [member](PlanLine& line, const QString& value) {
                line.*member = value;
                return true;
            }};
}

template <typename Member> Field presetText(const char* name, Member member) {
    return {name, [member](const PlanLine& line) { return line.preset.*member; },
            [member](PlanLine& line, const QString& value) {
                line.preset.*member = value;
                return true;
            }};
}

bool parseFlag(const QString& value, bool& flag) {
    if (value == QStringView(kTrue))
        flag = true;
    else if (value == QStringView(kFalse))
        flag = false;
    else
        return false;
    return true;
}

QString flagText(bool flag) {
    return QString::fromUtf16(flag ? kTrue : kFalse);
}

template <typename Member> Field presetFlag(const char* name, Member member) {
    return {name, [member](const PlanLine& line) { return flagText(line.preset.*member); },
            [member](PlanLine& line, const QString& value) {
                return parseFlag(value, line.preset.*member);
            }};
}

const std::vector<Field>& fields() {
    static const std::vector<Field> kFields = {
        textField("input", &PlanLine::input),
        textField("output", &PlanLine::output),
        textField("destination", &PlanLine::destination),
        presetText("Name", &Preset::name),
        presetText("vcodec", &Preset::videoCodec),
        presetText("acodec", &Preset::audioCodec),
        presetText("ext", &Preset::extension),
        presetText("FrameWidth", &Preset::videoWidth),
        presetText("FrameHeight", &Preset::videoHeight),
        presetFlag("KeepSize", &Preset::keepSize),
        presetText("FrameRate", &Preset::frameRate),
        presetText("VideoBitrate", &Preset::videoBitrate),
        presetText("AspRatio", &Preset::aspectRatio),
        presetText("AudioFormat", &Preset::audioBitrate),
        presetText("AudioChannels", &Preset::channels),
        presetText("AudioFrequency", &Preset::sampleRate),
        presetText("AdjustVolume", &Preset::adjustVolume),
        presetFlag("DisbaleAudio", &Preset::disableAudio),
        presetFlag("AudioOnly", &Preset::isAudioOnly),
        {"overwrite", [](const PlanLine& line) { return flagText(line.overwrite); },
         [](PlanLine& line, const QString& value) { return parseFlag(value, line.overwrite); }},
    };
    return kFields;
}

const Field* fieldNamed(QStringView name) {
    for (const Field& field : fields())
        if (name == QLatin1String(field.name))
            return &field;
    return nullptr;
}

bool fail(QString* error, const QString& why) {
    if (error)
        *error = why;
    return false;
}

// A character that must come escaped inside a value: what escaped() never writes as it is.
bool mustBeEscaped(QChar c) {
    return c != u'\\' && VisibleText::escaped(QString(c)) != QString(c);
}

// The value's text from just after its opening quote; pos ends after the closing quote.
bool readValue(const QString& text, qsizetype& pos, QString& value, QString* error) {
    const qsizetype start = pos;
    for (; pos < text.size() && text.at(pos) != u'"'; ++pos) {
        if (text.at(pos) == u'\\')
            ++pos; // the escaped character, checked by unescaped()
    }
    if (pos >= text.size())
        return fail(error, QCoreApplication::translate("PlanLine", "a quoted value does not end"));
    const QString raw = text.mid(start, pos - start);
    // One pass over the whole value; the character itself is looked for only when one is there.
    if (VisibleText::shown(raw) != raw) {
        for (qsizetype i = 0; i < raw.size(); ++i)
            if (mustBeEscaped(raw.at(i)))
                return fail(error,
                            QCoreApplication::translate(
                                "PlanLine", "a control character stands unescaped at column %1")
                                .arg(start + i + 1));
    }
    const std::optional<QString> plain = VisibleText::unescaped(raw);
    if (!plain)
        return fail(error, QCoreApplication::translate(
                               "PlanLine",
                               "a value holds an escape that is not \\\\, \\\", \\t, \\n, \\r, "
                               "\\xHH or \\uHHHH (column %1)")
                               .arg(start + 1));
    // A lone surrogate has no UTF-8 form: no file name or option could carry it.
    if (!plain->isValidUtf16())
        return fail(error, QCoreApplication::translate(
                               "PlanLine", "a value holds half of a surrogate pair (column %1)")
                               .arg(start + 1));
    value = *plain;
    ++pos;
    return true;
}

bool isBlank(QChar c) {
    return c == u' ';
}

} // namespace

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

std::optional<PlanLine> readPlanLine(const QString& text, QString* error) {
    PlanLine line;
    QSet<QString> seen;
    qsizetype pos = 0;
    while (pos < text.size() && isBlank(text.at(pos)))
        ++pos;
    while (pos < text.size()) {
        const qsizetype equals = text.indexOf(u'=', pos);
        if (equals < 0) {
            fail(error, QCoreApplication::translate("PlanLine",
                                                    "\"name=\\\"value\\\"\" expected at column %1")
                            .arg(pos + 1));
            return std::nullopt;
        }
        const QString name = text.mid(pos, equals - pos);
        const Field* field = fieldNamed(name);
        if (!field) {
            fail(error, QCoreApplication::translate("PlanLine", "unknown field \"%1\"")
                            .arg(VisibleText::shown(name)));
            return std::nullopt;
        }
        if (seen.contains(name)) {
            fail(error, QCoreApplication::translate("PlanLine", "the field \"%1\" is given twice")
                            .arg(name));
            return std::nullopt;
        }
        seen.insert(name);
        pos = equals + 1;
        if (pos >= text.size() || text.at(pos) != u'"') {
            fail(error, QCoreApplication::translate("PlanLine",
                                                    "the value of \"%1\" is not in double quotes")
                            .arg(name));
            return std::nullopt;
        }
        ++pos;
        QString value;
        if (!readValue(text, pos, value, error))
            return std::nullopt;
        if (!field->set(line, value)) {
            fail(error,
                 QCoreApplication::translate("PlanLine", "\"%1\" is True or False, not \"%2\"")
                     .arg(name, VisibleText::shown(value)));
            return std::nullopt;
        }
        if (pos < text.size() && !isBlank(text.at(pos))) {
            fail(error,
                 QCoreApplication::translate("PlanLine", "a blank must follow the value of \"%1\"")
                     .arg(name));
            return std::nullopt;
        }
        while (pos < text.size() && isBlank(text.at(pos)))
            ++pos;
    }
    for (const Field& field : fields()) {
        if (!seen.contains(QLatin1String(field.name))) {
            fail(error, QCoreApplication::translate("PlanLine", "the field \"%1\" is missing")
                            .arg(QLatin1String(field.name)));
            return std::nullopt;
        }
    }
    if (line.input.isEmpty() || line.output.isEmpty()) {
        fail(error, QCoreApplication::translate("PlanLine", "the input or the output is empty"));
        return std::nullopt;
    }
    if (line.input.contains(QChar(0)) || line.output.contains(QChar(0))) {
        fail(error, QCoreApplication::translate("PlanLine", "a file name holds a NUL character"));
        return std::nullopt;
    }
    // A value of the wrong kind would reach the encoder as something else ("-an" as a rate).
    if (const auto loose = PresetValues::firstLooseValue(line.preset)) {
        fail(error,
             loose->expected.isEmpty()
                 ? QCoreApplication::translate("PlanLine", "\"%1\" is not one value: \"%2\"")
                       .arg(loose->element, VisibleText::shown(loose->value))
                 : QCoreApplication::translate("PlanLine", "\"%1\" is not %2: \"%3\"")
                       .arg(loose->element, loose->expected, VisibleText::shown(loose->value)));
        return std::nullopt;
    }
    return line;
}
