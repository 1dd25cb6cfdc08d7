#pragma once

#include <QHash>
#include <QList>
#include <optional>
#include <utility>

// A map that enumerates in insertion order and compares keys exactly. Look-ups go through a
// hash index, so filling a map of N keys takes time linear in N.
template <typename Key, typename Value> class OrderedMap {
  public:
    using Entry = std::pair<Key, Value>;

    bool contains(const Key& key) const { return indexOf(key) >= 0; }
    qsizetype count() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    void clear() {
        m_entries.clear();
        m_index.clear();
    }

    // Adds a new key at the end; returns false (and changes nothing) when the key exists.
    bool add(const Key& key, const Value& value) {
        if (contains(key))
            return false;
        append(key, value);
        return true;
    }

    // Replaces the value of an existing key in place, or adds the key at the end.
    void set(const Key& key, const Value& value) {
        const qsizetype i = indexOf(key);
        if (i >= 0)
            m_entries[i].second = value;
        else
            append(key, value);
    }

    // Removes a key; returns false when there was none.
    bool remove(const Key& key) {
        const qsizetype i = indexOf(key);
        if (i < 0)
            return false;
        m_entries.removeAt(i);
        return true;
    }

    // The stored value itself, or nullptr; valid until the map changes.
    Value* find(const Key& key) {
        const qsizetype i = indexOf(key);
        return i < 0 ? nullptr : &m_entries[i].second;
    }

    std::optional<Value> value(const Key& key) const {
        const qsizetype i = indexOf(key);
        if (i < 0)
            return std::nullopt;
        return m_entries.at(i).second;
    }

    QList<Key> keys() const {
        QList<Key> result;
        result.reserve(m_entries.size());
        for (const Entry& e : m_entries)
            result.append(e.first);
        return result;
    }

    const QList<Entry>& entries() const { return m_entries; }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

  private:
    qsizetype indexOf(const Key& key) const { return m_index.value(key, -1); }
    void append(const Key& key, const Value& value) {
        m_index.insert(key, m_entries.size());
        m_entries.append({key, value});
    }

    QList<Entry> m_entries;
    QHash<Key, qsizetype> m_index; // key -> its place in m_entries
};
