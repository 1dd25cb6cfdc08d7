// The preset library reader on any bytes: it never crashes, and whatever a library says, the
// encoder's command built from its presets holds our one input and our one output.
#include "FuzzSupport.h"

#include "DialectParser.h"
#include "engine/EncoderCommand.h"
#include "presets/PresetLibrary.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::scratchFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QString file = fuzz::scratchPath(QStringLiteral("library.xml"));
    fuzz::writeFile(file, data, size);
    PresetTable table;
    // When refused, the presets before the failure stay and are checked below.
    const Outcome read = PresetLibrary::readProfileSet(file, table);
    FUZZ_CHECK(read || !read.reason().isEmpty());
    const QString input = QStringLiteral("/in/clip.avi");
    const QString output = QStringLiteral("/out/clip.mp4");
    for (const auto& entry : table) {
        for (const QString& destination : {QStringLiteral("Player"), QStringLiteral("Audio")}) {
            Preset preset = *entry.second;
            const EncoderCommand command = buildEncoderCommand(input, output, preset, destination);
            std::vector<std::string> arguments;
            for (const QString& argument : command.arguments)
                arguments.push_back(argument.toStdString());
            const Encode::ParsedCommand parsed = Encode::parseDialect(arguments);
            FUZZ_CHECK(parsed.kind == Encode::ParsedCommand::Kind::Conversion);
            FUZZ_CHECK(parsed.request.input == input.toStdString());
            FUZZ_CHECK(parsed.request.output == output.toStdString());
        }
    }
    return 0;
}
