#include "engine/OrderedLog.h"

void OrderedLog::start(const QString& outputFolderText, const BatchInputs& inputs) {
    m_folder = outputFolderText;
    m_log.setInputs(inputs);
    m_shown.clear();
    m_holding.clear();
    m_ended.clear();
}

void OrderedLog::fileShown(qsizetype file) {
    m_shown.insert(file);
}

bool OrderedLog::owns(qsizetype file) const {
    return m_shown.empty() || *m_shown.begin() == file; // no file shown: nothing else writes
}

Outcome OrderedLog::record(qsizetype file, const QString& text) {
    if (owns(file))
        return m_log.write(m_folder, text);
    m_holding[file].append({false, text.toUtf8()});
    return {};
}

void OrderedLog::output(qsizetype file, const QByteArray& lines) {
    if (!owns(file)) {
        m_holding[file].append({true, lines});
        return;
    }
    // Between two reads of the encoder's output: a failing record drops only itself.
    (void)m_log.writeSoon(m_folder, lines);
}

void OrderedLog::flushFor(qsizetype file) {
    if (owns(file))
        (void)m_log.flush();
}

void OrderedLog::fileEnded(qsizetype file) {
    const bool owned = owns(file);
    Records held;
    if (const auto found = m_holding.find(file); found != m_holding.end()) {
        held = std::move(found->second);
        m_holding.erase(found);
    }
    m_shown.erase(file);
    if (!owned) {
        if (!held.isEmpty())
            m_ended[file] = std::move(held);
        return;
    }
    handOn();
}

void OrderedLog::finish() {
    m_shown.clear();
    handOn();
    m_holding.clear();
    (void)m_log.flush();
}

void OrderedLog::handOn() {
    const bool anyShown = !m_shown.empty();
    const qsizetype owner = anyShown ? *m_shown.begin() : 0;
    // The files ended before it, in the list's order, then what it has said so far.
    while (!m_ended.empty() && (!anyShown || m_ended.begin()->first < owner)) {
        write(m_ended.begin()->second);
        m_ended.erase(m_ended.begin());
    }
    if (!anyShown)
        return;
    if (const auto found = m_holding.find(owner); found != m_holding.end()) {
        const Records records = std::move(found->second);
        m_holding.erase(found);
        write(records);
    }
}

void OrderedLog::write(const Records& records) {
    // A record that cannot be written drops only itself.
    for (const auto& [piece, bytes] : records)
        (void)(piece ? m_log.writeSoon(m_folder, bytes) : m_log.write(m_folder, bytes));
}
