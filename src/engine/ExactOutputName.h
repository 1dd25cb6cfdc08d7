#pragma once

#include "engine/BatchInputs.h"

#include <QString>

// The rules of an output that must land on exactly its name (a line of a plan): it is never moved
// on to another name.
namespace ExactOutputName {

// Why the output cannot go to its name, checked before converting; empty when it can. A name
// taken by anything fails unless overwrite is set and what is there is a file or a link.
QString problem(const QString& output, bool overwrite, const BatchInputs& inputs);
// Why the name was found taken when the output was to be put there.
QString taken(const QString& output);
QString isFolder(const QString& output);

} // namespace ExactOutputName
