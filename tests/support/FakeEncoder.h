#pragma once

#include <QString>
#include <QStringList>

class ProbeService;

namespace fakeEncoder {

// Path of the stand-in encoder built with the tests.
QString path();

// Places the stand-in as "encode" and as the probe worker "probe" in folder; returns that
// encoder's path.
QString installAsEncoder(const QString& folder);

// The stand-in's script for probe runs and for conversion runs (tokens as its arguments).
// Set for the whole test process and the programs it starts; cleared by clearScripts. Given a
// service, its idle workers, which read their script when they start, are ended.
void setProbeScript(const QStringList& tokens);
void setProbeScript(ProbeService& service, const QStringList& tokens);
void setConvertScript(const QStringList& tokens);
void clearScripts();
void clearScripts(ProbeService& service);

} // namespace fakeEncoder
