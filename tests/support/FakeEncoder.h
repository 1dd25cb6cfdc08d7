#pragma once

#include <QString>
#include <QStringList>

namespace fakeEncoder {

// Path of the stand-in encoder built with the tests.
QString path();

// Makes folder a program folder whose "encode" is the stand-in; returns the folder with '/'.
QString installAsEncoder(const QString& folder);

// The stand-in's script for probe runs and for conversion runs (tokens as its arguments).
// Set for the whole test process; cleared by clearScripts.
void setProbeScript(const QStringList& tokens);
void setConvertScript(const QStringList& tokens);
void clearScripts();

} // namespace fakeEncoder
