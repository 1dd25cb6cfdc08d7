#pragma once

#include <QString>

#include <optional>
#include <utility>

// How the core tells a caller that a step failed: the step returns a Result, which holds either
// its value or the reason it failed, a text for the user. Absence that is ordinary (a file
// without a duration) is a std::optional instead, never a failure.
struct Failure {
    QString reason;
};

template <typename T> class [[nodiscard]] Result {
  public:
    Result(T value) : m_value(std::move(value)) {}
    Result(Failure failure) : m_reason(std::move(failure.reason)) {}

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    // The value; only when ok().
    const T& operator*() const& { return *m_value; }
    T& operator*() & { return *m_value; }
    T&& operator*() && { return std::move(*m_value); }
    const T* operator->() const { return &*m_value; }
    T* operator->() { return &*m_value; }
    // Why the step failed; empty when it did not.
    const QString& reason() const { return m_reason; }

  private:
    std::optional<T> m_value;
    QString m_reason;
};

// The Result of a step that gives nothing back but whether it worked.
template <> class [[nodiscard]] Result<void> {
  public:
    Result() = default;
    Result(Failure failure) : m_failed(true), m_reason(std::move(failure.reason)) {}

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const QString& reason() const { return m_reason; }

  private:
    bool m_failed = false;
    QString m_reason;
};

using Outcome = Result<void>;
