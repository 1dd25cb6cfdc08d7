#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

// Records on the worker's pipes: fields of "name length\n" followed by length bytes and "\n",
// closed by the line "end". Values may hold any byte, names never hold a blank.
using WireRecord = std::vector<std::pair<std::string, std::string>>;

// Reads one record; false at the end of input or on a malformed one (the caller then ends).
bool readRecord(std::FILE* in, WireRecord& record);
// Writes the record whole and flushes it.
bool writeRecord(std::FILE* out, const WireRecord& record);
// The first value of name, or nullptr.
const std::string* fieldOf(const WireRecord& record, const std::string& name);
