#pragma once

#include <QObject>
#include <QString>

#include <stdexcept>
#include <string>

// The child of parent (at any depth) of type T with the object name name. A missing one fails
// the test at once instead of handing it a null pointer.
template <typename T> T* named(const QObject& parent, const char* name) {
    T* child = parent.findChild<T*>(QString::fromLatin1(name));
    if (!child)
        throw std::logic_error(std::string("no child named ") + name);
    return child;
}
