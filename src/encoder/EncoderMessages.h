#pragma once

// Lines that encode prints itself and that the program recognises in its output. Shared by the
// adapter and the core, so it is plain C++ without Qt.
namespace Encode {

// Every line of encode's own begins with this.
inline constexpr char kOwnLinePrefix[] = "encode: ";

// Begins the line, printed before a conversion, that gives the FFmpeg command that runs, its
// words quoted for a POSIX shell.
inline constexpr char kRunsLinePrefix[] = "encode: runs ";

// Printed, as a line of its own, when FFmpeg could not be started; the next line of encode's own
// gives the reason.
inline constexpr char kCannotStartLine[] = "encode: the encoder could not be started";

} // namespace Encode
